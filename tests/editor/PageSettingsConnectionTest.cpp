// The page settings tied to the definition program's model: a new model's page, the tolerances the
// model's node search uses, the page layout from the model's nodes and the project label's text.

#include <gtest/gtest.h>

#include <cstring>

#include "drawing/CustomStrings.h"
#include "drawing/DynText.h"
#include "drawing/PageHooks.h"
#include "drawing/PageSettings.h"
#include "editor/ModelFiles.h"
#include "editor/PageSettingsConnection.h"
#include "framework/TempFolder.h"
#include "mesh/EdgeTableConnection.h"
#include "model/ModelFileInput.h"
#include "model/ModelWiring.h"
#include "model/NodeSearch.h"
#include "support/ModelFixture.h"
#include "support/PageTestSupport.h"

using namespace pellora::test;

namespace {

class PageSettingsConnection : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        ResetPageState();
        ConnectPageSettingsToModel();
    }
    void TearDown() override {
        FreeModel();
        ResetPageState();
        ModelFixture::TearDown();
    }
};

TEST_F(PageSettingsConnection, ANewModelResetsThePageAndTheTolerancesFollowIt) {
    ThePageSettings().scale.horizontalScale = 5.0f;
    TheCustomStrings().SetText(1799, "Notes");
    ASSERT_EQ(NewModel(1, 0), 1);
    EXPECT_EQ(ThePageSettings().scale.horizontalScale, 200.0f);
    EXPECT_FLOAT_EQ(PageCoincidenceTolerances().x, 0.001f);
    EXPECT_EQ(TheCustomStrings().Format(), "");  // a new model has no overrides
    EXPECT_EQ(Model().modified, 0);

    // A changed title marks the model changed.
    TheCustomStrings().SetText(1799, "Notes");
    EXPECT_EQ(Model().modified, 1);
}

TEST_F(PageSettingsConnection, SavedDefaultsInAnotherUnitGiveAPageFileThatReadsBack) {
    // The results program takes these units from the defaults; this program's page file refuses them.
    ConnectModelToProjectFiles();
    ConnectEdgeTableToModel();
    TempFolder folder;
    for (const char* unit : {"CM", "MM", "IN"}) {
        pellora::CurrentProfileStore()->WriteString("MVXSettings", "Engineering Units", unit);
        Sink().Clear();
        ASSERT_EQ(NewModel(1, 1), 1) << unit;
        EXPECT_EQ(ThePageSettings().scale.unit, EngineeringUnit::Metres) << unit;
        EXPECT_EQ(Model().analysis.waterUnitWeight, 9.807f) << unit;  // the model's units follow the page
        Model().dataFilePath = folder.File("model.qnd");
        ASSERT_EQ(WriteModelFiles(), 1) << unit;

        ASSERT_EQ(NewModel(1, 0), 1);
        Model().dataFilePath = folder.File("model.qnd");
        EXPECT_EQ(OpenModelFile(kImportDataFile), 1) << unit;
        EXPECT_EQ(Sink().Count(), 0u) << unit << ": " << (Sink().Count() ? Sink().Texts()[0] : "");
        EXPECT_EQ(ThePageSettings().scale.unit, EngineeringUnit::Metres) << unit;
    }
}

TEST_F(PageSettingsConnection, TheModelsNodesGiveThePageLayout) {
    AddNode(0.0f, 0.0f);
    AddNode(100.0f, 10.0f);
    AddNode(500.0f, 900.0f);
    Model().nodes[2].number = 0;  // an empty slot does not count
    Model().analysis.waterUnitWeight = 62.4f;
    ASSERT_EQ(ApplyDefaultPageLayout(), 1);
    EXPECT_EQ(ThePageSettings().scale.unit, EngineeringUnit::Feet);
    EXPECT_EQ(ThePageSettings().page.width, 10.5);  // landscape
    EXPECT_LT(ThePageSettings().mapping.xMaximum, 500.0f);
    // Feet on the inch page: 12 in to the foot and a 1.2 in margin; 100 ft across 8.1 in.
    EXPECT_EQ(ThePageSettings().scale.horizontalScale, 150.0f);
    EXPECT_FLOAT_EQ(PageCoincidenceTolerances().x, ThePageSettings().mapping.toleranceX);
}

TEST_F(PageSettingsConnection, AProjectLabelShowsTheModel) {
    std::strcpy(Model().analysis.title, "Waste rock cover");
    std::strcpy(Model().analysis.comments, "Trial 2");
    std::strcpy(Model().analysis.dateStamp, "Monday, March 18, 2024");
    std::strcpy(Model().analysis.timeStamp, "10:15 AM");
    Model().analysis.analysisType = kTransientAnalysis;
    Model().analysis.analysisView = kTwoDimensionalView;
    Model().dataFilePath = "/data/cover/trial2.qnd";
    CDynTextProjID label;
    EXPECT_EQ(label.GetText(),
              "Description: Waste rock cover\r\nComments: Trial 2\r\nFile Name: trial2.qnd\r\n"
              "Last Saved Date: Monday, March 18, 2024\r\nLast Saved Time: 10:15 AM\r\n"
              "Analysis Type: Transient\r\nAnalysis View: 2-D");
}

}  // namespace

namespace {

TEST_F(PageSettingsConnection, MaterialsTakeTheDefaultColoursInTurn) {
    ASSERT_EQ(NewModel(1, 0), 1);
    EXPECT_EQ(Model().materials[0].colour, pellora::PaletteRgb(255, 255, 128));
    ASSERT_TRUE(ModelHooks().materialColour);
    EXPECT_EQ(ModelHooks().materialColour(2), pellora::PaletteRgb(191, 255, 128));
    EXPECT_EQ(ModelHooks().materialColour(11), pellora::PaletteRgb(255, 255, 128)) << "after ten the table repeats";
}

}  // namespace
