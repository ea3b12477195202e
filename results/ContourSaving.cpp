/*
 * Writes the settings into a replacement file, commits it over the old settings file only when
 * every line went out, and then brings the project archive up to date. Each failure ends in a
 * message and 0.
 */
#include "results/ContourSaving.h"

#include <cerrno>
#include <cstring>

#include "framework/FormatLine.h"
#include "framework/LineFile.h"
#include "framework/LocalClock.h"
#include "framework/MessageBox.h"
#include "framework/PathServices.h"
#include "framework/ProjectFiles.h"
#include "framework/ReplacementFile.h"
#include "framework/RunningProgram.h"
#include "results/ContourSettingsFile.h"
#include "results/ResultsMessages.h"

namespace {

constexpr int kCannotWriteToDiskMessage = 1103;

int CannotOpen(const char* reason) {
    // A missing or empty reason adds nothing; otherwise a space parts it from the message.
    const std::string text = reason && *reason ? std::string(" ") + reason : std::string();
    ShowStringMessageWithText(MainWindowOwner(), kCannotOpenFileMessage, text.c_str());
    return 0;
}

}  // namespace

std::string ContourFileOf(const std::string& dataFile) {
    if (dataFile.empty()) return dataFile;
    const std::string stem = GetPathWithoutExtension(dataFile);
    // A path that leaves no stem keeps its whole name before the ending.
    return (stem.empty() ? dataFile : stem) + ".qn3";
}

namespace {

LastSavedStamps& Stamps() {
    static LastSavedStamps stamps;
    return stamps;
}

}  // namespace

const LastSavedStamps& ContourLastSaved() {
    return Stamps();
}

void StampContourSave() {
    const LocalDateTime now = CurrentLocalDateTime();
    // Only the last two digits of the year are kept: 2005 gives 05.
    Stamps().date = FormatLine("%02d/%02d/%02d", now.year % 100, now.month, now.day);
    Stamps().time = FormatLine("%02d:%02d:%02d", now.hour, now.minute, now.second);
}

int SaveContourFileAndArchive(const std::string& dataFile) {
    const std::string path = ContourFileOf(dataFile);
    if (path.empty()) return CannotOpen(nullptr);
    CReplacementFile output;
    // errno is read before another call here can change it.
    if (!OpenProjectFileReplacement(path, output)) return CannotOpen(std::strerror(errno));
    const int file = output.Descriptor();
    const bool written = WriteContourFile(file) == 1;
    // Nothing of this file may stay buffered for a later one.
    const bool flushed = WriteLine(file, "clearbuf") == 1;
    // Tested only now, so that the buffer is cleared even after a failed write.
    if (!written || !flushed) {
        output.Abandon();
        ShowStringMessage(MainWindowOwner(), kCannotWriteToDiskMessage);
        return 0;
    }
    switch (output.Commit()) {
        case CReplacementFile::CommitResult::Committed:
            break;
        case CReplacementFile::CommitResult::WriteFailed:
            ShowStringMessage(MainWindowOwner(), kCannotWriteToDiskMessage);
            return 0;
        case CReplacementFile::CommitResult::ReplaceFailed:
            return CannotOpen(std::strerror(errno));
    }
    // The new settings file is already in place here, so a 0 from this step does not mean that the
    // old settings survived.
    if (!UpdateProjectArchive(path, false)) return ShowContourArchiveError(path);
    return 1;
}

int ShowContourArchiveError(const std::string& path) {
    return CannotOpen(ArchiveErrorText(path).c_str());
}
