/*
 * Passes finished files from the solver's thread to one worker through a deque guarded by a mutex.
 * One condition variable serves both directions: it wakes the worker for a new file or the stop,
 * and Finish when a file is done. The thread-local pair tells code on the current thread which
 * queue, if any, takes its files.
 */
#include "solver/ResultFileQueue.h"

#include <system_error>
#include <utility>

#include "platform/core/Assert.h"

namespace {

thread_local CResultFileQueue* t_queue = nullptr;
thread_local std::size_t t_largestHeld = DeferResultFiles::kLargestHeldFile;

}  // namespace

CResultFileQueue::~CResultFileQueue() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void CResultFileQueue::Hand(FinishedResultFile file) {
    PELLORA_ASSERT(file.write != nullptr, "a result file handed over without its writer");
    std::unique_lock<std::mutex> lock(mutex_);
    if (failed_) return;
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread([this] { Work(); });
        } catch (const std::system_error&) {
            // No thread to be had: the file is written here and now, as without a queue.
            lock.unlock();
            // The lock is released because the write may be slow. No earlier file can be waiting,
            // since files are queued only once the thread runs.
            const bool written = file.write(file) == 1;
            lock.lock();
            if (!written) failed_ = true;
            return;
        }
    }
    files_.push_back(std::move(file));
    lock.unlock();
    changed_.notify_all();
}

bool CResultFileQueue::Finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty deque is not enough: the last file leaves it before it is written, and writing_
    // covers that gap.
    changed_.wait(lock, [this] { return files_.empty() && !writing_; });
    return !failed_;
}

bool CResultFileQueue::Failed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return failed_;
}

void CResultFileQueue::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !files_.empty() || stopping_; });
        // Stopping counts only once the deque is empty, so the destructor's join still lets the
        // remaining files be written.
        if (files_.empty()) return;
        FinishedResultFile file = std::move(files_.front());
        files_.pop_front();
        writing_ = true;
        lock.unlock();
        const bool written = file.write(file) == 1;
        file = FinishedResultFile{};  // its text freed before the next is taken
        lock.lock();
        writing_ = false;
        if (!written) {
            failed_ = true;
            // Emptying the deque also lets a waiting Finish return, with false.
            files_.clear();
        }
        changed_.notify_all();
    }
}

DeferResultFiles::DeferResultFiles(CResultFileQueue& queue, std::size_t largestHeld)
    : previousQueue_(std::exchange(t_queue, &queue)),
      previousLargest_(std::exchange(t_largestHeld, largestHeld)) {}

DeferResultFiles::~DeferResultFiles() {
    // Putting back the earlier values lets these scopes nest.
    t_queue = previousQueue_;
    t_largestHeld = previousLargest_;
}

CResultFileQueue* ResultFileQueueOfThisThread() {
    return t_queue;
}

std::size_t LargestHeldResultFile() {
    return t_largestHeld;
}
