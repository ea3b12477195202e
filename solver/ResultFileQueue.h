#pragma once
// The result files of saved steps, created and written on a thread of their own while the solver goes on
// with the next sub-step. A small model that saves every step would otherwise spend more time creating
// files than solving.
//
// The files are written in the order they were handed over, each as the solver's thread would have
// written it, with the same messages (shown from the queue's thread). A file that fails ends the queue's
// work: the files handed over after it are dropped, as the solver would never have made them, and the
// solver stops the run at its next iteration. Finish is where the run waits: once the next sub-step is
// solved and before the run ends, so that no file is missing or half written once the run is over, and a
// failed file stops the run before anything of a later step is written.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A result file whose lines are all formatted, waiting to be created and written.
struct FinishedResultFile {
    std::string path;
    std::vector<std::string> blocks;  // whole lines, each ended by CR LF, in the blocks they are written in
    int openMessage = 0;
    int closeMessage = 0;
    bool lineFailed = false;  // a line could not be formatted (its message shown): the file fails
    // Creates and writes the file as the solver's thread would have (CResultFile::WriteFinished): 1, or
    // 0 after the file's messages. The result files hand it over, so that the queue needs none of them.
    int (*write)(FinishedResultFile&) = nullptr;
};

class CResultFileQueue {
public:
    CResultFileQueue() = default;
    ~CResultFileQueue();  // waits for the files handed over
    CResultFileQueue(const CResultFileQueue&) = delete;
    CResultFileQueue& operator=(const CResultFileQueue&) = delete;

    // Takes the file to be written after those handed over before it.
    void Hand(FinishedResultFile file);
    // Waits until every file handed over is written. False when one failed, after its messages; the
    // queue then takes no more files (they are dropped) and keeps answering false.
    bool Finish();
    // Whether a file has failed, without waiting.
    bool Failed();

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<FinishedResultFile> files_;
    bool writing_ = false;  // the thread holds a file taken from files_
    bool failed_ = false;
    bool stopping_ = false;
    std::thread thread_;  // started with the first file
};

// While it lives, every result file created on this thread is handed to `queue` when it is closed,
// instead of being written at once. A file whose lines grow past `largestHeld` bytes is written at once
// after all (once the queue is finished), so that a large model never holds its results twice.
class DeferResultFiles {
public:
    explicit DeferResultFiles(CResultFileQueue& queue, std::size_t largestHeld = kLargestHeldFile);
    ~DeferResultFiles();
    DeferResultFiles(const DeferResultFiles&) = delete;
    DeferResultFiles& operator=(const DeferResultFiles&) = delete;

    // Held past it, a file's blocks would be fresh memory, and each page first written costs a fault;
    // written from the run's thread, they are used again as the file grows.
    static constexpr std::size_t kLargestHeldFile = 1u << 20;

private:
    CResultFileQueue* previousQueue_;
    std::size_t previousLargest_;
};

// The queue the result files of this thread go to, or null; and the largest file it holds.
CResultFileQueue* ResultFileQueueOfThisThread();
std::size_t LargestHeldResultFile();
