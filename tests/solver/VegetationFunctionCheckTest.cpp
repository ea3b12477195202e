// The vegetation functions of a data file checked before a run: the vegetated climate nodes name
// functions the file holds, with days (or pressures) in order and no negative leaf area index or
// limiting factor.

#include <filesystem>
#include <sstream>

#include "numerics/vegetation/VegetationMessages.h"
#include "solver/RunTestSupport.h"
#include "solver/VegetationFunctionCheck.h"

using namespace pellora::test;

namespace {

// In the fixture, node 5 is a vegetated climate node naming leaf-area-index function 255, root-depth
// function 1 and plant-moisture-limiting function 1; vegetation is on.
constexpr const char* kFixture = "transient_climate.qnd";
// These three constants are searched for as exact text, so their spacing and number format must
// match the fixture. Each is a function's last point, so changing the sign of its first number
// puts it before the points ahead of it.
constexpr const char* kLaiLastPoint = "  +3.6500e+02  +2.0000e+00";
constexpr const char* kRootDepthLastPoint = "  +3.6500e+02  +5.0000e-01";
constexpr const char* kPmlLastPoint = "  -1.0000e+01  +1.0000e+00";

}  // namespace

class VegetationFunctionCheckTest : public SolverStoreTest {};

// Each case edits the fixture's text, loads the result into the store and runs the check alone,
// without starting a run.
TEST_F(VegetationFunctionCheckTest, BadVegetationFunctionsAreRefusedWithTheirNumber) {
    // Some cases set limits on the check. A root depth of -0.5 is accepted, while a negative leaf
    // area index or limiting factor is refused. The root-depth case with day -365 also has a
    // negative depth, yet only the order is reported. With vegetation off, a last point that is
    // both negative and out of order passes, because the functions are not in use.
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> changes;
        std::string message;  // empty: accepted
    } cases[] = {
        {"as written", {}, ""},
        {"negative leaf area index",
         {{kLaiLastPoint, "  +3.6500e+02  -2.0000e+00"}},
         "Leaf Area Index Function 255 holds a negative value.\nVerify data file with PELLORA DEFINE."},
        {"leaf-area-index days out of order",
         {{kLaiLastPoint, "  -3.6500e+02  +2.0000e+00"}},
         "Leaf Area Index Function 255 has its points out of order.\nVerify data file with PELLORA DEFINE."},
        {"root-depth days out of order",
         {{kRootDepthLastPoint, "  -3.6500e+02  -5.0000e-01"}},
         "Root Depth Function 1 has its points out of order.\nVerify data file with PELLORA DEFINE."},
        {"root depths below the surface", {{kRootDepthLastPoint, "  +3.6500e+02  -5.0000e-01"}}, ""},
        {"negative limiting factor",
         {{kPmlLastPoint, "  -1.0000e+01  -1.0000e+00"}},
         "Plant Moisture Limiting Function 1 holds a negative value.\nVerify data file with PELLORA DEFINE."},
        {"pressures out of order",
         {{kPmlLastPoint, "  -1.0000e+04  +1.0000e+00"}},
         "Plant Moisture Limiting Function 1 has its points out of order.\nVerify data file with PELLORA "
         "DEFINE."},
        {"no root-depth function",
         {{"1 255 01 01", "1 255 00 01"}},
         "Node 5 refers to Root Depth Function 0, which is not in the data file.\nVerify data file with "
         "PELLORA "
         "DEFINE."},
        {"a leaf-area-index function the file leaves out",
         {{"1 255 01 01", "1 3 01 01"}},
         "Node 5 refers to Leaf Area Index Function 3, which is not in the data file.\nVerify data file with "
         "PELLORA DEFINE."},
        {"vegetation off",
         {{kLaiLastPoint, "  -3.6500e+02  -2.0000e+00"}, {"1 12 1 J/s/m/C", "1 12 0 J/s/m/C"}},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Binary mode keeps the fixture's line endings as they are, so the edited copy differs
        // from it only in the changes listed.
        std::ifstream in(SolverFixture(kFixture), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const auto& [from, to] : c.changes) {
            // Only the first match is replaced, and the changes apply in turn, so a later one
            // searches text already edited.
            const std::size_t at = text.find(from);
            // A change that matches nothing would leave the fixture as it was and the case would
            // test the wrong file; the assertion ends the whole test instead.
            ASSERT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
        }
        folder.Write("vegetation.qnd", text);
        // The reader accepts even the bad functions, so a refusal below comes from the check and
        // not from loading.
        ASSERT_EQ(Load(folder.File("vegetation.qnd")), 1);
        // Drops what earlier cases or the load have shown, so the comparison below sees the
        // check's messages alone.
        sink->Clear();
        EXPECT_EQ(CheckVegetationFunctions(), c.message.empty() ? 1 : 0);
        // Comparing the whole list also catches a second message, or any message at all for an
        // accepted file.
        EXPECT_EQ(Shown(),
                  c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
}

class VegetationRunStartTest : public SolverRunTest {};

// The same negative leaf area index as above, now through a whole headless run, to show that the
// check stops it at the start.
TEST_F(VegetationRunStartTest, ARunWithABadVegetationFunctionStopsBeforeItWritesAFile) {
    const std::string path = Variant(kFixture, {{"1 12 1 J/s/m/C     1", "1 12 1 J/s/m/C     0"},  // no gas
                                                {kLaiLastPoint, "  +3.6500e+02  -2.0000e+00"}});
    std::ostringstream lines;
    CHeadlessRunBridge bridge(lines);
    EXPECT_EQ(RunDataFileHeadless(path, bridge), 0);
    // The run shows the check's message once and adds none of its own.
    EXPECT_EQ(Shown(),
              std::vector<std::string>{"Leaf Area Index Function 255 holds a negative value.\nVerify "
                                       "data file with PELLORA DEFINE."});
    // Lists everything in the test's folder. Directory order is unspecified, but with one name
    // expected no sorting is needed.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        files.push_back(entry.path().filename().string());
    // The edited data file is the only entry; any result file written before the refusal would
    // appear here as a second name.
    EXPECT_EQ(files, std::vector<std::string>{"variant1.qnd"});
}
