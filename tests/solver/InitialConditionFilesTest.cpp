// Initial conditions of a run: from the head, material-property and pore-pressure files of an earlier
// run, from the water table, and the cumulative tables a restart continues; files of another mesh are
// refused.

#include <cmath>

#include "numerics/TestBoundaryModel.h"
#include "solver/ClimateNodeFields.h"
#include "solver/HeadFile.h"
#include "solver/InitialConditions.h"
#include "solver/RestartTables.h"
#include "solver/RunMessages.h"
#include "solver/RunTestSupport.h"

using namespace pellora::test;

namespace {

constexpr char kHeader[] =
    "Cover with climate\r\nOxygen through a two-layer cover\r\n DATESTAMP 26/12/12                \r\n"
    " TIMESTAMP 05:24:52                \r\n";

std::string Rule(int length) {
    return std::string(static_cast<std::size_t>(length), '=') + "\r\n";
}

std::string Rows(std::initializer_list<const char*> rows) {
    std::string text;
    for (const char* row : rows) text += std::string(row) + "\r\n";
    return text;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// A material-property file of the two-element fixture (four points each) with conductivity 1e-6 x the
// point's sequence number and ice content 0.01 x that number; `extra` rows follow.
std::string MaterialFile(const std::string& extra = "") {
    std::string text = std::string(kHeader) + "2   +1.728000E+05  = Step Number, Elapsed time\r\n   \r\n" +
                       " Elem#  Pnt#   WatPressure     Conductivity    Slope of W/C    WaterContent    IceContent"
                       "      VapPressure     OxDiffCoeff\r\n" +
                       Rule(123);
    char row[200];
    for (int e = 1; e <= 2; ++e)
        for (int k = 1; k <= 4; ++k) {
            const int sequence = 4 * (e - 1) + k;
            std::snprintf(row, sizeof row,
                          " %5d %5d %+15.6E %+15.6E %+15.6E %+15.6E %+15.6E %15.6E %15.6E\r\n", e, k, -9.807,
                          1e-6 * sequence, 0.0, 0.3, 0.01 * sequence, 2.3, 0.0);
            text += row;
        }
    return text + extra;
}

// A pore-pressure file of the stress partner: a uniform pressure in each element.
std::string PorePressureFile(double first, double second, const std::string& extra = "") {
    std::string text = std::string(kHeader) + "1   +8.640000E+04\r\n Elem# Pnt#  PWP\r\n" + Rule(40);
    char row[100];
    for (int e = 1; e <= 2; ++e)
        for (int k = 1; k <= 4; ++k) {
            std::snprintf(row, sizeof row, "%5d %5d %+14.6E\r\n", e, k, e == 1 ? first : second);
            text += row;
        }
    return text + extra;
}

}  // namespace

class InitialConditionFilesTest : public SolverRunTest {
protected:
    void SetUp() override {
        SolverRunTest::SetUp();
        ASSERT_EQ(LoadCopy("transient_climate.qnd"), 1);
        AllocateWorkTables();
    }

    // The nodal tables and the integration-point tables of the run (offsets by the elements' rules).
    void AllocateWorkTables() {
        AllocateNodalTables();
        SolverModelStore& s = Store();
        GaussPointTables& t = s.gaussTables;
        const std::size_t elements = s.elements.Count();
        ASSERT_TRUE(AllocateSolverTable(t.waterOffsets, elements));
        ASSERT_TRUE(AllocateSolverTable(t.heatOffsets, elements));
        long total = 0;
        for (std::size_t e = 0; e < elements; ++e) {
            t.waterOffsets[e] = t.heatOffsets[e] = static_cast<int>(total);
            total += s.elements[e].pointCount;
        }
        t.waterTotal = t.heatTotal = total;
        ASSERT_TRUE(AllocateSolverTable(t.water, 5 * static_cast<std::size_t>(total)));
        ASSERT_TRUE(AllocateSolverTable(t.heat, 5 * static_cast<std::size_t>(total)));
    }

