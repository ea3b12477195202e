#include "platform/core/FolderListings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/FileLookup.h"
#include "support/TurkishLocale.h"

using namespace pellora;
using namespace pellora::test;
namespace fs = std::filesystem;

namespace {

class FolderListingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ForgetFolderListings();
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        ForgetFolderListings();
    }
    void Make(const std::string& name) const { std::ofstream(dir / name) << "x"; }
    std::string Found(const std::string& name) const {
        auto found = FindFileIgnoringCase(dir.string(), name);
        return found ? fs::path(*found).filename().string() : std::string("(none)");
    }
    // Longer than the time a listing of a folder that just changed stays in use.
    static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(80)); }

    fs::path dir = fs::temp_directory_path() / ("pellora_listings_" + std::to_string(::getpid()));
};

}  // namespace

TEST_F(FolderListingsTest, NamesAreFoundIgnoringCaseTheExactOneFirstThenInNameOrder) {
    for (const char* name : {"Dam.QH01", "dam.qh02", "x.qh01", "X.qh01", "X.QH01", "LINK.QH01"}) Make(name);
    // The exact name wins only where it leads somewhere.
    fs::create_symlink(dir / "nowhere", dir / "link.qh01");
    const struct {
        const char* asked;
        const char* found;
    } cases[] = {
        {"DAM.qh01", "Dam.QH01"}, {"dam.QH02", "dam.qh02"},   {"dam.qh03", "(none)"},
        {"x.qh01", "x.qh01"},     {"x.QH01", "x.qh01"},       {"X.Qh01", "X.QH01"},
        {"dam.qh0", "(none)"},    {"link.qh01", "LINK.QH01"},
    };
    // Asked again once the folder has settled, when the listing taken in the first round is kept.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) EXPECT_EQ(Found(c.asked), c.found) << c.asked << " round " << round;
        Settle();
    }
    EXPECT_FALSE(FindNameInFolder((dir / "missing").string(), "x"));
    EXPECT_FALSE(FindNameInFolder((dir / "Dam.QH01").string(), "x"));  // a file, no folder
}

// Two models whose names differ only in case are two models: neither is given the other's files, in a
// listing read from the folder or one that took in a file this program made. A title without a twin is
// still found in any case.
TEST_F(FolderListingsTest, CaseTwinsKeepToTheirOwnFiles) {
    for (const char* name : {"Model.qnd", "Model.qncnv", "Model.qh01", "MODEL.qh03", "Dam.QND", "dam.qh01"})
        Make(name);
    EXPECT_EQ(Found("model.qncnv"), "Model.qncnv") << "no twin yet";
    Make("model.qnd");
    NoteFileCreated((dir / "model.qnd").string());
    const struct {
        const char* asked;
        const char* found;
    } cases[] = {
        {"model.qncnv", "(none)"},    {"model.qh01", "(none)"},     {"Model.qncnv", "Model.qncnv"},
        {"Model.QH01", "Model.qh01"}, {"model.QND", "model.qnd"},   {"MODEL.QND", "Model.qnd"},
        {"Model.qh03", "(none)"},     {"mODEL.qh01", "Model.qh01"}, {"DAM.qh01", "dam.qh01"},
        {"dam.qnd", "Dam.QND"},
    };
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) EXPECT_EQ(Found(c.asked), c.found) << c.asked << " round " << round;
        Settle();
        ForgetFolderListings();
    }
    bool exists = true;
    EXPECT_EQ(ResolvePathForCreation((dir / "model.qh01").string(), exists), (dir / "model.qh01").string());
    EXPECT_FALSE(exists);
}

TEST_F(FolderListingsTest, ChangesMadeByOthersAreSeen) {
    Make("Model.QND");
    EXPECT_EQ(Found("model.qh05"), "(none)");  // lists the folder
    Make("MODEL.QH05");
    Make("Model.QH06");
    Settle();
    EXPECT_EQ(Found("model.qh05"), "MODEL.QH05");
    EXPECT_EQ(Found("Model.QH06"), "Model.QH06");
    fs::remove(dir / "MODEL.QH05");
    fs::rename(dir / "Model.QH06", dir / "model.qh07");
    Settle();
    EXPECT_EQ(Found("model.qh05"), "(none)");
    EXPECT_EQ(Found("MODEL.QH06"), "(none)");
    EXPECT_EQ(Found("Model.Qh07"), "model.qh07");
    // Names asked exactly as they are (or were) on disk.
    EXPECT_EQ(Found("Model.QH06"), "(none)");
    EXPECT_EQ(Found("model.qh07"), "model.qh07");
    Make("model.qh08");
    Settle();
    EXPECT_EQ(Found("model.qh08"), "model.qh08");
}

// A listing taken just after a change may miss another made in the same tick of the file system's
// clock; a name asked as it is on disk must be seen at once all the same (a rename checks its target).
TEST_F(FolderListingsTest, AFileOfTheExactNameIsSeenAtOnce) {
    Make("a.qh01");
    EXPECT_EQ(Found("b.qh01"), "(none)");  // lists the folder
    fs::rename(dir / "a.qh01", dir / "b.qh01");
    EXPECT_EQ(Found("b.qh01"), "b.qh01");
    bool folderThere = false;
    EXPECT_EQ(FindNameInFolderExactFirst(dir.string(), "b.qh01", folderThere),
              std::optional<std::string>("b.qh01"));
    EXPECT_TRUE(folderThere);
}

