#pragma once
// Dialog templates and menus as data. A program's resource file (resources/<program>/dialogs.json) is
// one JSON object:
//
//   { "dialogs": [ { "id": 110, "caption": "", "size": [205, 220], "font": ["MS Sans Serif", 8],
//                    "style": ["child"],
//                    "controls": [ { "kind": "listbox", "id": 185, "text": "", "rect": [10, 20, 185, 95],
//                                    "style": ["tabstops", "border"] }, ... ] }, ... ],
//     "menus":   [ { "name": "PELLORA2",
//                    "items": [ { "text": "&File", "items": [ { "text": "&New", "id": 102 },
//                                                             { "separator": true }, ... ] } ] } ] }
//
// Sizes and rectangles are in dialog units (x, y, width, height). A control without an id has id -1.
// Style words per kind are listed in DialogTemplate.cpp; an unknown word is an error, so a typing
// mistake in a template never passes unnoticed.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pellora {

enum class ControlKind { Static, Icon, Frame, Group, Button, Check, Radio, Edit, ListBox, Combo };

struct ControlTemplate {
    ControlKind kind = ControlKind::Static;
    int id = -1;
    std::string text;  // caption, or the image name of an icon
    int x = 0, y = 0, cx = 0, cy = 0;
    std::set<std::string> style;
    bool Has(const char* word) const { return style.count(word) != 0; }
};

struct DialogTemplate {
    int id = 0;
    std::string caption;
    int cx = 0, cy = 0;
    std::string fontName = "MS Sans Serif";
    int fontPoints = 8;
    std::set<std::string> style;
    std::vector<ControlTemplate> controls;
    bool Has(const char* word) const { return style.count(word) != 0; }
};

struct MenuItemTemplate {
    std::string text;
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

struct ResourceDocument {
    std::vector<DialogTemplate> dialogs;
    std::vector<MenuTemplate> menus;
};

// Parses a resource document. On failure returns false and says where and what in `error`.
bool ParseResourceDocument(std::string_view json, ResourceDocument& out, std::string& error);

// Adds the document's dialogs and menus to the program's resources (replacing those with the same id
// or name). A document that does not parse is reported through the message sink and adds nothing.
bool InstallResourceDocument(std::string_view json);

// The installed template or menu, or nullptr.
std::shared_ptr<const DialogTemplate> FindDialogTemplate(int id);
std::shared_ptr<const MenuTemplate> FindMenuTemplate(const std::string& name);

}  // namespace pellora
