/*
 * Holds one JSON resource document as a string constant, with two dialog templates and a menu, for
 * tests to install and build dialogs from. Controls are found by their id within a dialog, so ids
 * repeat across the document: 1002 is an icon in dialog 110 and an edit in dialog 300, and 110 is
 * also the Exit command of the menu. Texts such as "Step #" have no id and cannot be looked up by
 * one.
 */
#pragma once
// Dialog templates used by the dialog host tests: a run-style child dialog with lists and buttons,
// and a modal dialog with every kind of input control.

namespace pellora::test {

// Being inline constexpr, it can be included by several test sources without a duplicate
// definition. Rectangles are x, y, width and height in dialog units, not pixels: OK at [60, 140,
// 50, 14] ends at x 110, 5 units before Cancel, and at y 154 inside the height of 160. A combo's
// height covers its dropped list too, hence 60. In dialog 300 the "group" style starts a new set
// of radio buttons, so 401 and 402 exclude each other independently of 411 and 412. JSON has no
// comments, so notes on the entries belong up here.
inline constexpr const char* kTestDialogs = R"JSON({
  "dialogs": [
    { "id": 110, "size": [205, 220], "font": ["MS Sans Serif", 8], "style": ["child"],
      "controls": [
        { "kind": "static", "text": "Step #", "rect": [13, 10, 23, 8] },
        { "kind": "static", "text": "Review #", "rect": [41, 10, 35, 8] },
        { "kind": "static", "text": "Iteration #", "rect": [78, 10, 33, 8] },
        { "kind": "static", "text": "Residual", "rect": [128, 10, 60, 8], "style": ["center"] },
        { "kind": "listbox", "id": 185, "rect": [10, 20, 185, 95], "style": ["tabstops", "border", "vscroll"] },
        { "kind": "static", "text": "Cumulative Volumetric Water Balance Error for Entire Mesh:", "rect": [17, 116, 108, 19] },
        { "kind": "listbox", "id": 192, "rect": [127, 116, 68, 24], "style": ["right", "border"] },
        { "kind": "frame", "rect": [9, 137, 185, 51], "style": ["etched"] },
        { "kind": "static", "id": 157, "text": "Data File:", "rect": [17, 145, 61, 8] },
        { "kind": "static", "id": 158, "text": "", "rect": [85, 145, 103, 8] },
        { "kind": "button", "id": 189, "text": "S&tart", "rect": [9, 196, 43, 14] },
        { "kind": "icon", "id": 1002, "text": "PELLORA2_RUNNING2", "rect": [55, 194, 20, 20] },
        { "kind": "button", "id": 206, "text": "Sto&p", "rect": [77, 196, 28, 14], "style": ["disabled"] },
        { "kind": "button", "id": 207, "text": "Halt &Iteration", "rect": [111, 196, 50, 14] },
        { "kind": "button", "id": 182, "text": "&Graph", "rect": [167, 196, 28, 14] },
        { "kind": "frame", "rect": [1, 0, 205, 1], "style": ["etchedhorz"] }
      ] },
    { "id": 300, "caption": "Settings", "size": [220, 160], "style": ["caption", "sysmenu", "modalframe"],
      "controls": [
        { "kind": "static", "text": "&Name:", "rect": [7, 9, 40, 8] },
        { "kind": "edit", "id": 1001, "text": "dam", "rect": [50, 7, 100, 12] },
        { "kind": "static", "text": "Count:", "rect": [7, 25, 40, 8] },
        { "kind": "edit", "id": 1002, "rect": [50, 23, 40, 12], "style": ["number"] },
        { "kind": "edit", "id": 1003, "rect": [100, 23, 100, 30], "style": ["multiline", "vscroll"] },
        { "kind": "check", "id": 220, "text": "Use Sum Vol.", "rect": [7, 58, 80, 10] },
        { "kind": "group", "text": "Units", "rect": [7, 70, 95, 40] },
        { "kind": "radio", "id": 401, "text": "Metres", "rect": [12, 80, 60, 10], "style": ["group"] },
        { "kind": "radio", "id": 402, "text": "Feet", "rect": [12, 92, 60, 10] },
        { "kind": "radio", "id": 411, "text": "Days", "rect": [60, 80, 40, 10], "style": ["group"] },
        { "kind": "radio", "id": 412, "text": "Hours", "rect": [60, 92, 40, 10] },
        { "kind": "combo", "id": 202, "rect": [7, 115, 120, 60], "style": ["droplist", "vscroll"] },
        { "kind": "combo", "id": 203, "rect": [130, 115, 80, 60], "style": ["sort"] },
        { "kind": "listbox", "id": 600, "rect": [110, 58, 100, 40], "style": ["sort", "nointegral", "border"] },
        { "kind": "listbox", "id": 601, "rect": [160, 100, 50, 12], "style": ["multiple", "border"] },
        { "kind": "button", "id": 1, "text": "OK", "rect": [60, 140, 50, 14], "style": ["default"] },
        { "kind": "button", "id": 2, "text": "Cancel", "rect": [115, 140, 50, 14] }
      ] }
  ],
  "menus": [
    { "name": "PELLORA2",
      "items": [
        { "text": "&File", "items": [
            { "text": "&New", "id": 102 },
            { "text": "&Open Data File...", "id": 105 },
            { "separator": true },
            { "text": "E&xit", "id": 110 } ] },
        { "text": "&Help", "items": [
            { "text": "&Help Topics...", "id": 112 },
            { "text": "&Using Help...", "id": 40001, "grayed": true } ] } ] }
  ]
})JSON";

}  // namespace pellora::test
