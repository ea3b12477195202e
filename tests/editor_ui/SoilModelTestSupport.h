#pragma once
// Material 1 of a model as a constant soil, and the heads the real solver wrote, for the tests that
// solve a model.

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "editor/ui/DefineCommands.h"
#include "editor/ui/DefineFiles.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "editor_ui/HeadFileTestSupport.h"
#include "framework/DefProcessProxy.h"
#include "framework/LaunchPeerProgram.h"
#include "model/ModelStore.h"
#include "model/RecordBlock.h"
#include "resources/define/DefineIds.h"

namespace pellora::test {

// A function of one value over the suctions of the run.
inline void AddConstantFunction(FunctionKind kind, const char* description, float value) {
    FunctionTable& functions = Model().Functions(kind);
    functions.SetCount(1);
    FunctionCurve& f = functions[0];
    f = FunctionCurve{};
    f.number = 1;
    std::strcpy(f.description, description);
    f.pointCount = 3;
    ASSERT_TRUE(AllocateRecordBlock(f.points, 3));
    f.points[0] = CurvePoint{-1000.0f, value, 0.0f};
    f.points[1] = CurvePoint{-100.0f, value, 0.0f};
    f.points[2] = CurvePoint{0.0f, value, 0.0f};
    f.curveSegments = 1.5f;
    f.kindRealG = value;
}

// Material 1 with a constant conductivity and the water-content and thermal functions every material
// needs.
inline void GiveMaterialConstantSoil(float conductivity) {
    AddConstantFunction(FunctionKind::Conductivity, "Constant K", conductivity);
    AddConstantFunction(FunctionKind::WaterContent, "Constant water content", 0.4f);
    AddConstantFunction(FunctionKind::ThermalConductivity, "Thermal K", 1.5f);
    AddConstantFunction(FunctionKind::SpecificHeat, "Heat capacity", 2.0e6f);
    MaterialRecord& material = Model().materials[0];
    material.conductivityFunction = 1;
    material.waterContentFunction = 1;
    material.thermalConductivityFunction = 1;
    material.specificHeatFunction = 1;
}

// Saves the model as `dataFile` (a .qnd path) with Save As, has the real solver solve it (the question
// before solving answered Yes) and reads the heads of step 0 into `heads`.
inline void SaveSolveAndReadHeads(const std::string& dataFile, pellora::RecordingMessageSink& sink,
                                  std::map<int, double>& heads) {
    InstallDefineFileChoosers({{}, [dataFile] { return dataFile; }});
    DefineOnCmdMsg(ID_FILE_SAVE_AS);
    ASSERT_EQ(Model().dataFilePath, dataFile);
    LaunchFlags().autoStartSolve = 1;
    LaunchFlags().autoExitSolve = 1;
    sink.Clear();
    sink.Answer(pellora::IDYES);
    DefineOnCmdMsg(ID_TOOLS_SOLVE);
    EXPECT_TRUE(ProcessEventsUntil([] { return SolveProxy().IsLinked(); }, 20000))
        << "the solver announces itself";
    EXPECT_TRUE(ProcessEventsUntil([] { return !IsPeerProgramRunning(IDS_SOLVER_PROGRAM); }, 60000));
    const std::string headFile = dataFile.substr(0, dataFile.size() - 4) + ".qh00";
    ASSERT_TRUE(std::filesystem::exists(headFile)) << "the head file of step 0";
    heads = ReadHeads(headFile);
}

}  // namespace pellora::test
