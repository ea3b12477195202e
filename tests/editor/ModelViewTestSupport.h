#pragma once
// A fresh model on the built-in page for the drawing and picking tests: the page mapped (1 m of the
// model is 50 view units at zoom 1), the pick radius 20, every view option on with number steps 1, no
// node filter, the idle mode and no tool overlays. Nodes are placed by view points, so that cases
// read in the units the pickers and the drawing measure in.

#include <gtest/gtest.h>

#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "editor/InteractionMode.h"
#include "editor/ModelDrawing.h"
#include "editor/ModelPicking.h"
#include "mesh/BoundaryConditionTemplate.h"
#include "support/ModelFixture.h"
#include "support/PageTestSupport.h"

namespace pellora::test {

// The model point of a view point.
inline void ViewToWorld(int px, int py, double& x, double& y) {
    PageToWorld(px, py, x, y, 1);
}

class ModelViewFixture : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        ResetPageState();
        ASSERT_EQ(UpdatePageMapping(), 1);
        ThePageSettings().mapping.pickRadius = 20;
        for (int& option : ThePageSettings().view.values) option = 1;
        NodeCategoryFilter() = 0;
        ViewInteraction().currentMode = InteractionMode::Idle;
        ToolBoundaryTemplate() = DefaultBoundaryTemplate();
        TheModelDrawingOverlays() = ModelDrawingOverlays{};
        InstallPickCursorMover(nullptr);
    }
    void TearDown() override {
        NodeCategoryFilter() = 0;
        ViewInteraction().currentMode = InteractionMode::Idle;
        TheModelDrawingOverlays() = ModelDrawingOverlays{};
        InstallPickCursorMover(nullptr);
        FreeModel();
        ResetPageState();
        ModelFixture::TearDown();
    }

    static void SetView(ViewOption option, int value) { ThePageSettings().view[option] = value; }

    static void World(int px, int py, double& x, double& y) { ViewToWorld(px, py, x, y); }
    // A tool's mouse handler called with the model point of view point (px, py).
    static int At(int (*handler)(double, double), int px, int py) {
        double x = 0, y = 0;
        World(px, py, x, y);
        return handler(x, y);
    }

    // A node at the model point of view point (px, py), its cached position set as a drawing would.
    static std::int32_t AddNodeAt(int px, int py, std::int32_t cover = 0) {
        double x = 0, y = 0;
        World(px, py, x, y);
        const std::int32_t number = AddNode(static_cast<float>(x), static_cast<float>(y));
        DefineNode& node = NodeNo(number);
        node.coverLayer = cover;
        const PagePoint at = WorldToPage(node.x, node.y, 1);
        node.pagePosition[0] = at.x;
        node.pagePosition[1] = at.y;
        return number;
    }

    // Material `number` (a new model has material 1) with a conductivity function (or none) and a fill
    // colour; the table grows to hold it.
    static void SetMaterial(std::uint8_t number, std::uint8_t conductivity, pellora::ColourRef colour) {
        MaterialTable& materials = Model().materials;
        if (materials.Count() < number) materials.SetCount(number);
        MaterialRecord& m = materials[number - 1u];
        m = MaterialRecord{};
        m.number = number;
        m.conductivityFunction = conductivity;
        m.colour = colour;
    }
};

}  // namespace pellora::test
