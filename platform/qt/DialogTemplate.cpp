/*
 * Turns the JSON text of a resource document into templates and keeps the installed ones for
 * look-up. InstallResourceDocument parses through ParseResourceDocument, whose Parser checks the
 * entries and stops at the first error; a document that passes goes into three maps, keyed by
 * dialog id, menu name and tool bar name. The maps are shared state behind one mutex, and look-ups
 * hand out shared pointers to constant templates. The Kinds table drives both the parser and the
 * queries about kinds and style words, so the two agree. A look-up finds nothing until a document
 * has been installed.
 */
#include "platform/qt/DialogTemplate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/core/MessageSink.h"

#include <cctype>
#include <map>
#include <mutex>

namespace pellora {

namespace {

// One row ties the word a template writes in "kind" to its enum value and to the style words that
// kind accepts.
struct KindInfo {
    const char* name;
    ControlKind kind;
    std::set<std::string> words;  // style words besides the common ones
};

// Every word here changes what the host builds (the template checks prove it word by word); a word
// the host would ignore is not taken, so that a template never asks for what it cannot get. "group"
// and "notab" belong to the controls that take the focus: "group" starts the group within which the
// arrow keys move, "notab" leaves the control out of the tab order.
const std::vector<KindInfo>& Kinds() {
    // Built on the first call and constant afterwards, so a pointer into it, such as `info` in
    // Control, stays valid. A new ControlKind needs a row here: without one the parser refuses its
    // word and ControlKindName returns an empty string.
    static const std::vector<KindInfo> kinds = {
        {"static",
         ControlKind::Static,
         {"left", "center", "right", "nowrap", "noprefix", "sunken", "border"}},
        {"icon", ControlKind::Icon, {"center", "sunken"}},
        {"frame", ControlKind::Frame, {"etched", "etchedhorz", "etchedvert", "sunken", "black", "gray"}},
        {"group", ControlKind::Group, {}},
        {"button", ControlKind::Button, {"default", "group", "notab"}},
        {"check", ControlKind::Check, {"3state", "lefttext", "group", "notab"}},
        {"radio", ControlKind::Radio, {"lefttext", "group", "notab"}},
        {"edit",
         ControlKind::Edit,
         {"multiline", "readonly", "password", "number", "left", "right", "center", "vscroll", "hscroll",
          "autohscroll", "uppercase", "lowercase", "group", "notab"}},
        {"listbox",
         ControlKind::ListBox,
         {"sort", "tabstops", "multiple", "extended", "nosel", "nointegral", "vscroll", "hscroll", "right",
          "border", "group", "notab"}},
        {"combo", ControlKind::Combo, {"droplist", "sort", "vscroll", "group", "notab"}},
        {"spin", ControlKind::Spin, {"readonly", "group", "notab"}},
        {"listview", ControlKind::ListView, {"noheader", "sort", "group", "notab"}},
        {"tabs", ControlKind::Tabs, {"group", "notab"}},
        {"custom", ControlKind::Custom, {"border", "group", "notab"}},
    };
    return kinds;
}

// Accepted for controls of every kind, on top of the words in their own row.
const std::set<std::string> kCommonWords = {"disabled", "hidden"};
const std::set<std::string> kDialogWords = {"child",       "popup",      "caption",
                                            "sysmenu",     "modalframe", "contexthelp",
                                            "minimizebox", "resizable",  "center"};

// Dialog compares these words exactly, case included; a word missing here makes the document fail
// instead of falling back to the default placement.
const std::vector<std::pair<const char*, DialogPlacement>> kPlacements = {
    {"owner-center", DialogPlacement::OwnerCenter}, {"owner-top-right", DialogPlacement::OwnerTopRight},
    {"screen-center", DialogPlacement::ScreenCenter}, {"owner-corner", DialogPlacement::OwnerCorner},
    {"template", DialogPlacement::Template}};

// A name becomes a constant in a generated header, so it is held to capitals, digits and
// underscores and may not start with a digit: "IDC_LIST2" passes, "2ND_LIST" and "IdcList" do not.
bool IsIdentifier(const std::string& name) {
    // The casts matter because the cctype functions are undefined for negative values, which the
    // bytes of non-ASCII text are where char is signed.
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    return true;
}

// Methods return false on bad input and their callers pass that straight up, so `error` keeps the
// message of the first failure. Ints and Int set no message: their callers know which field was
// read and call Fail. A failure can leave a half-filled template, which ParseResourceDocument
// drops.
struct Parser {
    std::string error;

