#include "solver/ResultFiles.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "framework/LineFile.h"
#include "framework/MessageBox.h"
#include "framework/ProjectFiles.h"
#include "solver/RunMessages.h"
#include "solver/SolverModelStore.h"

double StepElapsedTime(int step) {
    const SolverModelStore& store = SolverStore();
    if (step < 1 || static_cast<std::size_t>(step) > store.timeSteps.Count()) return 0.0;
    return store.timeSteps[static_cast<std::size_t>(step - 1)].elapsedTime;
}

CResultFile::~CResultFile() {
    if (file_ >= 0) Close(0);
}

bool CResultFile::Create(const std::string& path, int openMessage) {
    file_ = OpenProjectFile(path, nullptr, OF_CREATE | OF_WRITE);
    failed_ = false;
    if (file_ >= 0) return true;
    ShowStringMessage(SolverMessageOwner(), openMessage);
    return false;
}

bool CResultFile::Line(const std::string& text) {
    if (failed_ || file_ < 0) return false;
    if (WriteLine(file_, text) == 1) return true;
    failed_ = true;
    ShowStringMessage(SolverMessageOwner(), kCannotWriteBufferMessage);
    return false;
}

bool CResultFile::Format(const char* format, ...) {
    if (failed_ || file_ < 0) return false;
    char buffer[512];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof buffer) {
        failed_ = true;
        ShowStringMessage(SolverMessageOwner(), kCannotWriteBufferMessage);
        return false;
    }
    return Line(buffer);
}

bool CResultFile::Header(int step, double elapsed, const char* columnTitles, int ruleLength) {
    const SolverModelStore& store = SolverStore();
    return Line(store.title) && Line(store.comments) && Format(" DATESTAMP %-*s", 24, store.date.c_str()) &&
           Format(" TIMESTAMP %-*s", 24, store.timeText.c_str()) &&
           Format("%d   %+12.6E  = Step Number, Elapsed time", step, elapsed) && Line("   ") &&
           Line(columnTitles) && Line(std::string(static_cast<std::size_t>(ruleLength), '='));
}

int CResultFile::Close(int closeMessage) {
    if (file_ < 0) return 0;
    // A flush that fails leaves the file incomplete: that is a failure like any other line.
    if (WriteLine(file_, "clearbuf") != 1 && !failed_) {
        failed_ = true;
        ShowStringMessage(SolverMessageOwner(), kCannotWriteBufferMessage);
    }
    int closed = ::close(file_);
    file_ = -1;
    if (closed != 0) {
        if (closeMessage != 0) ShowStringMessage(SolverMessageOwner(), closeMessage);
        return 0;
    }
    return failed_ ? 0 : 1;
}