    // Writes the head file of step `step` of this model with the run's writer: node i (from 1) has head
    // 10 + i, flux -i e-6, cumulative volume i e-3, temperature 5 - i and concentration 100 i.
    std::string WriteEarlierHeadFile(int step) {
        SolverModelStore& s = Store();
        const std::size_t n = s.nodes.Count();
        for (std::size_t i = 0; i < n; ++i) {
            const double k = static_cast<double>(i + 1);
            s.waterStates[i] = {10.0 + k, 0.0, 0.0, k * 1e-3};
            s.nodalFlux[i] = -k * 1e-6;
            s.heatStates[i].temperature = 5.0 - k;
            s.gasStates[i].concentration = 100.0 * k;
        }
        s.currentStep = step;
        EXPECT_EQ(WriteHeadFile(), 1);
        for (std::size_t i = 0; i < n; ++i) {
            s.waterStates[i] = {};
            s.nodalFlux[i] = 0.0;
            s.heatStates[i] = {};
            s.gasStates[i] = {};
        }
        s.currentStep = 0;
        return folder.File(ResultName(step, "qh"));
    }

    static std::string ResultName(int step, const char* letters) {
        char name[32];
        std::snprintf(name, sizeof name, "model.%s%02d", letters, step);
        return name;
    }

    void ExpectOnlyMessage(int id) {
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_TRUE(IsMessage(Shown()[0], id)) << Shown()[0];
        sink->Clear();
    }
};

TEST_F(InitialConditionFilesTest, HeadFileOfAnEarlierRunStartsEveryNodalValue) {
    SolverModelStore& s = Store();
    s.solveInfo.initialHeadFile = WriteEarlierHeadFile(2);
    s.solveInfo.startStep = 1;
    ASSERT_EQ(ReadInitialConditions(InitialConditionFileSet::Head), 1);
    EXPECT_TRUE(Shown().empty());
    for (std::size_t i = 0; i < s.nodes.Count(); ++i) {
        const double k = static_cast<double>(i + 1);
        EXPECT_DOUBLE_EQ(s.waterStates[i].head, 10.0 + k);
        EXPECT_DOUBLE_EQ(s.waterStates[i].previousStepHead, 10.0 + k);
        EXPECT_DOUBLE_EQ(s.waterStates[i].previousIterationHead, 10.0 + k);
        EXPECT_DOUBLE_EQ(s.waterStates[i].cumulativeVolume, k * 1e-3);
        EXPECT_DOUBLE_EQ(s.nodalFlux[i], -k * 1e-6);
        EXPECT_DOUBLE_EQ(s.heatStates[i].temperature, 5.0 - k);
        EXPECT_DOUBLE_EQ(s.heatStates[i].previousStepTemperature, 5.0 - k);
        EXPECT_DOUBLE_EQ(s.heatStates[i].previousIterationTemperature, 5.0 - k);
        EXPECT_DOUBLE_EQ(s.gasStates[i].concentration, 100.0 * k);
        EXPECT_DOUBLE_EQ(s.gasStates[i].previousStepConcentration, 100.0 * k);
    }
}

TEST_F(InitialConditionFilesTest, HeadRowWithOnlyNodeAndHeadZeroesTheOtherValues) {
    SolverModelStore& s = Store();
    folder.Write("other.qh01", std::string(kHeader) + "1   +8.640000E+04  = Step Number, Elapsed time\r\n   \r\n" +
                                   "Node#    Head\r\n" + Rule(89) +
                                   Rows({"    1 +1.0E+00 +1 +1 +1 +1", "    2 +2.0E+00", "    3 +3.0E+00 +1 +1 +1 +1",
                                         "    4 +4.0E+00 +1 +1 +1 +1", "    5 +5.0E+00 +1 +1 +1 +1",
                                         "    6 +6.0E+00 +1 +1 +1 +1"}));
    s.heatStates[1].temperature = 7.0;
    s.nodalFlux[1] = 7.0;
    s.solveInfo.initialHeadFile = folder.File("OTHER.QH01");  // the lookup ignores case
    ASSERT_EQ(ReadInitialConditions(InitialConditionFileSet::Head), 1);
    EXPECT_EQ(s.waterStates[1].head, 2.0);
    EXPECT_EQ(s.nodalFlux[1], 0.0);
    EXPECT_EQ(s.waterStates[1].cumulativeVolume, 0.0);
    EXPECT_EQ(s.heatStates[1].temperature, 0.0);
    EXPECT_EQ(s.gasStates[1].concentration, 0.0);
    EXPECT_EQ(s.heatStates[2].temperature, 1.0);
}

TEST_F(InitialConditionFilesTest, HeadAndKReadsConductivityAndIceOfEveryIntegrationPoint) {
    SolverModelStore& s = Store();
    s.solveInfo.initialHeadFile = WriteEarlierHeadFile(2);
    folder.Write("model.qm02", MaterialFile());
    s.solveInfo.materialPropertyFile = folder.File("model.qm02");
    ASSERT_EQ(ReadInitialConditions(InitialConditionFileSet::HeadAndK), 1);
    EXPECT_TRUE(Shown().empty());
    const GaussPointTables& t = s.gaussTables;
    for (std::size_t e = 0; e < 2; ++e) {
        const int n = s.elements[e].pointCount;
        ASSERT_EQ(n, 4);
        for (int k = 0; k < n; ++k) {
            const double sequence = static_cast<double>(4 * e + k + 1);
            EXPECT_DOUBLE_EQ(t.water[GaussEntry(t.waterOffsets[e], n, 0, k)], 1e-6 * sequence);
            EXPECT_DOUBLE_EQ(t.heat[GaussEntry(t.heatOffsets[e], n, 2, k)], 0.01 * sequence);
            EXPECT_EQ(t.water[GaussEntry(t.waterOffsets[e], n, 1, k)], 0.0);  // the pressure is not taken
        }
    }
    EXPECT_DOUBLE_EQ(s.waterStates[0].head, 11.0);
}

TEST_F(InitialConditionFilesTest, PorePressuresAreAveragedToTheNodesAboveTheirElevation) {
    SolverModelStore& s = Store();
    const double unitWeight = s.analysis.unitWeightOfWater;
    ASSERT_EQ(unitWeight, 9.807);
    // Element 1 holds nodes 1, 2, 4, 5, element 2 nodes 2, 3, 5, 6: a uniform pressure in each element
    // reaches its own nodes whole and the shared nodes as the mean.
    folder.Write("partner.u01", PorePressureFile(-2.0 * unitWeight, 4.0 * unitWeight));
    s.solveInfo.pwpFile = folder.File("partner.u01");
    ASSERT_EQ(ReadInitialConditions(InitialConditionFileSet::PwpOnly), 1);
    EXPECT_TRUE(Shown().empty());
    const double pressureHead[6] = {-2.0, 1.0, 4.0, -2.0, 1.0, 4.0};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(s.waterStates[i].head, pressureHead[i] + s.nodes[i].y, 1e-12) << "node " << i + 1;
        EXPECT_EQ(s.waterStates[i].previousStepHead, s.waterStates[i].head);
        EXPECT_EQ(s.waterStates[i].previousIterationHead, s.waterStates[i].head);
    }

