/*
 * Checks how project files are opened, replaced, copied, searched and deleted when they lie as
 * plain files in a folder and when they are members of a ZIP archive, using real files in a
 * scratch folder. The fixture gives each test a recording user interface and a recording message
 * sink, so that beeps, recent-list removals and exact message texts can be compared along with
 * file contents. Changes to a member land first in the open archive's temporary directory and
 * reach the ZIP when UpdateProjectArchive runs, which is why many tests read the ZIP both before
 * and after that call. Open archives are state shared across calls, and the teardown closes them
 * before the scratch folder goes.
 */
#include "framework/ProjectFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "ArchiveTestSupport.h"
#include "framework/FileExists.h"
#include "framework/ModelMemberFiles.h"
#include "framework/PathServices.h"
#include "framework/ProjectFileUi.h"
#include "framework/ReplacementFile.h"
#include "framework/SolverProjectFiles.h"
#include "platform/core/MessageSink.h"
#include "resources/StringResources.h"
#include "support/FileSizeLimit.h"

using namespace pellora::test;
namespace fs = std::filesystem;

namespace {

// Stands in for the real user interface and notes what the code under test asks of it. The
// counters start at zero for each test, because the fixture makes a new instance, but nothing
// resets them inside a test.
class RecordingUi : public ProjectFileUi {
public:
    void BeginWaitCursor() override { ++waits; }
    void Beep() override { ++beeps; }
    void RemoveFromRecentFileLists(const std::string& path) override { removed.push_back(path); }
    void RunSaveAs() override {
        // Sampled while the callback runs, because IsConvertingProject() is expected to be false
        // again once OfferProjectConversion has returned.
        convertingDuringSaveAs = IsConvertingProject();
        // Calling an empty std::function throws, so a test that sets no callback simply gets a
        // Save As that does nothing.
        if (saveAs) saveAs();
    }
    int waits = 0, beeps = 0;
    std::vector<std::string> removed;
    bool convertingDuringSaveAs = false;
    std::function<void()> saveAs;
};

// Owns the folder, the user interface and the sink of one test. The tests reach the file system
// through Read and Write when the project lookup is to be involved, and through WriteFileText,
// ReadFileText and ReadZip when the bytes on disk are meant.
class ProjectFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallDefineStrings();
        // The earlier user interface is kept so that TearDown can put it back; otherwise tests
        // that follow would keep reporting to this test's recorder.
        previousUi = InstallProjectFileUi(ui);
    }
    void TearDown() override {
        // Must come before the members are destroyed: the scratch folder and the message sink
        // still exist here, so closing an archive can still reach its files and report.
        CloseAllArchives();
        InstallProjectFileUi(previousUi);
    }

    // Reads through the project lookup, so the text may come from a plain file or from an archive
    // member. A failed open yields "<cannot open>", which keeps it apart from an empty file, whose
    // result is "".
    std::string Read(const std::string& path) {
        int fd = OpenProjectFile(path, nullptr, OF_READ);
        if (fd < 0) return "<cannot open>";
        // One read of at most 256 bytes: longer files come back cut, so tests with large files
        // compare the result just with "<cannot open>".
        char buffer[256];
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        ::close(fd);
        // A failed read returns -1, which as a string length would turn into a huge unsigned
        // number; it is mapped to an empty string instead.
        return std::string(buffer, n > 0 ? n : 0);
    }
    // Passes the style through unchanged, so the style alone decides whether old content is cut or
    // overwritten from its start. The result is true when the open succeeded and a single write
    // took the whole text.
    bool Write(const std::string& path, unsigned style, const std::string& text) {
        int fd = OpenProjectFile(path, nullptr, style);
        if (fd < 0) return false;
        bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(fd);
        return ok;
    }

    // Declared first and therefore destroyed last, after the objects below that may still be in
    // use while the folder exists.
    ScratchFolder scratch;
    std::shared_ptr<RecordingUi> ui = std::make_shared<RecordingUi>();
    std::shared_ptr<ProjectFileUi> previousUi;
    std::shared_ptr<pellora::RecordingMessageSink> sink = std::make_shared<pellora::RecordingMessageSink>();
    // Has to follow sink, as members are initialised in the order of their declaration and this
    // one is built from it.
    pellora::ScopedMessageSink scope{sink};
};

}  // namespace

