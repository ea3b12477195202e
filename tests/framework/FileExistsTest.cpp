/*
 * Builds a small project folder and checks which paths count as existing files. A path must lead
 * to a readable plain file, but its case and its kind of slash may differ from what is on disk.
 */
#include "framework/FileExists.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "TempFolder.h"

using namespace pellora::test;

TEST(FileExists, PlainFilesLookedUpIgnoringCase) {
    TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    std::filesystem::create_directories(folder.File("Project"));
    folder.Write("Project/Dam.qnd", "FILEINFO\r\n");
    // Existence does not depend on content, so a file of no bytes must count too.
    folder.Write("Project/empty.qn2", "");

    struct Case {
        std::string path;
        bool exists;
    } cases[] = {
        {folder.File("Project/Dam.qnd"), true},
        {folder.File("project/DAM.QND"), true},    // case is ignored in every component
        {folder.File("Project\\dam.qnd"), true},   // stored paths may use '\'
        {folder.File("Project/empty.qn2"), true},
        {folder.File("Project/dam.qn3"), false},
        {folder.File("Project"), false},           // a folder is not a file
        {folder.File("Missing/Dam.qnd"), false},
        {"", false},
    };
    for (const Case& c : cases) {
        // Both functions are held to the same answer for each path.
        EXPECT_EQ(FileExists(c.path), c.exists) << c.path;
        EXPECT_EQ(CheckFileExists(c.path), c.exists) << c.path;
    }
}

TEST(FileExists, AFileThatCannotBeReadDoesNotCount) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not apply to root";
    TempFolder folder;
    folder.Write("locked.qnd", "x");
    ::chmod(folder.File("locked.qnd").c_str(), 0);
    // Mode 0 leaves the name in its folder, so the refusal has to come from the missing read
    // permission.
    EXPECT_FALSE(FileExists(folder.File("locked.qnd")));
}
