#pragma once
// Saving the results program's settings: the settings member of the open project (the data file's
// title with ".qn3"), written beside the data file or into the project archive the data file lives
// in, and put back into that archive so that the other programs sharing it see it.

#include <string>

// The settings file of a data file: its folder and title with ".qn3". Empty for an empty path.
std::string ContourFileOf(const std::string& dataFile);

// Writes the settings of the open problem (`dataFile`) into its settings member and puts the member
// back into its archive. The member is replaced only when every line was written, so a failure never
// leaves a damaged settings file. 1, or 0 after its message: "Cannot open file." with the system's
// reason when the member cannot be created, with the archive's when the archive cannot be updated,
// "Cannot write to disk." when the text cannot be written.
int SaveContourFileAndArchive(const std::string& dataFile);

// The message of a project archive that could not be written or opened for `path` (the archive or a
// member of it): "Cannot open file." with the archive's own reason, when it has one. Returns 0.
int ShowContourArchiveError(const std::string& path);

// The date and time of the last save, for the project label: "yy/mm/dd" and "hh:mm:ss" of the local
// clock; empty until the first save.
struct LastSavedStamps {
    std::string date;
    std::string time;
};
const LastSavedStamps& ContourLastSaved();
// Takes the local clock's date and time as those of the last save.
void StampContourSave();