// A file created where the lookup found nothing, yet somebody has just put something of that name:
// the folder's time is put back after it, as the file system's coarse clock may leave it. A plain file
// is taken and truncated as if found; anything else is refused without waiting on it.
TEST_F(ProjectFilesTest, SomethingMadeJustBeforeACreationIsTakenAsFound) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        bool opens;
    };
    const Case cases[] = {
        {"plain file", [](const std::string& path) { WriteFileText(path, "an older and longer text"); },
         true},
        {"fifo", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = scratch / c.name;
        fs::create_directories(folder);
        const std::string path = (folder / "dam.qh01").string();
        // Asks for a sibling, dam.qh00, while dam.qh01 does not exist yet, so whatever this lookup
        // learns about the folder is older than the file made next.
        EXPECT_EQ(OpenProjectFile((folder / "dam.qh00").string(), nullptr, OF_EXIST), kInvalidFileHandle);
        struct stat listed {};
        ASSERT_EQ(::stat(folder.c_str(), &listed), 0);
        // A failed ASSERT inside the fifo lambda leaves just the lambda; the loop body goes on and
        // the later expectations still run.
        c.make(path);
        // The first entry is the access time and the second the modification time. Both get the
        // folder's modification time from before the new entry, so the time no longer shows that
        // something was added.
        const timespec times[2] = {listed.st_mtim, listed.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
        if (c.opens) {
            // The old text has 24 characters, so a missing truncation would show: "new" written
            // over its start would read back as "newolder and longer text".
            EXPECT_TRUE(Write(path, OF_CREATE | OF_WRITE, "new"));
            EXPECT_EQ(Read(path), "new");
        } else {
            // Cleared so that a value left by an earlier call cannot satisfy the check below.
            errno = 0;
            // A plain blocking open of a fifo for writing waits until a reader appears, and there
            // is none here, so an implementation that waited would hang the test rather than fail
            // it.
            EXPECT_EQ(OpenProjectFile(path, nullptr, OF_CREATE | OF_WRITE), kInvalidFileHandle);
            EXPECT_EQ(errno, EISDIR);
        }
    }
}

// The styles behave the same on a plain project and inside an archive; only where the file lives
// differs.
TEST_F(ProjectFilesTest, StylesBehaveAlikeForPlainFilesAndArchiveMembers) {
    fs::create_directories(scratch / "zipped");
    fs::create_directories(scratch / "plain");
    // The archive holds another page but no dam.qnd, so both folders start without the data file
    // and the four opens below, none of which may create, have to fail alike.
    WriteZip(scratch / "zipped/dam.qnz", {{"dam.qn2", "page"}});
    for (const char* folder : {"plain", "zipped"}) {
        SCOPED_TRACE(folder);
        std::string path = scratch / (std::string(folder) + "/dam.qnd");
        EXPECT_EQ(OpenProjectFile(path, nullptr, OF_EXIST), kInvalidFileHandle);
        EXPECT_EQ(OpenProjectFile(path, nullptr, OF_READ), kInvalidFileHandle);
        EXPECT_EQ(OpenProjectFile(path, nullptr, OF_REOPEN | OF_WRITE), kInvalidFileHandle);
        EXPECT_EQ(OpenProjectFile(path, nullptr, OF_READWRITE), kInvalidFileHandle);

        // OF_CREATE without OF_WRITE must still give a descriptor that can be written to.
        EXPECT_TRUE(Write(path, OF_CREATE, "first version"));
        EXPECT_NE(OpenProjectFile(path, nullptr, OF_EXIST), kInvalidFileHandle);
        EXPECT_TRUE(FileExists(path));
        EXPECT_TRUE(FileExists(scratch / (std::string(folder) + "/DAM.QND")));
        EXPECT_EQ(Read(path), "first version");
        // Five bytes go over the start of "first version" and the remaining eight stay, which
        // gives "FIRST version".
        EXPECT_TRUE(Write(path, OF_REOPEN | OF_WRITE, "FIRST"));
        EXPECT_EQ(Read(path), "FIRST version") << "reopening does not truncate";
        EXPECT_TRUE(Write(path, OF_CREATE | OF_WRITE, "second"));
        EXPECT_EQ(Read(path), "second") << "creating truncates";
        EXPECT_TRUE(Write(path, OF_READWRITE, "S"));
        EXPECT_EQ(Read(path), "Second");

        // An exclusive open shuts out every other open until it is closed.
        int exclusive = OpenProjectFile(path, nullptr, OF_CREATE | OF_WRITE | OF_SHARE_EXCLUSIVE);
        ASSERT_NE(exclusive, kInvalidFileHandle);
        // The handle that is still open blocks both a reader and a second creation, although all
        // the opens come from the same process.
        EXPECT_EQ(OpenProjectFile(path, nullptr, OF_READ), kInvalidFileHandle);
        EXPECT_EQ(OpenProjectFile(path, nullptr, OF_CREATE), kInvalidFileHandle);
        ::close(exclusive);
        int shared = OpenProjectFile(path, nullptr, OF_READ);
        // The exclusion works the other way round too: an ordinary reader that is still open makes
        // an exclusive request fail.
        EXPECT_EQ(OpenProjectFile(path, nullptr, OF_READ | OF_SHARE_EXCLUSIVE), kInvalidFileHandle);
        ::close(shared);
    }
    // The member lives in the archive's directory; the archive changes only when it is put back.
    EXPECT_FALSE(Exists(scratch / "zipped/dam.qnd"));
    // Despite all the writing above, the ZIP still shows its original single member, since the
    // changes sit in the temporary directory.
    EXPECT_EQ(ReadZip(scratch / "zipped/dam.qnz"), (Members{{"dam.qn2", "page"}}));
    EXPECT_TRUE(UpdateProjectArchive(scratch / "zipped/dam.qnd", false));
    // The member is empty because the exclusive open above used OF_CREATE, which cut "Second" to
    // nothing, and no text was written through that handle.
    EXPECT_EQ(ReadZip(scratch / "zipped/dam.qnz"), (Members{{"dam.qn2", "page"}, {"dam.qnd", ""}}));
    EXPECT_TRUE(UpdateProjectArchive(scratch / "plain/dam.qnd", false))
        << "a plain project has nothing to update";
    EXPECT_GT(ui->waits, 0);
    // The refused opens, for missing files and for sharing conflicts, are reported by the returned
    // handle and not by a message.
    EXPECT_EQ(sink->Count(), 0u);
}

// Uses a different spelling for the archive, the member and the request each time. The stored
// spelling has to win, as a file system that heeds case would otherwise hold two copies of one
// member.
TEST_F(ProjectFilesTest, ArchiveMembersAreFoundIgnoringCase) {
    WriteZip(scratch / "Dam.qnz", {{"DAM.QND", "model"}});
    EXPECT_EQ(Read(scratch / "dam.qnd"), "model");
    EXPECT_TRUE(Write(scratch / "DaM.QnD", OF_CREATE, "changed"));
    MVX::CArchiveDirectory* archive = FindOrOpenArchive(scratch / "dam.qnd");
    ASSERT_NE(archive, nullptr);
    // Creating "DaM.QnD" must have reused the extracted DAM.QND; a new file under the requested
    // spelling would appear here as a second entry.
    EXPECT_EQ(ListTree(archive->GetTempDirectory()), std::set<std::string>{"DAM.QND"}) << "no second copy";
    EXPECT_TRUE(UpdateProjectArchive(scratch / "dam.qnd", false));
    EXPECT_EQ(ReadZip(scratch / "Dam.qnz"), (Members{{"DAM.QND", "changed"}}));
    // The same pointer shows that a wildcard pattern in another case leads to the archive already
    // open and does not extract it a second time.
    EXPECT_EQ(FindOrOpenArchive(scratch / "DAM.*"), archive);
}

TEST_F(ProjectFilesTest, TheArchiveItself) {
    std::string archive = scratch / "dam.qnz";
    // Reading a missing archive creates nothing; writing one starts a new project.
    EXPECT_EQ(OpenProjectFile(archive, nullptr, OF_READ), kInvalidFileHandle);
    EXPECT_EQ(OpenProjectFile(archive, nullptr, OF_EXIST), kInvalidFileHandle);
    EXPECT_FALSE(Exists(archive));
    // The text does not become the bytes of the ZIP. The descriptor belongs to the member dam.qnd,
    // named after the archive, while the archive file itself already exists once the write is
    // done.
    EXPECT_TRUE(Write(archive, OF_CREATE | OF_WRITE, "new model"));
    EXPECT_TRUE(Exists(archive));
    EXPECT_FALSE(Exists(scratch / "dam.qnd"));
    EXPECT_EQ(Read(scratch / "dam.qnd"), "new model") << "the archive opens its data file member";
    EXPECT_NE(OpenProjectFile(archive, nullptr, OF_EXIST), kInvalidFileHandle);
    EXPECT_TRUE(UpdateProjectArchive(archive, false));
    EXPECT_EQ(ReadZip(archive), (Members{{"dam.qnd", "new model"}}));

    // A file of no known product is opened as given, even beside the archive.
    EXPECT_TRUE(Write(scratch / "dam.bmp", OF_CREATE, "picture"));
    // Read directly from disk, without the project lookup, which proves that the file stands
    // beside the archive.
    EXPECT_EQ(ReadFileText(scratch / "dam.bmp"), "picture");
}

// With both a dam.qnz and a plain dam.qnd present there are two candidates for one name. Neither
// "inside" nor "beside" is chosen: the open fails and a message names both files.
TEST_F(ProjectFilesTest, ArchiveAndPlainDataFileClash) {
    WriteZip(scratch / "dam.qnz", {{"dam.qnd", "inside"}});
    WriteFileText(scratch / "dam.qnd", "beside");
    EXPECT_EQ(OpenProjectFile(scratch / "dam.qnd", nullptr, OF_READ), kInvalidFileHandle);
    // An ASSERT, because the next line takes element 0, which does not exist if no message was
    // shown.
    ASSERT_EQ(sink->Count(), 1u);
    std::string key = scratch / "dam.qnz";
    EXPECT_EQ(sink->Texts()[0],
              "Error: The project (ZIP) file " + key + "\n and data file " + (scratch / "dam.qnd") +
                  " exist in the same folder.\n Rename one of the files to avoid a name clash.");
}

TEST_F(ProjectFilesTest, BrokenArchiveIsNeverBypassed) {
    std::string archive = scratch / "dam.qnz";
    // Starts with the ZIP signature for a member but has no valid content after it, so the file
    // looks like an archive and still cannot be extracted.
    WriteFileText(archive, "PK\x03\x04 truncated");
    EXPECT_FALSE(FileExists(scratch / "dam.qnd"));
    EXPECT_EQ(sink->Count(), 0u) << "an existence test stays quiet";
    // Even a creation has to fail. A plain dam.qnd made here would hide the user's damaged archive
    // now and clash with it as soon as it was repaired.
    EXPECT_EQ(OpenProjectFile(scratch / "dam.qnd", nullptr, OF_CREATE | OF_WRITE), kInvalidFileHandle);
    EXPECT_FALSE(Exists(scratch / "dam.qnd")) << "no plain file appears beside the archive";
    ASSERT_EQ(sink->Count(), 1u);
    // rfind with position 0 can match at the very start alone, so a result of 0 means the message
    // begins with this text. The rest, which gives the extraction error, is left open.
    EXPECT_EQ(
        sink->Texts()[0].rfind(
            "Cannot open the project archive " + archive + ".\nError extracting files from archive: ", 0),
        0u)
        << sink->Texts()[0];
    EXPECT_FALSE(UpdateProjectArchive(scratch / "dam.qnd", false));
    EXPECT_EQ(FindOrOpenArchive(scratch / "dam.qnd"), nullptr);
    EXPECT_NE(ArchiveRegistryError(), "");
    // None of the failed calls, the update included, may have touched the damaged archive.
    EXPECT_EQ(ReadFileText(archive), std::string("PK\x03\x04 truncated"));
}

// A file written whole goes where the create style would write it, but replaces the old file only
// when committed; until then not even a rebuild of the archive takes the unfinished file.
TEST_F(ProjectFilesTest, AReplacementTakesThePlaceOfTheFileOnlyWhenCommitted) {
    fs::create_directories(scratch / "zipped");
    fs::create_directories(scratch / "plain");
    WriteZip(scratch / "zipped/dam.qnz", {{"Dam.QND", "old"}, {"dam.qn2", "page"}});
    WriteFileText(scratch / "plain/Dam.QND", "old");
    for (const char* folder : {"plain", "zipped"}) {
        SCOPED_TRACE(folder);
        std::string path = scratch / (std::string(folder) + "/dam.qnd");
        CReplacementFile output;
        // The request is spelled dam.qnd while the existing file is Dam.QND in both folders, so
        // the replacement must find its target regardless of case.
        ASSERT_TRUE(OpenProjectFileReplacement(path, output));
        ASSERT_EQ(::write(output.Descriptor(), "new", 3), 3);
        EXPECT_EQ(Read(path), "old");
        // Rebuilds the archive while the new text is written but not committed. The rebuilt ZIP is
        // examined after the loop and must still hold "old" and no extra member.
        EXPECT_TRUE(UpdateProjectArchive(path, true));
        EXPECT_EQ(output.Commit(), CReplacementFile::CommitResult::Committed);
        EXPECT_EQ(Read(path), "new");
    }
    EXPECT_EQ(ListTree(scratch / "plain"), std::set<std::string>{"Dam.QND"}) << "replaced whatever its case";
    EXPECT_EQ(ListTree(scratch / "zipped"), std::set<std::string>{"dam.qnz"});
    EXPECT_EQ(ReadZip(scratch / "zipped/dam.qnz"), (Members{{"Dam.QND", "old"}, {"dam.qn2", "page"}}))
        << "the rebuild took the unfinished file";
    // The commit replaced the member in the temporary directory after the rebuild in the loop, so
    // a second update is needed to bring "new" into the ZIP.
    EXPECT_TRUE(UpdateProjectArchive(scratch / "zipped/dam.qnd", false));
    EXPECT_EQ(ReadZip(scratch / "zipped/dam.qnz"), (Members{{"Dam.QND", "new"}, {"dam.qn2", "page"}}));

    // A new compressed project named by its archive is created, with its data file member.
    CReplacementFile first;
    ASSERT_TRUE(OpenProjectFileReplacement(scratch / "new.qnz", first));
    ASSERT_EQ(::write(first.Descriptor(), "model", 5), 5);
    EXPECT_EQ(first.Commit(), CReplacementFile::CommitResult::Committed);
    EXPECT_TRUE(UpdateProjectArchive(scratch / "new.qnz", false));
    EXPECT_EQ(ReadZip(scratch / "new.qnz"), (Members{{"new.qnd", "model"}}));
    EXPECT_FALSE(Exists(scratch / "new.qnd"));

    // A plain file beside the archive is a clash, as for every other opening: nothing is created.
    WriteFileText(scratch / "zipped/dam.qnd", "beside");
    CReplacementFile clash;
    EXPECT_FALSE(OpenProjectFileReplacement(scratch / "zipped/dam.qnd", clash));
    EXPECT_EQ(errno, EEXIST);
    // A refused replacement leaves the object without an open file, so the caller has no
    // descriptor to write to.
    EXPECT_EQ(clash.Descriptor(), -1);
    EXPECT_EQ(ListTree(scratch / "zipped"), (std::set<std::string>{"dam.qnd", "dam.qnz"}));
    ASSERT_EQ(sink->Count(), 1u);
    EXPECT_EQ(sink->Texts()[0].rfind("Error: The project (ZIP) file ", 0), 0u);
}

TEST_F(ProjectFilesTest, CloseAllArchivesLetsEveryArchiveGo) {
    WriteZip(scratch / "a.qnz", {{"a.qnd", "a"}});
    WriteZip(scratch / "b.qnz", {{"b.qnd", "b"}});
    EXPECT_EQ(Read(scratch / "a.qnd"), "a");
    // b.qh01 is not a member, so the open fails, yet looking for it has already extracted the
    // archive. That is why b counts towards the total below: two archives with six entries each
    // make 12.
    EXPECT_EQ(Read(scratch / "b.qh01"), "<cannot open>");
    // Per archive: folder, member, lock, users, marker, and the stamp of the archive as extracted.
    EXPECT_EQ(ListTree(scratch.TempRoot()).size(), 12u);
    EXPECT_TRUE(CloseAllArchives());
    EXPECT_TRUE(ListTree(scratch.TempRoot()).empty());
    EXPECT_EQ(Read(scratch / "b.qnd"), "b") << "opened again on demand";
}

// Converts dam.qnd to dam.qnz in the same folder, once with and once without the result files. In
// place, the copied plain files must go, since a plain dam.qnd beside dam.qnz is a name clash.
TEST_F(ProjectFilesTest, SaveAsConvertsAPlainProjectInPlace) {
    for (bool solution : {true, false}) {
        SCOPED_TRACE(solution ? "with the solution" : "without the solution");
        std::string folder = scratch / (solution ? "with" : "without");
        fs::create_directories(folder);
        Members plain = {{"dam.qnd", "data"},  {"dam.qn2", "page"},   {"Dam.QN3", "settings"},
                         {"dam.qncnv", "log"}, {"dam.qh05", "heads"}, {"dam.qhin", "initial"}};
        for (const auto& [name, text] : plain) WriteFileText(folder + "/" + name, text);
        // Neither file belongs to the project: dam.bmp shares the title but has no known type, and
        // other.qnd has another title. Both must be neither copied nor deleted.
        WriteFileText(folder + "/dam.bmp", "picture");
        WriteFileText(folder + "/other.qnd", "another project");

        // The recorder lives through both rounds, so the removal noted in the first would
        // otherwise be counted in the second.
        ui->removed.clear();
        ASSERT_TRUE(CopyProjectFiles(folder + "/dam.qnd", folder + "/dam.qnz", solution));
        // Dam.QN3 arrives as dam.qn3, because a member's name is made of the target's title and
        // the extension in lower case.
        Members expected = {{"dam.qnd", "data"}, {"dam.qn2", "page"}, {"dam.qn3", "settings"}};
        if (solution) expected.insert({{"dam.qncnv", "log"}, {"dam.qh05", "heads"}, {"dam.qhin", "initial"}});
        EXPECT_EQ(ReadZip(folder + "/dam.qnz"), expected);
        // The copied plain files are gone; what was not copied stays.
        std::set<std::string> left = {"dam.bmp", "other.qnd", "dam.qnz"};
        if (!solution) left.insert({"dam.qncnv", "dam.qh05", "dam.qhin"});
        EXPECT_EQ(ListTree(folder), left);
        // Only the data file leaves the recent lists, and just once, although several plain files
        // were deleted.
        EXPECT_EQ(ui->removed, std::vector<std::string>{folder + "/dam.qnd"});
    }
}

TEST_F(ProjectFilesTest, SaveAsElsewhereAndOntoItself) {
    WriteFileText(scratch / "dam.qnd", "data");
    WriteFileText(scratch / "dam.qh01", "heads");
    fs::create_directories(scratch / "copies");

    // Another name in another folder: the members take the new title, the source stays.
    ASSERT_TRUE(CopyProjectFiles(scratch / "dam.qnd", scratch / "copies/New.qnz", true));
    EXPECT_EQ(ReadZip(scratch / "copies/New.qnz"), (Members{{"New.qnd", "data"}, {"New.qh01", "heads"}}));
    EXPECT_TRUE(Exists(scratch / "dam.qnd"));
    // The source still exists, so its entry in the recent lists must stay, unlike after a
    // conversion in place.
    EXPECT_TRUE(ui->removed.empty());

    // From one archive into another.
    ASSERT_TRUE(CopyProjectFiles(scratch / "copies/New.qnz", scratch / "copies/third.qnz", false));
    EXPECT_EQ(ReadZip(scratch / "copies/third.qnz"), (Members{{"third.qnd", "data"}}));

    // Onto itself without the solution: the results leave the archive.
    ASSERT_TRUE(CopyProjectFiles(scratch / "copies/New.qnz", scratch / "copies/new.QNZ", false));
    // The target was given as new.QNZ, which differs from the source in case alone and is taken as
    // the same archive. It keeps its name and the title New, and New.qh01 is dropped.
    EXPECT_EQ(ReadZip(scratch / "copies/New.qnz"), (Members{{"New.qnd", "data"}}));

    // An empty source name counts as success, whereas the missing source and the unknown target
    // type below return false. All three stay silent; reporting is left to the caller.
    EXPECT_TRUE(CopyProjectFiles("", scratch / "x.qnz", true));
    EXPECT_FALSE(CopyProjectFiles(scratch / "missing.qnd", scratch / "x.qnz", true));
    EXPECT_FALSE(CopyProjectFiles(scratch / "dam.qnd", scratch / "x.txt", true));
    EXPECT_EQ(sink->Count(), 0u);
}

// A Save As into a new compressed project that fails leaves no archive behind: an empty one would stand
// in for the plain project beside it, which then could be neither opened nor saved.
TEST_F(ProjectFilesTest, FailedSaveAsIntoANewArchiveLeavesNoArchive) {
    struct Failure {
        const char* name;
        std::size_t fileSize;  // of each plain file, which deflate cannot shrink
        rlim_t diskSize;       // the largest file that can be written; 0 for an unusable temporary folder
    };
    // The limit is 100,000 bytes for any one file. A 200,000-byte member already fails when
    // written to the temporary folder; two of 60,000 bytes pass there, but together they need
    // about 120,000 bytes in the ZIP.
    const Failure failures[] = {
        {"temporary folder unusable", 1000, 0},
        {"temporary folder full", 200000, 100000},
        {"archive too large", 60000, 100000},  // each file fits, the archive of both does not
    };
    for (const Failure& failure : failures) {
        for (const char* target : {"new.qnz", "dam.qnz"}) {  // another name, and the conversion in place
            std::string folder = scratch / (std::string(failure.name) + " " + target);
            SCOPED_TRACE(folder);
            fs::create_directories(folder);
            WriteFileText(folder + "/dam.qnd", RandomText(failure.fileSize, 1));
            WriteFileText(folder + "/dam.qn2", RandomText(failure.fileSize, 2));
            // With a plain file at the path of the temporary root, no directory can be created
            // there or below it.
            if (!failure.diskSize) WriteFileText(scratch.TempRoot(), "a file in the folder's place");
            sink->Clear();
            // Starts as true so that the expectation of false can be met by the call's own result
            // alone.
            bool copied = true;
            {
                // The limit is set after the source files are written, as the 200,000-byte ones
                // would exceed it, and ends with this block, before the checks below write files
                // of their own.
                std::optional<ScopedFileSizeLimit> limit;
                if (failure.diskSize) {
                    ASSERT_TRUE(limit.emplace(failure.diskSize).Set());
                }
                copied = CopyProjectFiles(folder + "/dam.qnd", folder + "/" + target, true);
            }
            // The blocking file has to go before the checks, which expect an empty temporary root.
            if (!failure.diskSize) std::remove(scratch.TempRoot().c_str());
            EXPECT_FALSE(copied);
            EXPECT_EQ(ListTree(folder), (std::set<std::string>{"dam.qn2", "dam.qnd"}));
            EXPECT_TRUE(ListTree(scratch.TempRoot()).empty()) << "nothing of the archive is kept";
            // The file holds random text and Read returns at most its first 256 bytes, so the
            // check is just that it opens. An archive left behind would make this open fail or
            // lead elsewhere.
            EXPECT_NE(Read(folder + "/dam.qnd"), "<cannot open>");
            EXPECT_TRUE(Write(folder + "/dam.qnd", OF_CREATE | OF_WRITE, "saved"));
            EXPECT_EQ(fs::file_size(folder + "/dam.qnd"), 5u) << "saved in place";
            EXPECT_EQ(sink->Count(), 0u) << (sink->Count() ? sink->Texts()[0] : "");
        }
    }
}

TEST_F(ProjectFilesTest, SaveTargetsAndConversion) {
    WriteFileText(scratch / "dam.qnd", "data");
    EXPECT_TRUE(CheckSaveTarget(scratch / "new.qnz"));
    EXPECT_FALSE(CheckSaveTarget(scratch / "dam.txt"));
    // Refused because dam.qnd lies in the same folder. The check on other.qnd below is the reverse
    // case, a plain file that would land beside its archive.
    EXPECT_FALSE(CheckSaveTarget(scratch / "dam.qnz"));
    WriteZip(scratch / "other.qnz", {{"other.qnd", "x"}});
    EXPECT_FALSE(CheckSaveTarget(scratch / "other.qnd"));
    EXPECT_EQ(sink->Texts(),
              (std::vector<std::string>{
                  "Unable to save file " + (scratch / "dam.txt") + ", as it has an unknown file type. ",
                  "File name conflict: Cannot save file " + (scratch / "dam.qnz") +
                      " \ninto the same folder as " + (scratch / "dam.qnd") + ".",
                  "File name conflict: Cannot save file " + (scratch / "other.qnd") +
                      " \ninto the same folder as " + (scratch / "other.qnz") + "."}));

    // During a conversion the user is asked instead; No keeps the refusal.
    sink->Clear();
    std::vector<bool> answers;
    // Runs from RunSaveAs, thus in the middle of a conversion, where the same target that was
    // refused above leads to a question. It captures locals by reference and is valid just within
    // this test body.
    ui->saveAs = [&] { answers.push_back(CheckSaveTarget(scratch / "dam.qnz")); };
    // Answers are queued and used up in the order in which the questions appear. No to the offer
    // means that RunSaveAs is not called, so no second question follows.
    sink->Answer(pellora::IDNO);  // the conversion offer
    OfferProjectConversion();
    EXPECT_TRUE(answers.empty());
    sink->Answer(pellora::IDYES);  // the conversion offer
    sink->Answer(pellora::IDYES);  // replace the project files
    OfferProjectConversion();
    sink->Answer(pellora::IDYES);
    sink->Answer(pellora::IDNO);
    OfferProjectConversion();
    // One entry for each accepted offer: the replacement was confirmed in the first Save As and
    // declined in the second.
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_TRUE(ui->convertingDuringSaveAs);
    EXPECT_FALSE(IsConvertingProject());
    auto shown = sink->Shown();
    // One message from the declined offer and two from each accepted one: 1 + 2 + 2 = 5. Index 2
    // is therefore the first replacement question.
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].caption, "Convert to Version 5 file?");
    EXPECT_EQ(shown[0].style, pellora::MB_YESNO | pellora::MB_ICONQUESTION);
    EXPECT_EQ(shown[2].caption, "Warning");
    EXPECT_EQ(shown[2].text, "Warning: Replace existing project files with " + (scratch / "dam.qnz") + "?");
    // Counted from the start of the test; clearing the sink does not reset it.
    EXPECT_EQ(ui->beeps, 5);
}

