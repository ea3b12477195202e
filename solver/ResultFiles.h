#pragma once
// The result files of a run: the header that opens each of them and the writing of their lines; their
// names are the framework's (ResultFileNames.h).

#include <cstddef>
#include <string>
#include <vector>

#include "framework/ResultFileNames.h"

struct FinishedResultFile;
class CResultFileQueue;

// The elapsed time at the end of `step` from the time-step table; 0 for step 0 or a step the table
// does not hold.
double StepElapsedTime(int step);

// One result file being written through the line writer, its lines collected here and handed over in
// blocks of many lines. Every line that cannot be formatted or written shows "Cannot write to buffer."
// (after the line writer's own message; a block that cannot be written fails the line that filled it,
// or the close); the writer then abandons the file with Close, which flushes, closes and reports a failed
// close. Under DeferResultFiles the file is created and written by the queue once it is closed, block for
// block as it would have been here: the failures to create and write it are then shown from there. Here
// fail only a line that cannot be formatted, and a file too large to hold that is written from here
// after all.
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
    // A deferred file is handed to its queue: 1, or 0 when a line failed.
    int Close(int closeMessage);

    // Creates and writes a file whose lines were formatted before, as Create, its lines and Close would
    // on this thread. 1, or 0 after the messages.
    static int WriteFinished(FinishedResultFile& file);

private:
    bool CreateHere(const std::string& path, int openMessage);
    void ReserveBlock();
    bool EndLine();
    bool WritePending();
    bool WriteBlocks(std::vector<std::string>& blocks);
    bool HoldPending();
    bool WriteFromHere();
    void Fail();

    std::string pending_;  // whole lines, each ended by CR LF, not yet handed to the line writer
    int file_ = -1;
    bool failed_ = false;
    // A deferred file: its queue, its name and message, the blocks held for it, and how large they may
    // grow before it is written from here after all.
    CResultFileQueue* queue_ = nullptr;
    std::string path_;
    int openMessage_ = 0;
    std::vector<std::string> held_;
    std::size_t heldBytes_ = 0;
    std::size_t largestHeld_ = 0;
};
