// Node and element information on the solved linear field (2 x 2 squares of 1 m, four integration
// points each, heads 10 m at x = 0 to 8 m at x = 2, K = 1e-5 m/s). Element 1 has the corners (1, 1),
// (0, 1), (0, 0), (1, 0); element 2 lies to its right.

#include <limits>

#include "presentation/GraphNodeMarks.h"
#include "presentation/NodeElementInfo.h"
#include "presentation/PresentationTestSupport.h"

using namespace pellora::test;

namespace {

class NodeElementInfo : public ResultsTest {
protected:
    void Open(bool transient, std::vector<std::string> entries = {}) {
        const std::string path = LinearFieldProblem(folder, transient);
        ASSERT_FALSE(path.empty());
        ASSERT_EQ(OpenProblem(path, entries), 1) << ::testing::PrintToString(Shown());
        Sink().Clear();
    }
    static std::string RowOf(const std::vector<std::string>& rows, const std::string& label) {
        for (const std::string& row : rows)
            if (row.rfind(label + "\t", 0) == 0) return row;
        return "(no row " + label + ")";
    }
};

TEST_F(NodeElementInfo, ClickNearACornerGivesItsRegionAndIntegrationPoint) {
    Open(false);
    struct Case {
        double x, y;
        int element, region, point;
    } cases[] = {
        {0.05, 0.05, 0, 4, 3},  // near corner 3 of element 1
        {0.95, 0.95, 0, 1, 1},  // near corner 1
        {0.05, 0.95, 0, 2, 2},  // near corner 2
        {1.95, 0.05, 1, 3, 4},  // element 2, near its corner 4
    };
    for (const Case& c : cases) {
        const int element = FindElementContainingPoint(c.x, c.y);
        EXPECT_EQ(element, c.element) << c.x << "," << c.y;
        EXPECT_EQ(ElementRegionAtPoint(element, c.x, c.y), c.region) << c.x << "," << c.y;
        const ElementInfoPick pick = SelectElementInfoAt(1, c.x, c.y);
        EXPECT_EQ(pick.element, c.element);
        EXPECT_EQ(pick.point, c.point);
    }
    // On the side shared by elements 1 and 2, and at the centre shared by all four: the later element.
    EXPECT_EQ(FindElementContainingPoint(1.0, 0.5), 1);
    EXPECT_EQ(FindElementContainingPoint(1.0, 1.0), 3);
    EXPECT_EQ(FindElementContainingPoint(2.5, 0.5), -1);
    // An element of one integration point: region 1 wherever the click.
    TheResultsModel().elements[0].pointCount = 1;
    EXPECT_EQ(ElementRegionAtPoint(0, 0.9, 0.1), 1);
}

TEST_F(NodeElementInfo, HeadingRowsAndCopiedText) {
    Open(false);
    EXPECT_EQ(NodeInfoHeading(4), "Node 5, Steady-State");
    const std::vector<std::string> rows = NodeInfoRows(4);  // node 5 at (1, 1)
    EXPECT_EQ(RowOf(rows, "Total Head"), "Total Head\t 9.0000e+00");
    EXPECT_EQ(RowOf(rows, "Y-Coordinate"), "Y-Coordinate\t 1.0000e+00");
    EXPECT_EQ(RowOf(rows, "X-Velocity"), "(no row X-Velocity)");  // not offered in a steady state

    const ElementInfoPick pick = SelectElementInfoAt(1, 0.05, 0.05);
    ASSERT_EQ(pick.point, 3);
    EXPECT_EQ(ElementInfoHeading(pick.element, pick.point), "Element 1, Gauss Pt. 3, Steady-State");
    const std::vector<std::string> elementRows = ElementInfoRows(pick.element, pick.point);
    EXPECT_EQ(RowOf(elementRows, "X-Conductivity"), "X-Conductivity\t 1.0000e-05");
    EXPECT_EQ(TheResultsModel().regionMarks[0].marks[3], 1);
    SelectElementInfoAt(0, 0.0, 0.0);
    EXPECT_EQ(TheResultsModel().regionMarks[0].marks[3], 0);

    EXPECT_EQ(InformationText("Node 5", {"A\t 1.0000e+00", "B\t"}), "Node 5\r\nA\t 1.0000e+00\r\nB\t\r\n");
}

TEST_F(NodeElementInfo, TheInitialConditionsAndTheNodeMark) {
    Open(true);
    TheResultsModel().loadedStep = 0;  // the initial conditions come first
    EXPECT_EQ(NodeInfoHeading(0), "Node 1, Step     (init)");
    TheResultsModel().loadedStep = 2;
    EXPECT_EQ(NodeInfoHeading(0), "Node 1, Step 3");

    std::vector<int> drawn;
    InstallGraphNodeMarkDrawer([&](int node) { drawn.push_back(node); });
    EXPECT_EQ(SelectInfoNode(1, 2), 2);
    EXPECT_EQ(SelectInfoNode(1, 2), 2);   // the same node again keeps one mark
    EXPECT_EQ(SelectInfoNode(1, -1), -1);  // nothing near the click: no change
    EXPECT_EQ(TheResultsModel().nodes[2].graphSelected, 1);
    SelectInfoNode(0, -1);
    EXPECT_EQ(TheResultsModel().nodes[2].graphSelected, 0);
    EXPECT_EQ(drawn.size() % 2, 0u);  // every mark drawn was removed again
    InstallGraphNodeMarkDrawer(nullptr);
}

// The dialog gets the pick as one number: every element of a large mesh must come back whole.
TEST(NodeElementInfoPick, ElementAndPointComeBackFromTheDialogParameter) {
    const ElementInfoPick cases[] = {
        {0, 1}, {65535, 9}, {65536, 1}, {70000, 4}, {2000000, 3}, {std::numeric_limits<int>::max(), 9},
    };
    for (const ElementInfoPick& c : cases) {
        const ElementInfoPick back = UnpackElementInfoPick(PackElementInfoPick(c));
        EXPECT_EQ(back.element, c.element) << "element " << c.element << ", point " << c.point;
        EXPECT_EQ(back.point, c.point) << "element " << c.element << ", point " << c.point;
    }
}

}  // namespace
