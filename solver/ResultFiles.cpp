#include "solver/ResultFiles.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>

#include "framework/LineFile.h"
#include "framework/MessageBox.h"
#include "framework/PrintfAppend.h"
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

namespace {

// Lines are handed to the line writer in blocks of about this many bytes.
constexpr std::size_t kResultBlock = 64 * 1024;
// A formatted line of this many characters or more is refused, as it always was.
constexpr std::size_t kLongestLine = 511;

}  // namespace

bool CResultFile::Create(const std::string& path, int openMessage) {
    file_ = OpenProjectFile(path, nullptr, OF_CREATE | OF_WRITE);
    failed_ = false;
    pending_.clear();
    if (file_ >= 0) return true;
    ShowStringMessage(SolverMessageOwner(), openMessage);
    return false;
}

void CResultFile::Fail() {
    failed_ = true;
    pending_.clear();
    ShowStringMessage(SolverMessageOwner(), kCannotWriteBufferMessage);
}

bool CResultFile::WritePending() {
    if (pending_.empty()) return true;
    if (WriteLines(file_, pending_) == 1) {
        pending_.clear();
        return true;
    }
    Fail();
    return false;
}

bool CResultFile::Line(const std::string& text) {
    if (failed_ || file_ < 0) return false;
    pending_ += text;
    pending_ += "\r\n";
    return pending_.size() < kResultBlock || WritePending();
}

bool CResultFile::Format(const char* format, ...) {
    if (failed_ || file_ < 0) return false;
    line_.clear();
    va_list args;
    va_start(args, format);
    const bool formatted = AppendPrintf(line_, format, args);
    va_end(args);
    if (!formatted || line_.size() > kLongestLine) {
        Fail();
        return false;
    }
    return Line(line_);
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
    if (!failed_) WritePending();
    if (WriteLine(file_, "clearbuf") != 1 && !failed_) Fail();
    int closed = ::close(file_);
    file_ = -1;
    if (closed != 0) {
        if (closeMessage != 0) ShowStringMessage(SolverMessageOwner(), closeMessage);
        return 0;
    }
    return failed_ ? 0 : 1;
}
