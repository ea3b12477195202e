// Several files saved as one: a save interrupted between its renames is finished by the next open.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "framework/ReplacementFile.h"
#include "framework/SaveJournal.h"

using namespace pellora::test;

namespace {

// A new file for `name` with `text`, on disk beside its target and not yet renamed.
std::string Flushed(CReplacementFile& file, const TempFolder& folder, const std::string& name,
                    const std::string& text) {
    EXPECT_TRUE(file.Create(folder.File(name)));
    EXPECT_EQ(::write(file.Descriptor(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
    EXPECT_EQ(file.Flush(), CReplacementFile::CommitResult::Committed);
    return file.TemporaryPath();
}

// A save of m.qnd and m.qn2 ("data 1", "page 1" before, "data 2", "page 2" after) that dies after its
// journal and its first rename; the new files live as long as `data` and `page`.
void SaveKilledAfterTheFirstRename(const TempFolder& folder, CReplacementFile& data, CReplacementFile& page) {
    folder.Write("m.qnd", "data 1");
    folder.Write("m.qn2", "page 1");
    const std::string newData = Flushed(data, folder, "m.qnd", "data 2");
    const std::string newPage = Flushed(page, folder, "m.qn2", "page 2");
    ASSERT_TRUE(WriteSaveJournal(folder.File("m.qnd"),
                                 {{newData, folder.File("m.qnd")}, {newPage, folder.File("m.qn2")}}));
    ASSERT_EQ(data.Replace(), CReplacementFile::CommitResult::Committed);
}

TEST(SaveJournalTest, ASaveKilledBetweenItsRenamesIsFinishedByTheNextOpen) {
    TempFolder folder;
    CReplacementFile data, page;
    SaveKilledAfterTheFirstRename(folder, data, page);
    // The process dies here: the page file's new text waits beside it, the journal says where it goes.
    EXPECT_EQ(folder.Read("m.qnd"), "data 2");
    EXPECT_EQ(folder.Read("m.qn2"), "page 1");

    EXPECT_EQ(SettleInterruptedSave(folder.File("m.qnd")), 1);
    EXPECT_EQ(folder.Read("m.qn2"), "page 2");
    EXPECT_FALSE(std::filesystem::exists(SaveJournalPath(folder.File("m.qnd"))));
    EXPECT_EQ(SettleInterruptedSave(folder.File("m.qnd")), 0);  // nothing left to do
}

// The program may know the data file by another name than the save wrote to: in another case, or as a
// link to it from another folder. Settling under that name still finds the journal and finishes the save.
TEST(SaveJournalTest, ASaveIsFinishedUnderTheNameTheProgramKnowsTheFileBy) {
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link from another folder" : "another case");
        TempFolder folder, elsewhere;
        CReplacementFile data, page;
        SaveKilledAfterTheFirstRename(folder, data, page);
        std::string given = folder.File("M.QND");
        if (link) {
            given = elsewhere.File("link.qnd");
            std::filesystem::create_symlink(folder.File("m.qnd"), given);
        }

        EXPECT_EQ(SettleInterruptedSave(given), 1);
        EXPECT_EQ(folder.Read("m.qn2"), "page 2");
        EXPECT_FALSE(std::filesystem::exists(SaveJournalPath(folder.File("m.qnd"))));
    }
}

TEST(SaveJournalTest, AJournalMovesOnlyNewFilesOfItsOwnFolder) {
    TempFolder folder, elsewhere;
    folder.Write("m.qnd", "data");
    folder.Write("plain.txt", "not a new file of a save");
    elsewhere.Write(".m.qn2.1-0-0123abcd", "from another folder");
    CReplacementFile stray;
    const std::string strayNew = Flushed(stray, elsewhere, "m.qn2", "elsewhere");
    ASSERT_TRUE(
        WriteSaveJournal(folder.File("m.qnd"), {{folder.File("plain.txt"), folder.File("m.qnd")},
                                                {strayNew, folder.File("m.qn2")},
                                                {folder.File(".gone.1-0-0123abcd"), folder.File("x")}}));
    EXPECT_EQ(SettleInterruptedSave(folder.File("m.qnd")), 0);
    EXPECT_EQ(folder.Read("m.qnd"), "data");
    EXPECT_EQ(folder.Read("plain.txt"), "not a new file of a save");
    EXPECT_FALSE(std::filesystem::exists(folder.File("m.qn2")));
    EXPECT_FALSE(std::filesystem::exists(SaveJournalPath(folder.File("m.qnd"))));
}

TEST(SaveJournalTest, ANewFileFlushedButNeverJournaledLeavesTheTargetAsItWas) {
    TempFolder folder;
    folder.Write("m.qnd", "data 1");
    {
        CReplacementFile data;
        Flushed(data, folder, "m.qnd", "data 2");
    }  // abandoned: no journal was written
    EXPECT_EQ(SettleInterruptedSave(folder.File("m.qnd")), 0);
    EXPECT_EQ(folder.Read("m.qnd"), "data 1");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

}  // namespace
