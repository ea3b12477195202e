// Runs of the calculation thread from the start button to the finish message.

#include <sstream>

#include "solver/AnalysisStart.h"
#include "solver/HeadlessRun.h"
#include "solver/RunState.h"
#include "solver/RunTestSupport.h"

class CalculationThreadTest : public SolverRunTest {
protected:
    std::ostringstream out;
    CHeadlessRunBridge bridge{out};
};

TEST_F(CalculationThreadTest, SteadyFixtureRunsToItsResults) {
    std::ifstream in(SolverFixture("steady_two_quads.qnd"), std::ios::binary);
    folder.Write("model.qnd", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    EXPECT_EQ(RunDataFileHeadless(folder.File("model.qnd"), bridge), 1);
    std::cout << out.str();
    for (const std::string& text : Shown()) std::cout << "shown: " << text << "\n";
    std::cout << folder.Read("model.qh00") << folder.Read("model.qncnv");
}
