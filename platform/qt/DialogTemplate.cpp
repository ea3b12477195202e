#include "platform/qt/DialogTemplate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/core/MessageSink.h"

#include <map>
#include <mutex>

namespace pellora {

namespace {

struct KindInfo {
    const char* name;
    ControlKind kind;
    std::set<std::string> words;  // style words besides the common ones
};

const std::vector<KindInfo>& Kinds() {
    static const std::vector<KindInfo> kinds = {
        {"static", ControlKind::Static, {"left", "center", "right", "nowrap", "noprefix", "sunken"}},
        {"icon", ControlKind::Icon, {"center", "sunken"}},
        {"frame", ControlKind::Frame, {"etched", "etchedhorz", "etchedvert", "sunken", "black", "gray"}},
        {"group", ControlKind::Group, {}},
        {"button", ControlKind::Button, {"default"}},
        {"check", ControlKind::Check, {"3state", "lefttext"}},
        {"radio", ControlKind::Radio, {"lefttext"}},
        {"edit",
         ControlKind::Edit,
         {"multiline", "readonly", "password", "number", "left", "right", "center", "vscroll", "hscroll",
          "autohscroll", "autovscroll", "uppercase", "lowercase", "wantreturn"}},
        {"listbox",
         ControlKind::ListBox,
         {"sort", "tabstops", "multiple", "extended", "nosel", "nointegral", "vscroll", "hscroll", "right",
          "notify"}},
        {"combo", ControlKind::Combo, {"droplist", "dropdown", "simple", "sort", "vscroll", "autohscroll"}},
    };
    return kinds;
}

const std::set<std::string> kCommonWords = {"disabled", "hidden", "group", "notab", "border"};
const std::set<std::string> kDialogWords = {"child",       "popup",      "caption",
                                            "sysmenu",     "modalframe", "contexthelp",
                                            "minimizebox", "resizable",  "center"};

struct Parser {
    std::string error;

    bool Fail(const std::string& where, const std::string& what) {
        error = where + ": " + what;
        return false;
    }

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

    bool Int(const QJsonObject& o, const char* key, int& out, bool required) {
        QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) return !required;
        double d = v.toDouble(0.5);
        if (!v.isDouble() || d != static_cast<int>(d)) return false;
        out = static_cast<int>(d);
        return true;
    }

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

    bool Control(const QJsonObject& o, const std::string& where, ControlTemplate& c) {
        std::string kind = o.value(QLatin1String("kind")).toString().toStdString();
        const KindInfo* info = nullptr;
        for (const KindInfo& k : Kinds())
            if (kind == k.name) info = &k;
        if (!info) return Fail(where, "unknown kind \"" + kind + "\"");
        c.kind = info->kind;
        if (!Int(o, "id", c.id, false)) return Fail(where, "\"id\" must be a whole number");
        c.text = o.value(QLatin1String("text")).toString().toStdString();
        int rect[4];
        if (!Ints(o.value(QLatin1String("rect")), 4, rect))
            return Fail(where, "\"rect\" must be [x, y, width, height] in dialog units");
        c.x = rect[0], c.y = rect[1], c.cx = rect[2], c.cy = rect[3];
        return Words(o.value(QLatin1String("style")), info->words, c.style, where);
    }

