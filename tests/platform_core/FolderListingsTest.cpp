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
    for (const char* name : {"Dam.QH01", "dam.qh02", "x.qh01", "X.qh01", "X.QH01"}) Make(name);
    const struct {
        const char* asked;
        const char* found;
    } cases[] = {
        {"DAM.qh01", "Dam.QH01"}, {"dam.QH02", "dam.qh02"}, {"dam.qh03", "(none)"},
        {"x.qh01", "x.qh01"},     {"x.QH01", "X.QH01"},     {"X.Qh01", "X.QH01"},
        {"dam.qh0", "(none)"},
    };
    // The second round is answered from the kept listing.
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases) EXPECT_EQ(Found(c.asked), c.found) << c.asked << " round " << round;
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
