/*
 * Tests here work on one global model, reached through Model(). The fixture renews it for each
 * test under a fixed clock and frees it afterwards. The builders write records straight into its
 * tables and return a reference, so a test can set further fields in the same statement. A test
 * then saves the model, reads the bytes back and compares them, either whole against a golden file
 * or line by line.
 */
#pragma once
// Models for the data-file tests, built record by record, and the helpers that write them and
// compare the result with the golden files in tests/fixtures/datafile/.

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "framework/TempFolder.h"
#include "model/DataFileOutput.h"
#include "model/ModelStore.h"
#include "model/TableMemory.h"
#include "support/FileSizeLimit.h"
#include "support/ModelFixture.h"

namespace pellora::test {

// A new model made at 2024-03-18 10:15:00 local time, in a fresh folder.
class DataFileFixture : public ModelFixture {
protected:
    // The clock is set before NewModel, so a time read while the model is made is already the
    // fixed one. Clearing the sink last keeps messages from this setup out of tests that compare
    // the whole message list.
    void SetUp() override {
        ModelFixture::SetUp();
        ModelHooks().clock = [] {
            std::tm when{};
            when.tm_year = 2024 - 1900;
            when.tm_mon = 2;
            when.tm_mday = 18;
            when.tm_hour = 10;
            when.tm_min = 15;
            when.tm_sec = 0;
            // With -1, mktime works out itself whether summer time applies, so the result is 10:15
            // local time in any zone.
            when.tm_isdst = -1;
            return std::mktime(&when);
        };
        ASSERT_EQ(NewModel(1, 0), 1);
        Sink().Clear();
    }
    void TearDown() override {
        FreeModel();  // the blocks the test gave its records
        ModelFixture::TearDown();
    }

    // Binary mode keeps every \r\n as it is on disk. A file that can't be opened gives an empty
    // string, which ExpectSameFile relies on to notice a missing golden file.
    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static std::string Fixture(const std::string& name) {
        return ReadBytes(std::string(PELLORA_FIXTURES) + "/datafile/" + name);
    }
    // Cuts at \r\n alone, so a lone \n stays inside its line. A final \r\n adds no empty line:
    // "a\r\nb\r\n" and "a\r\nb" both give a and b.
    static std::vector<std::string> SplitLines(const std::string& bytes) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < bytes.size()) {
            std::size_t end = bytes.find("\r\n", start);
            if (end == std::string::npos) {
                lines.push_back(bytes.substr(start));
                break;
            }
            lines.push_back(bytes.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }
    // Saves the model to `path` on a disk where no file grows beyond 4000 bytes.
    static int SaveOnFullDisk(const std::string& path) {
        ScopedFileSizeLimit limit(4000);
        EXPECT_TRUE(limit.Set());
        // The result is computed before `limit` is destroyed, so the whole save runs under it.
        return SaveModelDataFile(path);
    }
    // Reports the first line that differs, with its number, rather than two whole files.
    static void ExpectSameFile(const std::string& actual, const std::string& expected) {
        ASSERT_FALSE(expected.empty()) << "golden file missing";
        if (actual == expected) return;
        std::vector<std::string> a = SplitLines(actual);
        std::vector<std::string> e = SplitLines(expected);
        for (std::size_t i = 0; i < std::min(a.size(), e.size()); ++i)
            ASSERT_EQ(a[i], e[i]) << "line " << i + 1;
        ASSERT_EQ(a.size(), e.size()) << "line count";
        // Equal lines with unequal bytes leave one case: just one of the files ends in \r\n.
        FAIL() << "the files differ in their line ends";
    }

    TempFolder folder_;
};

// ---------------------------------------------------------------------------------------------------
// Record builders. Numbers of records are their positions; a count is the highest number.

template <class T>
T& Slot(pellora::RecordTable<T>& table, std::size_t number) {
    // Grows the table but never shrinks it. Numbers start at 1; a 0 would wrap round in the
    // subtraction.
    if (table.Count() < number) table.SetCount(number);
    return table[number - 1];
}

inline FunctionCurve& AddFunction(FunctionKind kind, int number, const char* description,
                                  std::initializer_list<std::pair<float, float>> points) {
    FunctionCurve& f = Slot(Model().Functions(kind), static_cast<std::size_t>(number));
    f = FunctionCurve{};
    f.number = static_cast<std::uint8_t>(number);
    std::strncpy(f.description, description, sizeof f.description - 1);
    f.curveSegments = 1.5f;
    // An ASSERT needs a function that returns void, hence EXPECT here.
    EXPECT_TRUE(AllocateRecordBlock(f.points, points.size()));
    f.pointCount = static_cast<std::int32_t>(points.size());
    int i = 0;
    for (auto [x, y] : points) f.points[i++] = CurvePoint{x, y, 0.0f};
    return f;
}

inline DefineNode& PutNode(int number, float x, float y) {
    DefineNode& n = Slot(Model().nodes, static_cast<std::size_t>(number));
    n = DefineNode{};
    n.number = number;
    n.x = x;
    n.y = y;
    n.laiScale = 100.0f;
    return n;
}

inline DefineElement& PutElement(int number, std::initializer_list<std::int32_t> slots, int order) {
    DefineElement& e = Slot(Model().elements, static_cast<std::size_t>(number));
    e = DefineElement{};
    e.number = number;
    int i = 0;
    for (std::int32_t node : slots) e.nodes[i++] = node;
    e.material = 1;
    e.integrationOrder = static_cast<std::uint8_t>(order);
    e.thickness = 1.0f;
    return e;
}

// The row goes after the last one, with no condition flag set; the caller sets one through the
// returned reference.
inline DefineEdge& AppendEdge(int node1, int node2, int element1, int element2) {
    EdgeTable& edges = Model().edges;
    DefineEdge& row = Slot(edges, edges.Count() + 1);
    row = DefineEdge{};
    row.node1 = node1;
    row.node2 = node2;
    row.element1 = element1;
    row.element2 = element2;
    return row;
}

// Red is the lowest byte: Rgb(1, 2, 3) gives 0x030201. Parts must lie in 0 to 255, or they spill
// into their neighbours.
inline std::uint32_t Rgb(int red, int green, int blue) {
    return static_cast<std::uint32_t>(red) | static_cast<std::uint32_t>(green) << 8 |
           static_cast<std::uint32_t>(blue) << 16;
}

// Cuts the text to 79 bytes, so the field keeps its closing zero.
inline void SetText(char (&field)[80], const char* text) {
    std::memset(field, 0, sizeof field);
    std::strncpy(field, text, sizeof field - 1);
}

}  // namespace pellora::test
