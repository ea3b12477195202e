#include "solver/ResultFiles.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <utility>

#include "framework/LineFile.h"
#include "framework/MessageBox.h"
#include "framework/PrintfAppend.h"
#include "framework/ProjectFiles.h"
#include "solver/ResultFileQueue.h"
#include "solver/RunMessages.h"
#include "solver/SolverModelStore.h"

double StepElapsedTime(int step) {
    const SolverModelStore& store = SolverStore();
    if (step < 1 || static_cast<std::size_t>(step) > store.timeSteps.Count()) return 0.0;
    return store.timeSteps[static_cast<std::size_t>(step - 1)].elapsedTime;
}

CResultFile::~CResultFile() {
    if (file_ >= 0 || queue_) Close(0);
}

namespace {

// Lines are handed to the line writer in blocks of about this many bytes.
constexpr std::size_t kResultBlock = 64 * 1024;
// A formatted line of this many characters or more is refused, as it always was.
constexpr std::size_t kLongestLine = 511;

}  // namespace

bool CResultFile::Create(const std::string& path, int openMessage) {
    failed_ = false;
    pending_.clear();
    queue_ = ResultFileQueueOfThisThread();
    if (queue_) {
        path_ = path;
        openMessage_ = openMessage;
        held_.clear();
        heldBytes_ = 0;
        largestHeld_ = LargestHeldResultFile();
        return true;
    }
    return CreateHere(path, openMessage);
}

bool CResultFile::CreateHere(const std::string& path, int openMessage) {
    file_ = OpenProjectFile(path, nullptr, OF_CREATE | OF_WRITE);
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

// Writes blocks of whole lines in turn, as WritePending; false after its messages.
bool CResultFile::WriteBlocks(std::vector<std::string>& blocks) {
    for (std::string& block : blocks) {
        pending_ = std::move(block);
        if (!WritePending()) return false;
    }
    return true;
}

// A deferred file keeps the block that WritePending would write, until it is too large to hold.
bool CResultFile::HoldPending() {
    heldBytes_ += pending_.size();
    held_.push_back(std::move(pending_));
    pending_ = std::string();
    return heldBytes_ < largestHeld_ || WriteFromHere();
}

// A deferred file too large to hold: created here once the files handed over before it are written, and
// written from here on. False when it cannot be; when a file before it failed (after that file's
// messages) it is never made, as it would not have been without the queue.
bool CResultFile::WriteFromHere() {
    CResultFileQueue* queue = std::exchange(queue_, nullptr);
    std::vector<std::string> held = std::move(held_);
    held_.clear();
    if (queue->Finish() && CreateHere(path_, openMessage_)) return WriteBlocks(held);
    failed_ = true;
    pending_.clear();
    return false;
}

bool CResultFile::Line(const std::string& text) {
    if (failed_ || (file_ < 0 && !queue_)) return false;
    ReserveBlock();
    pending_ += text;
    return EndLine();
}

// A block is filled in place: grown line by line it would be copied at every doubling, and past the
// allocator's mapping threshold each copy maps and faults in fresh pages.
void CResultFile::ReserveBlock() {
    constexpr std::size_t kBlockCapacity = kResultBlock + kLongestLine + 2;
    if (pending_.capacity() < kBlockCapacity) pending_.reserve(kBlockCapacity);
}

// Ends the line just added to the block; a full block goes to the line writer or the queue.
bool CResultFile::EndLine() {
    pending_ += "\r\n";
    if (pending_.size() < kResultBlock) return true;
    return queue_ ? HoldPending() : WritePending();
}

bool CResultFile::Format(const char* format, ...) {
    if (failed_ || (file_ < 0 && !queue_)) return false;
    // Formatted straight into the block, which a line that fails drops whole.
    ReserveBlock();
    const std::size_t start = pending_.size();
    va_list args;
    va_start(args, format);
    const bool formatted = AppendPrintf(pending_, format, args);
    va_end(args);
    if (!formatted || pending_.size() - start > kLongestLine) {
        Fail();
        return false;
    }
    return EndLine();
}

bool CResultFile::Header(int step, double elapsed, const char* columnTitles, int ruleLength) {
    const SolverModelStore& store = SolverStore();
    return Line(store.title) && Line(store.comments) && Format(" DATESTAMP %-*s", 24, store.date.c_str()) &&
           Format(" TIMESTAMP %-*s", 24, store.timeText.c_str()) &&
           Format("%d   %+12.6E  = Step Number, Elapsed time", step, elapsed) && Line("   ") &&
           Line(columnTitles) && Line(std::string(static_cast<std::size_t>(ruleLength), '='));
}

int CResultFile::Close(int closeMessage) {
    if (CResultFileQueue* queue = std::exchange(queue_, nullptr)) {
        if (!pending_.empty()) held_.push_back(std::move(pending_));
        pending_.clear();
        const bool failed = failed_;
        queue->Hand({std::move(path_), std::move(held_), openMessage_, closeMessage, failed, &WriteFinished});
        held_.clear();
        return failed ? 0 : 1;
    }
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

int CResultFile::WriteFinished(FinishedResultFile& finished) {
    CResultFile file;
    if (!file.CreateHere(finished.path, finished.openMessage)) return 0;
    // A line that failed was shown when it was formatted; the blocks before it are written, as they were
    // before the failure without the queue.
    if (file.WriteBlocks(finished.blocks) && finished.lineFailed) file.failed_ = true;
    return file.Close(finished.closeMessage);
}
