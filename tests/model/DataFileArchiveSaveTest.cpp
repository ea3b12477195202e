// Saving the data file of a compressed project, and the model's connection to the project files.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "framework/ArchiveDirectory.h"
#include "framework/ArchiveTestSupport.h"
#include "framework/CurrentDataFile.h"
#include "framework/LineFile.h"
#include "framework/ModelMemberFiles.h"
#include "framework/ProjectFiles.h"
#include "mesh/EdgeTableConnection.h"
#include "model/DataFileOutput.h"
#include "model/DataFileTestSupport.h"
#include "model/ModelFileInput.h"
#include "model/ModelWiring.h"
#include "model/WholeProjectFile.h"

using namespace pellora::test;

namespace {

namespace fs = std::filesystem;

// Saves the model into compressed projects, where dam.qnz is a zip with the data file dam.qnd as a
// member, and into loose files. An archive's content can differ between three places, and the
// tests compare them: the zip on disk through ReadZip, the extracted directory this program holds
// through Directory and Member, and a fresh extraction through Reopened, which first lets every
// archive go. A save returns 1 when it succeeds and 0 when it fails, and after a failure the
// previous files must still be there.
class ArchiveSaveTest : public DataFileFixture {
protected:
    void SetUp() override {
        DataFileFixture::SetUp();
        // The provider found here is kept so that TearDown can hand it back. Installing none first
        // means that whatever path the tests see comes from the connection made next, which makes
        // CurrentDataFilePath() follow Model().dataFilePath.
        previousProvider_ = InstallCurrentDataFilePath(nullptr);
        ConnectModelToProjectFiles();
    }
    void TearDown() override {
        // Letting an archive go can still write waiting members into its zip, so this has to
        // happen while the scratch folder exists.
        CloseAllArchives();
        InstallCurrentDataFilePath(previousProvider_);
        DataFileFixture::TearDown();
    }

    // A compressed project made by the archive layer itself, let go again.
    static void MakeArchive(const std::string& path, const Members& members) {
        // Members are written as plain files into the archive's extracted directory and packed by
        // UpdateArchive. Closing the archive afterwards makes the code under test open the zip for
        // itself. A failed ASSERT returns from this helper only; the calling test goes on.
        MVX::CArchiveDirectory archive;
        ASSERT_TRUE(archive.Open(path, true)) << archive.GetErrorText();
        for (const auto& [name, text] : members) WriteFileText(archive.GetTempDirectory() + "/" + name, text);
        ASSERT_TRUE(archive.UpdateArchive("*.*")) << archive.GetErrorText();
        archive.Close();
    }
    // A member as the next program to open the archive finds it: every archive of this program is
    // let go first, so the archive is extracted afresh.
    std::string Reopened(const std::string& archivePath, const std::string& member) {
        CloseAllArchives();
        // With every archive let go, no extracted directory may remain under the temporary root;
        // one that stayed could be picked up again and hide what the zip really holds.
        EXPECT_TRUE(ListTree(scratch_.TempRoot()).empty()) << "a shared directory stayed";
        MVX::CArchiveDirectory archive;
        // The error text is returned in place of the content, so a failed open shows up in the
        // caller's comparison.
        if (!archive.Open(archivePath)) return "<" + archive.GetErrorText() + ">";
        std::string text = ReadFileText(archive.GetTempDirectory() + "/" + member);
        archive.Close();
        return text;
    }
    // The archive's directory as this program holds it.
    std::set<std::string> Directory(const std::string& path) {
        // Nothing is let go here, unlike in Reopened, so files left behind by a save in the held
        // directory are still visible.
        MVX::CArchiveDirectory* archive = FindOrOpenArchive(path);
        if (!archive) return {"<no archive>"};
        return ListTree(archive->GetTempDirectory());
    }
    std::string Member(const std::string& path, const std::string& member) {
        // Reads the held directory and not the zip, so a member that has been saved but not yet
        // packed is seen with its new content.
        MVX::CArchiveDirectory* archive = FindOrOpenArchive(path);
        return archive ? ReadFileText(archive->GetTempDirectory() + "/" + member) : "<no archive>";
    }
    std::set<std::string> Beside(const std::string& folder) { return ListTree(scratch_ / folder); }