    bool Dialog(const QJsonObject& o, const std::string& position, DialogTemplate& d) {
        if (!Int(o, "id", d.id, true)) return Fail(position, "\"id\" must be a whole number");
        std::string where = "dialog " + std::to_string(d.id);
        d.caption = o.value(QLatin1String("caption")).toString().toStdString();
        int size[2];
        if (!Ints(o.value(QLatin1String("size")), 2, size) || size[0] <= 0 || size[1] <= 0)
            return Fail(where, "\"size\" must be [width, height] in dialog units");
        d.cx = size[0], d.cy = size[1];
        QJsonValue font = o.value(QLatin1String("font"));
        if (!font.isUndefined()) {
            QJsonArray f = font.toArray();
            if (!font.isArray() || f.size() != 2 || !f[0].isString() || !f[1].isDouble() ||
                f[1].toDouble() <= 0)
                return Fail(where, "\"font\" must be [name, points]");
            d.fontName = f[0].toString().toStdString();
            d.fontPoints = f[1].toInt();
        }
        std::set<std::string> dialogWords;
        if (!Words(o.value(QLatin1String("style")), kDialogWords, dialogWords, where)) return false;
        for (const std::string& w : dialogWords)
            if (kCommonWords.count(w)) return Fail(where, "unknown style word \"" + w + "\"");
        d.style = dialogWords;
        QJsonArray controls = o.value(QLatin1String("controls")).toArray();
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

    bool MenuItems(const QJsonValue& v, const std::string& where, std::vector<MenuItemTemplate>& out) {
        if (!v.isArray()) return Fail(where, "\"items\" must be a list");
        for (const QJsonValue& entry : v.toArray()) {
            QJsonObject o = entry.toObject();
            MenuItemTemplate item;
            item.separator = o.value(QLatin1String("separator")).toBool();
            item.text = o.value(QLatin1String("text")).toString().toStdString();
            item.grayed = o.value(QLatin1String("grayed")).toBool();
            item.checked = o.value(QLatin1String("checked")).toBool();
            std::string at = where + " \"" + item.text + "\"";
            if (!Int(o, "id", item.id, false)) return Fail(at, "\"id\" must be a whole number");
            if (o.contains(QLatin1String("items")) &&
                !MenuItems(o.value(QLatin1String("items")), at, item.items))
                return false;
            if (!item.separator && item.text.empty()) return Fail(where, "a menu item needs a text");
            if (!item.separator && item.items.empty() && item.id == 0)
                return Fail(at, "an item needs a command id or items");
            out.push_back(std::move(item));
        }
        return true;
    }
};

std::mutex g_mutex;
std::map<int, std::shared_ptr<const DialogTemplate>>& Dialogs() {
    static std::map<int, std::shared_ptr<const DialogTemplate>> dialogs;
    return dialogs;
}
std::map<std::string, std::shared_ptr<const MenuTemplate>>& Menus() {
    static std::map<std::string, std::shared_ptr<const MenuTemplate>> menus;
    return menus;
}

}  // namespace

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
        if (!parser.Dialog(dialogs[i].toObject(), "dialog entry " + std::to_string(i + 1), d)) {
            error = parser.error;
            return false;
        }
        result.dialogs.push_back(std::move(d));
    }
    for (const QJsonValue& m : doc.object().value(QLatin1String("menus")).toArray()) {
        MenuTemplate menu;
        menu.name = m.toObject().value(QLatin1String("name")).toString().toStdString();
        if (menu.name.empty() || !parser.MenuItems(m.toObject().value(QLatin1String("items")),
                                                   "menu \"" + menu.name + "\"", menu.items)) {
            error = parser.error.empty() ? "a menu needs a name" : parser.error;
            return false;
        }
        result.menus.push_back(std::move(menu));
    }
    out = std::move(result);
    return true;
}

bool InstallResourceDocument(std::string_view json) {
    ResourceDocument doc;
    std::string error;
    if (!ParseResourceDocument(json, doc, error)) {
        CurrentMessageSink()->Show(
            {0, "Cannot read the dialog resources, " + error, "Error", MB_ICONEXCLAMATION});
        return false;
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    for (DialogTemplate& d : doc.dialogs) {
        int id = d.id;
        Dialogs()[id] = std::make_shared<const DialogTemplate>(std::move(d));
    }
    for (MenuTemplate& m : doc.menus) {
        std::string name = m.name;
        Menus()[name] = std::make_shared<const MenuTemplate>(std::move(m));
    }
    return true;
}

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

}  // namespace pellora
