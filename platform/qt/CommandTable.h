#pragma once
// A window's commands in one table: for each command id, what it does, when it may be chosen and
// whether it shows a check mark. Menus and tool bars built from the resource files send their ids
// here, and ask the table again each time a menu drops down or the window says its state changed
// (Refresh), so that no code enables items one by one. An item whose id the table lacks shows grey.

#include <functional>
#include <map>
#include <vector>

#include <QPointer>

class QMenu;
class QMenuBar;
class QToolBar;

namespace pellora {

class CommandTable {
public:
    using Handler = std::function<void()>;
    using Test = std::function<bool()>;

    // A command; without an enabled test it is always enabled, without a checked test never checked.
    void Add(int id, Handler handler, Test enabled = {}, Test checked = {});
    bool Has(int id) const { return commands_.count(id) != 0; }
    bool IsEnabled(int id) const;  // false for an unknown id
    bool IsChecked(int id) const;
    // Runs the command when it is enabled now (a shortcut may arrive while its item shows an older
    // state). False when it is unknown or disabled.
    bool Execute(int id);

    // Menus and tool bars whose items follow the table: each popup is brought up to date as it shows,
    // and all of them at every Refresh.
    void Attach(QMenuBar* menuBar);
    void Attach(QToolBar* toolBar);
    void Refresh();

private:
    struct Command {
        Handler handler;
        Test enabled;
        Test checked;
    };
    void Update(QMenu* menu);
    void Update(QToolBar* toolBar);

    std::map<int, Command> commands_;
    std::vector<QPointer<QMenuBar>> menuBars_;
    std::vector<QPointer<QToolBar>> toolBars_;
};

}  // namespace pellora
