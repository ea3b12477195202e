#include "framework/ArchiveDirectory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "ArchiveTestSupport.h"
#include "FileSyncHook.h"
#include "framework/PathServices.h"
#include "framework/StringTable.h"
#include "framework/ZipFile.h"
#include "platform/core/MessageSink.h"
#include "platform/core/NamedLock.h"
#include "platform/core/TempFolder.h"

using namespace pellora::test;
using MVX::CArchiveDirectory;

namespace {

class ArchiveDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallStringTable(
            ParseStringTable("9311\tThe project archive %s could not be brought up to date.\\nIts latest "
                             "files are kept in the "
                             "folder %s.\n"
                             "9313\tThe project archive %s was replaced by another program.\\nIts files are "
                             "kept in the folder %s.\n"));
        archive = scratch / "dam.qnz";
        WriteZip(archive, {{"dam.qnd", "data v1"}, {"dam.qn2", "page v1"}});
    }

    std::string Member(const CArchiveDirectory& dir, const std::string& name) {
        return ReadFileText(dir.GetTempDirectory() + "/" + name);
    }

    ScratchFolder scratch;
    std::string archive;
    std::shared_ptr<pellora::RecordingMessageSink> sink = std::make_shared<pellora::RecordingMessageSink>();
    pellora::ScopedMessageSink scope{sink};
};

