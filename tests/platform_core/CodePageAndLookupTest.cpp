#include "platform/core/CodePage437.h"
#include "platform/core/FileLookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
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

// A byte of the high half anywhere in a line, whatever its place among the runs of ASCII that are taken
// eight bytes at a time, and appended after what the text already held; the ASCII run before it is
// measured to that byte.
TEST(CodePage437, HighBytesAnywhereInALineConvert) {
    const std::string ascii = "0123456789abcdefghijklmnopqrstu";  // 31 bytes
    EXPECT_EQ(AsciiPrefixLength(ascii), ascii.size());
    EXPECT_EQ(AsciiPrefixLength(""), 0u);
    for (std::size_t at = 0; at <= ascii.size(); ++at)
        for (std::size_t second :
             {std::size_t{0}, std::size_t{7}, std::size_t{8}, std::size_t{9}, ascii.size()}) {
            std::string cp437 = ascii, utf8 = ascii;
            cp437.insert(at, "\xF8");
            utf8.insert(at, "\xC2\xB0");
            if (second > at) {
                cp437.insert(second + 1, "\x82");
                utf8.insert(second + 2, "\xC3\xA9");
            }
            EXPECT_EQ(AsciiPrefixLength(cp437), at) << at << ' ' << second;
            EXPECT_EQ(Cp437ToUtf8(cp437), utf8) << at << ' ' << second;
            std::string appended = "kept:";
            AppendCp437AsUtf8(appended, cp437);
            EXPECT_EQ(appended, "kept:" + utf8) << at << ' ' << second;
        }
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

// Every shape of path resolves to the name on disk: as given, each component in another case, a name
// that two entries share ignoring case (the exact one wins, in whatever folder), relative paths, and
// paths with "." and ".." or a doubled '/', which take the walk component by component.
TEST(FileLookup, PathsResolveComponentByComponent) {
    fs::path dir = fs::temp_directory_path() / ("pellora_resolve_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Runs" / "b");
    fs::create_directories(dir / "Runs" / "B");
    std::ofstream(dir / "Runs" / "b" / "low.qnd") << "x";
    std::ofstream(dir / "Runs" / "B" / "UP.qnd") << "x";
    std::ofstream(dir / "Runs" / "Model.qh01") << "x";
    const std::string d = dir.string();
    struct Case {
        std::string path;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {d + "/Runs/Model.qh01", d + "/Runs/Model.qh01"},
        {d + "/runs/model.QH01", d + "/Runs/Model.qh01"},
        {d + "/Runs/model.qh01", d + "/Runs/Model.qh01"},
        {d + "/RUNS/b/low.qnd", d + "/Runs/b/low.qnd"},  // "b" exactly, though "B" comes first
        {d + "/RUNS/B/up.QND", d + "/Runs/B/UP.qnd"},
        {d + "/runs/b/up.qnd", std::nullopt},  // in "b" there is no such file
        {d + "/runs/missing/x.qnd", std::nullopt},
        {d + "/runs/model.qh02", std::nullopt},
        {d + "/runs/./model.qh01", d + "/Runs/./Model.qh01"},
        {d + "/runs/b/../model.qh01", d + "/Runs/b/../Model.qh01"},
        {d + "//runs/model.qh01", d + "/Runs/Model.qh01"},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolvePathIgnoringCase(c.path), c.expected) << c.path;

    const fs::path here = fs::current_path();
    fs::current_path(dir);
    EXPECT_EQ(ResolvePathIgnoringCase("runs/MODEL.qh01"), std::optional<std::string>("Runs/Model.qh01"));
    EXPECT_EQ(ResolvePathIgnoringCase("RUNS"), std::optional<std::string>("Runs"));
    EXPECT_EQ(ResolvePathIgnoringCase("nothing.qnd"), std::nullopt);
    fs::current_path(here);
    fs::remove_all(dir);
}

// A file about to be created: the existing one in any case, else the new name in the folder as it is
// on disk, and nothing where the folder is missing.
TEST(FileLookup, ACreatedFileTakesTheExistingFileOrItsFolderAsOnDisk) {
    fs::path dir = fs::temp_directory_path() / ("pellora_create_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Runs" / "b");
    std::ofstream(dir / "Runs" / "Model.qh01") << "x";
    std::ofstream(dir / "Runs" / "plain") << "x";
    const std::string d = dir.string();
    struct Case {
        std::string path;
        std::optional<std::string> expected;
        bool exists;
    };
    const Case cases[] = {
        {d + "/Runs/Model.qh01", d + "/Runs/Model.qh01", true},
        {d + "/Runs/MODEL.QH01", d + "/Runs/Model.qh01", true},
        {d + "/runs/model.qh01", d + "/Runs/Model.qh01", true},  // the folder differs in case too
        {d + "/Runs/Model.qh02", d + "/Runs/Model.qh02", false},
        {d + "/RUNS/B/New.qh02", d + "/Runs/b/New.qh02", false},
        {d + "/Runs/./b/../Model.QH01", d + "/Runs/./b/../Model.qh01", true},
        {d + "/Runs/b/../New.qh02", d + "/Runs/b/../New.qh02", false},
        {d + "/Runs\\Model.QH01", d + "/Runs/Model.qh01", true},
        {d + "/missing/New.qh02", std::nullopt, false},
        {d + "/Runs/plain/New.qh02", d + "/Runs/plain/New.qh02", false},  // the open then fails
    };
    for (const Case& c : cases) {
        bool exists = !c.exists;
        EXPECT_EQ(ResolvePathForCreation(c.path, exists), c.expected) << c.path;
        EXPECT_EQ(exists, c.exists) << c.path;
    }

    const fs::path here = fs::current_path();
    fs::current_path(dir / "Runs");
    bool exists = false;
    EXPECT_EQ(ResolvePathForCreation("model.QH01", exists), std::optional<std::string>("Model.qh01"));
    EXPECT_TRUE(exists);
    EXPECT_EQ(ResolvePathForCreation("New.qh02", exists), std::optional<std::string>("New.qh02"));
    EXPECT_FALSE(exists);
    fs::current_path(here);
    fs::remove_all(dir);
}