    ScratchFolder scratch_;
    std::function<std::string()> previousProvider_;
};

TEST_F(ArchiveSaveTest, SavingWritesTheDataFileMemberOfTheArchive) {
    const std::string golden = Fixture("new-model.qnd");
    // Three spellings must reach the same member dam.qnd: the data file's own name, the archive's
    // name, and the data file's name in capitals. The fourth case starts with no archive, and the
    // save has to create it.
    struct Case {
        const char* folder;
        const char* saveAs;  // the path the save is given
        bool archiveExists;
    } cases[] = {
        {"member", "dam.qnd", true},
        {"itself", "dam.qnz", true},
        {"case", "DAM.QND", true},
        {"new", "dam.qnz", false},  // the first save of a new compressed project
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        fs::create_directories(scratch_ / c.folder);
        std::string archive = scratch_ / (std::string(c.folder) + "/dam.qnz");
        std::string path = scratch_ / (std::string(c.folder) + "/" + c.saveAs);
        // Stays empty when there is no archive yet, so the expected result is then dam.qnd alone.
        Members before;
        if (c.archiveExists) {
            // The second member shows that a save replaces only its own file: dam.qn2 must come
            // out of the zip unchanged.
            before = {{"dam.qnd", "previous model"}, {"dam.qn2", "page"}};
            MakeArchive(archive, before);
        }
        Model().dataFilePath = path;
        ASSERT_EQ(SaveModelDataFile(path), 1);
        EXPECT_TRUE(Sink().Texts().empty());

        EXPECT_EQ(Beside(c.folder), std::set<std::string>{"dam.qnz"})
            << "nothing is written beside the archive";
        Members after = before;
        after["dam.qnd"] = golden;
        EXPECT_EQ(ReadZip(archive), after);
        std::set<std::string> names;
        for (const auto& member : after) names.insert(member.first);
        // This look at the held directory has to come before Reopened, which lets it go; after
        // that, a fresh extraction would hide a leftover file.
        EXPECT_EQ(Directory(archive), names) << "no unfinished file is left in the directory";
        ExpectSameFile(Reopened(archive, "dam.qnd"), golden);
    }
}

TEST_F(ArchiveSaveTest, AFailedSaveLeavesTheArchiveAndItsDirectoryWithThePreviousFile) {
    const Members before{{"dam.qnd", "previous model"}, {"dam.qn2", "page"}};
    std::string archive = scratch_ / "dam.qnz";
    std::string path = scratch_ / "dam.qnd";
    MakeArchive(archive, before);
    Model().dataFilePath = path;
    // The nodes make the data file long enough for the full disk below to strike in the middle of
    // the writing.
    for (int i = 1; i <= 200; ++i) PutNode(i, static_cast<float>(i), 0.0f);

    // A reference that could not be written.
    Model().analysis.analysisType = kTransientAnalysis;
    // The transient type set above brings the initial conditions reference into the file, and the
    // hook's false must then fail the whole save, although everything else could be written.
    ModelHooks().writeInitialConditionsReference = [](int) { return false; };
    EXPECT_EQ(SaveModelDataFile(path), 0);
    EXPECT_EQ(Directory(archive), (std::set<std::string>{"dam.qnd", "dam.qn2"}));
    EXPECT_EQ(Member(archive, "dam.qnd"), "previous model");
    EXPECT_EQ(ReadZip(archive), before);

    // A disk that fills up half way through the file.
    ConnectModelToProjectFiles();
    // Connecting the model again has put the working hook back, so only the full disk can fail
    // this save.
    int result = SaveOnFullDisk(path);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Sink().Texts(), (std::vector<std::string>{"Cannot write to disk."}));
    EXPECT_EQ(Directory(archive), (std::set<std::string>{"dam.qnd", "dam.qn2"}));
    EXPECT_EQ(Member(archive, "dam.qnd"), "previous model");
    EXPECT_EQ(ReadZip(archive), before);
    // Reopened lets the archive go first, which would pack any changed member, so the old text
    // here shows that nothing unfinished was waiting in the directory.
    EXPECT_EQ(Reopened(archive, "dam.qnd"), "previous model");
    EXPECT_FALSE(pellora::test::Exists(path)) << "nothing is written beside the archive";
}

