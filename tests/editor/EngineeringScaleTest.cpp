// The model takes its units from the page's engineering scale, and a data file read gives them back.

#include <gtest/gtest.h>

#include <string>

#include "drawing/PageDefaults.h"
#include "drawing/PageHooks.h"
#include "drawing/PageProfile.h"
#include "drawing/PageSettings.h"
#include "editor/PageSettingsConnection.h"
#include "framework/TempFolder.h"
#include "mesh/EdgeTableConnection.h"
#include "model/DataFileOutput.h"
#include "model/ModelFileInput.h"
#include "model/ModelStore.h"
#include "platform/core/MessageSink.h"
#include "platform/core/ProfileStore.h"
#include "resources/StringResources.h"

using namespace pellora::test;

namespace {

TEST(EngineeringScaleTest, TheUnitSystemReachesTheModelAndItsDataFile) {
    InstallDefineStrings();
    auto sink = std::make_shared<pellora::RecordingMessageSink>();
    pellora::ScopedMessageSink scoped(sink);
    pellora::InstallProfileStore(std::make_shared<pellora::MemoryProfileStore>());
    ConnectPageSettingsToModel();
    // Defaults saved in feet make a new model a feet model, constants included.
    ThePageSettings().scale.unit = EngineeringUnit::Feet;
    ThePageSettings().scale.unitSystem = kUnitsBtuFeetHours;
    ASSERT_TRUE(SaveDefaultPageSettings());
    ThePageSettings() = BuiltInPageSettings();
    ASSERT_EQ(NewModel(Model().allocated, 1), 1);
    EXPECT_EQ(ThePageSettings().scale.unitSystem, kUnitsBtuFeetHours);
    EXPECT_FLOAT_EQ(Model().analysis.waterUnitWeight, 62.4f);
    EXPECT_FLOAT_EQ(Model().analysis.phaseChangeTemperature, 32.0f);

    TempFolder folder;
    ASSERT_EQ(SaveModelDataFile(folder.File("feet.qnd")), 1);
    std::string text = folder.Read("feet.qnd");
    EXPECT_NE(text.find(" Btu/hr/ft/F     0\r\n"), std::string::npos);

    // Reading the file back gives the scale the file's units.
    ConnectEdgeTableToModel();
    ThePageSettings().scale.unit = EngineeringUnit::Millimetres;
    ThePageSettings().scale.unitSystem = kUnitsKilojoulesMetresDays;
    ASSERT_EQ(ReadModelFile(folder.File("feet.qnd"), kImportDataFile), 1);
    EXPECT_EQ(ThePageSettings().scale.unit, EngineeringUnit::Feet);
    EXPECT_EQ(ThePageSettings().scale.unitSystem, kUnitsBtuFeetHours);

    FreeModel();
    ModelHooks() = ModelLifecycleHooks{};
    ThePageHooks() = PageHooks{};
    ThePageSettings() = BuiltInPageSettings();
}

}  // namespace
