#include "framework/DataFileMeshRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// A node row whose every column holds a value of its own, so that a column read into the wrong field
// shows.
const char* const kFullNodeRow =
    "7 1.5 2.5 3.5 4.5 6 7 1 9 99 0.125 -2.75 3 11 12 1 13 14 15 1 8.5 80 2 16 17 0.25 1 0.375";

}  // namespace

TEST(DataFileMeshRows, ANodeRowGivesEachColumnItsField) {
    NodeRow<double> n;
    const RowScan scan = ScanNodeRow(kFullNodeRow, n);
    EXPECT_EQ(scan.columns, 28);
    EXPECT_FALSE(scan.refused);
    EXPECT_EQ(n.number, 7);
    EXPECT_EQ(n.x, 1.5);
    EXPECT_EQ(n.y, 2.5);
    EXPECT_EQ(n.z, 3.5);
    EXPECT_EQ(n.hydraulicValue, 4.5);
    EXPECT_EQ(n.hydraulicType, 6);
    EXPECT_EQ(n.hydraulicFunction, 7);
    EXPECT_EQ(n.review, 1);
    EXPECT_EQ(n.hydraulicModifier, 9);
    EXPECT_EQ(n.coverCode, 99);
    EXPECT_EQ(n.concentration, 0.125);
    EXPECT_EQ(n.thermalValue, -2.75);
    EXPECT_EQ(n.thermalType, 3);
    EXPECT_EQ(n.thermalFunction, 11);
    EXPECT_EQ(n.thermalModifier, 12);
    EXPECT_EQ(n.climateDataSet, 1);
    EXPECT_EQ(n.laiFunction, 13);
    EXPECT_EQ(n.rootDepthFunction, 14);
    EXPECT_EQ(n.pmlFunction, 15);
    EXPECT_EQ(n.initialType, 1);
    EXPECT_EQ(n.initialValue, 8.5);
    EXPECT_EQ(n.laiScale, 80);
    EXPECT_EQ(n.gasType, 2);
    EXPECT_EQ(n.gasFunction, 16);
    EXPECT_EQ(n.gasModifier, 17);
    EXPECT_EQ(n.gasValue, 0.25);
    EXPECT_EQ(n.gasInitialType, 1);
    EXPECT_EQ(n.gasInitialValue, 0.375);

    // The float row reads the same columns.
    NodeRow<float> f;
    EXPECT_EQ(ScanNodeRow(kFullNodeRow, f).columns, 28);
    EXPECT_EQ(f.gasInitialValue, 0.375f);
    EXPECT_EQ(f.coverCode, 99);
}

// The scan stops at the first column that is no number; a number no field can hold refuses the row,
// where a formatted scan would wrap it or carry it on.
TEST(DataFileMeshRows, ARowEndsAtItsFirstColumnThatIsNoNumber) {
    const struct {
        const char* line;
        int columns;
        bool refused;
    } cases[] = {
        {"", 0, false},
        {"3 1.0 2.0", 3, false},
        {"3 1.0 2.0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 100", 22, false},
        {"3 1.0 two 0", 2, false},
        {"3 1.0 2.0 0 0 1.5", 6, false},  // a type column reads 1; ".5" is no integer
        {"4294967297 1.0 2.0", 0, true},
        {"3 1.0 2.0 0 0 99999999999", 5, true},
        {"3 nan 2.0", 1, true},
        {"3 1.0 inf", 2, true},
        {"3 1.0 1e999", 2, true},
    };
    for (const auto& c : cases) {
        NodeRow<double> n;
        const RowScan scan = ScanNodeRow(c.line, n);
        EXPECT_EQ(scan.columns, c.columns) << c.line;
        EXPECT_EQ(scan.refused, c.refused) << c.line;
    }
    // A real beyond a float's range refuses the float row only.
    NodeRow<float> f;
    EXPECT_TRUE(ScanNodeRow("3 1e39 0", f).refused);
    NodeRow<double> d;
    EXPECT_FALSE(ScanNodeRow("3 1e39 0", d).refused);
}