// From here on the kernel kills this (forked) process, leaving no core, as soon as a file outgrows `bytes`.
void KillWhenAFileOutgrows(rlim_t bytes) {
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    signal(SIGXFSZ, SIG_DFL);
    rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace

TEST_F(ArchiveDirectoryTest, HoldersShareOneDirectoryAndTheLastRemovesIt) {
    CArchiveDirectory first, second;
    ASSERT_TRUE(first.Open(archive));
    std::string dir = first.GetTempDirectory();
    EXPECT_EQ(dir.rfind(scratch.TempRoot() + "/", 0), 0u) << dir;
    EXPECT_EQ(Member(first, "dam.qnd"), "data v1");
    EXPECT_EQ(first.GetArchivePath(), archive);

    // The second holder attaches: it sees the first one's unsaved change, so it did not extract.
    WriteFileText(dir + "/dam.qnd", "data v2");
    ASSERT_TRUE(second.Open(archive));
    EXPECT_EQ(second.GetTempDirectory(), dir);
    EXPECT_EQ(Member(second, "dam.qnd"), "data v2");

    // Opening the same archive again through one handle changes nothing.
    EXPECT_TRUE(second.Open(scratch / "DAM.QNZ"));
    EXPECT_EQ(Member(second, "dam.qnd"), "data v2");

    first.Close();
    EXPECT_TRUE(Exists(dir + "/dam.qnd"));
    second.Close();
    EXPECT_FALSE(Exists(dir));
    EXPECT_TRUE(ListTree(scratch.TempRoot()).empty()) << "lock and user markers are gone too";
    EXPECT_EQ(ReadZip(archive).at("dam.qnd"), "data v1") << "nothing was put back";
    EXPECT_EQ(sink->Count(), 0u);
}

TEST_F(ArchiveDirectoryTest, NamesIgnoreTheCaseOfThePath) {
    std::filesystem::create_directory(scratch / "Projects");
    std::string mixed = scratch / "Projects/Dam.qnz";
    WriteZip(mixed, {{"Dam.qnd", "x"}});
    CArchiveDirectory a, b;
    ASSERT_TRUE(a.Open(mixed));
    ASSERT_TRUE(b.Open(scratch / "projects/DAM.QNZ"));
    EXPECT_EQ(a.GetArchivePath(), b.GetArchivePath());
    EXPECT_EQ(a.GetArchivePath(), mixed) << "the key is the path of the file found";
    EXPECT_EQ(a.GetTempDirectory(), b.GetTempDirectory());
    EXPECT_EQ(MVX::MakeArchiveTempDirectoryName(mixed), a.GetTempDirectory());

    // Another archive through the same handle lets the first go.
    ASSERT_TRUE(a.Open(archive));
    EXPECT_NE(a.GetTempDirectory(), b.GetTempDirectory());
}

// On a file system where case tells names apart, Column.qnz and column.qnz are two archives: each has
// its own directory and lock, even while a second program holds the other.
TEST_F(ArchiveDirectoryTest, ArchivesWhoseNamesDifferOnlyInCaseAreTwoArchives) {
    std::string upper = scratch / "Column.qnz", lower = scratch / "column.qnz";
    WriteZip(upper, {{"Column.qnd", "the upper model"}});
    WriteZip(lower, {{"column.qnd", "the lower model"}});
    Signal opened, closeNow;
    pid_t child = fork();
    if (child == 0) {
        CArchiveDirectory dir;
        if (!dir.Open(lower)) _exit(2);
        if (ReadFileText(dir.GetTempDirectory() + "/column.qnd") != "the lower model") _exit(3);
        opened.Send();
        closeNow.Wait();
        _exit(ReadFileText(dir.GetTempDirectory() + "/column.qnd") == "the lower model" ? 0 : 4);
    }
    ASSERT_TRUE(opened.Wait());
    CArchiveDirectory dir;
    ASSERT_TRUE(dir.Open(upper)) << dir.GetErrorText();
    EXPECT_EQ(Member(dir, "Column.qnd"), "the upper model");
    EXPECT_EQ(dir.GetArchivePath(), upper);
    EXPECT_NE(dir.GetTempDirectory(), MVX::MakeArchiveTempDirectoryName(lower));
    // Asked in a case neither has, the lookup still finds one of them.
    EXPECT_FALSE(MVX::MakeArchiveKey(scratch / "COLUMN.QNZ").empty());
    closeNow.Send();
    EXPECT_EQ(ExitStatus(child), 0) << "3 or 4: the child's directory held the other model";
    dir.Close();
    EXPECT_EQ(ReadZip(upper).at("Column.qnd"), "the upper model");
    EXPECT_EQ(ReadZip(lower).at("column.qnd"), "the lower model");
}

// A folder separator and an underscore are two archives, whatever the names around them.
TEST_F(ArchiveDirectoryTest, ArchivesWhosePathsDifferInASeparatorOrAnUnderscoreAreTwoArchives) {
    std::filesystem::create_directory(scratch / "p");
    const std::pair<const char*, const char*> pairs[] = {
        {"p_q.qnz", "p/q.qnz"}, {"p_sq.qnz", "p/q.qnz"}, {"p_uq.qnz", "p_q.qnz"}};
    for (const auto& [one, other] : pairs) {
        SCOPED_TRACE(std::string(one) + " and " + other);
        const std::string first = scratch / one, second = scratch / other;
        // Each holds a data file under its own title, as an archive does.
        auto member = [](const std::string& archivePath) {
            return std::filesystem::path(archivePath).stem().string() + ".qnd";
        };
        WriteZip(first, {{member(first), one}});
        WriteZip(second, {{member(second), other}});
        CArchiveDirectory a, b;
        ASSERT_TRUE(a.Open(first)) << a.GetErrorText();
        ASSERT_TRUE(b.Open(second)) << b.GetErrorText();
        EXPECT_NE(a.GetTempDirectory(), b.GetTempDirectory());
        EXPECT_EQ(Member(a, member(first)), one);
        EXPECT_EQ(Member(b, member(second)), other);
    }
}

TEST_F(ArchiveDirectoryTest, MissingArchiveIsCreatedOnlyWhenAsked) {
    CArchiveDirectory dir;
    std::string missing = scratch / "new.qnz";
    EXPECT_FALSE(dir.Open(missing));
    EXPECT_FALSE(dir.IsOpen());
    EXPECT_FALSE(Exists(missing));

    ASSERT_TRUE(dir.Open(missing, true));
    EXPECT_TRUE(Exists(missing));
    EXPECT_TRUE(ListTree(dir.GetTempDirectory()).empty());
    EXPECT_TRUE(ReadZip(missing).empty());

    // Something written to it reaches the archive.
    WriteFileText(dir.GetTempDirectory() + "/new.qnd", "model");
    ASSERT_TRUE(dir.UpdateArchive("new.qnd")) << dir.GetErrorText();
    EXPECT_EQ(ReadZip(missing), (Members{{"new.qnd", "model"}}));
}

// An archive that cannot be made says why, for the message that reports it.
TEST_F(ArchiveDirectoryTest, AnArchiveThatCannotBeCreatedGivesTheReason) {
    WriteFileText(scratch / "file", "not a folder");
    struct Case {
        const char* name;
        std::string path;
        int error;
    } cases[] = {
        {"a file where its folder should be", scratch / "file/new.qnz", ENOTDIR},
        {"a missing folder", scratch / "missing/new.qnz", ENOENT},
        {"a name longer than the folder takes", scratch / (std::string(300, 'n') + ".qnz"), ENAMETOOLONG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CArchiveDirectory dir;
        EXPECT_FALSE(dir.Open(c.path, true));
        EXPECT_FALSE(dir.IsOpen());
        EXPECT_EQ(dir.GetErrorText(), std::strerror(c.error));
        EXPECT_FALSE(Exists(c.path));
    }
}

// Discarding deletes only the very archive the opening created: the stamp the holders share may be
// missing while another program has put its own archive in that place.
TEST_F(ArchiveDirectoryTest, DiscardDeletesOnlyTheArchiveItsOpeningCreated) {
    std::string path = scratch / "new.qnz";
    struct Case {
        const char* name;
        bool replaced;
    };
    for (const Case& c : {Case{"untouched", false}, Case{"replaced while the stamp was missing", true}}) {
        SCOPED_TRACE(c.name);
        CArchiveDirectory dir;
        ASSERT_TRUE(dir.Open(path, true)) << dir.GetErrorText();
        std::remove((dir.GetTempDirectory() + ".stamp").c_str());
        if (c.replaced) {
            std::string other = scratch / "other.qnz";
            WriteZip(other, {{"new.qnd", "somebody else's model"}});
            ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
        }
        EXPECT_EQ(dir.Discard(), !c.replaced);
        EXPECT_EQ(ReadZip(path), (c.replaced ? Members{{"new.qnd", "somebody else's model"}} : Members{}));
        EXPECT_EQ(Exists(path), c.replaced);
        EXPECT_TRUE(ListTree(scratch.TempRoot()).empty());
    }
}

TEST_F(ArchiveDirectoryTest, MappingReplacesTheFolder) {
    CArchiveDirectory dir;
    std::string path = "/somewhere/else/dam.qh05";
    EXPECT_FALSE(dir.MapToTempDirectory(path));
    EXPECT_EQ(path, "/somewhere/else/dam.qh05");
    ASSERT_TRUE(dir.Open(archive));
    ASSERT_TRUE(dir.MapToTempDirectory(path));
    EXPECT_EQ(path, dir.GetTempDirectory() + "/dam.qh05");
    std::string bare = "dam.qn3";
    ASSERT_TRUE(dir.MapToTempDirectory(bare));
    EXPECT_EQ(bare, dir.GetTempDirectory() + "/dam.qn3");
}

TEST_F(ArchiveDirectoryTest, RenamedArchiveRenamesItsMembersAndIsRebuilt) {
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "writable");
        std::string renamed = scratch / (readOnly ? "ro.qnz" : "b.qnz");
        std::string title = readOnly ? "ro" : "b";
        // a.qnd and a.qn2 take the new title; b-named members and untitled ones are kept as they are.
        WriteZip(renamed, {{"a.qnd", "data"}, {"A.qn2", "page"}, {"notes", "n"}});
        if (readOnly) chmod(renamed.c_str(), 0444);

        CArchiveDirectory dir;
        ASSERT_TRUE(dir.Open(renamed)) << dir.GetErrorText();
        EXPECT_EQ(ListTree(dir.GetTempDirectory()),
                  (std::set<std::string>{title + ".qnd", title + ".qn2", title}));
        EXPECT_EQ(ReadZip(renamed),
                  (Members{{title + ".qnd", "data"}, {title + ".qn2", "page"}, {title, "n"}}));
        EXPECT_FALSE(Exists(renamed + "_bak"));
        struct stat st {};
        stat(renamed.c_str(), &st);
        EXPECT_EQ(st.st_mode & 0777, readOnly ? 0444u : (st.st_mode & 0777));
        if (readOnly) {
            // An explicit rebuild of the read-only archive fails and leaves it as it is.
            std::string before = ReadFileText(renamed);
            EXPECT_FALSE(dir.UpdateArchive("*.*"));
            EXPECT_EQ(dir.GetErrorText(), "Error updating archive file: Cannot modify a readonly file");
            EXPECT_EQ(ReadFileText(renamed), before);
        }
    }
}

