#pragma once
// String-table ids of the texts shown by the project archive, the project files and the project member
// file (the same ids in the three programs' tables).

constexpr int IDS_CANNOT_OPEN_THIS_FILE = 10003;    // "Cannot open this file:  %s"
constexpr int IDS_CONVERT_PROJECT = 10005;          // offer to convert an older project
constexpr int IDS_CONVERT_PROJECT_CAPTION = 10006;  // "Convert to Version 5 file?"
constexpr int IDS_SELECT_A = 10033;                 // "Select a "
constexpr int IDS_FILE_SUFFIX = 10034;              // " file"
constexpr int IDS_FILTER_AND = 10035;               // " and "
constexpr int IDS_FILTER_COMMA = 10036;             // ", "
constexpr int IDS_FILTER_FILES = 10037;             // " Files"
constexpr int IDS_FILTER_ALL_OFFICE = 10039;        // "All Morvane Office Files"
constexpr int IDS_ARCHIVE_AND_FILE_CLASH = 10049;   // archive and plain data file in one folder
constexpr int IDS_UNKNOWN_FILE_TYPE = 10050;   // "Unable to save file %s, as it has an unknown file type. "
constexpr int IDS_SAVE_NAME_CONFLICT = 10051;  // "File name conflict: ..."
constexpr int IDS_REPLACE_PROJECT_FILES = 10056;  // "Warning: Replace existing project files with %s?"
constexpr int IDS_WARNING_CAPTION = 10057;        // "Warning"
constexpr int IDS_STEP_NOT_FOUND = 10068;         // "Time step %i in file %s is not found. ..."
constexpr int IDS_ARCHIVE_OPEN_FAILED = 9310;     // "Cannot open the project archive %s.\n%s"
constexpr int IDS_ARCHIVE_FILES_KEPT = 9311;      // archive not brought up to date, folder kept
constexpr int IDS_TEMP_FOLDER_UNUSABLE = 9312;    // "The temporary folder %s cannot take ...: %s. ..."
constexpr int IDS_ARCHIVE_REPLACED_FILES_KEPT = 9313;  // archive replaced by another program, folder kept
