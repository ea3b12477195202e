// The iso-lines of several chosen steps are built by reading each step's heads in turn; what is loaded
// afterwards must be the last step's, whatever step the model held before.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "presentation/ResultsPicture.h"
#include "results/ResultsModel.h"
#include "results/ResultsTestSupport.h"

using namespace pellora::test;

namespace {

// Raises every head of a head file by `rise`, leaving the rest of each line as it was.
void RaiseHeads(const std::string& path, double rise) {
    std::ifstream in(path);
    std::ostringstream out;
    std::string line;
    bool nodeLines = false;  // the node lines follow the rule under the headings
    while (std::getline(in, line)) {
        int node = 0;
        double head = 0.0;
        if (line.rfind("====", 0) == 0) {
            nodeLines = true;
        } else if (nodeLines && std::sscanf(line.c_str(), "%5d %lf", &node, &head) == 2 && line.size() > 20) {
            char field[32];
            std::snprintf(field, sizeof field, "%5d %+14.6E", node, head + rise);
            line = field + line.substr(20);
        }
        out << line << '\n';
    }
    in.close();
    std::ofstream(path, std::ios::trunc) << out.str();
}

class StepIsolines : public ResultsTest {};

TEST_F(StepIsolines, AfterTheyAreBuiltTheLastStepsHeadsAreTheOnesLoaded) {
    const std::string path = LinearFieldProblem(folder, true);
    ASSERT_FALSE(path.empty());
    // The last saved step (3) holds heads 5 m above those of the steps before it.
    RaiseHeads(folder.File("linear-transient.qh03"), 5.0);
    ASSERT_EQ(OpenProblem(path), 1);
    ResultsModel& m = TheResultsModel();
    ASSERT_EQ(m.steps.Count(), 3u);
    ASSERT_EQ(m.loadedStep, 2);
    for (const ContourNode& node : m.nodes)
        if (node.number != 0)
            ASSERT_NEAR(node.totalHead, LinearFieldModel::Head(node.x) + 5.0, 1e-4) << node.number;

    ASSERT_EQ(RefreshStepIsolines(), 1);
    EXPECT_EQ(m.loadedStep, 2);
    for (const ContourNode& node : m.nodes)
        if (node.number != 0)
            EXPECT_NEAR(node.totalHead, LinearFieldModel::Head(node.x) + 5.0, 1e-4) << node.number;
}

}  // namespace
