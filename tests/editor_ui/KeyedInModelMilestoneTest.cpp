// A model keyed in wholly through the Key In Nodes and Key In Elements dialogs, its last element
// infinite towards positive x, is verified, saved and solved by the real solver. With one held head
// and no other boundary flow, the exact head field is that head everywhere, out to infinity.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "editor/ui/DefineCommands.h"
#include "editor/ui/DefineFiles.h"
#include "editor_ui/PeerProgramsTestSupport.h"
#include "editor_ui/SoilModelTestSupport.h"
#include "framework/DefProcessProxy.h"
#include "framework/LaunchPeerProgram.h"
#include "framework/TempFolder.h"
#include "model/ModelStore.h"
#include "model/ModelVerify.h"
#include "model/NodeSearch.h"
#include "model/UndoRedo.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;
using pellora::Dialog;

namespace {

// Drives the editor's real key-in dialogs to build a three-element strip, then pushes the result
// through verification, saving and the solver. The dialogs fill the shared model, soil and
// boundary conditions are then written straight into it, and the verifier must accept it before
// the solver runs. The solved heads come back keyed by node number and are compared with the
// single held head, so a fault in any earlier stage shows up as a wrong count or a wrong head.
constexpr double kHeldHead = 10.0;

class CollectedVerifyLines : public VerifyListener {
public:
    // Keeps the verifier's lines so that a failed error count can print what was reported.
    void AppendLine(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

class KeyedInModelMilestoneTest : public DefinePeerProgramsTest {
protected:
    // The undo store is reached through a global accessor, so it is emptied here before the base
    // class takes down the rest.
    void TearDown() override {
        TheUndoRedo().Reset();
        DefinePeerProgramsTest::TearDown();
    }
    TempFolder folder_;
};

TEST_F(KeyedInModelMilestoneTest, AModelKeyedInThroughTheDialogsVerifiesSavesAndSolves) {
    SetCoincidenceTolerances(0, 3, 0, 1);
    // Two unit squares from x = 0 to 2 and an infinite element beyond them, up to x = 3.
    const char* nodes[][3] = {{"1", "0", "0"}, {"2", "1", "0"}, {"3", "2", "0"}, {"4", "0", "1"},
                              {"5", "1", "1"}, {"6", "2", "1"}, {"7", "3", "0"}, {"8", "3", "1"}};
    bool seen = false;
    WhenDialogShows(
        IDD_KEYIN_NODES,
        [&](Dialog& d) {
            // Copy is clicked once per node while the dialog stays open, and OK follows after the
            // last one, so the eight nodes go in through a single run of the dialog.
            for (const auto& n : nodes) {
                d.edit(IDC_KEYIN_NODE_NUMBER).setText(n[0]);
                d.edit(IDC_KEYIN_NODE_X).setText(n[1]);
                d.edit(IDC_KEYIN_NODE_Y).setText(n[2]);
                d.edit(IDC_KEYIN_NODE_Z).setText("0");
                d.button(IDC_KEYIN_NODE_COPY).click();
            }
            d.button(pellora::IDOK).click();
        },
        &seen);
    DefineOnCmdMsg(ID_KEYIN_NODES);
    ASSERT_TRUE(seen);
    ASSERT_EQ(Model().nodes.Count(), 8u);

    const char* elements[][5] = {
        {"1", "1", "2", "5", "4"}, {"2", "2", "3", "6", "5"}, {"3", "3", "7", "8", "6"}};
    WhenDialogShows(
        IDD_KEYIN_ELEMENTS,
        [&](Dialog& d) {
            const int fields[] = {IDC_KEYIN_ELEMENT_NUMBER, IDC_KEYIN_ELEMENT_NODE1, IDC_KEYIN_ELEMENT_NODE2,
                                  IDC_KEYIN_ELEMENT_NODE3, IDC_KEYIN_ELEMENT_NODE4};
            for (const auto& e : elements) {
                for (int i = 0; i < 5; ++i) d.edit(fields[i]).setText(e[i]);
                // The number is compared as a std::string because comparing two char pointers
                // would test addresses, not text. Element 3 takes list entry 1, elements 1 and 2
                // take entry 0.
                d.combo(IDC_KEYIN_ELEMENT_X_INFINITY).choose(e[0] == std::string("3") ? 1 : 0);
                d.button(IDC_KEYIN_ELEMENT_COPY).click();
            }
            d.button(pellora::IDOK).click();
        },
        &seen);
    DefineOnCmdMsg(ID_KEYIN_ELEMENTS);
    ASSERT_TRUE(seen);
    ASSERT_EQ(Model().elements.Count(), 3u);
    EXPECT_EQ(Model().pole.poleCount, 1);
    // Three quadrilaterals in a row have 3 × 4 = 12 sides, and the two sides shared by neighbours
    // count once, which leaves 10 edges.
    EXPECT_EQ(Model().edges.Count(), 10u);

    GiveMaterialConstantSoil(1e-5f);
    for (DefineNode& node : Model().nodes) {
        node.initialType = InitialConditionType::Temperature;
        node.initialValue = 10.0f;
        // Nodes 1 and 4 were typed with x = 0, so the exact comparison finds them. They alone get
        // the held head; the other nodes get just a starting temperature.
        if (node.x == 0.0f) {
            node.hydraulicType = HydraulicBoundaryType::Head;
            node.hydraulicValue = static_cast<float>(kHeldHead);
            node.thermalType = ThermalBoundaryType::Temperature;
            node.thermalValue = 10.0f;
        }
    }
    SetModelModified();

    CollectedVerifyLines verify;
    // Cleared first so that a stop request left set earlier cannot affect this run.
    VerifyStopRequested() = 0;
    ASSERT_EQ(VerifyModel(&verify), 1);
    EXPECT_EQ(VerifyErrorCount(), 0) << ::testing::PrintToString(verify.lines);
    const DefineElement& infinite = Model().elements[2];
    // Slots count from zero, so 4 to 7 are the fifth to eighth entries, after the four corners
    // keyed in. They must be filled once verification has run.
    for (int slot = 4; slot < 8; ++slot) EXPECT_NE(infinite.nodes[slot], 0) << "mid-side slot " << slot + 1;

    std::map<int, double> heads;
    SaveSolveAndReadHeads(folder_.File("keyed.qnd"), *sink_, heads);
    // A fatal assertion inside a helper ends just that helper, so the test has to stop itself here
    // before it uses heads that may be incomplete.
    if (HasFatalFailure()) return;
    std::size_t used = 0;
    // Entries with number 0 are free slots and carry no head, so they are left out of the expected
    // count.
    for (const DefineNode& node : Model().nodes) used += node.number != 0;
    ASSERT_EQ(heads.size(), used);
    for (const auto& [number, head] : heads) EXPECT_NEAR(head, kHeldHead, 1e-5) << "node " << number;
}

}  // namespace
