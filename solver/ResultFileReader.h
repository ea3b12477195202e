#pragma once
// Reading back result files of a run (the files a later run starts from): the file is opened through the
// project files, read line by line, and released (reader state and handle) on every path.

#include <string>

#include "framework/LineFile.h"

class CResultFileReader {
public:
    CResultFileReader() = default;
    ~CResultFileReader();
    CResultFileReader(const CResultFileReader&) = delete;
    CResultFileReader& operator=(const CResultFileReader&) = delete;

    // Opens an existing file for reading. False after "File does not exist." when it is missing, or
    // after `openMessage` when it cannot be opened.
    bool Open(const std::string& path, int openMessage);
    // The next line: 1, 0 at the end of the file, -1 after the line reader's message or, with no message,
    // for a last line without a line end (the file was cut short), which LastLine holds.
    int Next(std::string& line);
    // Reads past the next rule (a line beginning with 14 '='; with `trimmed` its leading blanks and tabs
    // are passed over first). False at the end of the file or on a read failure.
    bool SkipToRule(bool trimmed);
    // The line read last (for the messages that name it).
    const std::string& LastLine() const { return last_; }
    // Whether the line after the records holds a record number beyond `count` (a file of a larger mesh).
    bool HasExtraRow(std::size_t count);
    void Close();

private:
    int file_ = -1;
    LineReaderState state_;
    std::string last_;
};

// Whether a line is a rule of the result files; with `trimmed` leading blanks and tabs are passed over.
bool IsResultRule(const std::string& line, bool trimmed);
