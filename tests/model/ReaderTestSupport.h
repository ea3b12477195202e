#pragma once
// A fresh model for each reader test, connected to the mesh layer's edge table, with units and
// default material colours the tests can see; files are written into a fresh folder and read by path.

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

#include "framework/TempFolder.h"
#include "mesh/EdgeTableConnection.h"
#include "model/ModelFileInput.h"
#include "model/ModelStore.h"
#include "support/ModelFixture.h"

namespace pellora::test {

class ReaderFixture : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        ConnectEdgeTableToModel();
        ModelLifecycleHooks& hooks = ModelHooks();
        hooks.materialColour = [](int number) { return DefaultColour(number); };
        hooks.clock = [] { return std::time_t{1714638615}; };  // new models all stamped alike
        hooks.unitSystem = [this] { return unitSystem_; };
        hooks.engineeringUnit = [this] { return unit_; };
        hooks.setUnitSystem = [this](int system) { unitSystem_ = system; };
        hooks.setEngineeringUnit = [this](EngineeringUnit unit) { unit_ = unit; };
    }
    void TearDown() override {
        FreeModel();  // the blocks the read gave the records
        ModelFixture::TearDown();
    }

    static std::uint32_t DefaultColour(int number) {
        return 0x00100000u + static_cast<std::uint32_t>(number);
    }

    // Lines joined with CR LF, as the programs write them.
    static std::string Lines(std::initializer_list<const char*> lines) {
        std::string text;
        for (const char* line : lines) text += std::string(line) + "\r\n";
        return text;
    }

    int ReadBytes(const std::string& bytes, int kind = kImportDataFile) {
        folder_.Write("model.qnd", bytes);
        return ReadModelFile(folder_.File("model.qnd"), kind);
    }
    int ReadFixture(const std::string& name, int kind = kImportDataFile) {
        return ReadModelFile(std::string(PELLORA_FIXTURES) + "/" + name, kind);
    }
    static std::string FixtureBytes(const std::string& name) {
        std::ifstream in(std::string(PELLORA_FIXTURES) + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The texts of the boxes shown so far.
    std::vector<std::string> Shown() {
        std::vector<std::string> texts;
        for (const auto& box : Sink().Shown()) texts.push_back(box.text);
        return texts;
    }

    TempFolder folder_;
    int unitSystem_ = kUnitsJoulesMetresSeconds;
    EngineeringUnit unit_ = EngineeringUnit::Metres;
};

// Everything the model holds, as bytes: the records of every table up to its count with the block
// handles left out and the blocks' contents in their place, and the settings field by field. Two
// models with the same bytes hold the same data.
std::string ModelBytes();

}  // namespace pellora::test