    bool Fail(const std::string& where, const std::string& what) {
        error = where + ": " + what;
        return false;
    }

    // Takes an array of exactly `count` whole numbers from -32768 to 32767; `out` must have room
    // for them. With count 4, [10, 20, 185, 95] passes, [10, 20, 185] fails on its length, and
    // [10, 20, 185.5, 95] fails on its third number, after two elements of `out` were written.
    bool Ints(const QJsonValue& v, int count, int* out) {
        if (!v.isArray() || v.toArray().size() != count) return false;
        QJsonArray a = v.toArray();
        for (int i = 0; i < count; ++i) {
            if (!a[i].isDouble()) return false;
            double d = a[i].toDouble();
            if (d != static_cast<int>(d) || d < -32768 || d > 32767) return false;
            out[i] = static_cast<int>(d);
        }
        return true;
    }

    // A missing optional key counts as success and leaves `out` alone, so the default of the
    // template struct survives, such as -1 for a control's id. A key that is present must hold a
    // whole number even when it is optional.
    bool Int(const QJsonObject& o, const char* key, int& out, bool required) {
        QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) return !required;
        // A value that is not a number reads as 0.5, which is not whole either, so "12" in quotes
        // is refused just like 12.5.
        double d = v.toDouble(0.5);
        if (!v.isDouble() || d != static_cast<int>(d)) return false;
        out = static_cast<int>(d);
        return true;
    }

    // A missing name is accepted and leaves `out` as it was; a name that is present but empty is
    // an error.
    bool Name(const QJsonObject& o, const std::string& where, std::string& out) {
        QJsonValue v = o.value(QLatin1String("name"));
        if (v.isUndefined()) return true;
        out = v.toString().toStdString();
        if (!v.isString() || !IsIdentifier(out))
            return Fail(where, "\"name\" must be an upper-case identifier");
        return true;
    }

    // Adds to `out`, where a repeated word counts once. A missing list is accepted and adds
    // nothing.
    bool Words(const QJsonValue& v, const std::set<std::string>& allowed, std::set<std::string>& out,
               const std::string& where) {
        if (v.isUndefined()) return true;
        if (!v.isArray()) return Fail(where, "\"style\" must be a list of words");
        for (const QJsonValue& w : v.toArray()) {
            std::string word = w.toString().toStdString();
            if (!w.isString() || (allowed.count(word) == 0 && kCommonWords.count(word) == 0))
                return Fail(where, "unknown style word \"" + word + "\"");
            out.insert(word);
        }
        return true;
    }

