// The Element Properties and Infinite Elements tools and plan-view generation on a small mesh: two
// 2 m squares side by side and a triangle on top of the first (1 m is 50 view units at zoom 1).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "drawing/PageMapping.h"
#include "editor/ElementPropertiesTool.h"
#include "editor/InfiniteElementsTool.h"
#include "editor/ModelViewTestSupport.h"
#include "editor/PlanViewGeneration.h"
#include "editor/ViewInput.h"
#include "mesh/InfiniteElements.h"
#include "model/UndoRedo.h"

using namespace pellora::test;

namespace {

// Drives the element tools the way the view does: a press is stored in the shared mouse state, a
// release handler is called with the opposite corner, and the result is read back from the
// elements, the pole, the message sink and the undo count. SetUp builds the mesh and resets the
// tool templates, which are global and so would carry over from test to test. It takes the undo
// baseline last, so the counts in the tests leave out the building of the mesh. The plan-view
// tests skip the mouse and pass twelve numbers straight to the generator.
class ElementTools : public ModelViewFixture {
protected:
    void SetUp() override {
        ModelViewFixture::SetUp();
        // The sliver in the plan-view refusal test is 0.0005 wide and counts as degenerate because
        // of this 0.001.
        PageCoincidenceTolerances() = {0.001f, 0.001f};
        // Rows go from the bottom up, giving nodes 1-3 at y = 0 and 4-6 at y = 2; the corner lists
        // below depend on this numbering.
        for (float y : {0.0f, 2.0f})
            for (float x : {0.0f, 2.0f, 4.0f}) AddNode(x, y);
        AddNode(1.0f, 3.0f);
        AddElement({1, 2, 5, 4});  // 1: square (0,0)-(2,2)
        AddElement({2, 3, 6, 5});  // 2: square (2,0)-(4,2)
        AddElement({4, 5, 7});     // 3: triangle on top of 1
        ElementNo(3).integrationOrder = 3;
        ElementPropertiesSettings() = ElementPropertiesTemplate{};
        InfiniteTemplate() = InfiniteElementsTemplate{};
        ViewMouse() = ViewMouseState{};
        // Must follow the mesh and the settings, so that UndoCount starts from 0 in the test body.
        ASSERT_EQ(ResetUndoHistory(), 1);
    }
    void TearDown() override {
        ViewMouse() = ViewMouseState{};
        ModelViewFixture::TearDown();
    }

