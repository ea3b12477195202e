// Values the solver's data-file reader cannot run with: a real that is no number ("nan", "inf", or
// beyond the range of a double), an integer beyond 32 bits, and finite values whose conversion
// overflows. Each refuses the file with its line, and the store is left empty.

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "solver/StoreTestSupport.h"

using namespace pellora::test;

namespace {

// The line of `text` that holds `fragment`, without its line end.
std::string LineHolding(const std::string& text, const std::string& fragment) {
    const std::size_t at = text.find(fragment);
    if (at == std::string::npos) return "(not found: " + fragment + ")";
    const std::size_t start = text.rfind('\n', at) + 1;  // npos + 1 is 0
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (end > start && text[end - 1] == '\r') --end;
    return text.substr(start, end - start);
}

}  // namespace

class DataFileValuesTest : public SolverStoreTest {
protected:
    // A copy of the climate fixture with its water table replaced by `segments` rows.
    std::string WithWaterTable(int segments, const std::string& rows) {
        const std::string table =
            "     1     2  +3.0000e+00\r\n     1  +2.0000e+01  +4.0000e+00  +1.0000e+01  +6.0000e+00\r\n"
            "     1  +1.0000e+01  +6.0000e+00  +0.0000e+00  +5.0000e+00\r\n";
        return Variant("transient_climate.qnd",
                       {{table, "     1 " + std::to_string(segments) + "  +3.0000e+00\r\n" + rows}});
    }
};

TEST_F(DataFileValuesTest, ValuesThatAreNoNumbersRefuseTheirLine) {
    const struct {
        const char* what;
        const char* from;
        const char* to;
        const char* refusedAt;  // a fragment of the refused line; null: the changed line
    } cases[] = {
        {"version", " PELLORA 5.20", " PELLORA nan", nullptr},
        {"unit weight of water", "     2     1  +9.8070e+00", "     2     1  nan", nullptr},
        {"convergence tolerance", "    50  +1.0000e-03", "    50  inf", nullptr},
        {"time increment", "     2  +8.6400e+04 +1.72800e+05", "     2  +8.6400e+04 NAN", nullptr},
        {"material direction", "+2.0000e+00  +3.0000e+01  +1.0000e+00", "+2.0000e+00  -nan  +1.0000e+00",
         nullptr},
        {"conductivity point beyond a double", "  -1.0000e+03  +1.0000e-11", "  -1.0000e+03  1e999", nullptr},
        {"boundary function point", "  +2.5920e+05  +4.0000e+00", "  +2.5920e+05  nan", nullptr},
        {"node coordinate", "     2  +1.0000e+00  +0.0000e+00", "     2  inf  +0.0000e+00", nullptr},
        {"node gas type beyond 32 bits", "100.000000 1  0  0 12.000000",
         "100.000000 4294967297  0  0 12.000000", nullptr},
        {"element thickness",
         "     2     6     5     2     3     0     0     0     0     1     4  +1.0000e+00",
         "     2     6     5     2     3     0     0     0     0     1     4  nan", nullptr},
        {"pole", "  +5.0000e+00  -2.0000e+01", "  +5.0000e+00  -inf", nullptr},
        {"flux section segment", "     1  +5.0000e-01  +1.0500e+01", "     1  +5.0000e-01  nan", nullptr},
        {"density", " +0.0000e+00  +1.2000e+00", " +0.0000e+00  nan", nullptr},
        {"water table point", "     1  +2.0000e+01  +4.0000e+00", "     1  nan  +4.0000e+00", nullptr},
        {"edge boundary value", "  +1.0000e-08   120   101 1", "  nan   120   101 1", nullptr},
        {"climate latitude", "  +5.2000e+01 2 1 2", "  nan 2 1 2", nullptr},
        {"climate day", "    2  +2.2000e+01", "    2  nan", nullptr},
        {"thermosyphon", " 1 2.000000 -2.000000", " 1 2.000000 nan", nullptr},
        {"pipe surface", " 1 0.300000 12.000000", " 1 0.300000 inf", nullptr},
        // Counts beyond 32 bits that a scan would wrap to the count the file has.
        {"node count", " NODE           6", " NODE  4294967302", nullptr},
        {"material count", " MATERIAL       1", " MATERIAL 4294967297", nullptr},
        {"time step count", " TIME           3", " TIME  4294967299", nullptr},
        // Numbers beyond 32 bits that a scan would wrap to a node of the model (4294967300 to node 4).
        {"edge node", "     4     5     1     0  +1.0000e-08", "4294967300     5     1     0  +1.0000e-08",
         nullptr},
        // Finite values whose conversion overflows: the day's energy scaled by 200 %, the points a
        // water-content function gets beyond saturation with slope mv, and a pressure head held as the
        // total head above a node at y = 1e308.
        {"scaled climate energy", "  +8.0000e+00 1111111", "  +1.5000e+308 1111111", nullptr},
        {"water-content slope", "+4.0000e-01  +1.0000e-04", "+4.0000e-01  +1.0000e+308",
         "  +0.0000e+00  +4.0000e-01"},
        {"pressure head above a huge elevation",
         "     1  +0.0000e+00  +0.0000e+00  +0.0000e+00  +5.0000e+00 1 120",
         "     1  +0.0000e+00  +1.0000e+308  +0.0000e+00  +1.0000e+308 8 000", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Variant("transient_climate.qnd", {{c.from, c.to}});
        const std::string text = folder.Read(path.substr(path.rfind('/') + 1));
        EXPECT_EQ(Load(path), 0);
        ASSERT_EQ(Shown().size(), 1u);
        const std::string line = LineHolding(text, c.refusedAt ? c.refusedAt : c.to);
        EXPECT_TRUE(IsLineMessage(Shown()[0], line)) << Shown()[0] << "\nexpected line: " << line;
        ExpectEmptyStore();
        sink->Clear();
    }
}

// The same values as numbers the model can use are read.
TEST_F(DataFileValuesTest, LargeFiniteValuesAreRead) {
    const std::string path = Variant(
        "transient_climate.qnd", {{"     2  +1.0000e+00  +0.0000e+00", "     2  +1.0000e+300  +0.0000e+00"},
                                  {"  +8.0000e+00 1111111", "  +5.0000e+307 1111111"}});
    ASSERT_EQ(Load(path), 1);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Store().nodes[1].x, 1e300);
    EXPECT_EQ(Store().climateDays[3].energyValue, 1e308);
}