TEST(DataFileMeshRows, ColumnsARowDoesNotGiveKeepTheirDefaults) {
    NodeRow<float> n;
    ScanNodeRow("5 1 2 3 4 1", n);
    EXPECT_EQ(n.hydraulicType, 1);
    EXPECT_EQ(n.hydraulicFunction, 0);
    EXPECT_EQ(n.laiScale, 100.0f);  // the full leaf area index
    EXPECT_EQ(n.gasInitialValue, 0.0f);
}

// A float column is read as a float, not rounded to a double first: the two roundings part for a
// number just above half way between two floats.
TEST(DataFileMeshRows, FloatColumnsAreRoundedOnce) {
    NodeRow<float> n;
    ASSERT_EQ(ScanNodeRow("1 1.0000000596046447753906251 0", n).columns, 3);
    EXPECT_EQ(n.x, std::nextafter(1.0f, 2.0f));
}

TEST(DataFileMeshRows, APackedRowSplitsItsCodesByTheirWidths) {
    const struct {
        const char* line;
        int columns;
        int type, function, review, modifier;
    } cases[] = {
        {"2 1.0 2.0 0.0 5.0 0.0 102300", 10, 1, 2, 3, 0},
        {"2 1.0 2.0 0.0 5.0 0.0 412150", 10, 4, 12, 1, 50},
        {"2 1.0 2.0 0.0 5.0 0.0 1 2 3 4", 10, 1, 2, 3, 4},  // blanks between the codes are passed over
        {"2 1.0 2.0 0.0 5.0 0.0 1023", 9, 1, 2, 3, 0},
        {"2 1.0 2.0 0.0 5.0 0.0 -5", 6, 0, 0, 0, 0},  // one character: a sign without its digit
        {"2 1.0 2.0 0.0 5.0 0.0 1-5", 8, 1, -5, 0, 0},  // a sign counts in its width
        {"2 1.0 2.0", 3, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        NodeRow<float> n;
        const RowScan scan = ScanPackedNodeRow(c.line, n);
        EXPECT_EQ(scan.columns, c.columns) << c.line;
        EXPECT_FALSE(scan.refused) << c.line;
        EXPECT_EQ(n.hydraulicType, c.type) << c.line;
        EXPECT_EQ(n.hydraulicFunction, c.function) << c.line;
        EXPECT_EQ(n.review, c.review) << c.line;
        EXPECT_EQ(n.hydraulicModifier, c.modifier) << c.line;
    }
    NodeRow<float> n;
    ScanPackedNodeRow("2 1.0 2.0 0.5 5.0 7.0 102300", n);
    EXPECT_EQ(n.z, 0.5f);
    EXPECT_EQ(n.hydraulicValue, 5.0f);  // the value after it is no program's
}

TEST(DataFileMeshRows, AnElementRowGivesEachColumnItsField) {
    ElementRow<double> e;
    RowScan scan = ScanElementRow("4 1 2 3 5 6 7 8 9 2 4 0.5 -1 1 3", e);
    EXPECT_EQ(scan.columns, 15);
    EXPECT_EQ(e.number, 4);
    const int nodes[8] = {1, 2, 3, 5, 6, 7, 8, 9};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(e.nodes[k], nodes[k]) << k;
    EXPECT_EQ(e.material, 2);
    EXPECT_EQ(e.integrationPoints, 4);
    EXPECT_EQ(e.thickness, 0.5);
    EXPECT_EQ(e.xInfinity, -1);
    EXPECT_EQ(e.yInfinity, 1);
    EXPECT_EQ(e.coverLayer, 3);

    ElementRow<float> f;
    scan = ScanElementRow("4 1 2 3 0 0 0 0 0 2 1", f);
    EXPECT_EQ(scan.columns, kElementRowColumns - 1);
    EXPECT_EQ(f.thickness, 0.0f);
    EXPECT_TRUE(ScanElementRow("4 1 2 3 0 0 0 0 0 2 1 1.0 0 0 3000000000", f).refused);
}