TEST_F(ArchiveSaveTest, AnArchiveThatRefusesTheMemberFailsTheSaveButKeepsTheNewFile) {
    const Members before{{"dam.qnd", "previous model"}};
    std::string archive = scratch_ / "dam.qnz";
    std::string path = scratch_ / "dam.qnd";
    MakeArchive(archive, before);
    // Only the zip loses its write permission. The extracted directory stays writable, so the
    // member itself is written and just the update of the archive is refused.
    ASSERT_EQ(::chmod(archive.c_str(), 0444), 0);
    Model().dataFilePath = path;

    EXPECT_EQ(SaveModelDataFile(path), 0);
    EXPECT_EQ(Sink().Texts(),
              (std::vector<std::string>{
                  "Cannot open file. Error updating archive file: Cannot modify a readonly file"}));
    // The zip keeps the old model while the held directory already has the new one, so the two
    // differ until the archive is let go.
    EXPECT_EQ(ReadZip(archive), before);
    // The saved model is not lost: it waits in the directory, and once the archive may be written
    // again, letting the archive go puts it there.
    ExpectSameFile(Member(archive, "dam.qnd"), Fixture("new-model.qnd"));
    ASSERT_EQ(::chmod(archive.c_str(), 0644), 0);
    CloseAllArchives();
    ExpectSameFile(ReadZip(archive)["dam.qnd"], Fixture("new-model.qnd"));
}

TEST_F(ArchiveSaveTest, PlainAndArchivedProjectsClashOrBreakWithoutAWrite) {
    // An archive and a plain data file of the same name: neither is touched.
    fs::create_directories(scratch_ / "clash");
    MakeArchive(scratch_ / "clash/dam.qnz", {{"dam.qnd", "inside"}});
    WriteFileText(scratch_ / "clash/dam.qnd", "beside");
    EXPECT_EQ(SaveModelDataFile(scratch_ / "clash/dam.qnd"), 0);
    ASSERT_EQ(Sink().Texts().size(), 2u);
    // rfind with position 0 returns 0 only when the text begins with the given words; the
    // remainder of the message is not compared.
    EXPECT_EQ(Sink().Texts()[0].rfind("Error: The project (ZIP) file ", 0), 0u) << Sink().Texts()[0];
    EXPECT_EQ(Sink().Texts()[1], "Cannot open file. File exists");
    EXPECT_EQ(ReadFileText(scratch_ / "clash/dam.qnd"), "beside");
    EXPECT_EQ(ReadZip(scratch_ / "clash/dam.qnz"), (Members{{"dam.qnd", "inside"}}));

    // An archive that cannot be opened is never bypassed by a plain file beside it.
    Sink().Clear();
    fs::create_directories(scratch_ / "broken");
    // The first four bytes are those of a zip entry, but no complete archive follows, so the file
    // exists under the archive's name and cannot be opened.
    WriteFileText(scratch_ / "broken/dam.qnz", "PK\x03\x04 truncated");
    EXPECT_EQ(SaveModelDataFile(scratch_ / "broken/dam.qnd"), 0);
    ASSERT_EQ(Sink().Texts().size(), 2u);
    EXPECT_EQ(Sink().Texts()[0].rfind("Cannot open the project archive ", 0), 0u) << Sink().Texts()[0];
    // No dam.qnd may appear: a plain file beside the archive would turn the project into the clash
    // tested above.
    EXPECT_EQ(Beside("broken"), std::set<std::string>{"dam.qnz"});
    EXPECT_EQ(ReadFileText(scratch_ / "broken/dam.qnz"), "PK\x03\x04 truncated");
}

