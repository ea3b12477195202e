/*
 * Checks how a run's head, conductivity and pressure file paths are sorted into one
 * InitialConditionFileSet value. Real files are made in a temporary folder, and each case mixes
 * their paths with missing or empty ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/InitialConditionFiles.h"
#include "framework/TempFolder.h"

using namespace pellora::test;

namespace {

// Which initial-condition files exist decides how a run starts; a conductivity file alone counts for
// nothing.
TEST(InitialConditionFilesTest, ClassifiesByWhichFilesExist) {
    TempFolder folder;
    folder.Write("run.qhin", "h\r\n");
    folder.Write("run.qkin", "k\r\n");
    folder.Write("run.qpin", "p\r\n");
    const std::string heads = folder.File("run.qhin");
    const std::string conductivity = folder.File("run.qkin");
    const std::string pressures = folder.File("RUN.QPIN");  // found ignoring case
    const std::string missing = folder.File("none.qhin");
    // Pressures outrank conductivity: with heads and pressures present the result is HeadAndPwp
    // whether or not the conductivity file exists. Conductivity changes the result only beside
    // heads without pressures, and an empty path counts as an absent file.
    struct Case {
        std::string h, k, p;
        InitialConditionFileSet expected;
    } cases[] = {
        {heads, conductivity, pressures, InitialConditionFileSet::HeadAndPwp},
        {heads, missing, pressures, InitialConditionFileSet::HeadAndPwp},
        {heads, conductivity, missing, InitialConditionFileSet::HeadAndK},
        {heads, "", "", InitialConditionFileSet::Head},
        {missing, conductivity, pressures, InitialConditionFileSet::PwpOnly},
        {"", conductivity, "", InitialConditionFileSet::None},
        {"", "", "", InitialConditionFileSet::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h + " | " + c.k + " | " + c.p);
        EXPECT_EQ(ClassifyInitialConditionFiles(c.h, c.k, c.p), c.expected);
    }
}

}  // namespace
