// The model takes its units from the page's engineering scale, and a data file read gives them back.

#include <gtest/gtest.h>

#include <string>

#include "editor/EngineeringScale.h"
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
    ConnectEngineeringScaleToModel();
    TheEngineeringScale().unit = EngineeringUnit::Feet;
    TheEngineeringScale().unitSystem = kUnitsBtuFeetHours;
    ASSERT_EQ(NewModel(Model().allocated, 0), 1);
    EXPECT_FLOAT_EQ(Model().analysis.waterUnitWeight, 62.4f);
    EXPECT_FLOAT_EQ(Model().analysis.phaseChangeTemperature, 32.0f);

    TempFolder folder;
    ASSERT_EQ(SaveModelDataFile(folder.File("feet.qnd")), 1);
    std::string text = folder.Read("feet.qnd");
    EXPECT_NE(text.find(" Btu/hr/ft/F     0\r\n"), std::string::npos);

    // Reading the file back gives the scale the file's units.
    ConnectEdgeTableToModel();
    TheEngineeringScale().unit = EngineeringUnit::Millimetres;
    TheEngineeringScale().unitSystem = kUnitsKilojoulesMetresDays;
    ASSERT_EQ(ReadModelFile(folder.File("feet.qnd"), kImportDataFile), 1);
    EXPECT_EQ(TheEngineeringScale().unit, EngineeringUnit::Feet);
    EXPECT_EQ(TheEngineeringScale().unitSystem, kUnitsBtuFeetHours);

    FreeModel();
    ModelHooks() = ModelLifecycleHooks{};
    TheEngineeringScale() = EngineeringScale{};
}

}  // namespace
