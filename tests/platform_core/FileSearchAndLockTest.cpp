/*
 * Checks file searching by wildcard and the locks that keep processes apart, using real files in a
 * temporary folder of each test's own. A search runs from FindFirstFile through FindNextFile to
 * FindClose, with the handle carrying its state. The lock tests use threads and a forked child to
 * show that a lock belongs to its holder and not to the lock file: a removed file must not leave a
 * waiter with a useless lock, and a dead holder's file must not block anyone.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/FileSearch.h"
#include "platform/core/NamedLock.h"

namespace fs = std::filesystem;
using namespace pellora;

namespace {

// Owns a uniquely named folder for the length of a test and removes it with everything in it, also
// when an ASSERT leaves the test early.
struct Scratch {
    Scratch() {
        // It has to be a writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/pellora-core-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~Scratch() { fs::remove_all(path); }
    std::string path;
};

void Touch(const std::string& path) {
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // before the caller goes on.
    std::ofstream(path) << "x";
}

}  // namespace

// The pattern must cover the whole name, so "a*b*c" refuses "aXXbYYcd", and each "?" stands for
// exactly one character. "*.*" also takes names without a dot, and square brackets are ordinary
// characters, not a set.
TEST(FileSearchTest, WildcardsIgnoreCase) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "noextension", true},      {"dam.*", "DAM.QH01", true},    {"dam.qh??", "dam.qh07", true},
        {"dam.qh??", "dam.qh123", false},  {"*.qnd", "x.qn2", false},      {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYYcd", false},      {"a[1].qnd", "A[1].QND", true}, {"*", "", true},
        {"dam.qnd", "dam.qnd.bak", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(FileSearchTest, FindsFilesAndFoldersIgnoringCase) {
    Scratch scratch;
    fs::create_directory(scratch.path + "/Runs");
    Touch(scratch.path + "/Runs/Dam.QH01");
    Touch(scratch.path + "/Runs/dam.qh02");
    Touch(scratch.path + "/Runs/other.qh01");
    fs::create_directory(scratch.path + "/Runs/dam.qhsub");

    FindData data;
    FindHandle handle = FindFirstFile(scratch.path + "/runs/DAM.*", data);
    ASSERT_NE(handle, kInvalidFindHandle);
    std::vector<std::string> names{data.fileName};
    while (FindNextFile(handle, data)) names.push_back(data.fileName + (data.isDirectory ? "/" : ""));
    // The order is part of the check, as is the folder, which is returned beside the files and
    // marked by isDirectory.
    EXPECT_EQ(names, (std::vector<std::string>{"Dam.QH01", "dam.qh02", "dam.qhsub/"}));
    EXPECT_TRUE(FindClose(handle));
    // A closed handle must be recognised as such: closing it again or searching on with it fails
    // cleanly.
    EXPECT_FALSE(FindClose(handle));
    EXPECT_FALSE(FindNextFile(handle, data));
    EXPECT_EQ(FindFirstFile(scratch.path + "/Runs/none.*", data), kInvalidFindHandle);
    EXPECT_EQ(FindFirstFile(scratch.path + "/Missing/*.*", data), kInvalidFindHandle);
}

// Beside a model whose name differs only in case, a search of one model's files finds only its own.
TEST(FileSearchTest, SearchesOfACaseTwinFindOnlyItsOwnFiles) {
    // This needs a file system that keeps names differing only in case apart. "Model" and "model"
    // each have a .qnd file, so a pattern in either spelling finds that spelling only; "MODEL"
    // matches neither and gets all three results. "dam" finds DAM.qh01 because there is only one
    // Dam model.
    Scratch scratch;
    for (const char* name :
         {"Model.qnd", "model.qnd", "Model.qh01", "model.qh02", "MODEL.qh03", "Dam.qnd", "DAM.qh01"})
        Touch(scratch.path + "/" + name);
    const struct {
        const char* pattern;
        std::vector<std::string> names;
    } cases[] = {
        {"model.qh*", {"model.qh02"}},
        {"Model.qh*", {"Model.qh01"}},
        {"MODEL.QH*", {"MODEL.qh03", "Model.qh01", "model.qh02"}},
        {"dam.qh*", {"DAM.qh01"}},
        {"*.qh01", {"DAM.qh01", "Model.qh01"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> names;
        FindData data;
        const FindHandle handle = FindFirstFile(scratch.path + "/" + c.pattern, data);
        if (handle != kInvalidFindHandle) {
            names.push_back(data.fileName);
            while (FindNextFile(handle, data)) names.push_back(data.fileName);
            FindClose(handle);
        }
        EXPECT_EQ(names, c.names) << c.pattern;
    }
}

TEST(NamedLockTest, MutexExcludesOtherHoldersAndSurvivesRemoval) {
    Scratch scratch;
    std::string lockPath = scratch.path + "/archive.lock";
    // Both objects are in one process, so the lock has to exclude by object; a lock held per
    // process would let the second one straight in.
    FileMutex first(lockPath), second(lockPath);
    ASSERT_TRUE(first.Lock());
    std::atomic<bool> entered{false};
    std::thread waiter([&] {
        second.Lock();
        entered = true;
    });
    // The pause gives a faulty lock time to let the waiter in. A slow machine cannot make the
    // check fail, since a thread that has not started has not entered either.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(entered);
    // The holder removes the lock file: the waiter must not keep a lock on the removed file.
    first.RemoveAndUnlock();
    waiter.join();
    EXPECT_TRUE(entered);
    EXPECT_TRUE(fs::exists(lockPath)) << "the waiter locked a fresh file";
    FileMutex third(lockPath);
    std::atomic<bool> thirdEntered{false};
    std::thread late([&] {
        third.Lock();
        thirdEntered = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(thirdEntered) << "the fresh file excludes later lockers";
    // The lock was taken in another thread but belongs to the object, so it can be released here.
    // The join below returns only once the third mutex has got it.
    second.Unlock();
    late.join();
    third.Unlock();
}

// A lock taken without waiting: refused while another process holds it, had once that process has died,
// and never waiting on a FIFO put in the lock file's place.
TEST(NamedLockTest, TryLockIsRefusedWhileHeldAndNeverWaits) {
    Scratch scratch;
    std::string lockPath = scratch.path + "/model.lkv";
    int ready[2];
    // The child writes a byte once it holds the lock, so the parent's read waits for exactly that
    // moment without a sleep.
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    if (child == 0) {
        FileMutex held(lockPath);
        // The child leaves through _exit, so it never runs the Scratch destructor, which would
        // delete the folder the parent is still using.
        if (!held.TryLock()) _exit(2);
        char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(3);
        pause();
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    FileMutex mine(lockPath);
    EXPECT_FALSE(mine.TryLock());
    EXPECT_EQ(errno, EWOULDBLOCK);
    kill(child, SIGKILL);
    // Waiting for the child makes sure it is really gone, and its lock with it, before the next
    // attempt. SIGKILL gave it no chance to unlock or tidy up.
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(fs::exists(lockPath)) << "the dead holder's file is still there";
    EXPECT_TRUE(mine.TryLock()) << "but it no longer blocks";
    // The file must be removed and not just unlocked, because mkfifo fails on a path that exists.
    mine.RemoveAndUnlock();
    close(ready[0]);
    close(ready[1]);

    // Opening a FIFO can block until another process opens its other end, so both kinds of locking
    // have to refuse it.
    ASSERT_EQ(mkfifo(lockPath.c_str(), 0600), 0);
    FileMutex fifo(lockPath);
    EXPECT_FALSE(fifo.TryLock());
    EXPECT_EQ(errno, EINVAL);
    EXPECT_FALSE(fifo.Lock());
}

TEST(NamedLockTest, UserMarkersCountLiveHoldersOnly) {
    Scratch scratch;
    std::string users = scratch.path + "/archive.users";
    // The folder does not exist yet, which counts as no users.
    EXPECT_EQ(CountLiveUsers(users), 0);
    UserMarker a, b;
    ASSERT_TRUE(a.Create(users));
    ASSERT_TRUE(b.Create(users));
    Touch(users + "/12345.1");  // left by a holder that died: nobody locks it
    // Counting also tidies up: the marker nobody locks is left out of the count and deleted, as
    // the next check shows.
    EXPECT_EQ(CountLiveUsers(users), 2);
    EXPECT_FALSE(fs::exists(users + "/12345.1"));
    a.Release();
    EXPECT_EQ(CountLiveUsers(users), 1);
    b.Release();
    EXPECT_EQ(CountLiveUsers(users), 0);
    EXPECT_TRUE(fs::is_empty(users));
}