TEST_F(ProjectFilesTest, ResetClearsTheModelReferences) {
    ModelMemberFiles& members = TheModelMemberFiles();
    members.files[2].SetPath("/p/ic.qnd", false);
    // Set to 0 beforehand so that the 1 expected afterwards must come from the reset. The members
    // are shared state reached through a reference, not a copy.
    members.modelLoaded = 0;
    EXPECT_EQ(ResetProjectFileReferences(), 1);
    for (const CMVOfficeFile& file : members.files) EXPECT_EQ(file.GetPath(), "");
    EXPECT_EQ(members.modelLoaded, 1);
}

TEST_F(ProjectFilesTest, SolverFileOperationsActInTheArchiveDirectory) {
    WriteZip(scratch / "dam.qnz", {{"dam.qnd", "data"},
                                   {"dam.qh01", "h1"},
                                   {"dam.qh02", "h2"},
                                   {"DAM.QH05", "h5"},
                                   {"dam.qm01", "m1"}});
    pellora::FindData data;
    pellora::FindHandle search = FindFirstProjectFile(scratch / "dam.qh*", data);
    ASSERT_NE(search, pellora::kInvalidFindHandle);
    // The first match is delivered by the opening call itself, so it has to be stored before
    // FindNextFile overwrites data.
    std::vector<std::string> names{data.fileName};
    while (pellora::FindNextFile(search, data)) names.push_back(data.fileName);
    pellora::FindClose(search);
    // Upper-case letters sort before lower-case ones in byte order, which puts DAM.QH05 first. The
    // pattern leaves out dam.qnd and dam.qm01.
    EXPECT_EQ(names, (std::vector<std::string>{"DAM.QH05", "dam.qh01", "dam.qh02"}));
    search = FindFirstProjectFile(scratch / "Dam.*", data);  // a project's files: its archive by name
    EXPECT_NE(search, pellora::kInvalidFindHandle);
    pellora::FindClose(search);

    // Finds DAM.QH05 despite the other case. The result is 1 for a file deleted and 0 when it is
    // already gone, as the repeated call shows.
    EXPECT_EQ(DeleteProjectFile(scratch / "dam.qh05"), 1);
    EXPECT_EQ(DeleteProjectFile(scratch / "dam.qh05"), 0);
    EXPECT_EQ(CopyProjectFile(scratch / "dam.qh01", scratch / "dam.qhin", true), 1);
    // With true as the last argument an existing target is refused and stays as it was; with
    // false, on the next line, it is overwritten, so dam.qhin goes from "h1" to "h2".
    EXPECT_EQ(CopyProjectFile(scratch / "dam.qh02", scratch / "dam.qhin", true), 0) << "the target exists";
    EXPECT_EQ(CopyProjectFile(scratch / "dam.qh02", scratch / "dam.qhin", false), 1);
    EXPECT_EQ(Read(scratch / "dam.qhin"), "h2");
    EXPECT_TRUE(FileExists(scratch / "dam.qh01"));
    EXPECT_FALSE(FileExists(scratch / "dam.qh05"));
    EXPECT_TRUE(ListTree(scratch.Path()).count("dam.qhin") == 0) << "nothing beside the archive";
    EXPECT_EQ(ReadZip(scratch / "dam.qnz").count("DAM.QH05"), 1u) << "until the archive is written back";
    EXPECT_TRUE(UpdateProjectArchive(scratch / "dam.qnd", true));
    Members after = ReadZip(scratch / "dam.qnz");
    EXPECT_EQ(after.count("DAM.QH05"), 0u);
    EXPECT_EQ(after.at("dam.qhin"), "h2");
}

