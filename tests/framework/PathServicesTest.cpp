/*
 * Checks path handling in three steps: building a relative reference from one model file to
 * another, resolving such a reference back to an absolute path, and splitting a path into folder,
 * name and extension. The first and last work on made-up paths with literal expectations.
 * Resolution needs real folders, created in a scratch directory, because its result depends on
 * what exists there.
 */
#include "framework/PathServices.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ArchiveTestSupport.h"

using namespace pellora::test;

namespace {

// The reference is a file, so its last component is dropped before the two paths are compared.
// From /p/a/b/dam.qnd to /p/ic.qnd the climb is out of b and a, giving ../../ic.qnd.
struct RelativeCase {
    const char* reference;
    const char* target;
    const char* relative;
};

}  // namespace

TEST(PathServicesTest, RelativePathsKeepCaseAndUseSlashes) {
    const RelativeCase cases[] = {
        {"/p/dam.qnd", "/p/ic.qnd", "ic.qnd"},
        {"/p/a/dam.qnd", "/p/b/Ic.Qnd", "../b/Ic.Qnd"},
        {"/p/a/b/dam.qnd", "/p/ic.qnd", "../../ic.qnd"},
        {"/p/dam.qnd", "/p/Sub/Deep/ic.qnd", "Sub/Deep/ic.qnd"},
        {"/Data/dam.qnd", "/data/ic.qnd", "../data/ic.qnd"},  // folders differing in case differ
        {"C:\\PROJ\\DAM.QND", "C:\\PROJ\\RUNS\\IC.QND", "RUNS/IC.QND"},
        {"/p/dam.qnd", "/other/x/ic.qnd", "../other/x/ic.qnd"},
        {"", "/p/ic.qnd", "/p/ic.qnd"},  // an untitled model keeps the full path
        {"/p/dam.qnd", "", ""},
    };
    for (const RelativeCase& c : cases)
        EXPECT_EQ(MakeRelativePath(c.reference, c.target), c.relative) << c.reference << " -> " << c.target;
}

TEST(PathServicesTest, AbsolutePathsResolveAgainstTheReferenceFolder) {
    pellora::test::ScratchFolder scratch;
    std::filesystem::create_directories(scratch / "data/runs");
    std::string reference = scratch / "data/dam.qnd";
    EXPECT_EQ(MakeAbsolutePath(reference, "ic.qnd"), scratch / "data/ic.qnd");
    // The expected text has no dots left: runs/.. is folded away, not just joined on.
    EXPECT_EQ(MakeAbsolutePath(reference, "runs/../ic.qnd"), scratch / "data/ic.qnd");
    // References stored with '\' and in upper case still lead to the folder.
    EXPECT_EQ(MakeAbsolutePath(reference, "..\\DATA\\RUNS\\IC.QND"), scratch / "DATA/RUNS/IC.QND");
    // The folder was created as data, and the result must carry that spelling, not the reference's
    // DATA.
    EXPECT_EQ(MakeAbsolutePath(scratch / "DATA/dam.qnd", "ic.qnd"), scratch / "data/ic.qnd");
    EXPECT_EQ(MakeAbsolutePath(reference, "/abs/ic.qnd"), "/abs/ic.qnd");
    // A missing reference folder gives an empty result, while a missing target does not: ic.qnd is
    // never created here.
    EXPECT_EQ(MakeAbsolutePath(scratch / "missing/dam.qnd", "ic.qnd"), "");
    EXPECT_EQ(MakeAbsolutePath("", "ic.qnd"), "") << "an untitled model has no folder";

    // A reference written and read back finds the target again.
    std::string target = scratch / "data/runs/Steady.qnd";
    // By the rules above the stored references are runs/Steady.qnd on the way out and ../dam.qnd
    // on the way back.
    EXPECT_EQ(MakeAbsolutePath(reference, MakeRelativePath(reference, target)), target);
    EXPECT_EQ(MakeAbsolutePath(target, MakeRelativePath(target, reference)), reference);
}

TEST(PathServicesTest, PathParts) {
    EXPECT_EQ(FileNameOffset("/a/b/dam.qnd"), 5);
    EXPECT_EQ(FileNameOffset("C:\\a\\dam.qnd"), 5);
    EXPECT_EQ(FileNameOffset("dam.qnd"), 0);
    EXPECT_STREQ(FindFileName("/a/b/dam.qnd"), "dam.qnd");
    EXPECT_STREQ(FindFileName("dam.qnd"), "dam.qnd");
    EXPECT_EQ(FindFileName(nullptr), nullptr);
    // The result starts after the last dot, so it has no dot of its own, unlike that of
    // GetLowerExtension below.
    EXPECT_STREQ(FindExtension("dam.v2.qnd"), "qnd");
    EXPECT_EQ(FindExtension("dam"), nullptr);
    EXPECT_EQ(FindExtension(nullptr), nullptr);

    EXPECT_EQ(GetLowerExtension("/a/Dam.QND"), ".qnd");
    EXPECT_EQ(GetLowerExtension("/a/dam.*"), ".*");
    EXPECT_EQ(GetLowerExtension("/my.proj/dam"), "") << "a dot in a folder is no extension";
    EXPECT_EQ(GetLowerExtension(".qnd"), "");
    EXPECT_EQ(GetLowerPathWithoutExtension("/A/Dam.QND"), "/a/dam");
    EXPECT_EQ(GetPathWithoutExtension("/A/Dam.QND"), "/A/Dam");
    // Without an extension the result is empty, not the unchanged path.
    EXPECT_EQ(GetPathWithoutExtension("/A/Dam"), "");
    EXPECT_EQ(GetDirectoryPart("/a/b/dam.qnd"), "/a/b");
    EXPECT_EQ(GetDirectoryPart("dam.qnd"), "");
    EXPECT_EQ(GetFileTitlePart("/a/b/dam.v2.qnd"), "dam.v2");
    EXPECT_EQ(GetFileTitlePart("/a/b/dam"), "dam");
    EXPECT_EQ(GetFileNamePart("C:\\a\\Dam.qnd"), "Dam.qnd");
}
