#include "framework/LineFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FailingAllocation.h"
#include "TempFolder.h"
#include "framework/RunningProgram.h"
#include "framework/StringTable.h"
#include "platform/core/MessageSink.h"
#include "resources/StringResources.h"
#include "support/FileSizeLimit.h"

using namespace pellora;
using namespace pellora::test;

namespace {

class LineFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallDefineStrings();
        ASSERT_FALSE(folder.Path().empty());
    }
    void TearDown() override { ResetLineReader(); }

    int Create(const std::string& name) const {
        return ::open(folder.File(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    int Open(const std::string& name) const { return ::open(folder.File(name).c_str(), O_RDONLY | O_CLOEXEC); }
    long long SizeOf(const std::string& name) const {
        struct stat info {};
        return ::stat(folder.File(name).c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
    }
    // Every line of a file through a fresh reader state, checking that the end stays the end.
    std::vector<std::string> ReadAll(const std::string& name) const {
        std::vector<std::string> lines;
        int fd = Open(name);
        LineReaderState state;
        std::string line;
        int result;
        while ((result = ReadLine(fd, line, 0, state)) == 1) lines.push_back(line);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(ReadLine(fd, line, 0, state), 0);
        EXPECT_EQ(ReadLine(fd, "clearbuf", 0, state), 1);
        ::close(fd);
        return lines;
    }

    TempFolder folder;
    std::shared_ptr<RecordingMessageSink> sink = std::make_shared<RecordingMessageSink>();
    ScopedMessageSink scope{sink};
};

// A line of `length` characters, some of them outside ASCII.
std::string MakeLine(std::size_t length, std::size_t seed) {
    static const char* const kPieces[] = {"a", "°", "B", "é", " ", "7", "\t", "z", "Ω", "-", ".", "\""};
    std::string line;
    for (std::size_t i = 0; i < length; ++i) line += kPieces[(i + seed) % 12];
    return line;
}

}  // namespace

TEST_F(LineFileTest, RoundTripOfShortAndLongLinesAcrossBlocksAndChunks) {
    std::vector<std::string> lines;
    for (std::size_t length = 0; length <= 274; ++length) lines.push_back(MakeLine(length, length));
    // Longer lines come back whole, also those that fill a block by themselves.
    for (std::size_t length : {275, 276, 1000, 1394, 1395, 1396, 1397, 1500, 4000}) lines.push_back(MakeLine(length, 3));
    int fd = Create("round.qnd");
    for (const std::string& line : lines) ASSERT_EQ(WriteLine(fd, line), 1);
    ASSERT_EQ(WriteLine(fd, "clearbuf"), 1);
    ::close(fd);

    EXPECT_EQ(ReadAll("round.qnd"), lines);
    EXPECT_EQ(sink->Count(), 0u);

    // On disk: code page 437, one byte a character, each line ended by CR LF.
    std::string expected;
    for (const std::string& line : lines) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(line[i]);
            if (line.compare(i, 2, "°") == 0) expected += '\xF8', ++i;
            else if (line.compare(i, 2, "é") == 0) expected += '\x82', ++i;
            else if (line.compare(i, 2, "Ω") == 0) expected += '\xEA', ++i;
            else expected += static_cast<char>(c);
        }
        expected += "\r\n";
    }
    EXPECT_EQ(folder.Read("round.qnd"), expected);
}

TEST_F(LineFileTest, LinesThatStraddleTheChunkBoundary) {
    // Line ends placed just before, on and just after the chunk boundary, a CR LF pair split by it, and
    // a line longer than two chunks.
    const std::size_t c = kLineReadChunk;
    for (std::size_t firstLength : {c - 3, c - 2, c - 1, c, c + 1}) {
        std::string first(firstLength, 'x');
        const std::string longer(2 * c + 100, 'y');
        std::string bytes = first + "\r\nsecond\r\n" + longer + "\nlast";
        folder.Write("straddle.qnd", bytes);
        EXPECT_EQ(ReadAll("straddle.qnd"), (std::vector<std::string>{first, "second", longer, "last"}))
            << firstLength;
    }
}

