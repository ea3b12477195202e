/*
 * Checks how a reference to a project file finds that file, lists the time steps saved in it,
 * names the files of a step, and is written to and read from a data file. The fixture supplies the
 * current data file path from a string that the tests change, because relative paths are resolved
 * against that file's folder. Several tests write a reference, move or delete files, change the
 * string and read the same lines back. Messages go to a recording sink, which tells a silent
 * recovery from a reported one.
 */
#include "framework/OfficeFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "ArchiveTestSupport.h"
#include "framework/CurrentDataFile.h"
#include "framework/LineFile.h"
#include "framework/ProjectFiles.h"
#include "platform/core/MessageSink.h"
#include "resources/StringResources.h"

using namespace pellora::test;
namespace fs = std::filesystem;

namespace {

const std::string kFixtures = std::string(PELLORA_FIXTURES) + "/projectfiles/";

class OfficeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallDefineStrings();
        // The provider reads dataFile at each call, so a test moves its project by assigning the
        // string. It captures this fixture, so TearDown must put the previous provider back before
        // the fixture is destroyed.
        previousProvider = InstallCurrentDataFilePath([this] { return dataFile; });
    }
    void TearDown() override {
        // TearDown runs before the members are destroyed, so archives are closed while the scratch
        // folder still exists.
        CloseAllArchives();
        InstallCurrentDataFilePath(previousProvider);
    }

    // Writes a reference into a file and returns the file's lines.
    std::string Written(const CMVOfficeFile& file) {
        std::string path = scratch / "reference.txt";
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_TRUE(file.WriteReference(fd));
        // This word is a command to WriteLine and not a line of text: the file contents expected
        // by the tests do not hold it. It must come before close, while the descriptor is still
        // valid.
        WriteLine(fd, "clearbuf");
        ::close(fd);
        return ReadFileText(path);
    }

    // Reads a reference from the given lines, as the data-file reader does.
    bool Read(CMVOfficeFile& file, const std::string& lines, bool strict = false) {
        std::string path = scratch / "reference.txt";
        WriteFileText(path, lines);
        int fd = ::open(path.c_str(), O_RDONLY);
        // open can hand out a descriptor number that was used before, so the reader's state from
        // an earlier file must be dropped before the first read.
        ResetLineReader();
        bool ok = file.ReadReference(fd, strict);
        ReadLine(fd, "clearbuf");
        ::close(fd);
        return ok;
    }

    ScratchFolder scratch;
    std::string dataFile;
    std::function<std::string()> previousProvider;
    std::shared_ptr<pellora::RecordingMessageSink> sink = std::make_shared<pellora::RecordingMessageSink>();
    pellora::ScopedMessageSink scope{sink};
};

std::vector<int> Steps(const CMVOfficeFile& file) {
    std::vector<int> steps;
    for (int i = 0; i < file.GetStepCount(); ++i) steps.push_back(file.GetStep(i));
    return steps;
}

}  // namespace

