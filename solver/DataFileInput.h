#pragma once
// Reading the data file line by line for the solver's section readers: the line read last (shown when a
// line is refused), required lines, and section counts checked against what the file can hold. Rows are
// read with the field scanner of framework/RowFieldScanner.h.

#include <string>

// The data file being read through the program's line reader.
class CSolverDataInput {
public:
    explicit CSolverDataInput(int file);

    int File() const { return file_; }
    // Reads the next line. 1 for a line, 0 at the end of the file (the line read last becomes empty), -1
    // when the file cannot be read (the line reader has shown its message).
    int Next();
    // Reads a line the file must have: false after "Cannot read Data file, check line:" at the end of
    // the file, or after the line reader's message when the file cannot be read.
    bool Require();
    // The line read last.
    const std::string& Line() const { return line_; }
    // Takes the line the line reader returned last, after another reader went on in the same file.
    void TakeLastLine();
    // The line read last without its leading blanks and tabs.
    std::string TrimmedLine() const;
    // Shows "Cannot read Data file, check line:\n" with the line read last. Returns false.
    bool Refuse() const;
    // Whether `count` records of at least `bytesPerRecord` bytes each can be in the file at all: a count
    // that is negative or larger than the file could hold is refused before anything is allocated.
    bool CountFits(long long count, long long bytesPerRecord = 2) const;

private:
    int file_;
    long long fileSize_;
    std::string line_;
};

// Whether a trimmed line begins with a keyword.
bool StartsWithKeyword(const std::string& line, const char* keyword);

// The text cut to at most `maxCharacters` characters (UTF-8 sequences are kept whole).
std::string CutToCharacters(const std::string& text, std::size_t maxCharacters);