TEST_F(ProjectFilesTest, SolverFileOperationsOnPlainFiles) {
    // A file of no known product, and a project whose archive cannot be opened, act on plain paths.
    WriteFileText(scratch / "dam.qnz", "not a zip");
    WriteFileText(scratch / "dam.qh01", "plain heads");
    WriteFileText(scratch / "notes.txt", "notes");
    EXPECT_EQ(CopyProjectFile(scratch / "notes.txt", scratch / "copy.txt", true), 1);
    EXPECT_EQ(CopyProjectFile(scratch / "dam.qh01", scratch / "dam.qh02", true), 1);
    EXPECT_EQ(ReadFileText(scratch / "dam.qh02"), "plain heads");
    pellora::FindData data;
    // OpenProjectFile refuses to work beside an archive it cannot open, but the solver's search,
    // copy and delete fall back to the plain files.
    pellora::FindHandle search = FindFirstProjectFile(scratch / "dam.qh*", data);
    ASSERT_NE(search, pellora::kInvalidFindHandle);
    pellora::FindClose(search);
    EXPECT_EQ(DeleteProjectFile(scratch / "dam.qh02"), 1);
    EXPECT_EQ(DeleteProjectFile(scratch / "copy.txt"), 1);
    EXPECT_FALSE(Exists(scratch / "dam.qh02"));
    // The reason why the archive could not be opened is kept for the caller to fetch, and no
    // message is shown.
    EXPECT_NE(ArchiveRegistryError().find("Not a zip archive"), std::string::npos) << ArchiveRegistryError();
    EXPECT_EQ(sink->Count(), 0u);
}

