// A file replaced only when its new contents are complete.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "framework/ArchiveTestSupport.h"
#include "framework/ReplacementFile.h"

using namespace pellora::test;

namespace {

// Gives each test its own TempFolder, since GoogleTest builds a new fixture object per test. A
// test judges a save by two things: the text under the target's name, and the list of names in the
// folder, where a forgotten temporary file would show up.
class ReplacementFileTest : public ::testing::Test {
protected:
    std::vector<std::string> Names() const { return NamesIn(folder_.Path()); }
    // Takes the folder as a parameter because the sticky-folder test lists folders of its own
    // rather than folder_. The iterator also returns names that begin with a dot, so hidden
    // replacement files are counted.
    static std::vector<std::string> NamesIn(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename());
        // The iterator's order is unspecified, so only a sorted list can be compared with an
        // expected one.
        std::sort(names.begin(), names.end());
        return names;
    }
    // GoogleTest's ASSERT macros need a function returning void. A failure here leaves only this
    // helper, and the calling test runs on.
    static void Put(int fd, const std::string& text) {
        ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    TempFolder folder_;
};

TEST_F(ReplacementFileTest, TheTargetChangesOnlyAtCommit) {
    folder_.Write("a.qnd", "old");
    CReplacementFile file;
    ASSERT_TRUE(file.Create(folder_.File("a.qnd")));
    Put(file.Descriptor(), "new");
    EXPECT_EQ(folder_.Read("a.qnd"), "old");
    EXPECT_EQ(Names().size(), 2u);  // the new file waits beside the target
    EXPECT_EQ(file.Commit(), CReplacementFile::CommitResult::Committed);
    EXPECT_EQ(folder_.Read("a.qnd"), "new");
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.qnd"}));
}

TEST_F(ReplacementFileTest, AnAbandonedFileLeavesNoTrace) {
    folder_.Write("a.qnd", "old");
    {
        // The inner block matters: the destructor has to run before the folder is looked at,
        // because here it is the destructor that drops the half-written file.
        CReplacementFile file;
        ASSERT_TRUE(file.Create(folder_.File("a.qnd")));
        Put(file.Descriptor(), "half");
    }  // not committed
    EXPECT_EQ(folder_.Read("a.qnd"), "old");
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.qnd"}));

    // The same without an earlier target: abandoning must not leave an empty b.qnd behind.
    CReplacementFile created;
    ASSERT_TRUE(created.Create(folder_.File("b.qnd")));
    created.Abandon();
    EXPECT_EQ(created.Descriptor(), -1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.qnd"}));
}

TEST_F(ReplacementFileTest, ARefusedRenameKeepsTheTarget) {
    CReplacementFile file;
    ASSERT_TRUE(file.Create(folder_.File("c.qnd")));
    Put(file.Descriptor(), "new");
    // Something else takes the name meanwhile: a folder with a file in it cannot be replaced.
    std::filesystem::create_directory(folder_.File("c.qnd"));
    // The folder is made after Create, which would itself refuse a folder as the target. The file
    // inside makes it non-empty, so the rename in Commit has to fail.
    folder_.Write("c.qnd/inside", "kept");
    EXPECT_EQ(file.Commit(), CReplacementFile::CommitResult::ReplaceFailed);
    // The cause must still be in errno after Commit has removed its temporary file, so that a
    // caller can report it.
    EXPECT_NE(errno, 0);
    EXPECT_EQ(folder_.Read("c.qnd/inside"), "kept");
    EXPECT_EQ(Names(), (std::vector<std::string>{"c.qnd"}));
}

TEST_F(ReplacementFileTest, ALinkIsFollowedToItsFile) {
    folder_.Write("real.qnd", "old");
    ASSERT_EQ(::symlink(folder_.File("real.qnd").c_str(), folder_.File("link.qnd").c_str()), 0);
    CReplacementFile file;
    ASSERT_TRUE(file.Create(folder_.File("link.qnd")));
    Put(file.Descriptor(), "new");
    ASSERT_EQ(file.Commit(), CReplacementFile::CommitResult::Committed);
    EXPECT_EQ(folder_.Read("real.qnd"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(folder_.File("link.qnd")));
}

TEST_F(ReplacementFileTest, NoFileWhereTheFolderIsMissingOrTheTargetIsAFolder) {
    CReplacementFile file;
    EXPECT_FALSE(file.Create(folder_.File("missing/a.qnd")));
    EXPECT_EQ(errno, ENOENT);
    std::filesystem::create_directory(folder_.File("folder.qnd"));
    // The same object is used again after a failed Create, so a failure must leave it ready for
    // another attempt.
    EXPECT_FALSE(file.Create(folder_.File("folder.qnd")));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(file.Descriptor(), -1);
}

TEST_F(ReplacementFileTest, TheNewFileIsKnownByItsName) {
    CReplacementFile file;
    ASSERT_TRUE(file.Create(folder_.File("dam.qnd")));
    // Ties the predicate to a name that Create really made; the table below then fixes the pattern
    // itself.
    EXPECT_TRUE(IsReplacementFileName(std::filesystem::path(file.TemporaryPath()).filename()));
    // An accepted name is a dot, a non-empty stem, a dot, two decimal numbers and eight
    // hexadecimal digits, the last three joined by dashes. In ".4711-0-0a1b2c3d" the leading dot
    // is the only one, so no stem is left and the name is refused.
    struct Case {
        const char* name;
        bool replacement;
    } cases[] = {
        {".dam.qnd.4711-0-0a1b2c3d", true},
        {".dam.4711-12-ABCDEF09", true},
        {"dam.qnd", false},
        {"dam.qnd.4711-0-0a1b2c3d", false},  // not hidden
        {".dam.qnd", false},
        {".hidden", false},
        {".dam.qnd.4711-0-0a1b2c3", false},
        {".dam.qnd.4711-0-0a1b2c3g", false},
        {".dam.qnd.x711-0-0a1b2c3d", false},
        {".dam.qnd.4711--0a1b2c3d", false},
        {".4711-0-0a1b2c3d", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsReplacementFileName(c.name), c.replacement) << c.name;
}

// In a sticky folder (/tmp, a shared team folder) a file of another owner may be written but only its
// owner, the folder's owner or root may replace it. Create refuses what the rename would refuse, so a
// save of several files is turned away before any of them is replaced.
TEST_F(ReplacementFileTest, AStickyFolderRefusesTheFileOfAnotherOwnerAtCreate) {
    if (::geteuid() != 0) GTEST_SKIP() << "a file of another owner needs root to make";
    constexpr uid_t kUser = 65534;  // nobody: the user who saves
    // Must differ from the child's other exit codes, 0 to 4, so that a skipped run is not taken
    // for a result.
    constexpr int kNoOtherUser = 77;
    // The first row is the refused one. Each later row changes one thing in it: the file's owner,
    // the folder's owner or the sticky bit.
    struct Case {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t targetOwner;
        bool replaced;
    } cases[] = {
        {"another's file in another's sticky folder", 01777, 0, 0, false},
        {"own file", 01777, 0, kUser, true},
        {"own folder", 01777, kUser, 0, true},
        {"no sticky bit", 0777, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.Write("dam.qn2", "old");
        // Everyone may write the file, so a refusal cannot come from its own permission bits.
        ASSERT_EQ(::chmod(folder.File("dam.qn2").c_str(), 0666), 0);
        ASSERT_EQ(::chown(folder.File("dam.qn2").c_str(), c.targetOwner, c.targetOwner), 0);
        ASSERT_EQ(::chown(folder.Path().c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod(folder.Path().c_str(), c.folderMode), 0);
        // Giving up root cannot be undone within a process, so a child does it. Groups go before
        // the user id, because after setuid the right to change them is gone. The child leaves
        // through _exit, which skips destructors; otherwise its copy of `folder` would clean up
        // the folder that the parent still examines.
        const pid_t child = fork();
        if (child == 0) {
            // Root replaces any file; the user's own rights are what the sticky bit is about.
            if (::setgroups(0, nullptr) != 0 || ::setgid(kUser) != 0 || ::setuid(kUser) != 0 ||
                ::access(folder.Path().c_str(), W_OK | X_OK) != 0)
                _exit(kNoOtherUser);
            CReplacementFile file;
            // Exit code 1 stands for the expected refusal, EPERM from Create; 2 is any other
            // failure of Create, 3 a short write and 4 a failed Commit.
            if (!file.Create(folder.File("dam.qn2"))) _exit(errno == EPERM ? 1 : 2);
            if (::write(file.Descriptor(), "new", 3) != 3) _exit(3);
            _exit(file.Commit() == CReplacementFile::CommitResult::Committed ? 0 : 4);
        }
        const int status = ExitStatus(child);
        if (status == kNoOtherUser) GTEST_SKIP() << "cannot act as another user here";
        EXPECT_EQ(status, c.replaced ? 0 : 1) << "4: Create took a file whose rename was then refused";
        EXPECT_EQ(folder.Read("dam.qn2"), c.replaced ? "new" : "old");
        // Holds for refused and successful saves alike: neither may leave a temporary file.
        EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"dam.qn2"});
    }
}

}  // namespace