TEST_F(LineFileTest, LineEndsCodePageAndNulBytes) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\ntwo\n", {"one", "two"}},           // LF alone reads the same
        {"o\rne\ntwo", {"one", "two"}},           // a CR inside a line is dropped; a last line without a line end
        {"\ra\rb\r\rc\r\r\n", {"abc"}},          // every CR is dropped: first, last, side by side
        {"", {}},
        {"\n\n", {"", ""}},
        {"\r\n", {""}},
        {"\r", {}},                               // nothing but a CR is no line
        {"\xF8" "C \x82t\xE9\n", {"°C étΘ"}},      // code page 437 on disk, UTF-8 inside
        {"\x82\x82" "ab\xE9", {"ééabΘ"}},          // high bytes first, side by side and last
        {std::string("ab\0cd\nef\n", 9), {std::string("ab\0cd", 5), "ef"}},  // NUL bytes are data
        {std::string("\0\0\n", 3), {std::string("\0\0", 2)}},
    };
    for (const Case& c : cases) {
        folder.Write("case.qnd", c.bytes);
        EXPECT_EQ(ReadAll("case.qnd"), c.lines);
    }
    // A NUL inside the first chunk does not hide the rest of that chunk.
    std::string big = std::string(100, 'a') + std::string(1, '\0') + std::string(500, 'b') + "\n" +
                      std::string(700, 'c') + "\n";
    folder.Write("nul.qnd", big);
    auto lines = ReadAll("nul.qnd");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 601u);
    EXPECT_EQ(lines[1], std::string(700, 'c'));
    EXPECT_EQ(sink->Count(), 0u);
}

TEST_F(LineFileTest, RepeatReturnsTheLastLineAgain) {
    folder.Write("repeat.qnd", "NODE\r\n1 0 0\r\nELEMENT\r\n");
    int fd = Open("repeat.qnd");
    LineReaderState state;
    std::string line = "stale";
    EXPECT_EQ(ReadLine(fd, line, 1, state), 1);  // nothing read yet: an empty line
    EXPECT_EQ(line, "");
    EXPECT_EQ(ReadLine(fd, line, 0, state), 1);
    EXPECT_EQ(line, "NODE");
    EXPECT_EQ(ReadLine(fd, line, 0, state), 1);
    EXPECT_EQ(line, "1 0 0");
    EXPECT_EQ(ReadLine(fd, line, 1, state), 1);
    EXPECT_EQ(line, "1 0 0");
    EXPECT_EQ(ReadLine(fd, line, 0, state), 1);
    EXPECT_EQ(line, "ELEMENT");
    EXPECT_EQ(ReadLine(fd, line, 0, state), 0);
    EXPECT_EQ(ReadLine(fd, line, 1, state), 1);
    EXPECT_EQ(line, "ELEMENT");
    // "clearbuf" (also with more text after it) releases the state: a new file starts fresh.
    EXPECT_EQ(ReadLine(fd, "clearbuf and more", 0, state), 1);
    EXPECT_FALSE(state.chunkLoaded);
    EXPECT_EQ(state.lastLine, "");
    EXPECT_EQ(ReadLine(fd, "not a control", 0, state), -1);
    ::close(fd);
}

TEST_F(LineFileTest, GlobalStateAndReset) {
    folder.Write("global.qnd", "a\nb\n");
    int fd = Open("global.qnd");
    std::string line;
    ASSERT_EQ(ReadLine(fd, line), 1);
    EXPECT_EQ(line, "a");
    EXPECT_TRUE(GlobalLineReaderState().chunkLoaded);
    ResetLineReader();
    EXPECT_FALSE(GlobalLineReaderState().chunkLoaded);
    ::lseek(fd, 0, SEEK_SET);
    ASSERT_EQ(ReadLine(fd, line), 1);
    EXPECT_EQ(line, "a");
    EXPECT_EQ(ReadLine(fd, "clearbuf"), 1);
    ::close(fd);
}

TEST_F(LineFileTest, FilePositionOfTheLastLine) {
    // A reader that cuts a file before a line (the convergence log on a restart) needs its position.
    std::string bytes;
    std::vector<long long> starts;
    for (int i = 0; i < 40; ++i) {
        starts.push_back(static_cast<long long>(bytes.size()));
        bytes += std::string(static_cast<std::size_t>(37 * i % 190), 'r') + (i % 2 ? "\r\n" : "\n");
    }
    folder.Write("log.qncnv", bytes);
    int fd = Open("log.qncnv");
    LineReaderState state;
    std::string line;
    for (long long start : starts) {
        ASSERT_EQ(ReadLine(fd, line, 0, state), 1);
        EXPECT_EQ(state.lastLinePos, start);
    }
    ReadLine(fd, "clearbuf", 0, state);
    ::close(fd);
}