// A compressed project that a killed rebuild left only as "dam.qnz_bak", or with a stale backup beside
// its new archive, is settled by whichever lookup comes first, and that lookup sees the archive.
TEST_F(ProjectFilesTest, EveryLookupSettlesABackupLeftByAKilledRebuild) {
    // One way of reaching the project, run as the first access to a folder with a leftover backup.
    // The result is turned into text so that contents, yes-or-no answers and file names can be
    // compared alike.
    struct Access {
        const char* name;
        std::function<std::string(const std::string& folder)> run;
        std::string expected;  // "" stands for the data file's text
        // Settling the backup is silent. The save beside the archive expects one message, and that
        // is the ordinary name conflict, which proves that the check saw the archive.
        std::size_t messages = 0;
    };
    auto found = [](bool yes) { return std::string(yes ? "yes" : "no"); };
    std::vector<Access> accesses = {
        {"read the data file", [&](const std::string& f) { return Read(f + "/dam.qnd"); }, ""},
        {"read the archive itself", [&](const std::string& f) { return Read(f + "/DAM.QNZ"); }, ""},
        {"the archive exists", [&](const std::string& f) { return found(FileExists(f + "/dam.qnz")); }, "yes"},
        {"the data file exists", [&](const std::string& f) { return found(FileExists(f + "/dam.qnd")); }, "yes"},
        {"the archive of a data file",
         [&](const std::string& f) { return found(FindOrOpenArchive(f + "/dam.qnd") != nullptr); }, "yes"},
        {"the solver searches",
         [&](const std::string& f) {
             pellora::FindData data;
             pellora::FindHandle search = FindFirstProjectFile(f + "/dam.qnd", data);
             if (search == pellora::kInvalidFindHandle) return std::string("none");
             pellora::FindClose(search);
             return data.fileName;
         },
         "dam.qnd"},
        {"the solver copies",
         [&](const std::string& f) {
             return CopyProjectFile(f + "/dam.qnd", f + "/dam.qn9", true) == 1 ? Read(f + "/dam.qn9") : "failed";
         },
         ""},
        {"a save beside it", [&](const std::string& f) { return found(CheckSaveTarget(f + "/dam.qnd")); }, "no", 1},
    };
    // Each access runs in a fresh folder for both states, since the first lookup settles the
    // backup and a second one would find nothing left to do.
    for (bool bothThere : {false, true}) {
        for (const Access& access : accesses) {
            std::string folder = scratch / (std::string(bothThere ? "both " : "backup ") + access.name);
            SCOPED_TRACE(folder);
            fs::create_directories(folder);
            std::string archive = folder + "/dam.qnz", backup = archive + "_bak";
            WriteZip(archive, {{"dam.qnd", "old data"}, {"dam.qn2", "page"}});
            // Renaming a finished archive gives the state after a kill between moving the old
            // archive away and putting the new one in place.
            ASSERT_EQ(::rename(archive.c_str(), backup.c_str()), 0);
            if (bothThere) WriteZip(archive, {{"dam.qnd", "new data"}, {"dam.qn2", "page"}});
            // The bytes that must survive: the new archive's if it is there, otherwise the
            // backup's. Comparing them later shows that the archive was neither zipped again nor
            // replaced by the stale backup.
            std::string bytes = ReadFileText(bothThere ? archive : backup);

            sink->Clear();
            // An empty expectation resolves to the data file's text, "new data" when both files
            // were there and "old data" when the backup was all that was left.
            std::string expected = access.expected.empty() ? (bothThere ? "new data" : "old data") : access.expected;
            EXPECT_EQ(access.run(folder), expected);
            EXPECT_EQ(sink->Count(), access.messages) << (sink->Count() ? sink->Texts()[0] : "");
            EXPECT_EQ(ReadFileText(archive), bytes);
            EXPECT_FALSE(Exists(backup));
            CloseAllArchives();
        }
    }
}
