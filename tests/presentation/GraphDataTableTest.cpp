// The Graph Data table as text, for tables filled by hand: the series form and the all-data form with
// each delimiter.

#include "presentation/GraphDataTable.h"
#include "presentation/GraphSeries.h"
#include "presentation/PresentationTestSupport.h"
#include "results/ResultQuantities.h"

using namespace pellora::test;

namespace {

class GraphDataTable : public ContourModelTest {
protected:
    void SetUp() override {
        ContourModelTest::SetUp();
        ResultsModel& m = TheResultsModel();
        ASSERT_TRUE(AllocGlobalArray(m.steps, 2));
        m.steps[0] = ResultStep{"", 0.0f, -1};
        m.steps[1] = ResultStep{"", 3600.0f, 2};
        AddNode(0.0f, 0.0f, 0.0f);
        AddNode(1.5f, -2.0f, 0.0f);
        ResetGraphData();
        GraphData& g = TheGraphData();
        g.yCode = static_cast<std::int32_t>(ResultParameterCode::TotalHead);
        g.xCode = kGraphDistanceCode;
        g.steps = {0, 1};
        g.items = {1, 2};
        g.points = 2;
        g.series = 2;
        g.positions = {0.0, 0.0, 2.5, 2.5};
        g.values = {10.0, 9.5, -1.25, 1e-3};
    }
};

TEST_F(GraphDataTable, SeriesLinesForEachDelimiter) {
    struct Case {
        char delimiter;
        std::vector<std::string> lines;
    } cases[] = {
        {'\t',
         {"Pt #\tDistance\tTotal Head0\tTotal Head2", "1\t+0.0000e+00\t+1.0000e+01\t+9.5000e+00",
          "2\t+2.5000e+00\t-1.2500e+00\t+1.0000e-03"}},
        {',',
         {"Pt #,Distance,Total Head0,Total Head2", "1,+0.0000e+00,+1.0000e+01,+9.5000e+00",
          "2,+2.5000e+00,-1.2500e+00,+1.0000e-03"}},
        {' ',
         {"Pt # Distance Total Head0 Total Head2", "1 +0.0000e+00 +1.0000e+01 +9.5000e+00",
          "2 +2.5000e+00 -1.2500e+00 +1.0000e-03"}},
        {0,  // an empty custom delimiter: the fields directly joined
         {"Pt #DistanceTotal Head0Total Head2", "1+0.0000e+00+1.0000e+01+9.5000e+00",
          "2+2.5000e+00-1.2500e+00+1.0000e-03"}},
    };
    for (const Case& c : cases) EXPECT_EQ(GraphDataLines(c.delimiter), c.lines) << int(c.delimiter);
    // Selected only with nothing selected: the header alone.
    EXPECT_EQ(GraphDataLines('\t', [](int) { return false; }),
              (std::vector<std::string>{"Pt #\tDistance\tTotal Head0\tTotal Head2"}));
    // Over time the series are nodes and the headings carry the node numbers.
    TheGraphData().xCode = kGraphTimeCode;
    EXPECT_EQ(GraphDataHeaderLine(','), "Pt #,Time,Total Head1,Total Head2");
}

TEST_F(GraphDataTable, AllDataFormStartsWithTheElapsedTimes) {
    GraphData& g = TheGraphData();
    g.allData = true;
    g.positions = {0.0, 1.5, 0.0, -2.0};  // the x of every node, then the y
    EXPECT_EQ(GraphDataLines(','),
              (std::vector<std::string>{"Node,X Coordinate,Y Coordinate,Total Head0,Total Head2",
                                        "-,---Elapsed--,--Time----->,+0.0000e+00,+3.6000e+03",
                                        "1,+0.0000e+00,+0.0000e+00,+1.0000e+01,+9.5000e+00",
                                        "2,+1.5000e+00,-2.0000e+00,-1.2500e+00,+1.0000e-03"}));
    EXPECT_EQ(GraphDataRowLine(0, 0), "0---Elapsed----Time----->+0.0000e+00+3.6000e+03");
    // The elapsed-time row only when row 0 is selected.
    EXPECT_EQ(GraphDataLines(',', [](int row) { return row == 2; }).size(), 2u);
    EXPECT_EQ(GraphDataCells(0)[3], "+0.00000e+00");
    EXPECT_EQ(GraphDataCells(1)[0], "    1");
}

}  // namespace