    // The view's press at (x, y), as ViewButtonDown records it for the release handlers.
    static void PressAt(double x, double y) {
        // The release handlers take just the release point, so the other corner has to be in the
        // mouse state before they are called.
        ViewMouseState& s = ViewMouse();
        s.selectionArea[0] = static_cast<float>(x);
        s.selectionArea[1] = static_cast<float>(y);
        s.pressPoint = WorldToPage(static_cast<float>(x), static_cast<float>(y), 1);
        s.dragActive = 1;
    }
    static std::vector<int> Materials() {
        return {ElementNo(1).material, ElementNo(2).material, ElementNo(3).material};
    }
    static int UndoCount() { return TheUndoRedo().GetUndoCount(); }
};

// The press is (x0, y0) and the release (x1, y1), in metres.
struct Drag {
    const char* what;
    double x0, y0, x1, y1;
    std::vector<int> materials;  // after the drag, elements 1-3
};

// The material written is 2, so elements that keep 1 were left alone.
const Drag kDrags[] = {
    {"a click within 20 view units", 1.0, 1.0, 1.3, 0.7, {2, 1, 1}},
    {"a drag of more than 20 units inside one element", 0.5, 0.5, 1.5, 1.0, {1, 1, 1}},
    {"a box from empty space around element 1 only", -1.0, -1.0, 2.5, 2.5, {2, 1, 1}},
    {"a box from element 1 across element 2 holding no whole element", 1.0, 1.0, 3.0, 1.5, {1, 1, 1}},
    {"a box around every element", 5.0, 4.0, -1.0, -1.0, {2, 2, 2}},
    {"a drag from the triangle's corner to element 2's, bounds on its corners",
     2.0,
     2.0,
     4.0,
     0.0,
     {1, 2, 1}},
    {"a drag corner to corner within element 2", 2.0, 0.0, 4.0, 2.0, {1, 1, 1}},
};

// The first row moves 15 units along each axis, about 21.2 along the diagonal, and still counts as
// a click, so the limit of 20 holds per axis. The last two rows span the same bounds, x 2 to 4 and
// y 0 to 2: with its ends in different elements the drag is a box and takes element 2, whose
// corners lie on the bounds, while within one element it changes nothing.
TEST_F(ElementTools, AReleaseChangesTheClickedElementOrTheElementsWhollyInsideTheBox) {
    for (const Drag& d : kDrags) {
        for (std::int32_t e = 1; e <= 3; ++e) ElementNo(e).material = 1;
        // Rows share one mesh, so both the materials and the undo count go back to their start;
        // otherwise the steps of earlier rows would add up.
        ASSERT_EQ(ResetUndoHistory(), 1);
        ElementPropertiesTemplate& t = ElementPropertiesSettings();
        t.changeMaterial = 1;
        t.material = 2;
        PressAt(d.x0, d.y0);
        // The result is 1 even for the rows that change no element, so it does not tell whether
        // anything was written.
        EXPECT_EQ(ApplyElementPropertiesInBox(d.x1, d.y1), 1) << d.what;
        EXPECT_EQ(Materials(), d.materials) << d.what;
        const bool changed = d.materials != std::vector<int>{1, 1, 1};
        EXPECT_EQ(UndoCount(), changed ? 1 : 0) << d.what;
    }
}

// The first value of a settings row stays 0 throughout. The next three tick triangle order,
// quadrilateral order and thickness, and of the values after them 0.5 is the thickness, 1 the
// triangle order and 9 the quadrilateral order. The row with thickness 0 also ticks both orders,
// yet they keep 4, 4 and 3: a refused thickness stops the whole change.
TEST_F(ElementTools, OnlyTheTickedPropertiesAreWrittenAndEachOrderOnlyToItsShape) {
    struct Case {
        const char* what;
        ElementPropertiesTemplate settings;
        std::vector<int> orders;  // elements 1-3 after a box around all
        float thickness;          // of element 1
        bool undo;
        std::size_t messages;
    } cases[] = {
        {"nothing ticked", {0, 0, 0, 0, 0.5f, 2, 1, 9}, {4, 4, 3}, 1.0f, false, 0},
        {"triangle order only", {0, 1, 0, 0, 0.5f, 2, 1, 9}, {4, 4, 1}, 1.0f, true, 0},
        {"quadrilateral order only", {0, 0, 1, 0, 0.5f, 2, 1, 9}, {9, 9, 3}, 1.0f, true, 0},
        {"thickness", {0, 0, 0, 1, 0.5f, 2, 1, 9}, {4, 4, 3}, 0.5f, true, 0},
        {"a thickness of 0 is refused", {0, 1, 1, 1, 0.0f, 2, 1, 9}, {4, 4, 3}, 1.0f, false, 1},
        {"a negative thickness is refused", {0, 0, 0, 1, -2.0f, 2, 1, 9}, {4, 4, 3}, 1.0f, false, 1},
    };
    for (const Case& c : cases) {
        for (std::int32_t e = 1; e <= 3; ++e) {
            // 4 and 3 are the values that the expected lists show for an order left alone.
            ElementNo(e).integrationOrder = e == 3 ? 3 : 4;
            ElementNo(e).thickness = 1.0f;
        }
        ASSERT_EQ(ResetUndoHistory(), 1);
        Sink().Clear();
        // Settings and both corners are passed directly here, so neither the shared template nor a
        // stored press matters. The box from (-1, -1) to (5, 4) holds all seven nodes.
        ApplyElementProperties(c.settings, -1.0, -1.0, 5.0, 4.0, true);
        EXPECT_EQ((std::vector<int>{ElementNo(1).integrationOrder, ElementNo(2).integrationOrder,
                                    ElementNo(3).integrationOrder}),
                  c.orders)
            << c.what;
        EXPECT_EQ(ElementNo(1).thickness, c.thickness) << c.what;
        EXPECT_EQ(UndoCount(), c.undo ? 1 : 0) << c.what;
        EXPECT_EQ(Sink().Count(), c.messages) << c.what;
        // The settings carry a 2 that must not reach the materials while its tick is 0.
        EXPECT_EQ(Materials(), (std::vector<int>{1, 1, 1})) << c.what;
    }
}

// Index 1 writes Positive and index 0 clears the direction. The pole exists as long as some
// element is infinite.
TEST_F(ElementTools, InfiniteDirectionsFollowTheTemplateAndThePoleFollowsTheInfiniteElements) {
    InfiniteTemplate().xIndex = 1;
    PressAt(3.0, 1.0);
    ApplyInfiniteDirectionsInBox(3.1, 1.1);
    EXPECT_EQ(ElementNo(2).xInfinity, InfinityDirection::Positive);
    EXPECT_EQ(ElementNo(1).xInfinity, InfinityDirection::None);
    // The nodes span x 0 to 4 and y 0 to 3, the top coming from the triangle's node 7, so the pole
    // lands at (2, 1.5).
    EXPECT_EQ(Model().pole.poleCount, 1);
    EXPECT_EQ(Model().pole.x, 2.0f) << "the centre of the node extents, which the mid-side nodes keep";
    EXPECT_EQ(Model().pole.y, 1.5f);
    EXPECT_EQ(UndoCount(), 1);

    PressAt(1.0, 2.5);  // the triangle cannot become infinite
    ApplyInfiniteDirectionsInBox(1.0, 2.5);
    EXPECT_EQ(ElementNo(3).xInfinity, InfinityDirection::None);
    EXPECT_EQ(UndoCount(), 1);

    InfiniteTemplate().xIndex = 0;
    PressAt(1.0, 1.0);  // a plain element: nothing to clear
    ApplyInfiniteDirectionsInBox(1.0, 1.0);
    EXPECT_EQ(UndoCount(), 1);
    PressAt(3.0, 1.0);
    ApplyInfiniteDirectionsInBox(3.0, 1.0);
    EXPECT_EQ(ElementNo(2).xInfinity, InfinityDirection::None);
    // Element 2 was the last infinite element, so clearing it removes the pole, within the same
    // undo step.
    EXPECT_EQ(Model().pole.poleCount, 0);
    EXPECT_EQ(UndoCount(), 2);
}

TEST_F(ElementTools, ResetPoleMovesThePoleOnThePressAndLeavesTheElementsAlone) {
    InfiniteTemplate().resetPole = 1;
    // Set by hand so that the test can see whether the tool clears it.
    ViewMouse().dragActive = 1;
    EXPECT_EQ(PressInfiniteElementsTool(3.0, 1.0), 0) << "no pole yet: the press starts a box";
    EXPECT_EQ(ViewMouse().dragActive, 1);

    ElementNo(1).xInfinity = InfinityDirection::Negative;
    // Writing the direction straight into the element bypasses the tool, so the pole has to be
    // brought up to date here; the undo reset then leaves the pole move as the one step counted.
    UpdateInfiniteElementPole();
    ASSERT_EQ(ResetUndoHistory(), 1);
    EXPECT_EQ(PressInfiniteElementsTool(3.0, 1.0), 1);
    EXPECT_EQ(ViewMouse().dragActive, 0) << "the release does nothing";
    EXPECT_EQ(Model().pole.x, 3.0f);
    EXPECT_EQ(Model().pole.y, 1.0f);
    EXPECT_EQ(ElementNo(2).xInfinity, InfinityDirection::None);
    EXPECT_EQ(UndoCount(), 1);

    InfiniteTemplate().resetPole = 0;
    EXPECT_EQ(PressInfiniteElementsTool(1.0, 1.0), 0);
    EXPECT_EQ(Model().pole.x, 3.0f);
}

// The values come in fours, one group per point: x, y, z and thickness. Values left out stay 0.
PlanViewPointValues Points(std::initializer_list<float> values) {
    PlanViewPointValues p{};
    std::size_t i = 0;
    for (float v : values) p[i++] = v;
    return p;
}

TEST_F(ElementTools, PlanViewGivesEveryNodeAndElementTheValueOfThePlaneThroughThePoints) {
    // z = x + 2y and thickness = 1 + x / 2, found by hand from the three points; element centroids
    // are the means of their corners: (1, 1), (3, 1) and (1, 7/3).
    ASSERT_EQ(GeneratePlanView(Points({0, 0, 0, 1, 1, 0, 1, 1.5f, 0, 1, 2, 1})), 1);
    // For example node 6 at (4, 2) gives 4 + 2 * 2 = 8, and node 7 at (1, 3) gives 1 + 2 * 3 = 7.
    const float z[] = {0, 2, 4, 4, 6, 8, 7};
    for (std::int32_t n = 1; n <= 7; ++n) EXPECT_FLOAT_EQ(NodeNo(n).z, z[n - 1]) << "node " << n;
    EXPECT_FLOAT_EQ(ElementNo(1).thickness, 1.5f);
    EXPECT_FLOAT_EQ(ElementNo(2).thickness, 2.5f);
    EXPECT_FLOAT_EQ(ElementNo(3).thickness, 1.5f);
    EXPECT_EQ(Model().modified, 1);
    EXPECT_EQ(UndoCount(), 1);

    // These points lie outside the mesh and share z = 3 and thickness 2, so the planes are level
    // and must hold beyond the triangle of the points.
    ASSERT_EQ(GeneratePlanView(Points({10, 10, 3, 2, 20, 10, 3, 2, 10, 30, 3, 2})), 1);
    for (std::int32_t n = 1; n <= 7; ++n) EXPECT_FLOAT_EQ(NodeNo(n).z, 3.0f) << "node " << n;
    for (std::int32_t e = 1; e <= 3; ++e) EXPECT_FLOAT_EQ(ElementNo(e).thickness, 2.0f) << "element " << e;
}

TEST_F(ElementTools, PlanViewRefusesPointsOnOneLineAndChangesNothing) {
    // A height that no plane here would give node 1, so an unwanted write shows.
    NodeNo(1).z = 5.0f;
    // The cases are three points on a line, two points that coincide, and a triangle 0.0005 wide.
    const PlanViewPointValues cases[] = {
        Points({0, 0, 1, 1, 1, 0, 2, 1, 2, 0, 3, 1}), Points({1, 1, 1, 1, 1, 1, 2, 1, 3, 4, 3, 1}),
        Points({0, 0, 1, 1, 0.0005f, 0, 2, 1, 0, 1, 3, 1}),  // a sliver thinner than the tolerance
    };
    for (const PlanViewPointValues& p : cases) {
        Sink().Clear();
        EXPECT_EQ(GeneratePlanView(p), 0);
        EXPECT_EQ(Sink().Count(), 1u);
        EXPECT_EQ(NodeNo(1).z, 5.0f);
        EXPECT_EQ(UndoCount(), 0);
    }
}

}  // namespace
