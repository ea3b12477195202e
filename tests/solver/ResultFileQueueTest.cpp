// Result files handed to the queue: written as they would have been at once, in order, and a file that
// fails ends the queue's work with the messages it would have shown at once.

#include <sys/stat.h>

#include "framework/FileExists.h"
#include "solver/HeadFile.h"
#include "solver/ResultFileQueue.h"
#include "solver/ResultFiles.h"
#include "solver/RunMessages.h"
#include "solver/RunTestSupport.h"
#include "support/FileSizeLimit.h"

using namespace pellora::test;

namespace {

constexpr int kOpenMessage = kCannotOpenHeadFileMessage;
constexpr int kCloseMessage = kCannotCloseHeadFileMessage;

// Writes a result file of `rows` numbered rows (about 60 bytes each) with its header. The return of Close.
int WriteRows(const std::string& path, int rows) {
    CResultFile file;
    if (!file.Create(path, kOpenMessage)) return 0;
    if (!file.Header(3, 1.5e4, "  Row  Value", 12)) return file.Close(kCloseMessage);
    for (int k = 0; k < rows; ++k)
        if (!file.Format("%6d %+14.6E %+14.6E %s", k + 1, k * 0.125, -1.0 / (k + 1), "row")) break;
    return file.Close(kCloseMessage);
}

}  // namespace

class ResultFileQueueTest : public SolverRunTest {
protected:
    void SetUp() override {
        SolverRunTest::SetUp();
        ASSERT_EQ(LoadCopy("steady_two_quads.qnd"), 1);
        AllocateNodalTables();
    }
    bool Has(const std::string& name) const { return FileExists(folder.File(name)); }
};

// Small files, files of many blocks, and files past what the queue may hold, which are written at once
// after the files before them: each byte for byte what writing at once gives.
TEST_F(ResultFileQueueTest, FilesAreWrittenAsTheyAreAtOnce) {
    const int rowCounts[] = {0, 3, 2000, 9000};
    for (const std::size_t largestHeld : {DeferResultFiles::kLargestHeldFile, std::size_t{4096}}) {
        SCOPED_TRACE(largestHeld);
        const std::string tag = std::to_string(largestHeld) + "-";  // each pass its own files
        for (int rows : rowCounts)
            ASSERT_EQ(WriteRows(folder.File("at-once" + tag + std::to_string(rows)), rows), 1);
        CResultFileQueue queue;
        {
            DeferResultFiles defer(queue, largestHeld);
            for (int rows : rowCounts)
                ASSERT_EQ(WriteRows(folder.File("queued" + tag + std::to_string(rows)), rows), 1);
        }
        EXPECT_TRUE(queue.Finish());
        for (int rows : rowCounts) {
            const std::string queued = folder.Read("queued" + tag + std::to_string(rows));
            EXPECT_GT(queued.size(), 8u * 10u);
            EXPECT_EQ(queued, folder.Read("at-once" + tag + std::to_string(rows))) << rows;
        }
    }
    EXPECT_TRUE(Shown().empty());
}

// The solver's own writers through the queue: their files as at once.
TEST_F(ResultFileQueueTest, HeadAndMaterialFilesThroughTheQueue) {
    Store().currentStep = 2;
    ASSERT_EQ(WriteHeadFile(), 1);
    ASSERT_EQ(WriteMaterialPropertyFile(), 1);
    const std::string head = folder.Read("model.qh02"), material = folder.Read("model.qm02");
    ASSERT_EQ(::remove(folder.File("model.qh02").c_str()), 0);
    ASSERT_EQ(::remove(folder.File("model.qm02").c_str()), 0);
    CResultFileQueue queue;
    {
        DeferResultFiles defer(queue);
        ASSERT_EQ(WriteHeadFile(), 1);
        ASSERT_EQ(WriteMaterialPropertyFile(), 1);
    }
    EXPECT_TRUE(queue.Finish());
    EXPECT_EQ(folder.Read("model.qh02"), head);
    EXPECT_EQ(folder.Read("model.qm02"), material);
    EXPECT_TRUE(Shown().empty());
}

// A file that cannot be created shows its message once; the file before it is whole, and no file handed
// over after it is made, be it held or too large to hold. The queue keeps saying so.
TEST_F(ResultFileQueueTest, AFileThatCannotBeCreatedEndsTheQueuesWork) {
    ASSERT_EQ(::mkdir(folder.File("second").c_str(), 0755), 0);  // a folder where the file goes
    CResultFileQueue queue;
    {
        DeferResultFiles defer(queue, 4096);
        EXPECT_EQ(WriteRows(folder.File("first"), 10), 1);
        EXPECT_EQ(WriteRows(folder.File("second"), 10), 1);  // its failure is the queue's to tell
        EXPECT_EQ(WriteRows(folder.File("third"), 10), 1);
        EXPECT_EQ(WriteRows(folder.File("too-large"), 2000), 0);  // waits for the queue, then is never made
        EXPECT_FALSE(queue.Finish());
        EXPECT_EQ(WriteRows(folder.File("fourth"), 10), 1);   // dropped
        EXPECT_EQ(WriteRows(folder.File("large"), 2000), 0);  // never made, without a message
    }
    EXPECT_FALSE(queue.Finish());
    ASSERT_EQ(WriteRows(folder.File("at-once"), 10), 1);
    EXPECT_EQ(folder.Read("first"), folder.Read("at-once"));
    for (const char* name : {"third", "too-large", "fourth", "large"}) EXPECT_FALSE(Has(name)) << name;
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(IsMessage(Shown()[0], kOpenMessage));
}

// A disk that fills up half way through a file, and a line too long to format: the messages are those
// of writing at once, and the queue fails.
TEST_F(ResultFileQueueTest, AFileThatFailsHalfWayFailsAsItDoesAtOnce) {
    ScopedFileSizeLimit limit(100 * 1024);
    ASSERT_TRUE(limit.Set());
    EXPECT_EQ(WriteRows(folder.File("at-once"), 4000), 0);
    const std::vector<std::string> atOnce = Shown();
    ASSERT_GE(atOnce.size(), 2u);
    EXPECT_TRUE(IsMessage(atOnce.back(), kCannotWriteBufferMessage));
    sink->Clear();
    CResultFileQueue queue;
    {
        DeferResultFiles defer(queue);
        EXPECT_EQ(WriteRows(folder.File("queued"), 4000), 1);
        EXPECT_FALSE(queue.Finish());
    }
    EXPECT_EQ(Shown(), atOnce);
    sink->Clear();

    // The line too long comes after two blocks of rows: those are written, as at once.
    auto writeLong = [](const std::string& path) {
        CResultFile file;
        if (!file.Create(path, kOpenMessage)) return -1;
        for (int k = 0; k < 2500; ++k) file.Format("%6d %+14.6E %+14.6E", k + 1, k * 0.5, -1.0 / (k + 1));
        EXPECT_FALSE(file.Format("%s", std::string(600, 'x').c_str()));
        return file.Close(kCloseMessage);
    };
    EXPECT_EQ(writeLong(folder.File("long-at-once")), 0);
    CResultFileQueue formatting;
    {
        DeferResultFiles defer(formatting);
        EXPECT_EQ(writeLong(folder.File("long")), 0);
    }
    EXPECT_FALSE(formatting.Finish());
    EXPECT_GT(folder.Read("long").size(), 64u * 1024u);
    EXPECT_EQ(folder.Read("long"), folder.Read("long-at-once"));
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_TRUE(IsMessage(Shown()[0], kCannotWriteBufferMessage));
    EXPECT_TRUE(IsMessage(Shown()[1], kCannotWriteBufferMessage));
}