    // The kind is settled first, since it decides which further keys are required and which style
    // words are allowed.
    bool Control(const QJsonObject& o, const std::string& where, ControlTemplate& c) {
        std::string kind = o.value(QLatin1String("kind")).toString().toStdString();
        const KindInfo* info = nullptr;
        for (const KindInfo& k : Kinds())
            if (kind == k.name) info = &k;
        if (!info) return Fail(where, "unknown kind \"" + kind + "\"");
        c.kind = info->kind;
        if (!Int(o, "id", c.id, false)) return Fail(where, "\"id\" must be a whole number");
        if (!Name(o, where, c.name)) return false;
        // -1 stands for "no id", so writing "id": -1 is the same as leaving it out. A named
        // control needs a real id because its name becomes the constant for that id.
        if (!c.name.empty() && c.id == -1) return Fail(where, "the named control " + c.name + " needs an id");
        c.text = o.value(QLatin1String("text")).toString().toStdString();
        if (c.kind == ControlKind::Custom) {
            c.className = o.value(QLatin1String("class")).toString().toStdString();
            if (c.className.empty()) return Fail(where, "a custom control needs its \"class\"");
        }
        if (c.kind == ControlKind::Tabs) {
            // A "pages" that is missing or not a list reads as an empty array, so the emptiness
            // test after the loop catches those cases too.
            QJsonArray pages = o.value(QLatin1String("pages")).toArray();
            for (const QJsonValue& page : pages) {
                if (!page.isDouble()) return Fail(where, "\"pages\" must be a list of template ids");
                c.pages.push_back(page.toInt());
            }
            if (c.pages.empty()) return Fail(where, "tab pages need their templates in \"pages\"");
        }
        int rect[4];
        if (!Ints(o.value(QLatin1String("rect")), 4, rect))
            return Fail(where, "\"rect\" must be [x, y, width, height] in dialog units");
        c.x = rect[0], c.y = rect[1], c.cx = rect[2], c.cy = rect[3];
        // Has to run before the checks below, which look up words in c.style.
        if (!Words(o.value(QLatin1String("style")), info->words, c.style, where)) return false;
        // A one-line edit has no scroll bars to show.
        if (c.kind == ControlKind::Edit && !c.Has("multiline") && (c.Has("vscroll") || c.Has("hscroll")))
            return Fail(where, "scroll bars belong to a \"multiline\" edit");
        // Only the "edit" row of Kinds has these two words, so the kind need not be tested again.
        if (c.Has("uppercase") && c.Has("lowercase"))
            return Fail(where, "an edit is \"uppercase\" or \"lowercase\", not both");
        return true;
    }

    // `position`, such as "dialog entry 3", names the dialog in messages until its id is read;
    // from then on they say "dialog 110".
    bool Dialog(const QJsonObject& o, const std::string& position, DialogTemplate& d) {
        if (!Int(o, "id", d.id, true)) return Fail(position, "\"id\" must be a whole number");
        std::string where = "dialog " + std::to_string(d.id);
        if (!Name(o, where, d.name)) return false;
        d.caption = o.value(QLatin1String("caption")).toString().toStdString();
        if (!Int(o, "help", d.helpId, false)) return Fail(where, "\"help\" must be a whole number");
        QJsonValue placement = o.value(QLatin1String("placement"));
        // Without the key the template keeps OwnerCenter. A value that is not a string reads as
        // empty text, matches no entry and is refused.
        if (!placement.isUndefined()) {
            bool known = false;
            for (const auto& [word, value] : kPlacements)
                if (placement.toString() == QLatin1String(word)) d.placement = value, known = true;
            if (!known) return Fail(where, "unknown placement \"" + placement.toString().toStdString() + "\"");
        }
        int size[2];
        if (!Ints(o.value(QLatin1String("size")), 2, size) || size[0] <= 0 || size[1] <= 0)
            return Fail(where, "\"size\" must be [width, height] in dialog units");
        d.cx = size[0], d.cy = size[1];
        QJsonValue font = o.value(QLatin1String("font"));
        if (!font.isUndefined()) {
            QJsonArray f = font.toArray();
            // The size test comes before the element accesses, so f[0] and f[1] are read only when
            // both exist.
            if (!font.isArray() || f.size() != 2 || !f[0].isString() || !f[1].isDouble() ||
                f[1].toDouble() <= 0)
                return Fail(where, "\"font\" must be [name, points]");
            d.fontName = f[0].toString().toStdString();
            d.fontPoints = f[1].toInt();
        }
        std::set<std::string> dialogWords;
        if (!Words(o.value(QLatin1String("style")), kDialogWords, dialogWords, where)) return false;
        // Words lets "disabled" and "hidden" through for any caller, but a dialog takes neither,
        // so they are turned down here with the message for an unknown word.
        for (const std::string& w : dialogWords)
            if (kCommonWords.count(w)) return Fail(where, "unknown style word \"" + w + "\"");
        d.style = dialogWords;
        // The style word wins over the "placement" key: a dialog with "owner-corner" and the style
        // "center" ends up as ScreenCenter. Has reads d.style, so the words must be stored first,
        // for this line and for Anchors.
        if (d.Has("center")) d.placement = DialogPlacement::ScreenCenter;
        if (!Anchors(o, where, d)) return false;
        QJsonArray controls = o.value(QLatin1String("controls")).toArray();
        // Finds ids used twice within this dialog. Controls with id -1 are not entered, so several
        // may go without an id, and two dialogs may use the same control id.
        std::set<int> ids;
        for (int i = 0; i < controls.size(); ++i) {
            std::string at = where + ", control " + std::to_string(i + 1);
            if (!controls[i].isObject()) return Fail(at, "a control must be an object");
            ControlTemplate c;
            if (!Control(controls[i].toObject(), at, c)) return false;
            if (c.id != -1 && !ids.insert(c.id).second)
                return Fail(at, "id " + std::to_string(c.id) + " is used twice");
            d.controls.push_back(std::move(c));
        }
        return true;
    }

