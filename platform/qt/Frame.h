#pragma once
// A program's main window as the programs' frames behave: its menu (with shortcuts) and tool bars
// from the resource files, every command through one command table, its placement kept in the
// profile, a recent-file list, and closing refused while the program says it is busy (a run is
// computing). A program configures one and adds its commands; the solver's window is the smallest.

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>

#include "platform/qt/CommandTable.h"
#include "platform/qt/RecentFiles.h"

class QMenuBar;
class QToolBar;

namespace pellora {

class Frame : public QMainWindow {
public:
    // `placementKey`: the profile key of the window's placement ("" keeps none).
    explicit Frame(std::string placementKey, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~Frame() override;

    CommandTable& Commands() { return commands_; }

    // The menu bar of resource menu `name`, its items sending their commands through the table.
    // nullptr when the resources have no such menu.
    QMenuBar* InstallMenu(const std::string& name);
    QMenuBar* Menu() const { return menu_; }
    // A tool bar of the resources, on top of the window.
    QToolBar* InstallToolBar(const std::string& name);
    // Brings menus and tool bars up to date with the table (after a change of state).
    void RefreshCommands() { commands_.Refresh(); }

    // The recent-file list at the end of the menu popup whose command `anchorCommand` belongs to.
    RecentFiles* InstallRecentFiles(int anchorCommand, int firstCommand, int capacity,
                                    std::function<void(const std::string&)> open);
    RecentFiles* Recent() const { return recent_.get(); }

    // Closing asks `mayClose` first; false keeps the window (the test says why, when it says anything).
    void SetCloseGuard(std::function<bool()> mayClose) { mayClose_ = std::move(mayClose); }
    // What closing does once allowed (before the window goes).
    void SetCloseHandler(std::function<void()> onClose) { onClose_ = std::move(onClose); }

    // Puts the window where the profile says, else leaves it. True when restored.
    bool RestorePlacement();
    void SavePlacement();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::string placementKey_;
    CommandTable commands_;
    QMenuBar* menu_ = nullptr;
    std::unique_ptr<RecentFiles> recent_;
    std::function<bool()> mayClose_;
    std::function<void()> onClose_;
};

}  // namespace pellora
