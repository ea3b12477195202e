#include "platform/core/FolderListings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/FileLookup.h"

using namespace pellora;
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
        {"x.qh01", "x.qh01"},     {"x.QH01", "X.QH01"},       {"X.Qh01", "X.QH01"},
        {"dam.qh0", "(none)"},    {"link.qh01", "LINK.QH01"},
    };
    // The first round is answered from the disk and a listing of the folder as it has just changed; the
    // second, once the folder has settled, from the kept listing alone.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) EXPECT_EQ(Found(c.asked), c.found) << c.asked << " round " << round;
        Settle();
    }
    EXPECT_FALSE(FindNameInFolder((dir / "missing").string(), "x"));
    EXPECT_FALSE(FindNameInFolder((dir / "Dam.QH01").string(), "x"));  // a file, no folder
}

TEST_F(FolderListingsTest, ChangesMadeByOthersAreSeen) {
    Make("Model.QND");
    EXPECT_EQ(Found("model.qh05"), "(none)");  // lists the folder
    Make("MODEL.QH05");
    Make("Model.QH06");
    Settle();
    EXPECT_EQ(Found("model.qh05"), "MODEL.QH05");
    EXPECT_EQ(Found("Model.QH06"), "Model.QH06");  // the exact name, from the listing now kept
    fs::remove(dir / "MODEL.QH05");
    fs::rename(dir / "Model.QH06", dir / "model.qh07");
    Settle();
    EXPECT_EQ(Found("model.qh05"), "(none)");
    EXPECT_EQ(Found("MODEL.QH06"), "(none)");
    EXPECT_EQ(Found("Model.Qh07"), "model.qh07");
    // Names asked exactly as they are (or were) on disk, answered from the listing taken just above.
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