    // Both keys are optional, but either one without the style "resizable" is an error. The row
    // [185, 0, 0, 2, 3] keeps the upper left corner of control 185 in place and lets its right and
    // bottom sides follow the dialog, so the control grows with it.
    bool Anchors(const QJsonObject& o, const std::string& where, DialogTemplate& d) {
        QJsonValue anchors = o.value(QLatin1String("anchors"));
        QJsonValue minimum = o.value(QLatin1String("minimum"));
        if ((!anchors.isUndefined() || !minimum.isUndefined()) && !d.Has("resizable"))
            return Fail(where, "\"anchors\" and \"minimum\" belong to a resizable dialog");
        if (!minimum.isUndefined()) {
            int size[2];
            // Zero is allowed here, unlike in "size", because it stands for the template size.
            if (!Ints(minimum, 2, size) || size[0] < 0 || size[1] < 0)
                return Fail(where, "\"minimum\" must be [width, height] in dialog units");
            d.minimumCx = size[0], d.minimumCy = size[1];
        }
        if (anchors.isUndefined()) return true;
        if (!anchors.isArray()) return Fail(where, "\"anchors\" must be a list of [id, left, top, right, bottom]");
        for (const QJsonValue& row : anchors.toArray()) {
            int v[5];
            if (!Ints(row, 5, v)) return Fail(where, "an anchor must be [id, left, top, right, bottom]");
            for (int k = 1; k < 5; ++k)
                if (v[k] < 0 || v[k] > 3) return Fail(where, "an anchor's sides are 0 to 3");
            d.anchors.push_back({v[0], v[1], v[2], v[3], v[4]});
        }
        return true;
    }

    bool ToolBar(const QJsonObject& o, ToolBarTemplate& bar) {
        bar.name = o.value(QLatin1String("name")).toString().toStdString();
        if (bar.name.empty()) return Fail("a tool bar", "needs a name");
        std::string where = "tool bar \"" + bar.name + "\"";
        for (const QJsonValue& entry : o.value(QLatin1String("items")).toArray()) {
            QJsonObject item = entry.toObject();
            ToolBarItemTemplate t;
            // A separator keeps id 0 and empty strings, whatever other keys its entry has.
            if (!item.value(QLatin1String("separator")).toBool()) {
                // Id 0 is refused because it marks a separator in the finished template. An entry
                // that is not an object reads as an empty one and fails here for want of an id.
                if (!Int(item, "id", t.id, true) || t.id == 0) return Fail(where, "a button needs a command id");
                t.image = item.value(QLatin1String("image")).toString().toStdString();
                t.tip = item.value(QLatin1String("tip")).toString().toStdString();
                if (t.image.empty()) return Fail(where, "a button needs an image");
            }
            bar.items.push_back(std::move(t));
        }
        return true;
    }