// A water table is read in ascending x whatever the order of its segments: a long one in falling x
// without waiting for every pair of neighbours, and points that share an x as neighbour exchanges
// leave them.
TEST_F(DataFileValuesTest, WaterTablesAreReadInAscendingX) {
    constexpr int kSegments = 20000;
    std::string rows;
    char row[100];
    for (int i = 0; i < kSegments; ++i) {
        const int x = kSegments - i;
        std::snprintf(row, sizeof row, "     1  %d  %d  %d  %d\r\n", x, 2 * x, x - 1, 2 * (x - 1));
        rows += row;
    }
    ASSERT_EQ(Load(WithWaterTable(kSegments, rows)), 1);
    const SolverModelStore& s = Store();
    ASSERT_EQ(s.waterTablePointCount, kSegments + 1);
    for (int i = 0; i <= kSegments; ++i) {
        ASSERT_EQ(s.waterTable[static_cast<std::size_t>(i)].x, i);
        ASSERT_EQ(s.waterTable[static_cast<std::size_t>(i)].y, 2 * i);
    }

    // A vertical step at x = 5.
    ASSERT_EQ(Load(WithWaterTable(3, "     1  10  4  5  3\r\n     1  5  3  5  1\r\n     1  5  1  0  0\r\n")),
              1);
    const double expected[4][2] = {{0.0, 0.0}, {5.0, 1.0}, {5.0, 3.0}, {10.0, 4.0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.waterTable[static_cast<std::size_t>(i)].x, expected[i][0]);
        EXPECT_EQ(s.waterTable[static_cast<std::size_t>(i)].y, expected[i][1]);
    }
}

// Points that share an x keep the order the neighbour exchanges give them, also in a table too long for
// the exchanges to be made one by one: random tables of few distinct x against the exchanges themselves,
// then a long table in falling x with a vertical step in its middle.
TEST_F(DataFileValuesTest, WaterTablePointsOfOneXKeepTheOrderOfNeighbourExchanges) {
    const auto rowsOf = [](const std::vector<WaterTablePoint>& points) {
        std::string rows;
        char row[100];
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            std::snprintf(row, sizeof row, "     1  %g  %g  %g  %g\r\n", points[i].x, points[i].y,
                          points[i + 1].x, points[i + 1].y);
            rows += row;
        }
        return rows;
    };
    const auto exchanged = [](std::vector<WaterTablePoint> p) {
        for (std::size_t pass = p.size() - 1; pass > 0; --pass)
            for (std::size_t i = 0; i < pass; ++i)
                if (!(p[i + 1].x > p[i].x)) std::swap(p[i], p[i + 1]);
        return p;
    };
    const SolverModelStore& s = Store();

    std::mt19937 random(20261214);
    for (int table = 0; table < 200; ++table) {
        const int distinctX = 1 + static_cast<int>(random() % 4);
        std::vector<WaterTablePoint> points(2 + random() % 11);
        for (std::size_t i = 0; i < points.size(); ++i)
            points[i] = {static_cast<double>(random() % distinctX), static_cast<double>(i)};
        const std::vector<WaterTablePoint> expected = exchanged(points);
        std::string given = "x of the points:";
        for (const WaterTablePoint& p : points) given += " " + std::to_string(static_cast<int>(p.x));
        SCOPED_TRACE(given);
        ASSERT_EQ(Load(WithWaterTable(static_cast<int>(points.size()) - 1, rowsOf(points))), 1);
        ASSERT_EQ(s.waterTablePointCount, static_cast<int>(points.size()));
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(s.waterTable[i].x, expected[i].x) << "point " << i;
            EXPECT_EQ(s.waterTable[i].y, expected[i].y) << "point " << i;
        }
    }

    // The exchanges reverse this table, the points of the step too; made one by one they would take
    // minutes.
    constexpr std::size_t kPoints = 50001;
    std::vector<WaterTablePoint> points(kPoints);
    for (std::size_t i = 0; i < kPoints; ++i)
        points[i] = {static_cast<double>(kPoints - i), static_cast<double>(i)};
    points[kPoints / 2 + 1].x = points[kPoints / 2].x;
    ASSERT_EQ(Load(WithWaterTable(static_cast<int>(kPoints) - 1, rowsOf(points))), 1);
    ASSERT_EQ(s.waterTablePointCount, static_cast<int>(kPoints));
    for (std::size_t i = 0; i < kPoints; ++i) {
        ASSERT_EQ(s.waterTable[i].x, points[kPoints - 1 - i].x) << "point " << i;
        ASSERT_EQ(s.waterTable[i].y, points[kPoints - 1 - i].y) << "point " << i;
    }
}
