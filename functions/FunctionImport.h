#pragma once
// Import of functions from another data file: the functions of one kind are read from the file's
// section of that kind, the user picks some, and they are appended after the model's last function
// under new numbers, each with its points, its other fields and its closed-form curve. A file that
// cannot be read leaves the model as it was.

#include <string>
#include <vector>

#include "framework/DataFileLines.h"
#include "model/ModelRecords.h"

// The functions one section of another file holds, indexed by number - 1 as in that file; records
// whose number is 0 are empty slots. Owns their points and closed-form curves until they are handed
// to the model.
class ImportedFunctions {
public:
    ImportedFunctions() = default;
    ~ImportedFunctions() { Clear(); }
    ImportedFunctions(const ImportedFunctions&) = delete;
    ImportedFunctions& operator=(const ImportedFunctions&) = delete;

    FunctionTable& Table() { return table_; }
    const FunctionTable& Table() const { return table_; }
    // The functions present.
    int Count() const;
    // Releases every record's blocks and empties the table.
    void Clear();

private:
    FunctionTable table_;
};

// Import messages.
inline constexpr int kImportCannotOpenMessage = 1036;      // "Cannot open file."
inline constexpr int kImportNumbersRunOutMessage = 61385;  // the imported functions would pass 255

// The format version of a data file without a FILEINFO section.
inline constexpr float kImportVersionWithoutFileInfo = 2.0f;

// For the imports that search another data file for a keyword line: reads past the section that `line`
// (without its leading blanks) starts when it is FILEINFO (`version` becomes the file's), TITLE,
// SOLVEINFO or a function section, line by line as the model reader reads them (values of a function
// section not checked), so that a title, a path or a function description is never taken for a keyword
// line. 1 to go on with the next line (also for any other line); 0 when the version cannot be read,
// which ends the search; -1 with the fault recorded in `source`.
int PassOverImportSection(DataFileLineSource& source, const std::string& line, float& version);

// Reads the section of `kind` of the data file at `path` (the version of its FILEINFO line, 2.0 without
// one). 1 when the file was read, whether or not it holds such functions; 0 after 1036 "Cannot open
// file."; -1 after the reader's "Cannot read file." message for a section that cannot be read (then
// nothing can be imported from it).
int ReadFunctionsFromDataFile(const std::string& path, FunctionKind kind, ImportedFunctions& imported);

// The list rows of the import dialog: "%3d\t" and the description of every function present.
std::vector<std::string> ImportChoiceRows(const ImportedFunctions& imported);

// Appends the functions numbered `chosen` (numbers in the other file) to `table` in their order in the
// file, numbered after the table's last record, marks the model modified and records one undo step. The
// functions left out are released. Returns the first new number, or -1 when nothing was chosen or after
// 61385 when the numbers would pass 255 (then nothing is appended).
int AppendImportedFunctions(FunctionTable& table, ImportedFunctions& imported,
                            const std::vector<int>& chosen);