// ---------------------------------------------------------------------------------------------------
// What ConnectModelToProjectFiles connects.

TEST_F(ArchiveSaveTest, ANewModelClearsTheReferencesAndAFreedOneLetsTheArchivesGo) {
    ModelMemberFiles& members = TheModelMemberFiles();
    members.files[kInitialConditionsFile].SetPath(scratch_ / "first.qnd", false);
    members.files[kWorkingInitialHeadFile].SetPath(scratch_ / "first.qh05", false);
    // Set to 0 beforehand, so that the 1 expected below can only come from NewModel.
    members.modelLoaded = 0;
    ASSERT_EQ(NewModel(1, 0), 1);
    for (const CMVOfficeFile& file : members.files) EXPECT_EQ(file.GetPath(), "");
    EXPECT_EQ(members.modelLoaded, 1);

    MakeArchive(scratch_ / "dam.qnz", {{"dam.qnd", "model"}});
    ASSERT_NE(FindOrOpenArchive(scratch_ / "dam.qnd"), nullptr);
    // Shows that the open archive really has a directory under the temporary root; without this
    // the empty listing after FreeModel would prove nothing.
    EXPECT_FALSE(ListTree(scratch_.TempRoot()).empty());
    ASSERT_EQ(FreeModel(), 1);
    EXPECT_TRUE(ListTree(scratch_.TempRoot()).empty()) << "the archive was not let go";
    // Makes a model again after FreeModel, so the test does not end without one.
    ASSERT_EQ(NewModel(0, 0), 1);
}

TEST_F(ArchiveSaveTest, ATransientRunNamesItsInitialConditionsFileRelativeToTheDataFile) {
    fs::create_directories(scratch_ / "runs");
    fs::copy_file(std::string(PELLORA_FIXTURES) + "/projectfiles/transient.qnd", scratch_ / "runs/first.qnd");
    CMVOfficeFile& initial = TheModelMemberFiles().files[kInitialConditionsFile];
    initial.SetPath(scratch_ / "runs/first.qnd", true);
    // The selected step is part of the reference: it is the 10 on the last of the five lines
    // compared below.
    ASSERT_TRUE(initial.SelectStep(10));

    std::string path = scratch_ / "dam.qnd";
    Model().dataFilePath = path;
    EXPECT_EQ(CurrentDataFilePath(), path);
    Model().analysis.analysisType = kTransientAnalysis;
    Model().analysis.startStep = 4;
    ASSERT_EQ(SaveModelDataFile(path), 1);

    std::vector<std::string> lines = SplitLines(ReadBytes(path));
    auto solve = std::find(lines.begin(), lines.end(), " SOLVEINFO ");
    ASSERT_LE(solve + 5, lines.end());
    // The block is a heading and four lines: the start step 4, the full path of the initial
    // conditions file, its path relative to the data file's folder, and the selected step 10. With
    // dam.qnd in the scratch folder, the relative path is runs/first.qnd.
    EXPECT_EQ(std::vector<std::string>(solve, solve + 5),
              (std::vector<std::string>{" SOLVEINFO ", "     4", "   " + (scratch_ / "runs/first.qnd"),
                                        "   runs/first.qnd", "   10"}));

    // An untitled model has no folder to be relative to: the reference keeps its full path.
    Model().dataFilePath.clear();
    ASSERT_EQ(SaveModelDataFile(path), 1);
    lines = SplitLines(ReadBytes(path));
    solve = std::find(lines.begin(), lines.end(), " SOLVEINFO ");
    ASSERT_LE(solve + 5, lines.end());
    // Index 3 is the line that held runs/first.qnd before; the save goes to the same path, so only
    // the cleared dataFilePath makes the difference.
    EXPECT_EQ(solve[3], "   " + (scratch_ / "runs/first.qnd"));
}