// The file system's clock may stamp a change with the time the folder had when it was listed: here the
// folder's time is put back after each change to show that. A name asked as it is on disk is found all
// the same, in each of the ways a kept listing could miss it.
TEST_F(FolderListingsTest, ChangesStampedWithTheListingsTimeAreSeenByTheNameAsked) {
    const auto stampOf = [](const fs::path& folder) {
        struct stat status {};
        ::stat(folder.c_str(), &status);
        return status.st_mtim;
    };
    const auto stampAgain = [](const fs::path& folder, timespec time) {
        const timespec both[2] = {time, time};
        ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), both, 0), 0);
    };
    const auto foundIn = [](const fs::path& folder, const std::string& name) {
        auto found = FindFileIgnoringCase(folder.string(), name);
        return found ? fs::path(*found).filename().string() : std::string("(none)");
    };
    for (const char* folder : {"other-case", "notes"}) fs::create_directories(dir / folder);

    // Somebody makes "a.txt" beside "A.TXT": a file created as "a.txt" is that one.
    {
        const fs::path folder = dir / "other-case";
        std::ofstream(folder / "A.TXT") << "x";
        bool exists = false;
        ResolvePathForCreation((folder / "b.txt").string(), exists);  // lists the folder
        const timespec listed = stampOf(folder);
        std::ofstream(folder / "a.txt") << "x";
        stampAgain(folder, listed);
        EXPECT_EQ(ResolvePathForCreation((folder / "a.txt").string(), exists), (folder / "a.txt").string());
        EXPECT_TRUE(exists);
    }
    // Somebody makes "c.txt"; then this program creates two files there, some time apart.
    {
        const fs::path folder = dir / "notes";
        EXPECT_EQ(foundIn(folder, "x.txt"), "(none)");
        const timespec listed = stampOf(folder);
        std::ofstream(folder / "c.txt") << "x";
        for (const char* name : {"a.txt", "b.txt"}) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            std::ofstream(folder / name) << "x";
            stampAgain(folder, listed);
            NoteFileCreated((folder / name).string());
        }
        EXPECT_EQ(foundIn(folder, "c.txt"), "c.txt");
        // Nor do this program's notes make the listing settled: in another case the name is found once
        // the listing has been taken again.
        Settle();
        EXPECT_EQ(foundIn(folder, "C.TXT"), "c.txt");
    }
    // A folder whose time is put back to a moment long past, in whole seconds (a clock too coarse for a
    // listing to settle) or not.
    for (const long nanoseconds : {0L, 5L}) {
        const fs::path folder = dir / (nanoseconds == 0 ? "whole-seconds" : "put-back");
        fs::create_directories(folder);
        const timespec old{stampOf(folder).tv_sec - 10, nanoseconds};
        stampAgain(folder, old);
        EXPECT_EQ(foundIn(folder, "x.txt"), "(none)");
        std::ofstream(folder / "c.txt") << "x";
        stampAgain(folder, old);
        EXPECT_EQ(foundIn(folder, "c.txt"), "c.txt");
        if (nanoseconds != 0) continue;  // elsewhere a settled listing cannot see what came after it
        Settle();
        EXPECT_EQ(foundIn(folder, "C.TXT"), "c.txt");
    }
}

TEST_F(FolderListingsTest, FilesThisProgramCreatesAreTakenIntoTheListing) {
    Make("run.qnd");
    EXPECT_EQ(Found("RUN.QH01"), "(none)");
    for (int step = 1; step <= 3; ++step) {
        const std::string name = "run.qh0" + std::to_string(step);
        Make(name);
        NoteFileCreated((dir / name).string());
        EXPECT_EQ(Found("RUN.QH0" + std::to_string(step)), name);
    }
    // A note for a folder that was never listed, or a name without a folder, changes nothing.
    NoteFileCreated("no-folder-here");
    NoteFileCreated((dir / "missing" / "a.qh01").string());
    EXPECT_EQ(Found("RUN.QH04"), "(none)");
}

// Case is ASCII case whatever the desktop's character classes: under a Turkish LC_CTYPE the C library
// keeps 'I' apart from 'i', yet a model unpacked as PILE.QND is still the Pile.qnd asked for, and saving
// Pile.qnd writes over it instead of making a second file beside it.
TEST_F(FolderListingsTest, NamesWithAnIAreMatchedUnderATurkishDesktop) {
    fs::create_directories(dir / "IN");
    for (const char* name : {"PILE.QND", "PILE.QN2", "IN/LIST.TXT"}) Make(name);
    ScopedTurkishLocale turkish;
    if (!ScopedTurkishLocale::IsInForce()) GTEST_SKIP() << "no Turkish locale here";
    const struct {
        const char* asked;  // below the folder
        const char* found;  // below the folder; "(none)" for nothing
    } cases[] = {
        {"Pile.qnd", "PILE.QND"},
        {"pile.qn2", "PILE.QN2"},
        {"in/List.txt", "IN/LIST.TXT"},
        {"Pile.qh01", "(none)"},
    };
    const std::string folder = dir.string() + "/";
    for (const auto& c : cases) {
        const bool there = std::string(c.found) != "(none)";
        const std::string asked = folder + c.asked;
        const std::string found = there ? folder + c.found : std::string("(none)");
        EXPECT_EQ(ResolvePathIgnoringCase(asked).value_or("(none)"), found) << c.asked;
        bool exists = !there;
        const std::optional<std::string> created = ResolvePathForCreation(asked, exists);
        EXPECT_EQ(exists, there) << c.asked;
        EXPECT_EQ(created.value_or("(none)"), there ? found : asked) << c.asked;
    }
}