    // Calls itself for nested "items", so popups can hold popups. `where` grows by the item's text
    // at each level, and a message can start with: menu "PELLORA2" "&File" "&New".
    bool MenuItems(const QJsonValue& v, const std::string& where, std::vector<MenuItemTemplate>& out) {
        if (!v.isArray()) return Fail(where, "\"items\" must be a list");
        for (const QJsonValue& entry : v.toArray()) {
            QJsonObject o = entry.toObject();
            MenuItemTemplate item;
            item.separator = o.value(QLatin1String("separator")).toBool();
            item.text = o.value(QLatin1String("text")).toString().toStdString();
            item.grayed = o.value(QLatin1String("grayed")).toBool();
            item.checked = o.value(QLatin1String("checked")).toBool();
            item.shortcut = o.value(QLatin1String("shortcut")).toString().toStdString();
            std::string at = where + " \"" + item.text + "\"";
            if (!Int(o, "id", item.id, false)) return Fail(at, "\"id\" must be a whole number");
            if (!Name(o, at, item.name)) return false;
            // Asks whether the key exists, not whether it holds a list, so that "items" of a wrong
            // type is reported by the nested call and not taken as absent.
            if (o.contains(QLatin1String("items")) &&
                !MenuItems(o.value(QLatin1String("items")), at, item.items))
                return false;
            if (!item.separator && item.text.empty()) return Fail(where, "a menu item needs a text");
            // An empty "items" list does not make a popup: such an entry still needs a command id.
            if (!item.separator && item.items.empty() && item.id == 0)
                return Fail(at, "an item needs a command id or items");
            out.push_back(std::move(item));
        }
        return true;
    }
};

// Guards the three maps below. Their accessors take no lock, so the caller must hold it; the mutex
// is not recursive, so code holding it must not call a Find function.
std::mutex g_mutex;
std::map<int, std::shared_ptr<const DialogTemplate>>& Dialogs() {
    static std::map<int, std::shared_ptr<const DialogTemplate>> dialogs;
    return dialogs;
}
std::map<std::string, std::shared_ptr<const MenuTemplate>>& Menus() {
    static std::map<std::string, std::shared_ptr<const MenuTemplate>> menus;
    return menus;
}
std::map<std::string, std::shared_ptr<const ToolBarTemplate>>& ToolBars() {
    static std::map<std::string, std::shared_ptr<const ToolBarTemplate>> bars;
    return bars;
}

}  // namespace

// Builds a local result and moves it to `out` at the very end, so a failure leaves `out`
// unchanged. A top-level list that is missing reads as empty, so a document with menus alone is
// valid.
bool ParseResourceDocument(std::string_view json, ResourceDocument& out, std::string& error) {
    QJsonParseError parseError;
    QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray(json.data(), static_cast<qsizetype>(json.size())), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error =
            "at offset " + std::to_string(parseError.offset) + ": " + parseError.errorString().toStdString();
        return false;
    }
    if (!doc.isObject()) {
        error = "the document must be an object with \"dialogs\" and \"menus\"";
        return false;
    }
    Parser parser;
    ResourceDocument result;
    QJsonArray dialogs = doc.object().value(QLatin1String("dialogs")).toArray();
    for (int i = 0; i < dialogs.size(); ++i) {
        DialogTemplate d;
        // An entry that is not an object reads as an empty one and fails on its missing id.
        if (!parser.Dialog(dialogs[i].toObject(), "dialog entry " + std::to_string(i + 1), d)) {
            error = parser.error;
            return false;
        }
        result.dialogs.push_back(std::move(d));
    }
    for (const QJsonValue& m : doc.object().value(QLatin1String("menus")).toArray()) {
        MenuTemplate menu;
        menu.name = m.toObject().value(QLatin1String("name")).toString().toStdString();
        // An empty name skips the call to MenuItems. parser.error is then still empty, as an
        // earlier failure would have returned, and the next line uses that to choose the message.
        if (menu.name.empty() || !parser.MenuItems(m.toObject().value(QLatin1String("items")),
                                                   "menu \"" + menu.name + "\"", menu.items)) {
            error = parser.error.empty() ? "a menu needs a name" : parser.error;
            return false;
        }
        result.menus.push_back(std::move(menu));
    }
    for (const QJsonValue& t : doc.object().value(QLatin1String("toolbars")).toArray()) {
        ToolBarTemplate bar;
        if (!parser.ToolBar(t.toObject(), bar)) {
            error = parser.error;
            return false;
        }
        result.toolbars.push_back(std::move(bar));
    }
    out = std::move(result);
    return true;
}