    // In the plan view the pressure head stands above the node's z.
    s.analysis.analysisView = kPlanAnalysisView;
    for (std::size_t i = 0; i < 6; ++i) s.nodes[i].z = 100.0 + static_cast<double>(i);
    ASSERT_EQ(ReadInitialConditions(InitialConditionFileSet::PwpOnly), 1);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(s.waterStates[i].head, pressureHead[i] + 100.0 + i, 1e-12);
    s.analysis.analysisView = 1;

    // With heads the pressure heads are added to the head file's heads.
    s.solveInfo.initialHeadFile = WriteEarlierHeadFile(2);
    ASSERT_EQ(ReadInitialConditions(InitialConditionFileSet::HeadAndPwp), 1);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(s.waterStates[i].head, 11.0 + i + pressureHead[i], 1e-12);
        EXPECT_NEAR(s.waterStates[i].previousStepHead, 11.0 + i + pressureHead[i], 1e-12);
        EXPECT_EQ(s.waterStates[i].previousIterationHead, s.waterStates[i].head);
    }
}

TEST_F(InitialConditionFilesTest, WaterTableStartLimitsTheSuctionOfATransientRunOnly) {
    // The water table rises from (0, 4.5) with slope 0.45 and the largest suction head is 5: the nodes
    // at y = 10 are 5.5, 5.05 and 4.6 above it.
    const std::string file = Variant("transient_climate.qnd", {{"     2  +3.0000e+00", "     2  +5.0000e+00"},
                                                               {"+4.0000e+00  +1.0000e+01  +6.0000e+00",
                                                                "+1.3500e+01  +1.0000e+01  +9.0000e+00"},
                                                               {"+1.0000e+01  +6.0000e+00  +0.0000e+00  +5.0000e+00",
                                                                "+1.0000e+01  +9.0000e+00  +0.0000e+00  +4.5000e+00"}});
    CTestBoundaryModel table;
    table.waterTable = {{0.0, 4.5}, {10.0, 9.0}, {20.0, 13.5}};
    CBoundaryModel* previous = InstallBoundaryModel(&table);

    ASSERT_EQ(Load(file), 1);
    AllocateWorkTables();
    SolverModelStore& s = Store();
    ASSERT_EQ(s.waterTableMaximumSuctionHead, -5.0);
    ASSERT_EQ(ReadInitialConditions(InitialConditionFileSet::None), 1);
    const double heads[6] = {4.5, 4.95, 5.4, 5.0, 5.0, 5.4};  // y + max(w - y, -5)
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(s.waterStates[i].head, heads[i], 1e-12) << "node " << i + 1;
        EXPECT_EQ(s.waterStates[i].previousIterationHead, s.waterStates[i].head);
    }

    // A steady-state analysis starts from zero pressure everywhere.
    ASSERT_EQ(Load(Variant("transient_climate.qnd", {{"     2     1  +9.8070e+00", "     1     1  +9.8070e+00"}})), 1);
    AllocateWorkTables();
    ASSERT_EQ(s.analysis.analysisType, 1);
    ASSERT_EQ(ReadInitialConditions(InitialConditionFileSet::None), 1);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(s.waterStates[i].head, s.nodes[i].y);
    InstallBoundaryModel(previous);
}

