#include "model/WholeProjectFile.h"

#include "framework/LineFile.h"
#include "framework/LineFileMessages.h"
#include "framework/MessageBox.h"
#include "framework/ProjectFiles.h"
#include "framework/ReplacementFile.h"
#include "framework/RunningProgram.h"
#include "model/FileSystemError.h"

namespace {

constexpr int kStringCannotOpenFile = 1036;

// The archive's own reason is clearer than whatever errno the zip library left behind.
int ShowArchiveUpdateError(const std::string& path) {
    MVX::CArchiveDirectory* archive = FindOrOpenArchive(path);
    std::string reason = archive ? archive->GetErrorText() : ArchiveRegistryError();
    if (reason.empty()) return ShowFileSystemError();
    return ShowStringMessageWithText(MainWindowOwner(), kStringCannotOpenFile, (" " + reason).c_str());
}

}  // namespace

int WriteWholeProjectFile(const std::string& path, const std::function<int(int file)>& write) {
    CReplacementFile output;
    if (!OpenProjectFileReplacement(path, output)) return ShowFileSystemError();
    int file = output.Descriptor();
    if (!write(file)) {
        WriteLine(file, "clearbuf");  // nothing of this file may stay buffered for a later one
        return 0;
    }
    if (WriteLine(file, "clearbuf") != 1) return 0;
    switch (output.Commit()) {
        case CReplacementFile::CommitResult::Committed:
            break;
        case CReplacementFile::CommitResult::WriteFailed:
            return ShowStringMessage(MainWindowOwner(), LineFileWriteFailedId());
        case CReplacementFile::CommitResult::ReplaceFailed:
            return ShowFileSystemError();
    }
    if (!UpdateProjectArchive(path, false)) return ShowArchiveUpdateError(path);
    return 1;
}
