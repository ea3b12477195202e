/*
 * Holds the list in memory and mirrors it to the profile and to a menu. Load replaces the list
 * from the profile, while Add and Remove edit it and write it back through Save. Each of them ends
 * in Rebuild, which makes the menu items anew from the list. ShowIn may come before or after Load,
 * because Rebuild adds nothing until there is a menu and picks up the current list once there is.
 */
#include "platform/qt/RecentFiles.h"

#include <QAction>
#include <QDir>
#include <QMenu>

#include <algorithm>

#include "platform/core/ProfileStore.h"

namespace pellora {

namespace {
constexpr const char* kSection = "Recent Files";

bool SameFile(const std::string& a, const std::string& b) {
    return QString::compare(QString::fromStdString(a), QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}
}  // namespace

RecentFiles::RecentFiles(int firstCommand, int capacity)
    : firstCommand_(firstCommand), capacity_(std::max(1, capacity)) {}

void RecentFiles::Load() {
    files_.clear();
    std::shared_ptr<ProfileStore> store = CurrentProfileStore();
    if (store) {
        for (int i = 1; i <= capacity_; ++i) {
            std::string path = store->GetString(kSection, "File" + std::to_string(i), "");
            if (path.empty()) continue;
            // Of two entries that differ only in case the first is kept, so the newer position
            // wins.
            if (std::none_of(files_.begin(), files_.end(), [&](const std::string& f) { return SameFile(f, path); }))
                files_.push_back(path);
        }
    }
    Rebuild();
}

void RecentFiles::Add(const std::string& path) {
    if (path.empty()) return;
    // Dropping the old entry first makes a reopened file move to the front instead of appearing
    // twice.
    files_.erase(std::remove_if(files_.begin(), files_.end(), [&](const std::string& f) { return SameFile(f, path); }),
                 files_.end());
    files_.insert(files_.begin(), path);
    if (static_cast<int>(files_.size()) > capacity_) files_.resize(static_cast<std::size_t>(capacity_));
    Save();
    Rebuild();
}

void RecentFiles::Remove(const std::string& path) {
    files_.erase(std::remove_if(files_.begin(), files_.end(), [&](const std::string& f) { return SameFile(f, path); }),
                 files_.end());
    Save();
    Rebuild();
}

void RecentFiles::Save() {
    std::shared_ptr<ProfileStore> store = CurrentProfileStore();
    if (!store) return;
    // Writes every slot up to the capacity: with 2 files and room for 4, File3 and File4 become
    // empty, so entries dropped from the list do not return at the next Load.
    for (int i = 0; i < capacity_; ++i)
        store->WriteString(kSection, "File" + std::to_string(i + 1),
                           i < static_cast<int>(files_.size()) ? files_[static_cast<std::size_t>(i)] : std::string());
}

void RecentFiles::ShowIn(QMenu* menu, std::function<void(const std::string&)> open) {
    menu_ = menu;
    open_ = std::move(open);
    Rebuild();
}

std::string RecentFiles::PathOf(int commandId) const {
    // With a first command of 100, id 102 gives index 2, the third newest file.
    const int index = commandId - firstCommand_;
    if (index < 0 || index >= static_cast<int>(files_.size())) return {};
    return files_[static_cast<std::size_t>(index)];
}

bool RecentFiles::Choose(int index) {
    if (index < 0 || index >= static_cast<int>(files_.size()) || !open_) return false;
    const std::string path = files_[static_cast<std::size_t>(index)];  // the handler may change the list
    open_(path);
    return true;
}

void RecentFiles::Rebuild() {
    // The menu may have deleted its actions already; the QPointer is then null and deleting null
    // does nothing.
    for (QPointer<QAction>& action : actions_) delete action.data();
    actions_.clear();
    if (!menu_ || files_.empty()) return;
    actions_.push_back(menu_->addSeparator());
    for (std::size_t i = 0; i < files_.size(); ++i) {
        const QString shown = QDir::toNativeSeparators(QString::fromStdString(files_[i]));
        QAction* action = menu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        const int index = static_cast<int>(i);
        QObject::connect(action, &QAction::triggered, menu_, [this, index] { Choose(index); });
        actions_.push_back(action);
    }
}

}  // namespace pellora