TEST_F(InitialConditionFilesTest, HeadFileOfALargerMeshIsRefused) {
    SolverModelStore& s = Store();
    const std::string path = WriteEarlierHeadFile(2);
    const std::string text = folder.Read("model.qh02");
    // One more row than the model has nodes.
    folder.Write("model.qh02", text + "    7 +1.000000E+00\r\n");
    s.solveInfo.initialHeadFile = path;
    EXPECT_EQ(ReadInitialConditions(InitialConditionFileSet::Head), 0);
    ExpectOnlyMessage(kMeshDiffersMessage);

    // A row of a node the model does not have.
    std::string renumbered = text;
    renumbered.replace(renumbered.find("\r\n    3 ") + 2, 5, "   70");
    folder.Write("model.qh02", renumbered);
    EXPECT_EQ(ReadInitialConditions(InitialConditionFileSet::Head), 0);
    ExpectOnlyMessage(kMeshDiffersMessage);

    // Fewer rows than nodes.
    folder.Write("model.qh02", text.substr(0, text.rfind("    6 ")));
    EXPECT_EQ(ReadInitialConditions(InitialConditionFileSet::Head), 0);
    ExpectOnlyMessage(kMeshDiffersMessage);
}

TEST_F(InitialConditionFilesTest, UnreadableFilesNameTheirLine) {
    SolverModelStore& s = Store();
    WriteEarlierHeadFile(1);
    const std::string headText = folder.Read(ResultName(1, "qh"));
    const std::string material = MaterialFile();
    // A file cut short in its last row (a run stopped while it wrote it, a disk that filled) ends without
    // a line end, maybe part-way through a number that would still read: its last line is refused.
    const std::size_t lastRow = headText.rfind('\n', headText.size() - 3) + 1;
    const std::size_t lastHead = headText.find_first_of("+-", lastRow);
    const std::string headCut = headText.substr(0, lastHead + 4);
    const std::string headUnended = headText.substr(0, headText.size() - 2);
    const std::string materialCut = material.substr(0, material.size() - 6);
    auto lastLine = [](const std::string& text) { return text.substr(text.rfind('\n') + 1); };
    const struct {
        const char* name;
        std::string text;
        InitialConditionFileSet set;
        int message;
        std::string line;  // appended to the message; empty for messages without a line
    } cases[] = {
        {"h.qh01", std::string(kHeader) + Rule(89) + "    1\r\n", InitialConditionFileSet::Head, 1152,
         "    1"},
        {"h.qh01", std::string(kHeader) + "no rule\r\n", InitialConditionFileSet::Head, 1152, "no rule"},
        {"m.qm01",
         MaterialFile().substr(0, MaterialFile().rfind("     2     4")) + "     2     4 -1.0 +1.0\r\n",
         InitialConditionFileSet::HeadAndK, 1151, "     2     4 -1.0 +1.0"},
        {"m.qm01", MaterialFile() + "     3     1 -1 +1 +1 +1 +1 1 1\r\n", InitialConditionFileSet::HeadAndK,
         1137, ""},
        {"p.u01", PorePressureFile(1.0, 1.0) + "    3     1 +1.0\r\n", InitialConditionFileSet::PwpOnly, 1137,
         ""},
        // A point number beyond the element's rule would land on the next element's point.
        {"p.u01", Replaced(PorePressureFile(1.0, 1.0), "    1     4 ", "    1     5 "),
         InitialConditionFileSet::PwpOnly, 1137, ""},
        {"p.u01", std::string(kHeader) + Rule(40) + "    1     1\r\n", InitialConditionFileSet::PwpOnly, 1152,
         "    1     1"},
        {"h.qh01", headCut, InitialConditionFileSet::Head, 1152, lastLine(headCut)},
        // Only the line end gone: the row may be whole, but nothing tells it from a cut one.
        {"h.qh01", headUnended, InitialConditionFileSet::Head, 1152, lastLine(headUnended)},
        {"m.qm01", materialCut, InitialConditionFileSet::HeadAndK, 1151, lastLine(materialCut)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + std::string(": ") + c.text.substr(c.text.size() - 30));
        s.solveInfo = SolveInfoReference{};
        s.solveInfo.startStep = 1;
        if (c.set == InitialConditionFileSet::HeadAndK) {
            s.solveInfo.initialHeadFile = WriteEarlierHeadFile(1);
            s.solveInfo.materialPropertyFile = folder.File(c.name);
        } else if (c.set == InitialConditionFileSet::PwpOnly) {
            s.solveInfo.pwpFile = folder.File(c.name);
        } else {
            s.solveInfo.initialHeadFile = folder.File(c.name);
        }
        folder.Write(c.name, c.text);
        EXPECT_EQ(ReadInitialConditions(c.set), 0);
        ASSERT_EQ(Shown().size(), 1u);
        if (c.line.empty())
            EXPECT_TRUE(IsMessage(Shown()[0], c.message)) << Shown()[0];
        else
            EXPECT_EQ(Shown()[0], LoadProgramString(c.message) + c.line);
        sink->Clear();
    }

    // Missing files.
    s.solveInfo = SolveInfoReference{};
    s.solveInfo.initialHeadFile = folder.File("gone.qh01");
    EXPECT_EQ(ReadInitialConditions(InitialConditionFileSet::Head), 0);
    ExpectOnlyMessage(kFileDoesNotExistMessage);
}

