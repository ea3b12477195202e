#pragma once
// A Verify/Sort dialog stand-in that keeps the lines it is shown and can press Stop after a given
// line; and a model fixture connected to the mesh layer with coincidence tolerances of 0.001.

#include <string>
#include <vector>

#include "mesh/EdgeTableConnection.h"
#include "model/VerifyProgress.h"
#include "support/ModelFixture.h"

namespace pellora::test {

class RecordingVerifyDialog : public VerifyListener {
public:
    void AppendLine(const std::string& line) override {
        lines.push_back(line);
        if (stopAfter == line) VerifyStopRequested() = 1;
    }
    // The lines that contain `part`.
    std::vector<std::string> Containing(const std::string& part) const {
        std::vector<std::string> found;
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos) found.push_back(line);
        return found;
    }
    std::vector<std::string> lines;
    std::string stopAfter;  // a line after which Stop is pressed
};

class MeshModelFixture : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        ConnectEdgeTableToModel();
        PageCoincidenceTolerances() = CoincidenceTolerances{0.001f, 0.001f};
        VerifyStopRequested() = 0;
        VerifyErrorCount() = 0;
    }
    void TearDown() override {
        FreeModel();  // the blocks the tests gave the records
        ModelFixture::TearDown();
    }
    // Rebuilds the edge table from the elements.
    static void BuildEdges() { ASSERT_GE(ModelHooks().addElementEdges(1, 0), 0); }
};

}  // namespace pellora::test
