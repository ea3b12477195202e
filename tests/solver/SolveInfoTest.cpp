// The earlier run a transient data file starts from.

#include <fstream>

#include "solver/SolverMessages.h"
#include "solver/StoreTestSupport.h"

using namespace pellora::test;

using SolveInfoTest = SolverStoreTest;

namespace {

// This text has to match the fixture byte for byte, CRLF line ends and trailing spaces included,
// because the tests swap it for a real reference. It holds start step 1, two blank name lines and
// -1.
const char kNoReference[] = " SOLVEINFO \r\n     1\r\n   \r\n   \r\n   -1";

}  // namespace

TEST_F(SolveInfoTest, ReferenceToAnEarlierRunNamesItsResultFiles) {
    // The earlier run: a transient file that saved step 1, with the head and material files of that step.
    {
        // Binary mode on the reading side keeps the CRLF line ends, so the earlier run is an exact
        // copy of the fixture under another name.
        std::ifstream in(SolverFixture("transient_climate.qnd"), std::ios::binary);
        folder.Write("earlier.qnd",
                     std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    folder.Write("earlier.qh01", "heads\r\n");
    // The replacement keeps the five-line layout of kNoReference: start step 2, the full path, the
    // bare name, then 1 in place of -1.
    std::string reference =
        " SOLVEINFO \r\n     2\r\n   " + folder.File("earlier.qnd") + "\r\n   earlier.qnd\r\n   1";
    std::string path = Variant("transient_climate.qnd", {{kNoReference, reference}});

    ASSERT_EQ(Load(path), 1);
    const SolveInfoReference& info = Store().solveInfo;
    EXPECT_EQ(info.startStep, 2);
    EXPECT_EQ(info.namesEarlierRun, 1);
    EXPECT_EQ(info.earlierDataFile, folder.File("earlier.qnd"));
    EXPECT_EQ(info.initialHeadFile, folder.File("earlier.qh01"));
    EXPECT_EQ(info.materialPropertyFile, folder.File("earlier.qm01"));
    EXPECT_EQ(info.initialConditionChoice, 0);  // the material-property file is missing

    // The same data file is loaded again and only the disk has changed, so the choice going from 0
    // to 1 depends on the material file being there. Until then its name was filled in but not
    // used as an initial condition.
    folder.Write("earlier.qm01", "materials\r\n");
    ASSERT_EQ(Load(path), 1);
    EXPECT_EQ(Store().solveInfo.initialConditionChoice, 1);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(SolveInfoTest, EmptyReferenceLeavesTheInitialConditionsEmpty) {
    ASSERT_EQ(LoadFixture("steady_two_quads.qnd"), 1);
    const SolveInfoReference& info = Store().solveInfo;
    EXPECT_EQ(info.startStep, 0);
    EXPECT_EQ(info.namesEarlierRun, 0);
    EXPECT_TRUE(info.initialHeadFile.empty());
    EXPECT_TRUE(info.materialPropertyFile.empty());
    EXPECT_TRUE(info.pwpFile.empty());
}

TEST_F(SolveInfoTest, ReferenceToAMissingRunStopsTheRead) {
    // Nothing writes gone.qnd into the folder, so the reference is well formed and only opening
    // the file can fail.
    std::string reference =
        " SOLVEINFO \r\n     2\r\n   " + folder.File("gone.qnd") + "\r\n   gone.qnd\r\n   1";
    EXPECT_EQ(Load(Variant("transient_climate.qnd", {{kNoReference, reference}})), 0);
    std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 2u);
    // The first message shows the bare name, not the full path, and the general message about the
    // data file follows it.
    EXPECT_EQ(shown[0], "Cannot open this file:  gone.qnd");
    EXPECT_TRUE(IsMessage(shown[1], kCannotReadDataFileMessage));
    ExpectEmptyStore();
}