namespace {

// The line of `text` that holds `fragment`, without its line end.
std::string LineOf(const std::string& text, const std::string& fragment) {
    const std::size_t at = text.find(fragment);
    if (at == std::string::npos) return "(not found: " + fragment + ")";
    const std::size_t start = text.rfind('\n', at) + 1;  // npos + 1 is 0
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (end > start && text[end - 1] == '\r') --end;
    return text.substr(start, end - start);
}

}  // namespace

// A value that is no number (or beyond the range of a double) would start the run from garbage: the
// file is refused with its line. A row of a point beyond the element's rule, or of a node or point
// given twice (another one then has no row), belongs to another mesh.
TEST_F(InitialConditionFilesTest, ValuesThatAreNoNumbersAreRefusedWithTheirLine) {
    SolverModelStore& s = Store();
    WriteEarlierHeadFile(1);
    const std::string headFile = folder.Read("model.qh01");
    const std::string headRow = LineOf(headFile.substr(headFile.find("\n    3 ") + 1), "    3 ");
    const std::string material = MaterialFile();
    const struct {
        const char* what;
        const char* name;
        std::string text;
        InitialConditionFileSet set;
        int message;
        const char* refused;  // a fragment of the line the message shows; null: a message without a line
    } cases[] = {
        {"head", "h.qh01", Replaced(headFile, headRow, "    3  nan"), InitialConditionFileSet::Head, 1152,
         "    3  nan"},
        {"temperature", "h.qh01", Replaced(headFile, headRow, "    3  +1.0E+00  +0.0E+00  +0.0E+00  1e400"),
         InitialConditionFileSet::Head, 1152, "  1e400"},
        {"conductivity", "m.qm01", Replaced(material, "     2     3 ", "     2     3  -1.0 inf "),
         InitialConditionFileSet::HeadAndK, 1151, "-1.0 inf "},
        {"ice content", "m.qm01", Replaced(material, "     1     2 ", "     1     2 -1 +1 +1 +1 NaN "),
         InitialConditionFileSet::HeadAndK, 1151, "+1 NaN "},
        {"point beyond the rule", "m.qm01", Replaced(material, "     1     4 ", "     1     9 "),
         InitialConditionFileSet::HeadAndK, 1137, nullptr},
        {"point given twice", "m.qm01", Replaced(material, "     2     3 ", "     2     2 "),
         InitialConditionFileSet::HeadAndK, 1137, nullptr},
        {"node given twice", "h.qh01", Replaced(headFile, headRow, "    2  +1.0E+00"),
         InitialConditionFileSet::Head, 1137, nullptr},
        {"pore-water pressure", "p.u01",
         Replaced(PorePressureFile(1.0, 1.0), "    2     2 ", "    2     2 -nan "),
         InitialConditionFileSet::PwpOnly, 1152, " -nan "},
        // Finite, but beyond what the averaging to the nodes can hold.
        {"pore-water pressure overflowing", "p.u01",
         Replaced(PorePressureFile(1.0, 1.0), "    2     2  +1.000000E+00", "    2     2  1e308"),
         InitialConditionFileSet::PwpOnly, 1152, "  1e308"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        s.solveInfo = SolveInfoReference{};
        s.solveInfo.startStep = 1;
        if (c.set == InitialConditionFileSet::HeadAndK) {
            s.solveInfo.initialHeadFile = WriteEarlierHeadFile(1);
            s.solveInfo.materialPropertyFile = folder.File(c.name);
        } else if (c.set == InitialConditionFileSet::PwpOnly) {
            s.solveInfo.pwpFile = folder.File(c.name);
        } else {
            s.solveInfo.initialHeadFile = folder.File(c.name);
        }
        folder.Write(c.name, c.text);
        EXPECT_EQ(ReadInitialConditions(c.set), 0);
        ASSERT_EQ(Shown().size(), 1u);
        if (c.refused)
            EXPECT_EQ(Shown()[0], LoadProgramString(c.message) + LineOf(c.text, c.refused));
        else
            EXPECT_TRUE(IsMessage(Shown()[0], c.message)) << Shown()[0];
        sink->Clear();
    }
}
