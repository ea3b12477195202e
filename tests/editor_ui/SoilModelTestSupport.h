#pragma once
// Material 1 of a model as a constant soil, and the heads the real solver wrote, for the tests that
// solve a model.

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "model/ModelStore.h"
#include "model/RecordBlock.h"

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

// Node number -> total head, from the node rows of a head file.
inline std::map<int, double> ReadHeads(const std::string& path) {
    std::map<int, double> heads;
    std::ifstream in(path);
    std::string line;
    bool rows = false;
    while (std::getline(in, line)) {
        if (line.rfind("=====", 0) == 0) {
            rows = true;
            continue;
        }
        if (!rows) continue;
        std::istringstream fields(line);
        int node = 0;
        double head = 0.0;
        if (fields >> node >> head) heads[node] = head;
    }
    return heads;
}

}  // namespace pellora::test
