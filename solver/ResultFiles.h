#pragma once
// The result files of a run: the header that opens each of them and the writing of their lines; their
// names are the framework's (ResultFileNames.h).

#include <cstddef>
#include <string>

#include "framework/ResultFileNames.h"

// The elapsed time at the end of `step` from the time-step table; 0 for step 0 or a step the table
// does not hold.
double StepElapsedTime(int step);

// One result file being written through the line writer, its lines collected here and handed over in
// blocks of many lines. Every line that cannot be formatted or written shows "Cannot write to buffer."
// (after the line writer's own message; a block that cannot be written fails the line that filled it,
// or the close); the writer then abandons the file with Close, which flushes, closes and reports a failed
// close.
class CResultFile {
public:
    CResultFile() = default;
    ~CResultFile();
    CResultFile(const CResultFile&) = delete;
    CResultFile& operator=(const CResultFile&) = delete;

    // Creates or truncates the file (archive-aware). False after `openMessage`.
    bool Create(const std::string& path, int openMessage);
    // Writes one line; false after the messages.
    bool Line(const std::string& text);
    bool Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The eight header lines of every result file: the two title lines, the date and time stamps, the
    // step line with `elapsed`, three blanks, the column titles and the rule.
    bool Header(int step, double elapsed, const char* columnTitles, int ruleLength);
    // Flushes and closes. 1; 0 after `closeMessage` when the close fails, or when a line failed before.
    int Close(int closeMessage);

private:
    bool WritePending();
    void Fail();

    std::string pending_;  // whole lines, each ended by CR LF, not yet handed to the line writer
    std::string line_;     // the line being formatted
    int file_ = -1;
    bool failed_ = false;
};