bool InstallResourceDocument(std::string_view json) {
    ResourceDocument doc;
    std::string error;
    // Parsing and reporting come before the lock, so look-ups in other threads wait for neither.
    if (!ParseResourceDocument(json, doc, error)) {
        CurrentMessageSink()->Show(
            {0, "Cannot read the dialog resources, " + error, "Error", MB_ICONEXCLAMATION});
        return false;
    }
    // Held across all three loops, so another thread's look-up comes before or after the whole
    // document, not in between. Of two entries with the same id or name in one document, the later
    // one stays.
    std::lock_guard<std::mutex> lock(g_mutex);
    for (DialogTemplate& d : doc.dialogs) {
        int id = d.id;
        Dialogs()[id] = std::make_shared<const DialogTemplate>(std::move(d));
    }
    for (MenuTemplate& m : doc.menus) {
        // The key is copied first because the right side of the assignment is evaluated before the
        // subscript since C++17, when m.name would already have been moved from.
        std::string name = m.name;
        Menus()[name] = std::make_shared<const MenuTemplate>(std::move(m));
    }
    for (ToolBarTemplate& t : doc.toolbars) {
        std::string name = t.name;
        ToolBars()[name] = std::make_shared<const ToolBarTemplate>(std::move(t));
    }
    return true;
}

// The pointer is copied under the lock and shares ownership, so a caller can keep using its
// template after a later install has replaced it in the map.
std::shared_ptr<const DialogTemplate> FindDialogTemplate(int id) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = Dialogs().find(id);
    return it == Dialogs().end() ? nullptr : it->second;
}

std::shared_ptr<const MenuTemplate> FindMenuTemplate(const std::string& name) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = Menus().find(name);
    return it == Menus().end() ? nullptr : it->second;
}

std::shared_ptr<const ToolBarTemplate> FindToolBarTemplate(const std::string& name) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = ToolBars().find(name);
    return it == ToolBars().end() ? nullptr : it->second;
}

// The result is a snapshot: later installs do not change it, and its templates live as long as it
// holds them.
std::vector<std::shared_ptr<const DialogTemplate>> InstalledDialogTemplates() {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<std::shared_ptr<const DialogTemplate>> all;
    for (const auto& [id, dialog] : Dialogs()) all.push_back(dialog);
    return all;
}

// Merges the common words into each row once and returns a reference that stays valid between
// calls. ControlKind::Group has an empty row, so its set is just "disabled" and "hidden".
const std::set<std::string>& ControlStyleWords(ControlKind kind) {
    static const std::map<ControlKind, std::set<std::string>> all = [] {
        std::map<ControlKind, std::set<std::string>> words;
        for (const KindInfo& k : Kinds()) {
            words[k.kind] = k.words;
            words[k.kind].insert(kCommonWords.begin(), kCommonWords.end());
        }
        return words;
    }();
    auto found = all.find(kind);
    // Static, so that the reference returned for a kind without a row does not dangle.
    static const std::set<std::string> none;
    return found == all.end() ? none : found->second;
}

const std::set<std::string>& DialogStyleWords() {
    return kDialogWords;
}

const char* ControlKindName(ControlKind kind) {
    for (const KindInfo& k : Kinds())
        if (k.kind == kind) return k.name;
    return "";
}

// In the order of the Kinds table.
std::vector<ControlKind> AllControlKinds() {
    std::vector<ControlKind> all;
    for (const KindInfo& k : Kinds()) all.push_back(k.kind);
    return all;
}

}  // namespace pellora
