#pragma once
// Dialog templates and menus as data. A program's resource file (resources/<program>/dialogs.json) is
// one JSON object:
//
//   { "dialogs": [ { "id": 110, "name": "IDD_RUN", "caption": "", "size": [205, 220],
//                    "font": ["MS Sans Serif", 8], "style": ["child"],
//                    "controls": [
//                      {"kind": "listbox", "name": "IDC_ITERATION_LIST", "id": 185, "rect": [10, 20, 185,
//                      95], "style": ["tabstops", "border"]},
//                      ... ] }, ... ],
//     "menus":   [ { "name": "PELLORA2",
//                    "items": [ { "text": "&File", "items": [
//                                 {"text": "&New", "name": "IDM_NEW", "id": 102, "shortcut": "Ctrl+N"},
//                                 {"separator": true}, ... ] } ] } ],
//     "toolbars": [ { "name": "Main", "items": [ {"id": 102, "image": "NEW", "tip": "New"}, {"separator":
//     true} ] } ] }
//
// One control per line. Sizes and rectangles are in dialog units (x, y, width, height). A control
// without an id has id -1. A dialog, control or menu command with a "name" gets that name as a constant
// in the program's generated id header (cmake/GenerateControlIds.cmake); code uses the names.
//
// Besides its controls a dialog declares:
//   "help"      the id its help is shown for (ShowHelpForId); the dialog's own id when absent
//   "placement" where it opens: "owner-center" (the default), "owner-top-right", "screen-center",
//               "owner-corner" (20 pixels right of and below the owner's top-left corner), "template"
//   "anchors"   for a "resizable" dialog, one row per control that follows the dialog's edges:
//               [id, left, top, right, bottom], each side 0 or 1 = stays, 2 = moves with the right
//               edge (left and right sides), 3 = moves with the bottom edge (top and bottom sides)
//   "minimum"   for a "resizable" dialog, its smallest [width, height] in dialog units (the template
//               size when absent)
// Control kinds beyond the standard ones: "spin" (a number field with up and down buttons), "listview"
// (rows of columns; the text gives the column headings separated by '|'), "tabs" (tab pages, each a
// child template: "pages": [template ids], the text gives the tab titles separated by '|'), and
// "custom" (a widget made by the factory registered for its "class", see Dialog.h).
//
// The style words each kind takes are listed in DialogTemplate.cpp; every one of them changes what the
// host builds, and an unknown word is an error, so a typing mistake in a template never passes
// unnoticed. "group" and "notab" belong to the controls that take the focus; scroll bars to multi-line
// edits.

#include <array>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pellora {

enum class ControlKind {
    Static,
    Icon,
    Frame,
    Group,
    Button,
    Check,
    Radio,
    Edit,
    ListBox,
    Combo,
    Spin,
    ListView,
    Tabs,
    Custom
};

struct ControlTemplate {
    ControlKind kind = ControlKind::Static;
    int id = -1;
    std::string name;       // the constant of the generated id header, or empty
    std::string text;       // caption, the image name of an icon, column headings or tab titles
    std::string className;  // "custom": the registered factory
    std::vector<int> pages; // "tabs": the child templates of the pages
    int x = 0, y = 0, cx = 0, cy = 0;
    std::set<std::string> style;
    bool Has(const char* word) const { return style.count(word) != 0; }
};

enum class DialogPlacement { OwnerCenter, OwnerTopRight, ScreenCenter, OwnerCorner, Template };

// One row of a resizable dialog's layout: which sides of a control follow the dialog's edges.
struct ResizeAnchor {
    int id = 0;
    int left = 0, top = 0, right = 0, bottom = 0;  // 2: with the right edge, 3: with the bottom edge
};

struct DialogTemplate {
    int id = 0;
    std::string name;
    std::string caption;
    int cx = 0, cy = 0;
    std::string fontName = "MS Sans Serif";
    int fontPoints = 8;
    int helpId = 0;  // 0: the dialog's own id
    DialogPlacement placement = DialogPlacement::OwnerCenter;
    std::vector<ResizeAnchor> anchors;
    int minimumCx = 0, minimumCy = 0;  // 0: the template size
    std::set<std::string> style;
    std::vector<ControlTemplate> controls;
    bool Has(const char* word) const { return style.count(word) != 0; }
    int HelpId() const { return helpId ? helpId : id; }
};

// The style words the parser takes: every word a control of `kind` may carry, and those of a dialog.
const std::set<std::string>& ControlStyleWords(ControlKind kind);
const std::set<std::string>& DialogStyleWords();
// The template name of a kind ("listbox").
const char* ControlKindName(ControlKind kind);
std::vector<ControlKind> AllControlKinds();

struct MenuItemTemplate {
    std::string text;
    std::string name;      // the constant of the generated id header, or empty
    std::string shortcut;  // a key sequence in portable form ("Ctrl+O", "F5"), or empty
    int id = 0;  // the command; 0 for a popup or a separator
    bool separator = false;
    bool grayed = false;
    bool checked = false;
    std::vector<MenuItemTemplate> items;  // a popup's items
};

struct MenuTemplate {
    std::string name;
    std::vector<MenuItemTemplate> items;
};

// A tool bar: buttons with a picture (an image resource), a tip and the command they send.
struct ToolBarItemTemplate {
    int id = 0;  // the command; 0 for a separator
    std::string image;
    std::string tip;
};

struct ToolBarTemplate {
    std::string name;
    std::vector<ToolBarItemTemplate> items;
};

struct ResourceDocument {
    std::vector<DialogTemplate> dialogs;
    std::vector<MenuTemplate> menus;
    std::vector<ToolBarTemplate> toolbars;
};

// Parses a resource document. On failure returns false and says where and what in `error`.
bool ParseResourceDocument(std::string_view json, ResourceDocument& out, std::string& error);

// Adds the document's dialogs, menus and tool bars to the program's resources (replacing those with the same id
// or name). A document that does not parse is reported through the message sink and adds nothing.
bool InstallResourceDocument(std::string_view json);

// The installed template or menu, or nullptr.
std::shared_ptr<const DialogTemplate> FindDialogTemplate(int id);
std::shared_ptr<const MenuTemplate> FindMenuTemplate(const std::string& name);
std::shared_ptr<const ToolBarTemplate> FindToolBarTemplate(const std::string& name);
// Every installed dialog template, in id order (the template checks walk them all).
std::vector<std::shared_ptr<const DialogTemplate>> InstalledDialogTemplates();

}  // namespace pellora
