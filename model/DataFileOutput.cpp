#include "model/DataFileOutput.h"

#include "framework/LineFile.h"
#include "framework/LineFileMessages.h"
#include "framework/MessageBox.h"
#include "framework/RunningProgram.h"
#include "model/FileSystemError.h"
#include "model/ModelDataFile.h"
#include "platform/core/FileLookup.h"

bool OpenProjectFileOutput(const std::string& path, CReplacementFile& output) {
    std::string normalized = pellora::NormalizeSeparators(path);
    if (auto existing = pellora::ResolvePathIgnoringCase(normalized)) return output.Create(*existing);
    // A new file keeps its own name, in its folder as that folder is spelt on disk.
    std::size_t slash = normalized.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
        if (auto folder = pellora::ResolvePathIgnoringCase(normalized.substr(0, slash)))
            return output.Create(*folder + normalized.substr(slash));
    return output.Create(normalized);
}

int SaveModelDataFile(const std::string& path) {
    CReplacementFile output;
    if (!OpenProjectFileOutput(path, output)) return ShowFileSystemError();
    int file = output.Descriptor();
    if (!WriteModelDataFile(file)) {
        WriteLine(file, "clearbuf");  // nothing of this file may stay buffered for a later one
        return 0;
    }
    if (WriteLine(file, "clearbuf") != 1) return 0;
    switch (output.Commit()) {
        case CReplacementFile::CommitResult::Committed:
            return 1;
        case CReplacementFile::CommitResult::WriteFailed:
            return ShowStringMessage(MainWindowOwner(), LineFileWriteFailedId());
        case CReplacementFile::CommitResult::ReplaceFailed:
            return ShowFileSystemError();
    }
    return 0;
}