TEST_F(ArchiveDirectoryTest, RenamingNeverOverwritesAMember) {
    std::string renamed = scratch / "b.qnz";
    WriteZip(renamed, {{"a.qnd", "stale"}, {"b.qnd", "current"}});
    CArchiveDirectory dir;
    ASSERT_TRUE(dir.Open(renamed));
    EXPECT_EQ(Member(dir, "b.qnd"), "current");
    EXPECT_EQ(Member(dir, "a.qnd"), "stale");
}

// Member names are bytes, as the names of loose files are: names in Latin-1 (no UTF-8) and in UTF-8 come
// out, are renamed after the archive and go back unchanged, whichever way the archive is written back.
TEST_F(ArchiveDirectoryTest, MemberNamesAreKeptAsTheirBytes) {
    struct Case {
        const char* name;
        std::string title;  // of the archive
        Members members;    // as written
        Members extracted;  // the directory after opening, and the archive after its rebuild
    };
    const Case cases[] = {
        {"Latin-1 names",
         "caf\xe9",
         {{"caf\xe9.qnd", "data"}, {"caf\xe9.qn2", "page"}},
         {{"caf\xe9.qnd", "data"}, {"caf\xe9.qn2", "page"}}},
        {"Latin-1 archive renamed", "d\xe9j\xe0", {{"old.qnd", "data"}}, {{"d\xe9j\xe0.qnd", "data"}}},
        {"UTF-8 names", "caf\xc3\xa9", {{"caf\xc3\xa9.qnd", "data"}}, {{"caf\xc3\xa9.qnd", "data"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = scratch / (c.title + ".qnz");
        WriteZip(path, c.members);
        CArchiveDirectory dir;
        ASSERT_TRUE(dir.Open(path)) << dir.GetErrorText();
        std::set<std::string> names;
        for (const auto& [name, content] : c.extracted) {
            names.insert(name);
            EXPECT_EQ(Member(dir, name), content) << name;
        }
        EXPECT_EQ(ListTree(dir.GetTempDirectory()), names);
        const std::string heads = c.title + ".qh01";
        WriteFileText(dir.GetTempDirectory() + "/" + heads, "heads");
        ASSERT_TRUE(dir.UpdateArchive(heads)) << dir.GetErrorText();
        Members withHeads = c.extracted;
        withHeads[heads] = "heads";
        EXPECT_EQ(ReadZip(path), withHeads);
        ASSERT_TRUE(dir.UpdateArchive("*.*")) << dir.GetErrorText();
        EXPECT_EQ(ReadZip(path), withHeads);
    }
    EXPECT_EQ(sink->Count(), 0u);
}

TEST_F(ArchiveDirectoryTest, UpdatesReplaceMembersIgnoringCase) {
    WriteZip(archive, {{"DAM.QND", "old"}, {"dam.qn2", "page"}});
    CArchiveDirectory dir;
    ASSERT_TRUE(dir.Open(archive));
    std::string temp = dir.GetTempDirectory();
    WriteFileText(temp + "/DAM.QND", "new");
    WriteFileText(temp + "/dam.qh01", "heads");

    ASSERT_TRUE(dir.UpdateArchive("dam.qnd")) << dir.GetErrorText();
    ASSERT_TRUE(dir.UpdateArchive("dam.qh01")) << "a member the archive lacks is added";
    EXPECT_EQ(ReadZip(archive), (Members{{"DAM.QND", "new"}, {"dam.qn2", "page"}, {"dam.qh01", "heads"}}));

    EXPECT_FALSE(dir.UpdateArchive("dam.qn3"));
    EXPECT_EQ(dir.GetErrorText(), "No files found in temporary directory to add to archive");

    // A whole rebuild follows the directory: a deleted file leaves the archive, no backup stays.
    std::remove((temp + "/dam.qh01").c_str());
    ASSERT_TRUE(dir.UpdateArchive("*.*")) << dir.GetErrorText();
    EXPECT_EQ(ReadZip(archive), (Members{{"DAM.QND", "new"}, {"dam.qn2", "page"}}));
    EXPECT_FALSE(Exists(archive + "_bak"));
}

// A whole rebuild drops the backup, the archive's only other copy, so the new archive must be on disk by
// then: flushed while the backup is still there.
TEST_F(ArchiveDirectoryTest, ARebuiltArchiveIsOnDiskBeforeItsBackupGoes) {
    CArchiveDirectory dir;
    ASSERT_TRUE(dir.Open(archive));
    WriteFileText(dir.GetTempDirectory() + "/dam.qnd", "rebuilt");
    const std::string canonical = std::filesystem::weakly_canonical(archive).string();
    int flushes = 0;
    bool backupThere = false;
    {
        ScopedFileSyncHook hook([&](const std::string& path) {
            if (path != canonical) return;
            ++flushes;
            backupThere = Exists(archive + "_bak");
        });
        ASSERT_TRUE(dir.UpdateArchive("*.*")) << dir.GetErrorText();
    }
    EXPECT_EQ(flushes, 1);
    EXPECT_TRUE(backupThere);
    EXPECT_FALSE(Exists(archive + "_bak"));
    EXPECT_EQ(ReadZip(archive).at("dam.qnd"), "rebuilt");
}

TEST_F(ArchiveDirectoryTest, EmptyingRefusesADirectoryOthersHold) {
    CArchiveDirectory mine, theirs;
    ASSERT_TRUE(mine.Open(archive));
    ASSERT_TRUE(theirs.Open(archive));
    EXPECT_FALSE(mine.EmptyTempDirectory());
    EXPECT_EQ(ListTree(mine.GetTempDirectory()).size(), 2u);
    theirs.Close();
    EXPECT_TRUE(mine.EmptyTempDirectory()) << mine.GetErrorText();
    EXPECT_TRUE(ListTree(mine.GetTempDirectory()).empty());
    EXPECT_TRUE(Exists(mine.GetTempDirectory()));
    EXPECT_FALSE(CArchiveDirectory().EmptyTempDirectory());
}

// Bad archives: a clear error text, the archive untouched, nothing written anywhere but the test's own
// files, and no directory left behind.
TEST_F(ArchiveDirectoryTest, BadArchivesAreRefusedWithoutWritingAnything) {
    std::string good = ReadFileText(archive);
    std::string zeros(200000, '0');
    std::string big = scratch / "big.qnz";
    WriteZip(big, {{"big.qnd", zeros}});
    std::string bigBytes = ReadFileText(big);
    // Within the member limit below, but inflating far beyond its compressed size, alone or together.
    WriteZip(big, {{"big.qnd", std::string(60000, '0')}});
    std::string inflatingBytes = ReadFileText(big);
    WriteZip(big, {{"big.qnd", std::string(8000, '0')},
                   {"big.qn2", std::string(8000, '0')},
                   {"big.qh01", std::string(8000, '0')}});
    std::string inflatingTogetherBytes = ReadFileText(big);

    struct Case {
        const char* name;
        std::string bytes;
        const char* expected;  // part of the error text
    };
    std::vector<Case> cases = {
        {"not a zip", "this is not an archive at all", "Not a zip archive"},
        {"truncated", good.substr(0, good.size() / 2), ""},
        {"truncated data", good.substr(0, 40) + good.substr(good.size() - 150), ""},
        {"zip bomb", bigBytes, "too large"},
        {"highly compressed member", inflatingBytes, "Member big.qnd is too highly compressed"},
        {"highly compressed members", inflatingTogetherBytes, "Members are too highly compressed"},
    };
    const char* const plain = "not a plain file name";
    // The directory's listings pass over a run's lock file and a replacement file being written, so the
    // rebuild after a rename (evil.qnd inside bad.qnz) would drop such a member.
    const char* const reserved = "reserved for the programs' working files";
    const std::pair<std::string, const char*> evils[] = {
        {"../escaped.qnd", plain},
        {"/tmp/absolute.qnd", plain},
        {"sub/dir.qnd", plain},
        {"..\\escaped.qnd", plain},
        {std::string(300, 'n') + ".qnd", plain},
        {"notes.lkv", reserved},
        {".x.qnd.12-34-abcdef01", reserved},
    };
    for (const auto& [evil, expected] : evils) {
        std::string path = scratch / "evil.qnz";
        WriteZip(path, {{"evil.qnd", "fine"}, {evil, "bad"}});
        cases.push_back({evil.size() > 100 ? "a name too long" : evil.c_str(), ReadFileText(path), expected});
        std::remove(path.c_str());
    }

    ASSERT_FALSE(pellora::PrivateTempFolder().empty());
    auto limit = MVX::zipfile::SetMemberSizeLimit(100000);
    auto compression = MVX::zipfile::SetCompressionLimit({10000, 200});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = scratch / "bad.qnz";
        WriteFileText(path, c.bytes);
        std::set<std::string> before = ListTree(scratch.Path());
        CArchiveDirectory dir;
        EXPECT_FALSE(dir.Open(path));
        EXPECT_EQ(dir.GetErrorText().rfind("Error extracting files from archive: ", 0), 0u)
            << dir.GetErrorText();
        EXPECT_NE(dir.GetErrorText().find(c.expected), std::string::npos) << dir.GetErrorText();
        EXPECT_TRUE(dir.IsOpen());
        EXPECT_FALSE(dir.UpdateArchive("*.*"));
        dir.Close();
        EXPECT_EQ(ReadFileText(path), c.bytes);
        EXPECT_EQ(ListTree(scratch.Path()), before);
        EXPECT_TRUE(ListTree(scratch.TempRoot()).empty());
        EXPECT_FALSE(Exists("/tmp/absolute.qnd"));
    }
    MVX::zipfile::SetMemberSizeLimit(limit);
    MVX::zipfile::SetCompressionLimit(compression);
    EXPECT_EQ(sink->Count(), 0u);
}

TEST_F(ArchiveDirectoryTest, MemberLargerThanRecordedIsCutOff) {
    // Patch the recorded size of a member down in both headers: inflating it yields more than recorded.
    std::string path = scratch / "liar.qnz";
    WriteZip(path, {{"liar.qnd", std::string(50000, 'x')}});
    std::string bytes = ReadFileText(path);
    auto patch = [&](std::size_t at) { bytes[at] = 10, bytes[at + 1] = bytes[at + 2] = bytes[at + 3] = 0; };
    patch(22);  // local header: uncompressed size
    std::size_t central = bytes.find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    patch(central + 24);
    WriteFileText(path, bytes);
    CArchiveDirectory dir;
    EXPECT_FALSE(dir.Open(path));
    EXPECT_EQ(dir.GetErrorText().rfind("Error extracting files from archive: ", 0), 0u) << dir.GetErrorText();
    dir.Close();
    EXPECT_TRUE(ListTree(scratch.TempRoot()).empty());
}

// A member written to the directory that could not be put back is never deleted with the directory.
TEST_F(ArchiveDirectoryTest, UnsavedMembersOutliveTheLastHolder) {
    {
        // The archive becomes writable again before the last holder leaves: it puts the member back.
        CArchiveDirectory dir;
        ASSERT_TRUE(dir.Open(archive));
        WriteFileText(dir.GetTempDirectory() + "/dam.qn3", "settings");
        chmod(archive.c_str(), 0444);
        EXPECT_FALSE(dir.UpdateArchive("dam.qn3"));
        chmod(archive.c_str(), 0644);
    }
    EXPECT_EQ(ReadZip(archive).at("dam.qn3"), "settings");
    EXPECT_EQ(sink->Count(), 0u);
    EXPECT_TRUE(ListTree(scratch.TempRoot()).empty());

    // It stays read-only: the directory is kept aside, and the user is told where.
    std::string kept;
    {
        CArchiveDirectory dir;
        ASSERT_TRUE(dir.Open(archive));
        WriteFileText(dir.GetTempDirectory() + "/dam.qnd", "data v2");
        chmod(archive.c_str(), 0444);
        EXPECT_FALSE(dir.UpdateArchive("dam.qnd"));
        kept = dir.GetTempDirectory();
    }
    ASSERT_EQ(sink->Count(), 1u);
    std::string text = sink->Texts()[0];
    EXPECT_NE(text.find("could not be brought up to date"), std::string::npos) << text;
    std::set<std::string> left = ListTree(scratch.TempRoot());
    ASSERT_EQ(left.size(), 4u);  // the kept folder and its three files
    std::string folder = scratch.TempRoot() + "/" + *left.begin();
    EXPECT_NE(text.find(folder), std::string::npos) << text;
    EXPECT_EQ(ReadFileText(folder + "/dam.qnd"), "data v2");
    EXPECT_EQ(ReadZip(archive).at("dam.qnd"), "data v1");
}

TEST_F(ArchiveDirectoryTest, SecondProcessAttachesAndTheLastRemoves) {
    Signal opened, closeNow, closed;
    pid_t child = fork();
    if (child == 0) {
        CArchiveDirectory dir;
        if (!dir.Open(archive)) _exit(2);
        WriteFileText(dir.GetTempDirectory() + "/dam.qnd", "written by the child");
        opened.Send();
        closeNow.Wait();
        dir.Close();
        closed.Send();
        _exit(0);
    }
    ASSERT_TRUE(opened.Wait());
    CArchiveDirectory dir;
    ASSERT_TRUE(dir.Open(archive));
    EXPECT_EQ(Member(dir, "dam.qnd"), "written by the child") << "the second opener must not extract again";
    closeNow.Send();
    ASSERT_TRUE(closed.Wait());
    EXPECT_EQ(ExitStatus(child), 0);
    EXPECT_TRUE(Exists(dir.GetTempDirectory() + "/dam.qnd")) << "this process still holds it";
    std::string temp = dir.GetTempDirectory();
    dir.Close();
    EXPECT_FALSE(Exists(temp));
}

TEST_F(ArchiveDirectoryTest, KilledHolderDoesNotBlockTheNextOpener) {
    Signal opened;
    pid_t child = fork();
    if (child == 0) {
        CArchiveDirectory dir;
        if (!dir.Open(archive)) _exit(2);
        WriteFileText(dir.GetTempDirectory() + "/dam.qnd", "lost with the child");
        WriteFileText(dir.GetTempDirectory() + "/stray.tmp", "x");
        opened.Send();
        pause();
        _exit(0);
    }
    ASSERT_TRUE(opened.Wait());
    kill(child, SIGKILL);
    EXPECT_EQ(ExitStatus(child), -1);

    CArchiveDirectory dir;
    ASSERT_TRUE(dir.Open(archive)) << dir.GetErrorText();
    EXPECT_EQ(Member(dir, "dam.qnd"), "data v1") << "the first opener clears the stale directory";
    EXPECT_FALSE(Exists(dir.GetTempDirectory() + "/stray.tmp"));
    std::string temp = dir.GetTempDirectory();
    dir.Close();
    EXPECT_FALSE(Exists(temp));
}

TEST_F(ArchiveDirectoryTest, FullDiskDuringRebuildLeavesTheArchiveAsItWas) {
    WriteZip(archive, {{"dam.qnd", RandomText(30000, 1)},
                       {"dam.qn2", RandomText(30000, 2)},
                       {"dam.qn3", RandomText(30000, 3)}});
    std::string before = ReadFileText(archive);
    Signal done;
    pid_t child = fork();
    if (child == 0) {
        CArchiveDirectory dir;
        if (!dir.Open(archive)) _exit(2);
        // From here no file may grow beyond 40 kB: the new archive (90 kB) cannot be written.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{40000, 40000};
        setrlimit(RLIMIT_FSIZE, &limit);
        bool updated = dir.UpdateArchive("*.*");
        bool clearText = dir.GetErrorText().rfind("Error updating archive file: ", 0) == 0;
        dir.Close();
        done.Send();
        _exit(updated ? 3 : clearText ? 0 : 4);
    }
    done.Wait();
    EXPECT_EQ(ExitStatus(child), 0);
    EXPECT_EQ(ReadFileText(archive), before);
    std::set<std::string> files;
    for (const std::string& name : ListTree(scratch.Path()))
        if (name.rfind("tmp", 0) != 0) files.insert(name);
    EXPECT_EQ(files, std::set<std::string>{"dam.qnz"}) << "no backup or partial archive is left";
}

// On a full disk neither the archive nor the list of what it lacks can be written: the last holder
// still keeps the member aside rather than deleting it with the directory.
TEST_F(ArchiveDirectoryTest, AMemberIsKeptWhenTheListOfUnsavedMembersCannotBeWritten) {
    pid_t child = fork();
    if (child == 0) {
        sink->Clear();
        int code = 0;
        {
            CArchiveDirectory dir;
            if (!dir.Open(archive)) _exit(2);
            WriteFileText(dir.GetTempDirectory() + "/dam.qn3", "only here");
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{0, 0};
            setrlimit(RLIMIT_FSIZE, &limit);
            if (dir.UpdateArchive("dam.qn3")) code = 3;
        }
        _exit(code != 0 ? code : sink->Count() >= 1 ? 0 : 4);
    }
    EXPECT_EQ(ExitStatus(child), 0) << "3: the archive took the member; 4: nobody was told where it is";
    std::string kept;
    for (const std::string& name : ListTree(scratch.TempRoot()))
        if (name.find(".unsaved-") != std::string::npos && name.find('/') == std::string::npos) kept = name;
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(ReadFileText(scratch.TempRoot() + "/" + kept + "/dam.qn3"), "only here");
    EXPECT_EQ(ReadZip(archive), (Members{{"dam.qnd", "data v1"}, {"dam.qn2", "page v1"}}));
}

TEST_F(ArchiveDirectoryTest, UnsavedMembersOfAKilledHolderAreKept) {
    Signal failed;
    pid_t child = fork();
    if (child == 0) {
        CArchiveDirectory dir;
        if (!dir.Open(archive)) _exit(2);
        WriteFileText(dir.GetTempDirectory() + "/dam.qn3", "only here");
        chmod(archive.c_str(), 0444);
        if (dir.UpdateArchive("dam.qn3")) _exit(3);
        failed.Send();
        pause();
        _exit(0);
    }
    ASSERT_TRUE(failed.Wait());
    kill(child, SIGKILL);
    ExitStatus(child);
    chmod(archive.c_str(), 0644);

    CArchiveDirectory dir;
    ASSERT_TRUE(dir.Open(archive)) << dir.GetErrorText();
    EXPECT_FALSE(Exists(dir.GetTempDirectory() + "/dam.qn3")) << "a fresh extraction";
    ASSERT_EQ(sink->Count(), 1u);
    std::string kept;
    for (const std::string& name : ListTree(scratch.TempRoot()))
        if (name.find(".unsaved-") != std::string::npos && name.find('/') == std::string::npos) kept = name;
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(ReadFileText(scratch.TempRoot() + "/" + kept + "/dam.qn3"), "only here");
    EXPECT_NE(sink->Texts()[0].find(kept), std::string::npos);
}

// An archive that another program replaces while this one has it open (a copy put in its place, or
// written over in place) is never overwritten by the write-back: the member stays in the directory and
// the last holder keeps the directory aside and says where.
TEST_F(ArchiveDirectoryTest, ArchiveReplacedByAnotherProgramIsNeverWrittenOver) {
    for (bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "written over in place" : "another file renamed into its place");
        WriteZip(archive, {{"dam.qnd", "data v1"}, {"dam.qn2", "page v1"}});
        Signal opened, replaced;
        pid_t child = fork();
        if (child == 0) {
            sink->Clear();
            int code = 0;
            {
                CArchiveDirectory dir;
                if (!dir.Open(archive)) _exit(2);
                opened.Send();
                replaced.Wait();
                WriteFileText(dir.GetTempDirectory() + "/dam.qh01", "results of the run");
                if (dir.UpdateArchive("*.*") || dir.UpdateArchive("dam.qh01"))
                    code = 3;
                else if (dir.GetErrorText().find("replaced by another program") == std::string::npos)
                    code = 4;
            }
            // The last holder kept the directory and said where.
            if (code == 0 && (sink->Count() != 1 || sink->Texts()[0].find(".unsaved-") == std::string::npos ||
                              sink->Texts()[0].find("replaced by another program") == std::string::npos))
                code = 5;
            _exit(code);
        }
        ASSERT_TRUE(opened.Wait());
        std::string replacement = scratch / "replacement.qnz";
        WriteZip(replacement, {{"dam.qnd", "somebody else's model"}});
        if (inPlace)
            WriteFileText(archive, ReadFileText(replacement));
        else
            ASSERT_EQ(::rename(replacement.c_str(), archive.c_str()), 0);
        const std::string bytes = ReadFileText(archive);
        replaced.Send();
        EXPECT_EQ(ExitStatus(child), 0) << "3: written back; 4: no reason given; 5: not kept or not said why";
        EXPECT_EQ(ReadFileText(archive), bytes);
        std::string kept;
        for (const std::string& name : ListTree(scratch.TempRoot()))
            if (name.find(".unsaved-") != std::string::npos && name.find('/') == std::string::npos)
                kept = name;
        ASSERT_FALSE(kept.empty());
        EXPECT_EQ(ReadFileText(scratch.TempRoot() + "/" + kept + "/dam.qh01"), "results of the run");
        std::filesystem::remove_all(scratch.TempRoot() + "/" + kept);
        EXPECT_TRUE(ListTree(scratch.TempRoot()).empty());
    }
}

// A write-back killed while the zip library wrote the new archive beside the old one leaves
// "dam.qnz.XXXXXX". The next program that opens the archive, holding its mutex so that no write-back can
// be running, removes it; a finished archive of such a name is somebody's copy and stays.
TEST_F(ArchiveDirectoryTest, OpeningRemovesWhatAKilledWriteBackLeftBesideTheArchive) {
    WriteZip(archive, {{"dam.qnd", RandomText(30000, 1)}, {"dam.qn2", "page v1"}});
    const std::string bytes = ReadFileText(archive);
    WriteZip(scratch / "dam.qnz.Keep01", {{"dam.qnd", "a copy somebody made"}});
    WriteFileText(scratch / "dam.qnz.notes.txt", "notes");
    // Files of other kinds under names of the same length: a checksum, a compressed copy, an empty one.
    const std::pair<std::string, std::string> neighbours[] = {
        {"dam.qnz.sha256", "3f2a  dam.qnz\n"}, {"dam.qnz.backup", std::string("\x1f\x8b\x08\x00", 4)}};
    for (const auto& [name, text] : neighbours) WriteFileText(scratch / name, text);
    pid_t child = fork();
    if (child == 0) {
        CArchiveDirectory dir;
        if (!dir.Open(archive)) _exit(2);
        WriteFileText(dir.GetTempDirectory() + "/dam.qnd", RandomText(90000, 2));
        // The new archive (90 kB) outgrows the limit: the kernel kills the process mid-write.
        KillWhenAFileOutgrows(60000);
        dir.UpdateArchive("dam.qnd");
        _exit(3);
    }
    EXPECT_EQ(ExitStatus(child), -1) << "killed while writing";
    auto partials = [&] {
        std::set<std::string> found;
        for (const std::string& name : ListTree(scratch.Path()))
            if (name.rfind("dam.qnz.", 0) == 0 && name.size() == std::string("dam.qnz.XXXXXX").size())
                found.insert(name);
        return found;
    };
    ASSERT_EQ(partials().size(), 4u) << "the half-written archive beside the copy and the neighbours";

    CArchiveDirectory dir;
    ASSERT_TRUE(dir.Open(archive)) << dir.GetErrorText();
    EXPECT_EQ(partials(), (std::set<std::string>{"dam.qnz.Keep01", "dam.qnz.backup", "dam.qnz.sha256"}));
    EXPECT_TRUE(Exists(scratch / "dam.qnz.notes.txt"));
    for (const auto& [name, text] : neighbours) EXPECT_EQ(ReadFileText(scratch / name), text) << name;
    EXPECT_EQ(ReadFileText(archive), bytes);
    EXPECT_EQ(Member(dir, "dam.qnd"), RandomText(30000, 1));
}

// Folders kept with members an archive could not take pile up unless somebody removes them: opening
// any archive removes those kept more than a week ago by a program that has ended since.
TEST_F(ArchiveDirectoryTest, UnsavedFoldersNobodyCameBackForGoAfterAWeek) {
    pid_t ended = fork();
    if (ended == 0) _exit(0);
    ExitStatus(ended);
    const std::string root = scratch.TempRoot();
    ASSERT_FALSE(pellora::PrivateTempFolder().empty());
    struct Case {
        std::string name;
        int daysOld;
        bool removed;
    };
    const std::string stem = root + "/_other_project.qnz.unsaved-20240101-120000";
    const Case cases[] = {
        {stem + "-p" + std::to_string(ended), 8, true},
        {stem + "-p" + std::to_string(ended) + "-2", 30, true},
        {stem + "-p" + std::to_string(getpid()), 8, false},  // its program still runs
        {stem + "-p" + std::to_string(ended) + "-3", 2, false},
        {stem, 8, true},  // kept before names said by whom
        {stem + "-2", 1, false},
    };
    for (const Case& c : cases) {
        std::filesystem::create_directory(c.name);
        WriteFileText(c.name + "/other.qnd", "unsaved");
        timespec times[2];
        times[0].tv_sec = times[1].tv_sec = time(nullptr) - c.daysOld * 24 * 3600;
        times[0].tv_nsec = times[1].tv_nsec = 0;
        ASSERT_EQ(utimensat(AT_FDCWD, c.name.c_str(), times, 0), 0);
    }
    CArchiveDirectory dir;
    ASSERT_TRUE(dir.Open(archive)) << dir.GetErrorText();
    for (const Case& c : cases) EXPECT_EQ(Exists(c.name), !c.removed) << c.name;
}

// A whole rebuild renames the archive to "<archive>_bak" before it writes the new one. A program killed
// in between leaves only the backup; the next opener puts it back.
TEST_F(ArchiveDirectoryTest, ArchiveLeftOnlyAsItsBackupIsBroughtBack) {
    std::string bytes = ReadFileText(archive);
    std::string backup = archive + "_bak";
    WriteZip(scratch / "other.qnz_bak", {{"other.qnd", "another project's backup"}});
    struct Case {
        const char* name;
        std::string path;
        bool createWhenMissing;
    };
    for (const Case& c : {Case{"as named", archive, false}, Case{"in another case", scratch / "DAM.QNZ", false},
                          Case{"created when missing", archive, true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::rename(archive.c_str(), backup.c_str()), 0);
        {
            CArchiveDirectory dir;
            ASSERT_TRUE(dir.Open(c.path, c.createWhenMissing)) << dir.GetErrorText();
            EXPECT_EQ(Member(dir, "dam.qnd"), "data v1") << "not an empty new archive";
            EXPECT_EQ(ReadFileText(archive), bytes);
            EXPECT_FALSE(Exists(backup));
        }
        EXPECT_TRUE(ListTree(scratch.TempRoot()).empty());
    }
    std::set<std::string> files;
    for (const std::string& name : ListTree(scratch.Path()))
        if (name.rfind("tmp", 0) != 0) files.insert(name);
    EXPECT_EQ(files, (std::set<std::string>{"dam.qnz", "other.qnz_bak"})) << "another archive's backup stays";
    EXPECT_EQ(sink->Count(), 0u);
}

// The new archive is renamed into place whole, so when both are there the rebuild got past writing it.
TEST_F(ArchiveDirectoryTest, BackupBesideAWholeArchiveIsDropped) {
    std::string backup = archive + "_bak";
    for (bool throughOpen : {true, false}) {
        SCOPED_TRACE(throughOpen ? "opened" : "only looked for");
        WriteFileText(backup, ReadFileText(archive));
        WriteZip(archive, {{"dam.qnd", "data v2"}});
        std::string bytes = ReadFileText(archive);
        if (throughOpen) {
            CArchiveDirectory dir;
            ASSERT_TRUE(dir.Open(archive)) << dir.GetErrorText();
            EXPECT_EQ(Member(dir, "dam.qnd"), "data v2");
        } else {
            MVX::RecoverArchiveBackup(scratch / "Dam.Qnz");
        }
        EXPECT_EQ(ReadFileText(archive), bytes);
        EXPECT_FALSE(Exists(backup));
        EXPECT_TRUE(ListTree(scratch.TempRoot()).empty()) << "no lock file is left behind";
    }
}

// A real rebuild killed after the rename: once holding the archive mutex right after it, once by the
// file size limit while the new archive is being written.
TEST_F(ArchiveDirectoryTest, RebuildKilledAfterTheRenameLosesNothing) {
    WriteZip(archive, {{"dam.qnd", RandomText(30000, 1)},
                       {"dam.qn2", RandomText(30000, 2)},
                       {"dam.qn3", RandomText(30000, 3)}});
    std::string bytes = ReadFileText(archive);
    std::string backup = archive + "_bak";
    for (bool byLimit : {false, true}) {
        SCOPED_TRACE(byLimit ? "killed while writing" : "killed right after the rename");
        Signal renamed;
        pid_t child = fork();
        if (child == 0) {
            if (byLimit) {
                CArchiveDirectory dir;
                if (!dir.Open(archive)) _exit(2);
                // The new archive (90 kB) outgrows the limit: the kernel kills the process mid-write.
                KillWhenAFileOutgrows(40000);
                dir.UpdateArchive("*.*");
                _exit(3);
            }
            pellora::FileMutex mutex(MVX::MakeArchiveTempDirectoryName(archive) + ".lock");
            if (!mutex.Lock() || ::rename(archive.c_str(), backup.c_str()) != 0) _exit(2);
            renamed.Send();
            pause();
            _exit(0);
        }
        if (!byLimit) {
            ASSERT_TRUE(renamed.Wait());
            kill(child, SIGKILL);
        }
        EXPECT_EQ(ExitStatus(child), -1);
        ASSERT_FALSE(Exists(archive)) << "the kill came after the rename";
        ASSERT_TRUE(Exists(backup));

        CArchiveDirectory dir;
        ASSERT_TRUE(dir.Open(archive)) << dir.GetErrorText();
        EXPECT_EQ(ReadFileText(archive), bytes);
        EXPECT_FALSE(Exists(backup));
        EXPECT_EQ(Member(dir, "dam.qn2"), RandomText(30000, 2));
    }
    EXPECT_EQ(sink->Count(), 0u);
}

// Another program rebuilding the archive holds its mutex with only the backup on disk. An opener waits
// for it and never takes the backup from under it, then sees what the rebuild left.
TEST_F(ArchiveDirectoryTest, OpenerWaitsForARebuildInAnotherProcess) {
    std::string backup = archive + "_bak";
    for (bool rebuildFails : {false, true}) {
        SCOPED_TRACE(rebuildFails ? "the rebuild fails" : "the rebuild completes");
        WriteZip(archive, {{"dam.qnd", "data v1"}});
        Signal renamed;
        pid_t child = fork();
        if (child == 0) {
            pellora::FileMutex mutex(MVX::MakeArchiveTempDirectoryName(archive) + ".lock");
            if (!mutex.Lock() || ::rename(archive.c_str(), backup.c_str()) != 0) _exit(2);
            renamed.Send();
            usleep(300000);  // the opener is waiting meanwhile
            if (!Exists(backup) || Exists(archive)) _exit(5);
            if (rebuildFails) {
                if (::rename(backup.c_str(), archive.c_str()) != 0) _exit(6);
            } else {
                std::string partial = scratch / "dam.qnz.partial";
                WriteZip(partial, {{"dam.qnd", "rebuilt"}});
                if (::rename(partial.c_str(), archive.c_str()) != 0 || ::unlink(backup.c_str()) != 0) _exit(6);
            }
            _exit(0);
        }
        ASSERT_TRUE(renamed.Wait());
        CArchiveDirectory dir;
        EXPECT_TRUE(dir.Open(archive)) << dir.GetErrorText();
        EXPECT_EQ(ExitStatus(child), 0) << "5: the backup was taken during the rebuild";
        EXPECT_EQ(Member(dir, "dam.qnd"), rebuildFails ? "data v1" : "rebuilt");
        EXPECT_FALSE(Exists(backup));
    }
}
