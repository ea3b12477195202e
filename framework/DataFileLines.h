#pragma once
// Reading keyword text files line by line: the model data file, its older forms, the meshes of sibling
// products, single sections of another data file that the import tools take, and the page file. A line
// source counts the lines it hands out and remembers why a read failed, so that the one message shown
// for a failed read names the line and says what was wrong with it.

#include <cstddef>
#include <string>

#include "framework/LineFile.h"
#include "platform/core/MessageSink.h"

// Why a read failed.
enum class DataFileFault {
    None,
    Reported,            // a message has been shown already (a read error, memory)
    Truncated,           // the file ends before the section is complete
    BadValue,            // a value is missing, or text stands where a number belongs
    OutOfRange,          // a number outside what its field can hold
    NumberAboveCount,    // a record number greater than the count of its section
    NotText,             // control characters: not a text file
    UnknownUnit,         // a unit-system text (ANALYSIS line, page file) is none of the three
    NoSection,           // lines, but not one keyword of the file kind
    UnknownUnitKeyword,  // a unit keyword ("M", "FT", "IN" ...) that the line cannot hold
    UnknownPictureKind,  // a picture file that is none of the kinds a page can show
    OtherMesh,           // a result file whose rows do not fit the mesh of the data file
};

class DataFileLineSource {
public:
    // Reads `file` through `state` (the program's global line reader state unless given); the caller
    // resets the state before and sends "clearbuf" after.
    explicit DataFileLineSource(int file, LineReaderState& state = GlobalLineReaderState());

    int File() const { return file_; }
    LineReaderState& State() const { return state_; }
    // For a file whose program ends every line it writes (the result files): a line without a line end
    // was cut short, and Next refuses it as Truncated rather than hand on a number cut part-way.
    void RequireLineEnds() { requireLineEnds_ = true; }

    // The next line, without its line end: 1; 0 at the end of the file; -1 when it cannot be read (the
    // line reader has shown its message) or is not text (the fault is recorded).
    int Next(std::string& line);
    // A line that the file must still hold: true with the line; false with the fault recorded (the
    // file ends, or the line cannot be read).
    bool Require(std::string& line);

    // Records `fault` at the current line (the first fault recorded stays); returns false.
    bool Fail(DataFileFault fault);
    // A failure whose message has been shown already.
    bool FailReported() { return Fail(DataFileFault::Reported); }
    DataFileFault Fault() const { return fault_; }
    // The line of the fault (1-based), and its text.
    long FaultLine() const { return faultLine_; }
    const std::string& FaultText() const { return faultText_; }

    long LinesRead() const { return linesRead_; }
    // Counts lines that another reader took from the same file and state (a file reference).
    void CountLinesReadElsewhere(int lines) { linesRead_ += lines; }
    const std::string& LastLine() const { return lastLine_; }

    // Shows "Cannot read file.  Line:" with the line and the reason, unless the failure was reported
    // already. Nothing happens when no fault was recorded.
    void ShowFailure(pellora::OwnerId owner) const;
    // The same with the text of `messageId` in front of the line (a reader's own "Cannot read ...
    // Line:") and the file's name before the line number.
    void ShowFailure(pellora::OwnerId owner, int messageId, const std::string& fileName) const;

private:
    int file_;
    LineReaderState& state_;
    long linesRead_ = 0;
    bool atEnd_ = false;
    bool requireLineEnds_ = false;
    std::string lastLine_;
    DataFileFault fault_ = DataFileFault::None;
    long faultLine_ = 0;
    std::string faultText_;
};

// The scanf family on a line, with '.' as the decimal point whatever the locale. Returns the number
// of values assigned, or -1 when the line ends before the first conversion.
int ScanFields(const std::string& line, const char* format, ...) __attribute__((format(scanf, 2, 3)));

// Whether a number read from a file fits a byte field of a record (function and material numbers,
// codes); a value that does not is refused rather than cut.
inline bool FitsByte(int value) {
    return value >= 0 && value <= 255;
}

// Whether the line starts with the first `length` characters of `keyword`.
bool StartsWithKeyword(const std::string& line, const char* keyword, std::size_t length);

// Copies `text` without its leading and trailing blanks into a text field of `size` bytes, keeping at
// most `maxCharacters` characters (never half a character); the rest of the field is blanks behind
// the terminator, as a new model's texts are.
void CopyTrimmedText(char* field, std::size_t size, std::string text, std::size_t maxCharacters);

// Data-file versions are compared with the programs' tolerance for floating-point equality.
bool SameVersion(float a, float b);
bool VersionAtLeast(float version, float threshold);
bool VersionAbove(float version, float threshold);