TEST_F(ArchiveSaveTest, TheInitialConditionsReferenceComesBackWithAMovedProject) {
    fs::create_directories(scratch_ / "old/runs");
    fs::copy_file(std::string(PELLORA_FIXTURES) + "/projectfiles/transient.qnd", scratch_ / "old/runs/first.qnd");
    CMVOfficeFile& initial = TheModelMemberFiles().files[kInitialConditionsFile];
    initial.SetPath(scratch_ / "old/runs/first.qnd", true);
    ASSERT_TRUE(initial.SelectStep(10));
    Model().dataFilePath = scratch_ / "old/dam.qnd";
    Model().analysis.analysisType = kTransientAnalysis;
    ASSERT_EQ(SaveModelDataFile(scratch_ / "old/dam.qnd"), 1);

    ConnectEdgeTableToModel();
    // The project moves as a whole; the stored full path no longer exists.
    fs::rename(scratch_ / "old", scratch_ / "new");
    // The reference is cleared before the file is read, so the path and step found afterwards must
    // come from the file and not from the values set above.
    ASSERT_EQ(NewModel(1, 0), 1);
    EXPECT_EQ(initial.GetPath(), "");
    Model().dataFilePath = scratch_ / "new/dam.qnd";
    ASSERT_EQ(ReadModelFile(scratch_ / "new/dam.qnd", kImportDataFile), 1) << ::testing::PrintToString(Sink().Texts());
    // The stored full path still names the old folder, so the file has to be found through the
    // relative one: runs/first.qnd taken from the new folder gives new/runs/first.qnd.
    EXPECT_EQ(fs::path(initial.GetPath()), scratch_ / "new/runs/first.qnd");
    EXPECT_EQ(initial.GetCurrentStep(), 10);
    EXPECT_EQ(Model().analysis.analysisType, kTransientAnalysis) << "the rest of the file was read too";

    // A failed read keeps the reference the model had.
    ASSERT_EQ(ReadModelFile(scratch_ / "new/missing.qnd", kImportDataFile), 0);
    EXPECT_EQ(fs::path(initial.GetPath()), scratch_ / "new/runs/first.qnd");
}

}  // namespace

// The data file and the page file of one save go together: into an archive in one update, and loose
// not at all when the second file cannot be written.
TEST_F(ArchiveSaveTest, TheFilesOfOneSaveAreReplacedTogetherOrNotAtAll) {
    // Builds a writer for one file of the save: it puts out a single line and returns 1 when that
    // worked and 0 otherwise. The inner lambda keeps only the pointer, which is enough because the
    // texts passed are string literals.
    const auto text = [](const char* line) {
        return [line](int file) { return WriteLine(file, line) == 1 ? 1 : 0; };
    };
    // Lines are written with the data file's CR LF ends.
    const auto refuse = [](int) { return 0; };

    const Members before{{"dam.qnd", "old data\n"}, {"dam.qn2", "old page\n"}};
    const std::string archive = scratch_ / "dam.qnz";
    MakeArchive(archive, before);
    const std::string archived = scratch_ / "dam.qnd";
    // The data file's writer succeeds and only the page file's refuses, so the failure of one must
    // also keep the new text of the other out of the zip.
    EXPECT_EQ(WriteWholeProjectFiles({{archived, text("new data")}, {scratch_ / "dam.qn2", refuse}}), 0);
    EXPECT_EQ(ReadZip(archive), before);
    EXPECT_EQ(WriteWholeProjectFiles({{archived, text("new data")}, {scratch_ / "dam.qn2", text("new page")}}), 1);
    EXPECT_EQ(Reopened(archive, "dam.qnd"), "new data\r\n");
    EXPECT_EQ(Reopened(archive, "dam.qn2"), "new page\r\n");

    // There is no archive in this folder, so the same call now has to replace two plain files.
    fs::create_directories(scratch_ / "loose");
    const std::string data = scratch_ / "loose/m.qnd", page = scratch_ / "loose/m.qn2";
    WriteFileText(data, "old data\n");
    WriteFileText(page, "old page\n");
    EXPECT_EQ(WriteWholeProjectFiles({{data, text("new data")}, {page, refuse}}), 0);
    EXPECT_EQ(ReadFileText(data), "old data\n");
    EXPECT_EQ(ReadFileText(page), "old page\n");
    EXPECT_EQ(WriteWholeProjectFiles({{data, text("new data")}, {page, text("new page")}}), 1);
    EXPECT_EQ(ReadFileText(data), "new data\r\n");
    EXPECT_EQ(ReadFileText(page), "new page\r\n");
    EXPECT_EQ(Beside("loose"), (std::set<std::string>{"m.qnd", "m.qn2"})) << "no new file or journal stays";
}