// The star in the extension gives way to the step, padded to two digits: 7 becomes 07 and 123
// stays whole. Step 0 becomes "in" when several steps are saved and 00 otherwise, and -1 leaves
// nothing in place of the star. An extension without a star ignores the step. A dot in a folder
// name, as in /p.v2/dam, does not count as the start of an extension.
TEST(StepFileNameTest, NamesOfStepFiles) {
    struct Case {
        const char* path;
        const char* extension;
        int step;
        bool several;
        const char* name;
    } cases[] = {
        {"/p/dam.qnd", ".qh*", 7, true, "/p/dam.qh07"}, {"/p/dam.qnd", ".qh*", 123, true, "/p/dam.qh123"},
        {"/p/dam.qnd", ".qh*", 0, true, "/p/dam.qhin"}, {"/p/dam.qnd", ".qh*", 0, false, "/p/dam.qh00"},
        {"/p/dam.qnd", ".qh*", -1, true, "/p/dam.qh"},  {"/p/dam.qnd", ".qnz", 7, true, "/p/dam.qnz"},
        {"/p/dam", ".qnz", -1, false, "/p/dam.qnz"},    {"/p.v2/dam", ".qn2", -1, false, "/p.v2/dam.qn2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeStepFileName(c.path, c.extension, c.step, c.several), c.name)
            << c.path << " " << c.step;
}

TEST_F(OfficeFileTest, ScanSummaryListsTheSavedSteps) {
    struct Case {
        std::string path;
        std::vector<int> steps;
    } cases[] = {
        {kFixtures + "transient.qnd", {5, 10}},
        {kFixtures + "transient_from0.qnd", {0, 5, 10}},
        {kFixtures + "steady.qnd", {0}},
        {kFixtures + "missing.qnd", {0}},
    };
    // A missing file lists the single step 0, just as the steady one does, so the step list does
    // not tell whether the file exists.
    for (const Case& c : cases) {
        CMVOfficeFile file;
        file.SetPath(c.path, true);
        EXPECT_EQ(Steps(file), c.steps) << c.path;
    }

    CMVOfficeFile transient;
    transient.SetPath(kFixtures + "transient_from0.qnd", true);
    EXPECT_TRUE(transient.HasSeveralSteps());
    EXPECT_EQ(transient.BuildStepFileName(".qh*", 0), kFixtures + "transient_from0.qhin");
    EXPECT_EQ(transient.BuildStepFileName(".qh*", 5), kFixtures + "transient_from0.qh05");
    // The contour file has no step in its name, so step 5 does not show in the path.
    EXPECT_EQ(transient.GetStepFilePath(ProjectFileKind::ContourFile, 5), kFixtures + "transient_from0.qn3");
    EXPECT_TRUE(transient.SelectStep(10));
    EXPECT_EQ(transient.GetCurrentStepIndex(), 2);
    // Here -1 stands for the current step, which is 10 after the selection above. In
    // MakeStepFileName the same value leaves the number out.
    EXPECT_EQ(transient.BuildStepFileName(".qv*", -1), kFixtures + "transient_from0.qv10");
    EXPECT_FALSE(transient.SelectStep(7));
    EXPECT_EQ(transient.GetCurrentStep(), 10) << "an unlisted step changes nothing";
    // The steps 0, 5 and 10 have the indexes 0 to 2, so 3 is refused. Index -1 is accepted and
    // clears the selection, after which the current step reads -1.
    EXPECT_FALSE(transient.SelectStepByIndex(3));
    EXPECT_TRUE(transient.SelectStepByIndex(-1));
    EXPECT_EQ(transient.GetCurrentStep(), -1);

    CMVOfficeFile steady;
    steady.SetPath(kFixtures + "steady.qnd", true);
    EXPECT_FALSE(steady.HasSeveralSteps());
    EXPECT_EQ(steady.BuildStepFileName(".qh*", 0), kFixtures + "steady.qh00");
    EXPECT_FALSE(CMVOfficeFile().ScanSummary());
}

TEST_F(OfficeFileTest, ScanSummaryFollowsTheProduct) {
    // Which analysis types save several steps, and the time keyword, differ between the products.
    auto scan = [&](const std::string& name, const std::string& text) {
        WriteFileText(scratch / name, text);
        CMVOfficeFile file;
        file.SetPath(scratch / name, true);
        return Steps(file);
    };
    // The first line gives the number of rows, and each row begins with its step number.
    const std::string steps = "   2\r\n 1 1.0 1.0 1\r\n 2 1.0 2.0 1\r\n";
    // The extension selects the product. In a .bqg file, analysis type 3 lists just step 1 from
    // this table, while type 1 lists both steps.
    EXPECT_EQ(scan("a.bqg", " ANALYSIS\r\n 3\r\n TIME " + steps), (std::vector<int>{1}));
    EXPECT_EQ(scan("b.bqg", " ANALYSIS\r\n 1\r\n TIME " + steps), (std::vector<int>{1, 2}));
    // A .zkr file takes its steps from CTIME. The TIME section after it holds step 7, which must
    // not turn up in the result.
    EXPECT_EQ(scan("c.zkr", " ANALYSIS\r\n 1\r\n CTIME" + steps + " TIME 1\r\n 7 1 1 1\r\n"),
              (std::vector<int>{1, 2}));
    // Type 2 gives one step in a .jye file, but several in a .qnd file, as the last case shows.
    EXPECT_EQ(scan("d.jye", " ANALYSIS\r\n 2\r\n TIME " + steps), (std::vector<int>{1}));
    EXPECT_EQ(scan("e.qnd", " TIME " + steps), (std::vector<int>{0})) << "no ANALYSIS section";
    // An unreadable step line is skipped; LF line ends read the same.
    EXPECT_EQ(scan("f.qnd", " ANALYSIS\n 2\n TIME 3\n 1 1.0 1.0 1\n garbage\n 3 1.0 3.0 1\n"),
              (std::vector<int>{1, 3}));
}

TEST_F(OfficeFileTest, ProductsAndExtensions) {
    CMVOfficeFile file;
    // Without a path no product is known, so the bit is 0 and the extensions come back empty.
    EXPECT_EQ(file.GetProductBit(), 0);
    EXPECT_EQ(file.GetArchiveExtension(), "");
    EXPECT_EQ(file.GetProjectExtension(ProjectFileKind::DataFile), "");
    EXPECT_TRUE(file.GetExtensionList().empty());
    // The extension is matched without regard to case: .QND selects the same product as .qnd, and
    // the extensions returned are in lower case.
    file.SetPath("/p/Dam.QND", false);
    EXPECT_EQ(file.GetProductBit(), ProductBitPellora);
    EXPECT_EQ(file.GetArchiveExtension(), ".qnz");
    EXPECT_EQ(file.GetProjectExtension(ProjectFileKind::ConvergenceFile), ".qncnv");
    EXPECT_EQ(file.GetExtensionList().front(), ".qnd");
    file.SetPath("/p.qnd/picture", false);
    EXPECT_EQ(file.GetProductBit(), 0) << "a dot in a folder is no extension";

    int pellora[] = {ProductBitPellora};
    int two[] = {ProductBitPellora | ProductBitVorn, ProductBitPellora | ProductBitYoxen | ProductBitVorn};
    int all[] = {63};
    EXPECT_EQ(file.BuildFilter(pellora), "PELLORA Files|*.qnz;*.qnd|");
    // Each mask gives one entry of a name and its patterns, both closed by a bar. Names and
    // patterns run in opposite orders: PELLORA is named last, but its *.qnz;*.qnd come first.
    EXPECT_EQ(file.BuildFilter(two),
              "VORN and PELLORA Files|*.qnz;*.qnd;*.xkz;*.xkp|"
              "VORN, YOXEN and PELLORA Files|*.qnz;*.qnd;*.fjz;*.fjm;*.xkz;*.xkp|");
    // The value 63 sets the six lowest bits, and this mask gets one common name instead of a list
    // of products. That name and its bar are 25 characters long.
    EXPECT_EQ(file.BuildFilter(all).substr(0, 25), "All Morvane Office Files|");
    EXPECT_EQ(file.BuildBrowseTitle(pellora), "Select a PELLORA file");
    EXPECT_EQ(file.BuildBrowseTitle(two), "Select a file");
}

TEST_F(OfficeFileTest, ReferenceFollowsAFileMovedWithTheDataFile) {
    fs::create_directories(scratch / "proj/runs");
    fs::copy_file(kFixtures + "transient.qnd", scratch / "proj/runs/ic.qnd");
    dataFile = scratch / "proj/dam.qnd";
    CMVOfficeFile reference;
    reference.SetPath(scratch / "proj/runs/ic.qnd", true);
    ASSERT_TRUE(reference.SelectStep(5));
    std::string lines = Written(reference);
    // A reference is three lines, each indented by three blanks: the full path, the path relative
    // to the data file's folder, and the selected step.
    EXPECT_EQ(lines, "   " + (scratch / "proj/runs/ic.qnd") + "\r\n   runs/ic.qnd\r\n   5\r\n");

    // The whole project moves: found through the relative path.
    fs::rename(scratch / "proj", scratch / "moved");
    // This must change before the read, because runs/ic.qnd is joined to the folder of the current
    // data file. The stored full path still points into proj, which is gone.
    dataFile = scratch / "moved/dam.qnd";
    CMVOfficeFile read;
    ASSERT_TRUE(Read(read, lines));
    EXPECT_FALSE(read.IsMissing());
    EXPECT_EQ(read.GetPath(), scratch / "moved/runs/ic.qnd");
    EXPECT_EQ(read.GetCurrentStep(), 5);
    EXPECT_EQ(Steps(read), (std::vector<int>{5, 10}));
    EXPECT_EQ(sink->Count(), 0u);
}

TEST_F(OfficeFileTest, ReferenceFallsBackToTheNameInTheDataFilesFolder) {
    fs::create_directories(scratch / "proj/model");
    fs::copy_file(kFixtures + "steady.qnd", scratch / "proj/ic.qnd");
    dataFile = scratch / "proj/model/dam.qnd";
    CMVOfficeFile reference;
    reference.SetPath(scratch / "proj/ic.qnd", true);
    std::string lines = Written(reference);
    // The data file lies in proj/model, one folder below ic.qnd, hence the "..".
    EXPECT_NE(lines.find("   ../ic.qnd\r\n"), std::string::npos);

    // The project folder gets another name and the file moves beside the data file.
    fs::rename(scratch / "proj", scratch / "renamed");
    // After both renames neither stored path leads to the file: proj no longer exists, and
    // ../ic.qnd would mean renamed/ic.qnd, which has just moved. What remains is the bare name
    // ic.qnd beside the data file.
    fs::rename(scratch / "renamed/ic.qnd", scratch / "renamed/model/ic.qnd");
    dataFile = scratch / "renamed/model/dam.qnd";
    CMVOfficeFile read;
    ASSERT_TRUE(Read(read, lines));
    EXPECT_EQ(read.GetPath(), scratch / "renamed/model/ic.qnd");
    // The steady file lists step 0, but none was selected before writing, and that state comes
    // back as -1.
    EXPECT_EQ(read.GetCurrentStep(), -1);
}

TEST_F(OfficeFileTest, StoredUpperCaseBackslashReferencesAreFound) {
    fs::create_directories(scratch / "proj/runs");
    fs::copy_file(kFixtures + "transient.qnd", scratch / "proj/runs/ic.qnd");
    dataFile = scratch / "proj/dam.qnd";
    CMVOfficeFile read;
    // The full path does not exist here, so the relative one has to serve. Its backslashes are
    // taken as folder separators and its letters are matched to the names on disk without regard
    // to case.
    ASSERT_TRUE(Read(read, "   C:\\OLD\\PROJ\\RUNS\\IC.QND\r\n   RUNS\\IC.QND\r\n   10\r\n"));
    EXPECT_EQ(read.GetPath(), scratch / "proj/runs/ic.qnd");
    EXPECT_EQ(read.GetCurrentStep(), 10);
    // Written back, it is relative with '/' and keeps the case of the file on disk.
    EXPECT_NE(Written(read).find("   runs/ic.qnd\r\n"), std::string::npos);
}

// Paths longer than a line of the other fields, in bytes or in letters of two bytes, are read whole:
// a found one is the file, and a missing one is written back as it came.
TEST_F(OfficeFileTest, LongPathsAreReadWhole) {
    // The first folder path has 120 + 1 + 120 + 1 + 60 = 302 bytes. The second has 150 + 1 + 65 *
    // 2 = 281 bytes but 216 letters, so bytes and letters give different lengths. The parts stay
    // below 255 bytes, the usual limit for one name, so the folders can be created.
    const std::string deep[] = {
        std::string(120, 'd') + "/" + std::string(120, 'e') + "/" + std::string(60, 'f'),
        std::string(150, 'a') + "/" + [] {
            std::string accents;
            for (int i = 0; i < 65; ++i) accents += "\xc3\xa9";
            return accents;
        }()};
    for (const std::string& folder : deep) {
        SCOPED_TRACE(folder.size());
        // The previous pass ends by reading a missing file, which shows a message, while the count
        // below must be 0.
        sink->Clear();
        fs::create_directories(scratch / folder);
        fs::copy_file(kFixtures + "transient.qnd", scratch / (folder + "/ic.qnd"),
                      fs::copy_options::overwrite_existing);
        // With the data file in a folder of its own, the relative path has to climb out of it
        // first, which makes it longer still.
        fs::create_directories(scratch / "model");
        dataFile = scratch / "model/dam.qnd";
        CMVOfficeFile reference;
        reference.SetPath(scratch / (folder + "/ic.qnd"), true);
        ASSERT_TRUE(reference.SelectStep(5));
        const std::string lines = Written(reference);
        CMVOfficeFile read;
        ASSERT_TRUE(Read(read, lines));
        EXPECT_FALSE(read.IsMissing());
        EXPECT_EQ(read.GetPath(), scratch / (folder + "/ic.qnd"));
        EXPECT_EQ(sink->Count(), 0u);

        fs::remove(scratch / (folder + "/ic.qnd"));
        CMVOfficeFile missing;
        EXPECT_TRUE(Read(missing, lines));
        EXPECT_TRUE(missing.IsMissing());
        EXPECT_EQ(Written(missing), lines);
    }
}

TEST_F(OfficeFileTest, MissingReferenceSurvivesUnchanged) {
    dataFile = scratch / "dam.qnd";
    const std::string lines = "   C:\\OLD\\IC.QND\r\n   ..\\OLD\\IC.QND\r\n   7\r\n";
    CMVOfficeFile read;
    EXPECT_TRUE(Read(read, lines));
    EXPECT_TRUE(read.IsMissing());
    // The message gives the bare file name, without the stored folders.
    EXPECT_EQ(sink->Texts(), (std::vector<std::string>{"Cannot open this file:  IC.QND"}));
    // No file on disk was found to take a new path from, so the case, the backslashes and step 7
    // stay as they were read.
    EXPECT_EQ(Written(read), lines);
    EXPECT_FALSE(Read(read, lines, true)) << "strict readers stop at a missing file";

    CMVOfficeFile other;
    Read(other, lines);
    // Both were read from the same lines, and two missing references can be compared without any
    // file to look at.
    EXPECT_TRUE(read.IsSameReference(other));
    CMVOfficeFile found;
    found.SetPath(kFixtures + "steady.qnd", true);
    EXPECT_FALSE(read.IsSameReference(found));
    CMVOfficeFile copy;
    // Assign returns an object that can be assigned to again. The second call gives copy itself as
    // the source, which must leave its content whole.
    copy.Assign(found).Assign(copy);
    EXPECT_TRUE(copy.IsSameReference(found));
    // The path stays equal and the selected steps become -1 and 0, which shows that the step is
    // part of the comparison.
    copy.SelectStep(-1);
    found.SelectStep(0);
    EXPECT_FALSE(copy.IsSameReference(found));
}

TEST_F(OfficeFileTest, UnlistedStepIsResetToTheFirst) {
    fs::copy_file(kFixtures + "transient.qnd", scratch / "ic.qnd");
    dataFile = scratch / "dam.qnd";
    CMVOfficeFile read;
    EXPECT_TRUE(Read(read, "   " + (scratch / "ic.qnd") + "\r\n   ic.qnd\r\n   7\r\n"));
    // The file lists 5 and 10, so 7 cannot stay selected. The read still succeeds, and the change
    // is reported once.
    EXPECT_EQ(read.GetCurrentStep(), 5);
    ASSERT_EQ(sink->Count(), 1u);
    EXPECT_EQ(sink->Texts()[0],
              "Time step 7 in file " + (scratch / "ic.qnd") + " is not found. Resetting to time step 5. ");

    // The empty reference of a steady-state file.
    CMVOfficeFile empty;
    EXPECT_TRUE(Read(empty, "   \r\n   \r\n   -1\r\n"));
    EXPECT_EQ(empty.GetPath(), "");
    EXPECT_FALSE(empty.IsMissing());
    EXPECT_EQ(Written(empty), "   \r\n   \r\n   -1\r\n");
    // This is still the message about step 7; reading the empty reference added none.
    EXPECT_EQ(sink->Count(), 1u);
}

TEST_F(OfficeFileTest, ReferenceToAnArchiveMember) {
    // No ic.qnd lies in the folder by itself, just the archive that holds it. The reference still
    // resolves to the path the member would have beside the archive, and its steps are scanned
    // from the member.
    WriteZip(scratch / "ic.qnz", {{"ic.qnd", ReadFileText(kFixtures + "transient.qnd")}});
    dataFile = scratch / "dam.qnd";
    CMVOfficeFile read;
    ASSERT_TRUE(Read(read, "   /elsewhere/ic.qnd\r\n   ic.qnd\r\n   10\r\n"));
    EXPECT_EQ(read.GetPath(), scratch / "ic.qnd");
    EXPECT_EQ(Steps(read), (std::vector<int>{5, 10}));
    EXPECT_EQ(read.GetCurrentStep(), 10);
}
