// The page layout a model gets from its nodes when it has no page file.

#include <gtest/gtest.h>

#include <vector>

#include "drawing/PageLayout.h"
#include "support/PageTestSupport.h"

using namespace pellora::test;

namespace {

using PageLayout = PageFixture;

TEST_F(PageLayout, TheUnitWeightOfWaterNamesTheUnit) {
    struct Case {
        float unitWeight;
        EngineeringUnit unit;
    };
    const Case cases[] = {
        {9.807f, EngineeringUnit::Metres},    {9.81f, EngineeringUnit::Metres},
        {62.4f, EngineeringUnit::Feet},       {62.0f, EngineeringUnit::Feet},
        {40.0f, EngineeringUnit::Feet},       {0.03611f, EngineeringUnit::Inches},
        {0.5f, EngineeringUnit::Inches},      {9.807e-6f, EngineeringUnit::Millimetres},
        {0.0f, EngineeringUnit::Millimetres},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EngineeringUnitOfWaterUnitWeight(c.unitWeight), c.unit) << c.unitWeight;
}

TEST_F(PageLayout, AModelFitsInsideTheMarginAtATwoDigitScale) {
    // 100 m by 10 m on the 10.5 by 8 inch page: the width needs 1 : 100 / ((10.5 - 2 x 0.7874) in) = 441.1,
    // which two digits make 440; the margin of 0.7874 in is 8.8 m at that scale, and one digit 9 m.
    PageSettings s = BuiltInPageSettings();
    const std::vector<ModelPoint> nodes = {{20.0f, -3.0f}, {120.0f, -3.0f}, {70.0f, 7.0f}};
    ASSERT_EQ(ApplyDefaultPageLayout(s, 9.807f, nodes), 1);
    EXPECT_EQ(s.scale.unit, EngineeringUnit::Metres);
    EXPECT_EQ(s.scale.horizontalScale, 440.0f);
    EXPECT_EQ(s.scale.verticalScale, 440.0f);
    EXPECT_EQ(s.page.width, 10.5);  // landscape, as the model
    EXPECT_NEAR(s.mapping.xMinimum, 20.0 - 9.0, 1e-4);
    EXPECT_NEAR(s.mapping.yMinimum, -3.0 - 9.0, 1e-4);
    EXPECT_GT(s.mapping.xMaximum, 120.0f);
    EXPECT_GT(s.mapping.yMaximum, 7.0f);
}

TEST_F(PageLayout, ThePageTurnsToTheModelsShape) {
    // A tall model in feet on a millimetre page: 30.48 mm margins, 304.8 mm to the foot.
    PageSettings s = BuiltInPageSettings();
    s.page = PageSetup{EngineeringUnit::Millimetres, 297.0, 210.0, 20.0, 20.0};
    const std::vector<ModelPoint> nodes = {{0.0f, 0.0f}, {50.0f, 0.0f}, {50.0f, 400.0f}};
    ASSERT_EQ(ApplyDefaultPageLayout(s, 62.4f, nodes), 1);
    EXPECT_EQ(s.page.width, 210.0);
    EXPECT_EQ(s.page.height, 297.0);
    EXPECT_EQ(s.scale.unit, EngineeringUnit::Feet);
    // 400 ft in (297 - 60.96) mm = 0.7744 ft: 1 : 516.5, two digits 520.
    EXPECT_EQ(s.scale.verticalScale, 520.0f);
    EXPECT_LE(s.mapping.yMinimum, 0.0f);
    EXPECT_GE(s.mapping.yMaximum, 400.0f);
}

TEST_F(PageLayout, WithoutNodesOnlyTheFontIsReset) {
    PageSettings s = BuiltInPageSettings();
    SetFaceName(s.font.font, "Courier New");
    s.font.axesSize = 20.0f;
    s.scale.horizontalScale = 123.0f;
    EXPECT_EQ(ApplyDefaultPageLayout(s, 9.807f, {}), 0);
    EXPECT_STREQ(s.font.font.faceName, "Arial");
    EXPECT_STREQ(s.sketchTextFont.faceName, "Arial");
    EXPECT_EQ(s.font.axesSize, 10.0f);
    EXPECT_EQ(s.scale.horizontalScale, 123.0f);
}

TEST_F(PageLayout, NodesAtOnePointKeepTheScale) {
    // Without extent there is no scale to fit; dividing by it would leave no page.
    PageSettings s = BuiltInPageSettings();
    const std::vector<ModelPoint> nodes = {{5.0f, 5.0f}, {5.0f, 5.0f}};
    ASSERT_EQ(ApplyDefaultPageLayout(s, 9.807f, nodes), 1);
    EXPECT_EQ(s.scale.horizontalScale, 200.0f);
    EXPECT_LT(s.mapping.xMinimum, 5.0f);
    EXPECT_GT(s.mapping.xMaximum, 5.0f);
    // A page with no room inside its margins likewise.
    s.page.width = s.page.height = 1.0;
    EXPECT_EQ(FitPageToModel(s, EngineeringUnit::Metres, 0.0, 0.0, 10.0, 10.0), 1);
    EXPECT_EQ(s.scale.horizontalScale, 200.0f);
}

}  // namespace