// A shared folder (sticky, as /tmp) where the page file belongs to another user who lets everyone write
// it: its rename would be refused after the data file's, so the save is refused before either is replaced.
TEST_F(ArchiveSaveTest, ASaveASharedFolderWouldRefuseHalfWayLeavesBothFilesAsTheyWere) {
    if (::geteuid() != 0) GTEST_SKIP() << "a page file of another owner needs root to make";
    // The data file is given to this user while the page file stays with root, so the two renames
    // would meet different answers.
    constexpr uid_t kUser = 65534;  // nobody: the user who saves
    // An exit status of its own lets the parent tell a system that does not allow the change of
    // user, where the test is skipped, from a save that went wrong.
    constexpr int kNoOtherUser = 77;
    fs::create_directories(scratch_ / "shared");
    const std::string folder = scratch_ / "shared";
    const std::string data = scratch_ / "shared/dam.qnd", page = scratch_ / "shared/dam.qn2";
    WriteFileText(data, "old data\n");
    WriteFileText(page, "old page\n");
    ASSERT_EQ(::chown(data.c_str(), kUser, kUser), 0);
    // Everyone may write the content of the page file, so a check of its write permission alone
    // would not foresee the refusal.
    ASSERT_EQ(::chmod(page.c_str(), 0666), 0);
    // In a sticky folder everyone may create files, but an entry can be renamed or replaced only
    // by its owner, the folder's owner or a privileged process.
    ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
    // The other user must be able to pass through the scratch folder to reach the shared one
    // inside it.
    ASSERT_EQ(::chmod(scratch_.Path().c_str(), 0755), 0);
    // The change of user is made in a child because a process that gives up root this way cannot
    // take it back, and the parent goes on with its own rights.
    const pid_t child = fork();
    if (child == 0) {
        // The groups and the group id must change before the user id, since without root the
        // process may no longer change them. The access check then confirms that the new user can
        // create files in the folder, so a later refusal is not due to that.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kUser) != 0 || ::setuid(kUser) != 0 ||
            ::access(folder.c_str(), W_OK | X_OK) != 0)
            _exit(kNoOtherUser);
        const auto text = [](const char* line) {
            return [line](int file) { return WriteLine(file, line) == 1 ? 1 : 0; };
        };
        // The child reports through its exit status, as its expectations would not reach the
        // parent's test result. _exit also skips destructors and exit handlers, so the child does
        // not clean up the scratch folder under the parent.
        if (WriteWholeProjectFiles({{data, text("new data")}, {page, text("new page")}}) != 0) _exit(1);
        const std::vector<std::string> refused{"Cannot open file. Operation not permitted"};
        _exit(Sink().Texts() == refused ? 0 : 2);
    }
    const int status = ExitStatus(child);
    if (status == kNoOtherUser) GTEST_SKIP() << "cannot act as another user here";
    EXPECT_EQ(status, 0) << "1: the save succeeded, 2: another message";
    EXPECT_EQ(ReadFileText(data), "old data\n");
    EXPECT_EQ(ReadFileText(page), "old page\n");
    EXPECT_EQ(Beside("shared"), (std::set<std::string>{"dam.qnd", "dam.qn2"})) << "no new file or journal";
}
