/*
 * Keeps the journal of a save that spans several files as plain text, one line per rename with the
 * new file and its target parted by a tab. SettleInterruptedSave reads that format back, tests
 * each line's folders and new-file name, carries out the renames still open and ends by deleting
 * the journal through RemoveSaveJournal. All steps derive the journal's name from the target with
 * SaveJournalPath, so they must be given the same target.
 */
#include "framework/SaveJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "framework/ReplacementFile.h"
#include "platform/core/FileLookup.h"

namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // For /dam.qnd the text before the slash is empty, so the root is returned by name.
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Flushes the directory itself, because the removal of a name is a change to the directory and not
// to a file. A folder that cannot be opened is passed over without an error.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string SaveJournalPath(const std::string& target) {
    const std::size_t slash = target.find_last_of('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    // /work/dam.qnd gives /work/.dam.qnd.saving; a bare dam.qnd gives .dam.qnd.saving, relative to
    // the current directory.
    return folder + "." + name + ".saving";
}

bool WriteSaveJournal(const std::string& target,
                      const std::vector<std::pair<std::string, std::string>>& renames) {
    std::string text;
    for (const auto& [from, to] : renames) text += from + '\t' + to + '\n';
    return WriteWholeFile(SaveJournalPath(target), text);
}

void RemoveSaveJournal(const std::string& target) {
    if (::unlink(SaveJournalPath(target).c_str()) == 0) SyncFolder(FolderOf(target));
}

int SettleInterruptedSave(const std::string& given) {
    if (given.empty()) return 0;
    // The save named its journal after the file it wrote: the one found for the name whatever its case
    // (Dam.qnd for dam.qnd), and the file a link names.
    std::string target = given;
    if (::access(SaveJournalPath(target).c_str(), F_OK) != 0)
        target = ReplacedFileOf(pellora::ResolvePathIgnoringCase(given).value_or(given));
    std::ifstream journal(SaveJournalPath(target));
    if (!journal) return 0;
    int renamed = 0;
    for (std::string line; std::getline(journal, line);) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const std::string from = line.substr(0, tab);
        const std::string to = line.substr(tab + 1);
        // Only new files of this save's own folder are taken; a journal is no way to move other files.
        const std::size_t slash = from.find_last_of('/');
        const std::string folder = FolderOf(to);
        if (FolderOf(from) != folder || (folder != FolderOf(target) && folder != FolderOf(given)) ||
            !IsReplacementFileName(slash == std::string::npos ? from : from.substr(slash + 1)))
            continue;
        // A listed file that no longer exists had its rename done before the interruption, so it
        // is skipped and not counted.
        if (::access(from.c_str(), F_OK) == 0 && ::rename(from.c_str(), to.c_str()) == 0) ++renamed;
    }
    journal.close();
    RemoveSaveJournal(target);
    return renamed;
}
