#include "platform/core/CodePage437.h"
#include "platform/core/FileLookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace pellora;
namespace fs = std::filesystem;

TEST(CodePage437, KnownCharactersAreSingleBytesBothWays) {
    struct Case {
        const char* utf8;
        const char* cp437;
    } cases[] = {
        {"\xC2\xB0", "\xF8"},         // degree sign
        {"\xC3\xA9", "\x82"},         // e acute
        {"\xE2\x94\x80", "\xC4"},     // box drawing horizontal
        {"\xCE\xB1", "\xE0"},         // alpha
        {"plain ASCII", "plain ASCII"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToCp437(c.utf8), c.cp437) << c.utf8;
        EXPECT_EQ(Cp437ToUtf8(c.cp437), c.utf8);
    }
}

TEST(CodePage437, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(all)), all);
}

TEST(CodePage437, UnmappableAndMalformedBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp437("\xE2\x82\xAC"), "?");    // euro sign is not in the code page
    EXPECT_EQ(Utf8ToCp437("a\xC3"), "a?");          // truncated sequence
    EXPECT_EQ(Utf8ToCp437("\xC3(x"), "?(x");        // bad continuation byte
}

TEST(FileLookup, FindsFilesAndPathsIgnoringCase) {
    fs::path dir = fs::temp_directory_path() / ("pellora_lookup_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Sub");
    std::ofstream(dir / "Sub" / "Model.QND") << "x";
    auto found = FindFileIgnoringCase((dir / "Sub").string(), "model.qnd");
    ASSERT_TRUE(found);
    EXPECT_EQ(fs::path(*found).filename(), "Model.QND");
    EXPECT_FALSE(FindFileIgnoringCase((dir / "Sub").string(), "other.qnd"));
    EXPECT_FALSE(FindFileIgnoringCase((dir / "missing").string(), "x"));

    auto resolved = ResolvePathIgnoringCase(dir.string() + "\\SUB\\model.qnd");
    ASSERT_TRUE(resolved);
    EXPECT_EQ(*resolved, (dir / "Sub" / "Model.QND").string());
    EXPECT_FALSE(ResolvePathIgnoringCase(dir.string() + "/nope/model.qnd"));
    fs::remove_all(dir);
}

// '\' separates folders in stored paths, but on this file system it may also be part of a name: a folder
// that holds a name beginning with the text up to a backslash keeps it, for that file and the files
// named after it.
TEST(FileLookup, BackslashStaysInANameThatHoldsOne) {
    fs::path dir = fs::temp_directory_path() / ("pellora_backslash_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Sub");
    std::ofstream(dir / "dam\\copy.qnd") << "x";
    const std::string d = dir.string();
    struct Case {
        std::string path, expected;
    };
    const Case cases[] = {
        {d + "\\dam\\copy.qnd", d + "/dam\\copy.qnd"},
        {d + "/dam\\copy.qh00", d + "/dam\\copy.qh00"},  // not there yet, named after it
        {d + "/DAM\\COPY.QND", d + "/DAM\\COPY.QND"},    // case ignored
        {d + "/Sub\\dam\\copy.qnd", d + "/Sub/dam/copy.qnd"},
        {d + "/other\\copy.qnd", d + "/other/copy.qnd"},
        {"..\\runs\\ic.qnd", "../runs/ic.qnd"},
        {"\\server\\share", "/server/share"},
    };
    for (const Case& c : cases) EXPECT_EQ(NormalizeSeparators(c.path), c.expected) << c.path;
    EXPECT_TRUE(ResolvePathIgnoringCase(d + "/dam\\Copy.qnd"));
    fs::remove_all(dir);
}