TEST_F(LineFileTest, WriterBuffersUntilABlockIsFull) {
    struct Step {
        std::string line;  // "clearbuf" flushes
        long long sizeAfter;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"three", {{std::string(10, 'a'), 0}, {std::string(10, 'b'), 0}, {std::string(10, 'c'), 0}, {"clearbuf", 36}}},
        // 100 buffered characters go out first, then the long line directly, then its CR LF.
        {"long", {{std::string(98, 'a'), 0}, {std::string(1500, 'b'), 100 + 1502}, {"clearbuf", 1602}}},
        {"exact", {{std::string(1396, 'a'), 1398}, {"clearbuf", 1398}}},  // alone it fills a block
        {"under", {{std::string(1395, 'a'), 0}, {"clearbuf", 1397}}},
        {"empty", {{"clearbuf", 0}, {"clearbuf", 0}}},
        // The block is written when the next line no longer fits beside it.
        {"fill", {{std::string(700, 'a'), 0}, {std::string(693, 'b'), 0}, {"x", 1397}, {"clearbuf", 1400}}},
    };
    for (const Case& c : cases) {
        int fd = Create(c.name);
        for (const Step& step : c.steps) {
            EXPECT_EQ(WriteLine(fd, step.line), 1);
            EXPECT_EQ(SizeOf(c.name), step.sizeAfter) << c.name << " after a line of " << step.line.size();
        }
        ::close(fd);
    }
    EXPECT_EQ(sink->Count(), 0u);
}

TEST_F(LineFileTest, EachOpenFileHasItsOwnBuffer) {
    int a = Create("a.qnd");
    int b = Create("b.qn2");
    EXPECT_EQ(WriteLine(a, "a1"), 1);
    EXPECT_EQ(WriteLine(b, "b1"), 1);
    EXPECT_EQ(WriteLine(a, "a2"), 1);
    EXPECT_EQ(WriteLine(b, "clearbuf"), 1);
    EXPECT_EQ(folder.Read("b.qn2"), "b1\r\n");
    EXPECT_EQ(folder.Read("a.qnd"), "");
    EXPECT_EQ(WriteLine(a, "clearbuf"), 1);
    EXPECT_EQ(folder.Read("a.qnd"), "a1\r\na2\r\n");
    ::close(a);
    ::close(b);
    EXPECT_EQ(sink->Count(), 0u);
}

TEST_F(LineFileTest, TextOfAFileClosedWithoutClearbufNeverReachesTheNextFile) {
    for (bool wholeLines : {false, true}) {
        SCOPED_TRACE(wholeLines ? "whole lines to the next file" : "a line to the next file");
        sink->Clear();
        int a = Create("first.qnd");
        EXPECT_EQ(WriteLine(a, "belongs to the first file"), 1);
        ::close(a);  // forgot "clearbuf"
        int b = Create("second.qnd");
        ASSERT_EQ(b, a);  // the descriptor is reused
        EXPECT_EQ(wholeLines ? WriteLines(b, "second\r\n") : WriteLine(b, "second"), 1);
        EXPECT_EQ(WriteLine(b, "clearbuf"), 1);
        ::close(b);
        EXPECT_EQ(folder.Read("second.qnd"), "second\r\n");
        // The lost text is reported, not dropped silently.
        EXPECT_EQ(sink->Texts(), (std::vector<std::string>{"Cannot write to disk."}));
    }
}

TEST_F(LineFileTest, TwoThreadsWriteTwoFiles) {
    auto writeFile = [this](const std::string& name, char fill) {
        int fd = Create(name);
        for (int i = 0; i < 2000; ++i) WriteLine(fd, std::string(static_cast<std::size_t>(i % 97), fill));
        WriteLine(fd, "clearbuf");
        ::close(fd);
    };
    std::thread first(writeFile, "t1.qnd", 'p');
    std::thread second(writeFile, "t2.qnd", 'q');
    first.join();
    second.join();
    for (auto [name, fill] : {std::pair<std::string, char>{"t1.qnd", 'p'}, {"t2.qnd", 'q'}}) {
        auto lines = ReadAll(name);
        ASSERT_EQ(lines.size(), 2000u);
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(lines[i], std::string(static_cast<std::size_t>(i % 97), fill));
    }
}

TEST_F(LineFileTest, AFullDeviceFailsTheWrite) {
    int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(WriteLine(full, "buffered"), 1);  // nothing written yet
    EXPECT_EQ(WriteLine(full, "clearbuf"), -1);
    EXPECT_EQ(WriteLine(full, std::string(2000, 'd')), -1);  // written directly
    // After a failure the next line starts a new buffer, and flushing it fails again.
    EXPECT_EQ(WriteLine(full, "again"), 1);
    EXPECT_EQ(WriteLine(full, "clearbuf"), -1);
    ::close(full);
    auto shown = sink->Shown();
    ASSERT_EQ(shown.size(), 3u);
    for (const auto& box : shown) {
        EXPECT_EQ(box.text, "Cannot write to disk.");
        EXPECT_EQ(box.caption, "Error 28");  // no space left on the device
    }
}

