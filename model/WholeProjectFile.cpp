#include "model/WholeProjectFile.h"

#include <memory>

#include "framework/LineFile.h"
#include "framework/LineFileMessages.h"
#include "framework/MessageBox.h"
#include "framework/ProjectFiles.h"
#include "framework/ReplacementFile.h"
#include "framework/RunningProgram.h"
#include "framework/SaveJournal.h"
#include "model/FileSystemError.h"

namespace {

constexpr int kStringCannotOpenFile = 1036;

}  // namespace

int ShowArchiveUpdateError(const std::string& path) {
    const std::string reason = ArchiveErrorText(path);
    if (reason.empty()) return ShowFileSystemError();
    return ShowStringMessageWithText(MainWindowOwner(), kStringCannotOpenFile, (" " + reason).c_str());
}

int WriteWholeProjectFile(const std::string& path, const std::function<int(int file)>& write) {
    return WriteWholeProjectFiles({{path, write}});
}

int WriteWholeProjectFiles(const std::vector<ProjectFileWrite>& files) {
    if (files.empty()) return 1;
    std::vector<std::unique_ptr<CReplacementFile>> outputs;
    for (const ProjectFileWrite& entry : files) {
        auto output = std::make_unique<CReplacementFile>();
        if (!OpenProjectFileReplacement(entry.path, *output)) return ShowFileSystemError();
        const int file = output->Descriptor();
        if (!entry.write(file)) {
            WriteLine(file, "clearbuf");  // nothing of this file may stay buffered for a later one
            return 0;
        }
        if (WriteLine(file, "clearbuf") != 1) return 0;
        if (output->Flush() != CReplacementFile::CommitResult::Committed)
            return ShowStringMessage(MainWindowOwner(), LineFileWriteFailedId());
        outputs.push_back(std::move(output));
    }
    // A member of a compressed project is written in the archive's folder; the archive itself is
    // replaced whole by the update below, so only loose files need the journal.
    const bool archived = FindOrOpenArchive(files.front().path) != nullptr;
    std::vector<std::pair<std::string, std::string>> renames;
    for (const auto& output : outputs) renames.emplace_back(output->TemporaryPath(), output->TargetPath());
    const std::string& journalTarget = outputs.front()->TargetPath();
    const bool journaled = !archived && outputs.size() > 1;
    if (journaled && !WriteSaveJournal(journalTarget, renames)) return ShowFileSystemError();
    for (const auto& output : outputs)
        if (output->Replace() != CReplacementFile::CommitResult::Committed) {
            // Create already turned away the renames a folder is known to refuse, so this is a change
            // since then or a failing disk. The files renamed so far stay new; the refused new file and
            // the later ones are removed, so the next open finds none to finish and drops the journal.
            return ShowFileSystemError();
        }
    if (journaled) RemoveSaveJournal(journalTarget);
    // One file goes back into its archive as a member; several rebuild the archive once, so that they
    // land in it together. A loose file has no archive to update.
    if (!UpdateProjectArchive(files.front().path, files.size() > 1))
        return ShowArchiveUpdateError(files.front().path);
    return 1;
}
