#pragma once
// A clean solver store for each test, the solver's string table, a recording message sink, and data
// files made from the fixtures with some of their text changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/StringTable.h"
#include "framework/TempFolder.h"
#include "platform/core/MessageSink.h"
#include "resources/StringResources.h"
#include "solver/SolverDataFile.h"
#include "solver/SolverModelStore.h"

namespace pellora::test {

inline std::string SolverFixture(const std::string& name) {
    return std::string(PELLORA_FIXTURES) + "/solver/" + name;
}

class SolverStoreTest : public ::testing::Test {
protected:
    std::shared_ptr<pellora::RecordingMessageSink> sink = std::make_shared<pellora::RecordingMessageSink>();
    pellora::ScopedMessageSink scopedSink{sink};
    TempFolder folder;

    void SetUp() override {
        InstallSolveStrings();
        FreeSolverModelStore();
        Store().solveInfo = SolveInfoReference{};
        ResetSolverModelStore(StoreReset::State);
        ResetSolverModelStore(StoreReset::EmptyTables);
        sink->Clear();
    }
    void TearDown() override {
        FreeSolverModelStore();
        Store().currentDataFile.clear();
    }

    static SolverModelStore& Store() { return SolverStore(); }

    // Reads a data file into the store as the solver does before a run: into freshly allocated tables.
    int Load(const std::string& path) {
        FreeSolverModelStore();
        ResetSolverModelStore(StoreReset::EmptyTables);
        Store().currentDataFile = path;
        return ReadSolverModelDataFile();
    }
    int LoadFixture(const std::string& name) { return Load(SolverFixture(name)); }

    // A copy of a fixture in the test's folder with each `from` text replaced by its `to` text (each must
    // occur in the file).
    std::string Variant(const std::string& fixture,
                        std::initializer_list<std::pair<std::string, std::string>> replacements) {
        std::string text;
        {
            std::ifstream in(SolverFixture(fixture), std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        for (const auto& [from, to] : replacements) {
            std::size_t at = text.find(from);
            EXPECT_NE(at, std::string::npos) << "not in " << fixture << ": " << from;
            if (at != std::string::npos) text.replace(at, from.size(), to);
        }
        std::string name = "variant" + std::to_string(++variants_) + ".qnd";
        folder.Write(name, text);
        return folder.File(name);
    }

    // The texts shown, in order.
    std::vector<std::string> Shown() const { return sink->Texts(); }

    // Whether a shown text is the string of `id` (its part before the first conversion, for formatted
    // strings), perhaps followed by more text.
    static bool IsMessage(const std::string& text, int id) {
        std::string expected = LoadProgramString(id);
        std::size_t length = std::min(expected.find('%'), expected.size());
        return !expected.empty() && text.compare(0, length, expected, 0, length) == 0;
    }
    // Whether a shown text is "Cannot read Data file, check line:" with exactly `line`.
    static bool IsLineMessage(const std::string& text, const std::string& line) {
        return text == LoadProgramString(1150) + line;
    }

    // The store holds nothing from a file: every table empty.
    static void ExpectEmptyStore() {
        const SolverModelStore& s = SolverStore();
        EXPECT_EQ(s.nodes.Count(), 0u);
        EXPECT_EQ(s.elements.Count(), 0u);
        EXPECT_EQ(s.materials.Count(), 0u);
        EXPECT_EQ(s.kFunctions.Count(), 0u);
        EXPECT_EQ(s.sFunctions.Count(), 0u);
        EXPECT_EQ(s.bFunctions.Count(), 0u);
        EXPECT_EQ(s.timeSteps.Count(), 0u);
        EXPECT_EQ(s.waterEdges.Count(), 0u);
        EXPECT_EQ(s.climateNodes.Count(), 0u);
        EXPECT_TRUE(s.nodes.IsAllocated());
        EXPECT_TRUE(s.kFunctions.IsAllocated());
    }

private:
    int variants_ = 0;
};

}  // namespace pellora::test
