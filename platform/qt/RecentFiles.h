#pragma once
// The recent-file list of a program: the last files opened, newest first, kept in the profile
// (section "Recent Files", keys File1 ..), and shown as numbered items at the end of a menu; entry i
// answers to command id firstCommand + i.

#include <functional>
#include <string>
#include <vector>

#include <QPointer>

class QAction;
class QMenu;

namespace pellora {

class RecentFiles {
public:
    RecentFiles(int firstCommand, int capacity = 4);

    // Reads the list from the profile (entries that are empty are dropped).
    void Load();
    // Puts `path` first (once: the same path in other case is the same file) and saves the list.
    void Add(const std::string& path);
    void Remove(const std::string& path);
    const std::vector<std::string>& Files() const { return files_; }

    // Shows the list at the end of `menu` (after a separator); choosing an entry calls `open` with its
    // path. The items follow every later change.
    void ShowIn(QMenu* menu, std::function<void(const std::string& path)> open);
    // The path of a command id of the list, or "" when it is none.
    std::string PathOf(int commandId) const;
    // Chooses an entry as the user does. False when there is no such entry.
    bool Choose(int index);

private:
    void Save();
    void Rebuild();

    int firstCommand_;
    int capacity_;
    std::vector<std::string> files_;
    QPointer<QMenu> menu_;
    std::vector<QPointer<QAction>> actions_;
    std::function<void(const std::string&)> open_;
};

}  // namespace pellora
