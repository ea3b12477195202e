/*
 * Builds the window's menus and tool bars from named templates, sends their item ids through one
 * command table, and ties placement and a close guard to closing. InstallMenu has to run before
 * InstallRecentFiles, which searches the installed menu for its anchor. The item callbacks capture
 * the frame, so they must not outlive it.
 */
#include "platform/qt/Frame.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "platform/qt/DialogTemplate.h"
#include "platform/qt/Menus.h"
#include "platform/qt/SavedPlacement.h"

namespace pellora {

Frame::Frame(std::string placementKey, QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), placementKey_(std::move(placementKey)) {}

Frame::~Frame() = default;

QMenuBar* Frame::InstallMenu(const std::string& name) {
    std::shared_ptr<const MenuTemplate> menu = FindMenuTemplate(name);
    if (!menu) return nullptr;
    menu_ = BuildMenuBar(*menu, this, [this](int id) { commands_.Execute(id); });
    setMenuBar(menu_);
    commands_.Attach(menu_);
    return menu_;
}

QToolBar* Frame::InstallToolBar(const std::string& name) {
    std::shared_ptr<const ToolBarTemplate> bar = FindToolBarTemplate(name);
    if (!bar) return nullptr;
    QToolBar* toolBar = BuildToolBar(*bar, this, [this](int id) { commands_.Execute(id); });
    addToolBar(Qt::TopToolBarArea, toolBar);
    commands_.Attach(toolBar);
    return toolBar;
}

RecentFiles* Frame::InstallRecentFiles(int anchorCommand, int firstCommand, int capacity,
                                       std::function<void(const std::string&)> open) {
    recent_ = std::make_unique<RecentFiles>(firstCommand, capacity);
    QMenu* popup = nullptr;
    // The popup is the first object the anchor action was added to; with several matches the last
    // one wins. Without a menu or a match, ShowIn receives nullptr.
    if (menu_)
        for (QAction* action : menu_->findChildren<QAction*>())
            if (MenuItemCommand(action) == anchorCommand && !action->associatedObjects().isEmpty())
                popup = qobject_cast<QMenu*>(action->associatedObjects().front());
    recent_->ShowIn(popup, std::move(open));
    recent_->Load();
    return recent_.get();
}

bool Frame::RestorePlacement() {
    return !placementKey_.empty() && RestoreWindowPlacement(this, placementKey_);
}

void Frame::SavePlacement() {
    // A hidden window or an empty key leaves the stored placement as it was.
    if (!placementKey_.empty() && isVisible()) SaveWindowPlacement(this, placementKey_);
}

void Frame::closeEvent(QCloseEvent* event) {
    // The guard comes first, so a refusal neither saves the placement nor runs the close handler.
    if (mayClose_ && !mayClose_()) {
        event->ignore();
        return;
    }
    SavePlacement();
    if (onClose_) onClose_();
    event->accept();
}

}  // namespace pellora