TEST_F(LineFileTest, APartialWriteIsAFailure) {
    // A file size limit lets the first write of a block through in part and refuses the rest.
    int fd = Create("limited.qnd");
    for (int i = 0; i < 10; ++i) EXPECT_EQ(WriteLine(fd, std::string(118, 'w')), 1);  // 1200 bytes buffered
    int result = 0;
    {
        ScopedFileSizeLimit limit(1000);
        ASSERT_TRUE(limit.Set());
        result = WriteLine(fd, "clearbuf");
    }
    ::close(fd);
    EXPECT_EQ(SizeOf("limited.qnd"), 1000);  // some bytes did reach the file ...
    EXPECT_EQ(result, -1);                   // ... but not all of them
    EXPECT_EQ(sink->Texts(), (std::vector<std::string>{"Cannot write to disk."}));
}

TEST_F(LineFileTest, FailureMessagesOfEachProgram) {
    struct Case {
        void (*install)();
        const char* noMemory;
        const char* writeFailed;
        const char* readFailed;
    } cases[] = {
        {InstallDefineStrings, "Not enough memory available.", "Cannot write to disk.", "Cannot open file."},
        {InstallSolveStrings, "Insufficient available memory.", "Cannot write to disk.", "Cannot open Data file."},
        {InstallContourStrings, "Not enough memory available.", "Cannot write to disk.", "Cannot open file."},
    };
    folder.Write("data.qnd", "line\n");
    for (const Case& c : cases) {
        c.install();
        sink->Clear();
        std::string line;
        LineReaderState state;
        // A read that fails: the descriptor is open for writing only.
        int writeOnly = ::open(folder.File("data.qnd").c_str(), O_WRONLY | O_CLOEXEC);
        EXPECT_EQ(ReadLine(writeOnly, line, 0, state), -1);
        EXPECT_EQ(ReadLine(writeOnly, "clearbuf", 0, state), 1);
        // A write that fails: the descriptor is not open.
        EXPECT_EQ(WriteLine(-1, "x"), -1);
        // Buffers that cannot be had.
        int fd = Open("data.qnd");
        int out = Create("out.qnd");
        {
            ScopedFailingAllocations failing(std::min(kLineReadChunk, kLineWriteBlock));
            EXPECT_EQ(ReadLine(fd, line, 0, state), -1);
            EXPECT_EQ(WriteLine(out, "y"), -1);
        }
        // Once memory is there again, both work.
        EXPECT_EQ(ReadLine(fd, line, 0, state), 1);
        EXPECT_EQ(line, "line");
        EXPECT_EQ(WriteLine(out, "y"), 1);
        EXPECT_EQ(WriteLine(out, "clearbuf"), 1);
        ReadLine(fd, "clearbuf", 0, state);
        ::close(fd);
        ::close(out);
        ::close(writeOnly);
        EXPECT_EQ(sink->Texts(), (std::vector<std::string>{c.readFailed, c.writeFailed, c.noMemory, c.noMemory}));
        auto shown = sink->Shown();
        ASSERT_EQ(shown.size(), 4u);
        EXPECT_EQ(shown[0].caption, "Error 9");  // a bad descriptor for reading
        EXPECT_EQ(shown[1].caption, "Error 9");
    }
    InstallDefineStrings();
}

// Whole lines handed over at once go out directly, after what the file had buffered, converted to the
// code page like single lines; a text that begins like the control text is text here; a failed write
// is reported like a failed line.
TEST_F(LineFileTest, WholeLinesGoOutAfterTheBufferedOnes) {
    int fd = Create("block.qnd");
    EXPECT_EQ(WriteLine(fd, "first"), 1);
    EXPECT_EQ(SizeOf("block.qnd"), 0);
    EXPECT_EQ(WriteLines(fd, "clearbuf is data\r\n\xC3\xA9t\xC3\xA9\r\n"), 1);
    EXPECT_EQ(folder.Read("block.qnd"), "first\r\nclearbuf is data\r\n\x82t\x82\r\n");
    EXPECT_EQ(WriteLines(fd, ""), 1);
    EXPECT_EQ(WriteLine(fd, "last"), 1);
    EXPECT_EQ(WriteLine(fd, "clearbuf"), 1);
    ::close(fd);
    EXPECT_EQ(ReadAll("block.qnd"), (std::vector<std::string>{"first", "clearbuf is data", "\xC3\xA9t\xC3\xA9", "last"}));
    EXPECT_EQ(sink->Count(), 0u);

    int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(WriteLines(full, "a\r\nb\r\n"), -1);
    ::close(full);
    EXPECT_EQ(sink->Texts(), (std::vector<std::string>{"Cannot write to disk."}));
}
