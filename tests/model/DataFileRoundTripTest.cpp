// Write, read, write: the writer's golden files come back byte for byte through the reader, and the
// few values the reader normalises by design are the only differences.

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "framework/GlobalLockGuard.h"
#include "model/DataFileOutput.h"
#include "model/ReaderTestSupport.h"

using namespace pellora::test;

namespace {

class DataFileRoundTripTest : public ReaderFixture {
protected:
    // Reads the fixture and writes the model again.
    std::string ReadAndWrite(const std::string& fixture) {
        EXPECT_EQ(ReadFixture(fixture), 1);
        EXPECT_TRUE(Shown().empty());
        std::string path = folder_.File("again.qnd");
        EXPECT_EQ(SaveModelDataFile(path), 1);
        return folder_.Read("again.qnd");
    }
    static std::vector<std::string> SplitLines(const std::string& bytes) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < bytes.size()) {
            std::size_t end = bytes.find("\r\n", start);
            if (end == std::string::npos) end = bytes.size();
            lines.push_back(bytes.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }
};

TEST_F(DataFileRoundTripTest, EveryWriterGoldenFileComesBackByteForByte) {
    for (const char* name :
         {"datafile/new-model.qnd", "datafile/transient-mesh.qnd", "datafile/function-numbers-100-255.qnd"}) {
        SCOPED_TRACE(name);
        NewModel(1, 0);
        Sink().Clear();
        std::string original = FixtureBytes(name);
        ASSERT_FALSE(original.empty());
        std::string again = ReadAndWrite(name);
        if (again == original) continue;
        std::vector<std::string> a = SplitLines(again);
        std::vector<std::string> e = SplitLines(original);
        for (std::size_t i = 0; i < std::min(a.size(), e.size()); ++i)
            ASSERT_EQ(a[i], e[i]) << "line " << i + 1;
        ASSERT_EQ(a.size(), e.size());
        FAIL() << "the files differ in their line ends";
    }
}

// The function numbers 100 to 255 of nodes and edges read back whole.
TEST_F(DataFileRoundTripTest, FunctionNumbersUpTo255ReadBackWhole) {
    ASSERT_EQ(ReadFixture("datafile/function-numbers-100-255.qnd"), 1);
    const DefineModelStore& m = Model();
    EXPECT_EQ(m.Functions(FunctionKind::Boundary).Count(), 255u);
    EXPECT_EQ(m.Functions(FunctionKind::Boundary)[199].boundaryType, BoundaryFunctionType::Temperature);
    EXPECT_EQ(m.analysis.analysisView, kAxisymmetricView);
    bool threeDigits = false;
    for (const DefineNode& n : m.nodes)
        for (int f : {n.hydraulicFunction, n.hydraulicModifier, n.thermalFunction, n.thermalModifier,
                      n.laiFunction, n.rdFunction, n.pmlFunction, n.gasFunction, n.gasModifier})
            threeDigits = threeDigits || f >= 100;
    EXPECT_TRUE(threeDigits);
}

// A node's gas value reads back as it was entered, however small (a gas flux of a few 1e-7 was saved as
// 0 with six decimals); values that six decimals hold keep the six decimals of the golden files.
TEST_F(DataFileRoundTripTest, GasValuesOfNodesReadBackAsEntered) {
    ASSERT_EQ(ReadFixture("datafile/transient-mesh.qnd"), 1);
    const float values[] = {1.5e-7f, -4.25e-9f, 2.5e-5f, 123.456f, 280.0f, 0.1f, 3.4028235e38f};
    ASSERT_GE(Model().nodes.Count(), std::size(values));
    for (std::size_t i = 0; i < std::size(values); ++i) Model().nodes[i].gasValue = values[i];
    ASSERT_EQ(SaveModelDataFile(folder_.File("gas.qnd")), 1);
    const std::string written = folder_.Read("gas.qnd");
    EXPECT_NE(written.find(" 280.000000 "), std::string::npos);
    EXPECT_NE(written.find(" 1.5e-07 "), std::string::npos);
    FreeModel();
    ASSERT_EQ(ReadModelFile(folder_.File("gas.qnd"), kImportDataFile), 1);
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(Model().nodes[i].gasValue, values[i]) << "node " << i + 1;
    EXPECT_TRUE(Shown().empty());
}

// A node's coordinates read back as they were entered: a node 4 mm above another at an elevation of 120
// m was saved on top of it with five significant digits. Coordinates that five digits hold keep the
// fields of the golden files.
TEST_F(DataFileRoundTripTest, NodeCoordinatesReadBackAsEntered) {
    ASSERT_EQ(ReadFixture("datafile/transient-mesh.qnd"), 1);
    const float values[] = {120.004f, 120.0f, -1234.5678f, 1.5f, 0.1f, 3.4028235e38f, 1e-7f};
    ASSERT_GE(Model().nodes.Count(), std::size(values));
    for (std::size_t i = 0; i < std::size(values); ++i) {
        Model().nodes[i].x = values[i];
        Model().nodes[i].y = -values[i];
        Model().nodes[i].z = values[i] / 2;
    }
    ASSERT_EQ(SaveModelDataFile(folder_.File("nodes.qnd")), 1);
    const std::string written = folder_.Read("nodes.qnd");
    EXPECT_NE(written.find(" +1.2000e+02 "), std::string::npos);
    EXPECT_NE(written.find(" +1.5000e+00 "), std::string::npos);
    FreeModel();
    ASSERT_EQ(ReadModelFile(folder_.File("nodes.qnd"), kImportDataFile), 1);
    for (std::size_t i = 0; i < std::size(values); ++i) {
        EXPECT_EQ(Model().nodes[i].x, values[i]) << "node " << i + 1;
        EXPECT_EQ(Model().nodes[i].y, -values[i]) << "node " << i + 1;
        EXPECT_EQ(Model().nodes[i].z, values[i] / 2) << "node " << i + 1;
    }
    EXPECT_TRUE(Shown().empty());
}

// A node's head and initial head and a step's increment and elapsed time come back as they were, also
// where five or six digits would move them: a head at the elevation of a node at 1523.45, the end of
// 1159 daily steps in seconds.
TEST_F(DataFileRoundTripTest, HeadsAndStepTimesReadBackAsEntered) {
    ASSERT_EQ(ReadFixture("datafile/transient-mesh.qnd"), 1);
    const float heads[] = {1523.45f, -0.25f, 12.5f};
    ASSERT_GE(Model().nodes.Count(), std::size(heads));
    ASSERT_GE(Model().time.steps.Count(), 1u);
    for (std::size_t i = 0; i < std::size(heads); ++i) {
        Model().nodes[i].hydraulicValue = heads[i];
        Model().nodes[i].initialValue = -heads[i];
    }
    Model().time.steps[0].increment = 100137600.0f;
    Model().time.steps[0].elapsed = 100137600.0f;
    ASSERT_EQ(SaveModelDataFile(folder_.File("heads.qnd")), 1);
    EXPECT_NE(folder_.Read("heads.qnd").find(" +1.2500e+01 "), std::string::npos)
        << "a head that fits keeps its field";
    FreeModel();
    ASSERT_EQ(ReadModelFile(folder_.File("heads.qnd"), kImportDataFile), 1);
    for (std::size_t i = 0; i < std::size(heads); ++i) {
        EXPECT_EQ(Model().nodes[i].hydraulicValue, heads[i]) << "node " << i + 1;
        EXPECT_EQ(Model().nodes[i].initialValue, -heads[i]) << "node " << i + 1;
    }
    EXPECT_EQ(Model().time.steps[0].increment, 100137600.0f);
    EXPECT_EQ(Model().time.steps[0].elapsed, 100137600.0f);
    EXPECT_TRUE(Shown().empty());
}

// A function's points, an element's thickness and the pole read back as they were entered: a boundary
// function's points a second apart after a hundred days in seconds, a conductivity point 4 mm of suction
// from the next, were saved as one x and the solver refused the functions; a pole in survey coordinates
// moved by metres.
TEST_F(DataFileRoundTripTest, FunctionPointsThicknessesAndThePoleReadBackAsEntered) {
    ASSERT_EQ(ReadFixture("datafile/transient-mesh.qnd"), 1);
    const struct {
        FunctionKind kind;
        std::vector<CurvePoint> points;
    } cases[] = {
        {FunctionKind::Boundary, {{8640000.0f, 0.0f, 0.0f}, {8640001.0f, 5.0f, 0.0f}}},
        {FunctionKind::Conductivity,
         {{-1000.0f, 1e-9f, 0.0f}, {-999.996f, 1.23456e-9f, 0.0f}, {0.0f, 1e-5f, 0.0f}}},
    };
    for (const auto& c : cases) {
        FunctionCurve& f = Model().Functions(c.kind)[0];
        ASSERT_EQ(f.pointCount, static_cast<int>(c.points.size()));
        GlobalLockGuard<CurvePoint> block(f.points.records);
        for (std::size_t k = 0; k < c.points.size(); ++k) block[k] = c.points[k];
    }
    Model().pole = {1, 500000.25f, 5000000.5f, {}};
    const float thicknesses[] = {0.123456f, 1234567.0f};
    ASSERT_GE(Model().elements.Count(), std::size(thicknesses));
    for (std::size_t i = 0; i < std::size(thicknesses); ++i) Model().elements[i].thickness = thicknesses[i];
    ASSERT_EQ(SaveModelDataFile(folder_.File("points.qnd")), 1);
    EXPECT_NE(folder_.Read("points.qnd").find("  +0.0000e+00  +1.0000e-05\r\n"), std::string::npos)
        << "points that fit keep their fields";
    FreeModel();
    ASSERT_EQ(ReadModelFile(folder_.File("points.qnd"), kImportDataFile), 1);
    for (const auto& c : cases) {
        const FunctionCurve& f = Model().Functions(c.kind)[0];
        ASSERT_EQ(f.pointCount, static_cast<int>(c.points.size()));
        GlobalLockGuard<CurvePoint> block(f.points.records);
        for (std::size_t k = 0; k < c.points.size(); ++k) {
            EXPECT_EQ(block[k].x, c.points[k].x) << static_cast<int>(c.kind) << " point " << k + 1;
            EXPECT_EQ(block[k].y, c.points[k].y) << static_cast<int>(c.kind) << " point " << k + 1;
        }
    }
    for (std::size_t i = 0; i < std::size(thicknesses); ++i)
        EXPECT_EQ(Model().elements[i].thickness, thicknesses[i]) << "element " << i + 1;
    EXPECT_EQ(Model().pole.x, 500000.25f);
    EXPECT_EQ(Model().pole.y, 5000000.5f);
    EXPECT_TRUE(Shown().empty());
}

// Empty slots after a table's last record (its last node or function deleted) are not counted: the
// reader takes a section's lines up to the one of its count, so the file is the one the table without
// them writes, and it reads back.
TEST_F(DataFileRoundTripTest, EmptySlotsAfterATablesLastRecordAreNotCounted) {
    auto addEmptySlots = [](auto& table) {
        const std::size_t count = table.Count();
        table.SetCount(count + 3);
        for (std::size_t i = count; i < count + 3; ++i) table[i] = {};
    };
    const struct {
        const char* sections;
        std::function<void()> addSlots;
    } cases[] = {
        {"MATERIAL, MATLCOLOR", [&] { addEmptySlots(Model().materials); }},
        {"KFUNCTION", [&] { addEmptySlots(Model().Functions(FunctionKind::Conductivity)); }},
        {"BFUNCTION", [&] { addEmptySlots(Model().Functions(FunctionKind::Boundary)); }},
        {"NODE", [&] { addEmptySlots(Model().nodes); }},
        {"ELEMENT", [&] { addEmptySlots(Model().elements); }},
        {"FLUX", [&] { addEmptySlots(Model().fluxSections); }},
        {"WATERTABLE", [&] { addEmptySlots(Model().waterTableLines); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sections);
        Sink().Clear();
        FreeModel();
        ASSERT_EQ(ReadFixture("datafile/transient-mesh.qnd"), 1);
        ASSERT_EQ(SaveModelDataFile(folder_.File("records.qnd")), 1);
        c.addSlots();
        ASSERT_EQ(SaveModelDataFile(folder_.File("slots.qnd")), 1);
        EXPECT_EQ(folder_.Read("slots.qnd"), folder_.Read("records.qnd"));
        FreeModel();
        EXPECT_EQ(ReadModelFile(folder_.File("slots.qnd"), kImportDataFile), 1);
        EXPECT_EQ(Shown(), std::vector<std::string>{});
    }
}

// What the reader normalises by design, each shown once on its own line of one file: these lines, and
// only these, are written back differently.
TEST_F(DataFileRoundTripTest, TheReaderNormalisesOnlyWhatItMeansTo) {
    std::string original = FixtureBytes("reader/normalised.qnd");
    std::string again = ReadAndWrite("reader/normalised.qnd");
    std::vector<std::string> a = SplitLines(again);
    std::vector<std::string> e = SplitLines(original);
    std::vector<std::pair<std::string, std::string>> differences;
    std::size_t i = 0;
    std::size_t j = 0;
    // The steady analysis writes no step lines: the original's step line has no counterpart.
    while (i < e.size() && j < a.size()) {
        if (e[i] == a[j]) {
            ++i, ++j;
        } else if (e[i].rfind("     1  +1.0000e+00", 0) == 0) {
            differences.emplace_back(e[i++], "");
        } else if (e[i].rfind("  +7.0000e+00  -8.0000e+00", 0) == 0) {
            differences.emplace_back(e[i++], "");  // the pole's coordinates
        } else {
            differences.emplace_back(e[i++], a[j++]);
        }
    }
    ASSERT_EQ(i, e.size());
    ASSERT_EQ(j, a.size());
    const std::vector<std::pair<std::string, std::string>> expected = {
        // Texts are trimmed: the title's leading blanks go.
        {"    Padded title                                                                   ",
         " Padded title                                                                    "},
        // A steady analysis steps without adaptive stepping, and writes no steps.
        {" TIME           1  +2.0000e+00  +3.0000e+00  +4.0000e+00  +5.0000e+00     6     7     8 1  "
         "+9.0000e+00 1"
         "  +1.0000e+01",
         " TIME           0  +2.0000e+00  +3.0000e+00  +4.0000e+00  +5.0000e+00     6     7     8 0  "
         "+9.0000e+00 1"
         "  +1.0000e+01"},
        {"     1  +1.0000e+00 +1.00000e+00     1", ""},
        // A conductivity method above 2 becomes method 0, and its saturated value goes with it.
        {"     1     1  +0.0000e+00  +1.5000e+00    20  -1.0000e+03  +0.0000e+00     1   1.0000e-05     1    "
         " 3",
         "     1     1  +0.0000e+00  +1.5000e+00    20  -1.0000e+03  +0.0000e+00     1   0.0000e+00     1    "
         " 0"},
        // No infinite element: no pole.
        {" POLE           1", " POLE           0"},
        {"  +7.0000e+00  -8.0000e+00", ""},
    };
    EXPECT_EQ(differences, expected);

    // A TIME count of 0 gives the default time settings, whatever its keyword line holds.
    NewModel(1, 0);
    std::string zero = original;
    zero.replace(zero.find(" TIME           1"), 17, " TIME           0");
    zero.erase(zero.find("     1  +1.0000e+00 +1.00000e+00     1\r\n"), 40);
    ASSERT_EQ(ReadBytes(zero), 1);
    ASSERT_EQ(SaveModelDataFile(folder_.File("zero.qnd")), 1);
    EXPECT_NE(folder_.Read("zero.qnd")
                  .find(" TIME           0  +0.0000e+00  +1.0000e+00  +0.0000e+00  +1.0000e+00     1     1   "
                        "  1 0  +2.5000e+00 2"
                        "  +1.0000e-02\r\n"),
              std::string::npos);
}

}  // namespace
