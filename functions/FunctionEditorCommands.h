#pragma once
// The function editor's commands on its form and working state: opening, the point list's edit row,
// deleting and pasting rows, the curve sliders, Use Log Suction, the Boundary Type and Function Type
// of boundary functions, the closed-form water-content curve, View, OK and Cancel. The editor's window
// copies its controls into the form, calls one of these and copies the form back.

#include <string>
#include <vector>

#include "functions/FunctionEditorForm.h"

// Loads function EditorState().number of `table` into the form (the kind and the heading ids are set
// by the caller) and shows the controls of its kind: the closed-form curve left from an earlier
// opening is dropped, "Step Function" disables the sliders, and the rows a kind does not use are
// hidden.
void OpenFunctionEditor(FunctionEditorForm& dialog, const FunctionTable& table);

// Whether the saturated-value row (434 with its label) and the second-value row (442 with its label)
// are shown for a kind; the editor's window closes the gap of a hidden row.
bool ShowsSaturatedRow(FunctionKind kind);
bool ShowsSecondRow(FunctionKind kind);

// The list's selection changed (row indices, ascending): the edit row shows the one selected row, and
// "&Copy" is enabled unless several rows are selected.
void SelectFunctionRows(FunctionEditorForm& dialog, const std::vector<int>& rows);

// "&Copy": the edit row (273 number, 254 x, 255 y) replaces the row of that number or is added, and the
// list is sorted and renumbered. 1 when the list changed; 0 for an empty y; -1 after the field's message
// (1055 for a row number that is no whole number > 0, the x rule of the kind, the y rule of the kind,
// 1258 for an x that another row has), the list unchanged.
int PutEditRowIntoList(FunctionEditorForm& dialog);

// "De&lete" and "Delete &All". With the graph open and too few points left for it, asks 1270 first;
// false when the user cancelled (nothing deleted).
bool DeleteSelectedFunctionRows(FunctionEditorForm& dialog);
bool DeleteAllFunctionRows(FunctionEditorForm& dialog);

// A point read from pasted text.
struct PastedPoint {
    double x = 0.0;
    double y = 0.0;
};
// Most points one paste takes, and one estimate makes.
inline constexpr std::size_t kMaxPastedPoints = 20000;

// Reads pasted text: lines end at CR LF, LF or CR, blank lines are skipped, each other line gives its
// first two fields (split at ",; \t") as x and y. 0 with the points; otherwise the message that refuses
// the whole text: 61381 "Missing x or y field." for a line without two numbers, 1051 for a number
// that is not finite, 61384 for more than kMaxPastedPoints points.
int ParsePastedFunctionPoints(const std::string& text, std::vector<PastedPoint>& points);

// Paste: the points of `text` are checked by the kind's rules and appended, then the list is sorted
// and renumbered. The number of points added; 0 for a text without points; -1 after the message that
// refused them (the parse, 1053, 61266, 1052, 1442, or 1258 for an x already listed or pasted twice),
// the list unchanged.
int PasteFunctionRows(FunctionEditorForm& dialog, const std::string& text);

// The text that Copy puts on the clipboard for the selected rows: x TAB y and CR LF for each.
std::string SelectedFunctionRowsText(const FunctionEditorForm& dialog);

// A trackbar (437 or 439) moved to `position` (0..100): the fit weight or the segment exponent follow,
// its percentage edit shows the position and the curve is recomputed.
void OnCurveSliderMoved(FunctionEditorForm& dialog, int trackbar, int position);
// A percentage edit (436 or 438) lost the focus: a whole number 0..100 moves its trackbar, anything
// else is replaced by the position of the working value.
void ApplySliderEdit(FunctionEditorForm& dialog, int edit);

// "&Use Log Suction" was switched (the check box holds the new state). On: rows at a pressure of 0 or
// more (except the first) are held back, with 61383 when there were any; off: they come back, shifted
// with the first row. False when the list could not be rebuilt (its message shown, the switch undone).
bool SwitchLogSuction(FunctionEditorForm& dialog);

// The Boundary Type combo moved to `position`: the check box, "Cycle F&n.", the headings and the
// continuation modes follow.
void ChangeBoundaryType(FunctionEditorForm& dialog, int position);

// The Function Type combo moved to `position`: "Step Function" sets the sliders to 100 % and 50 % and
// disables them; "Spline Curve" enables them.
void SwitchStepFunction(FunctionEditorForm& dialog, int position);

// The Curve Fit combo moved to `position`: "Spline" drops the closed-form curve; "Fredlund & Xing"
// attaches one with a = n = m = 0 when none is attached, and switches Use Log Suction off.
void SwitchCurveFit(FunctionEditorForm& dialog, int position);

// a, n or m lost the focus: a changed value replaces the closed-form curve.
void ApplyClosedFormParameters(FunctionEditorForm& dialog);

// The second value (442) lost the focus: the soil mineral value, or M_v of a water-content function.
// False after the field's message (1051 or 1053).
bool ApplySecondValue(FunctionEditorForm& dialog);

// "&View...": false after 1264 "Function does not have valid parameters." for an invalid closed-form
// curve; otherwise the graph is opened (when the program has one) and true.
bool ViewFunctionGraph(FunctionEditorForm& dialog);

// OK: the list is rebuilt, too few points are refused with 10073, and the function is stored or
// deleted (functions/FunctionStorage.h). endResult is 1 when it was.
void AcceptFunctionEditor(FunctionEditorForm& dialog, FunctionTable& table);
// Cancel: the working closed-form curve is dropped and the dialog ends with 0.
void CancelFunctionEditor(FunctionEditorForm& dialog);
