// The result codes, where each value of a node comes from, and the five lists of quantities.

#include <gtest/gtest.h>

#include <set>

#include "framework/StringTable.h"
#include "resources/StringResources.h"
#include "results/ResultParameterLists.h"
#include "results/ResultQuantities.h"

namespace {

// Keeps list order and duplicates, so comparing the result with a vector checks the sequence as
// well as the membership, and std::count on it can reveal a code listed twice.
std::vector<std::int32_t> Codes(std::span<const ResultParameter> list) {
    std::vector<std::int32_t> codes;
    for (const ResultParameter& p : list) codes.push_back(p.code);
    return codes;
}

}  // namespace

TEST(ResultQuantitiesTest, GetResultValueReadsEachCodeFromItsFieldOrWord) {
    pellora::RecordTable<ContourNode> nodes(3);
    pellora::RecordTable<NodeResults> results(3);
    // All three records count as held, but only the middle one is filled below. The others stay
    // cleared for the checks after the loop.
    nodes.SetCount(3);
    results.SetCount(3);
    ContourNode& node = nodes[1];
    // Node numbers start at 1 and records at 0, so node 2 lives in record 1, in both tables.
    node.number = 2;
    node.x = 1.5f;
    node.y = -2.5f;
    node.z = 7.0f;
    node.totalHead = 12.25f;
    node.temperature = -3.0f;
    node.gasConcentration = 0.21f;
    // Each word holds 100 plus its own index, so an expected value names the word it came from:
    // code 12 expects 140, which is word 40, and code 114 expects 113, which is word 13.
    for (int w = 0; w < kNodeResultWords; ++w) results[1].words[w] = 100.0f + w;

    struct Case {
        std::int32_t code;
        float expected;  // the sentinel when the code leaves the value alone
    };
    // Differs from every field and word set above, so a value left alone cannot be mistaken for
    // one that was read.
    constexpr float kUntouched = -999.0f;
    const Case cases[] = {
        {0, kUntouched},  {1, kUntouched},   {2, kUntouched},   {3, 1.5f},         {4, -2.5f},
        {5, 7.0f},        {6, 12.25f},       {7, 100.0f},       {8, 101.0f},       {9, 102.0f},
        {10, 103.0f},     {11, 104.0f},      {12, 140.0f},      {13, 141.0f},      {14, 142.0f},
        {15, 143.0f},     {16, 144.0f},      {17, 145.0f},      {18, 146.0f},      {19, 147.0f},
        {20, kUntouched}, {21, kUntouched},  {22, -3.0f},       {23, kUntouched},  {101, 126.0f},
        {107, 107.0f},    {108, 108.0f},     {109, 109.0f},     {110, 110.0f},     {111, 111.0f},
        {112, 112.0f},    {113, kUntouched}, {114, 113.0f},     {119, 118.0f},     {120, 119.0f},
        {126, 125.0f},    {127, 127.0f},     {134, 134.0f},     {135, kUntouched}, {141, kUntouched},
        {142, 135.0f},    {143, 136.0f},     {144, kUntouched}, {149, kUntouched}, {150, 0.21f},
        {151, 105.0f},    {152, 137.0f},     {153, kUntouched}, {154, 106.0f},     {999, kUntouched},
    };
    for (const Case& c : cases) {
        // Starts again from the sentinel for each code; otherwise a code that writes nothing would
        // show the value of the code before it.
        float out = kUntouched;
        // The return value speaks for the node and not for the code: even 999, which has no value,
        // returns 1 and leaves the output as it was.
        EXPECT_EQ(GetResultValue(nodes, results, c.code, 2, out), 1) << c.code;
        EXPECT_EQ(out, c.expected) << "code " << c.code;
    }

    // A skipped node number reads the cleared record; nodes the tables do not hold are refused.
    float out = kUntouched;
    // Record 0 was never given a number, yet the call succeeds and overwrites the sentinel with
    // the cleared head of 0.
    EXPECT_EQ(GetResultValue(nodes, results, 6, 1, out), 1);
    EXPECT_EQ(out, 0.0f);
    // With three records the valid node numbers are 1 to 3, so 0 and 4 are the nearest ones
    // outside on either side.
    EXPECT_EQ(GetResultValue(nodes, results, 6, 0, out), 0);
    EXPECT_EQ(GetResultValue(nodes, results, 6, 4, out), 0);
    pellora::RecordTable<NodeResults> missing;
    // Code 6 takes its value from the node record alone, but the call is still refused when the
    // results table lacks that node.
    EXPECT_EQ(GetResultValue(nodes, missing, 6, 1, out), 0);
}

TEST(ResultQuantitiesTest, TheCodeTableNamesEachFileAndTheLogarithmicCodes) {
    std::size_t count = 0;
    const ResultCodeInfo* table = ResultCodeTable(count);
    EXPECT_EQ(count, 69u);
    std::set<std::int32_t> logarithmic;
    for (std::size_t k = 0; k < count; ++k) {
        // Codes must rise strictly, which also rules out duplicates. The first entry has no
        // predecessor to compare with.
        if (k > 0) {
            EXPECT_LT(static_cast<int>(table[k - 1].code), static_cast<int>(table[k].code));
        }
        if (table[k].logarithmic) logarithmic.insert(static_cast<std::int32_t>(table[k].code));
    }
    // Comparing whole sets catches a flag that is missing as well as one set on a code that should
    // not have it.
    EXPECT_EQ(logarithmic, (std::set<std::int32_t>{10, 11, 12, 16, 17, 107, 108, 109, 110, 111, 112}));
    struct Case {
        std::int32_t code;
        unsigned file;
    };
    // A file of 0 marks a value that needs no optional result file, such as coordinate code 3.
    // Codes 141 and 153 belong to a file here although GetResultValue leaves its output alone for
    // them.
    const Case cases[] = {{3, 0},
                          {6, kHeadFileFlag},
                          {9, kHeadFileFlag},
                          {151, kHeadFileFlag},
                          {12, kVelocityFileFlag},
                          {15, kVelocityFileFlag},
                          {112, kVelocityFileFlag},
                          {16, kMaterialPropertyFileFlag},
                          {152, kMaterialPropertyFileFlag},
                          {114, kCoverFluxFileFlag},
                          {153, kCoverFluxFileFlag},
                          {101, kWaterBalanceFileFlag},
                          {141, kWaterBalanceFileFlag}};
    for (const Case& c : cases) {
        const ResultCodeInfo* info = FindResultCode(c.code);
        // Must stop the test on null, because the next line reads through the pointer.
        ASSERT_NE(info, nullptr) << c.code;
        EXPECT_EQ(info->file, c.file) << c.code;
    }
    // The numbering has gaps, and a lookup in a gap gives null. Codes 20 and 21 are among them
    // even though the graph X list uses both.
    for (std::int32_t unused : {20, 21, 23, 100, 102, 106, 113, 155})
        EXPECT_EQ(FindResultCode(unused), nullptr);
}

TEST(ResultParameterListsTest, TheFiveListsHoldTheirEntriesInOrder) {
    EXPECT_EQ(NodeInfoParameters().size(), 52u);
    EXPECT_EQ(ElementInfoParameters().size(), 22u);
    EXPECT_EQ(GraphYParameters().size(), 62u);
    EXPECT_EQ(GraphXParameters().size(), 4u);
    EXPECT_EQ(ContourParameters().size(), 23u);

    // The order matters as much as the content, since entries are also picked by position: index 5
    // is code 10.
    EXPECT_EQ(Codes(ContourParameters()),
              (std::vector<std::int32_t>{22,  150, 6,   7,   8,   10, 11, 12, 107, 108, 109, 110,
                                         111, 112, 142, 143, 152, 13, 14, 15, 16,  17,  18}));
    EXPECT_EQ(Codes(GraphXParameters()), (std::vector<std::int32_t>{20, 3, 4, 21}));
    EXPECT_EQ(Codes(ElementInfoParameters()),
              (std::vector<std::int32_t>{1,   2,   7,   10,  11, 12, 107, 108, 109, 110, 111,
                                         112, 142, 143, 152, 13, 14, 15,  16,  17,  18,  19}));
    const std::vector<std::int32_t> node = Codes(NodeInfoParameters());
    // Only the first 11 of the 52 entries are compared in order, with the last one checked
    // separately below.
    EXPECT_EQ(std::vector<std::int32_t>(node.begin(), node.begin() + 11),
              (std::vector<std::int32_t>{0, 3, 4, 5, 22, 150, 151, 6, 7, 8, 9}));
    EXPECT_EQ(node.back(), 134);

    // The graph kinds run 1 (node values), 2, 3, then the mesh totals (5) before the layer fluxes (4).
    std::vector<std::int32_t> kinds;
    // Records a kind only when it differs from the one before, so each run shrinks to one entry:
    // 1, 1, 2, 2, 3 gives 1, 2, 3. A kind that came back later would appear twice and fail the
    // comparison.
    for (const ResultParameter& p : GraphYParameters())
        if (kinds.empty() || kinds.back() != p.graphKind) kinds.push_back(p.graphKind);
    EXPECT_EQ(kinds, (std::vector<std::int32_t>{1, 2, 3, 5, 4}));
    EXPECT_EQ(GraphYParameters().front().code, 22);
    EXPECT_EQ(GraphYParameters().back().code, 153);

    // Boundary flux, gas flux and the water-content slope are listed and graphed but never contoured.
    for (std::int32_t code : {9, 151, 19}) {
        const std::vector<std::int32_t> contour = Codes(ContourParameters());
        EXPECT_EQ(std::count(contour.begin(), contour.end(), code), 0) << code;
        const std::vector<std::int32_t> graph = Codes(GraphYParameters());
        // Exactly one, so a duplicate entry fails as well as a missing one.
        EXPECT_EQ(std::count(node.begin(), node.end(), code), 1) << code;
        EXPECT_EQ(std::count(graph.begin(), graph.end(), code), 1) << code;
    }
}

TEST(ResultParameterListsTest, EveryLabelOfTheListsIsInTheStringTable) {
    // The string table has to be installed before the label lookups below.
    InstallContourStrings();
    // The data pointers of these two identify the lists inside the loop, where each list is a copy
    // that still points to the same entries.
    const auto graphY = GraphYParameters(), graphX = GraphXParameters();
    for (auto list : {NodeInfoParameters(), ElementInfoParameters(), graphY, graphX, ContourParameters()})
        for (const ResultParameter& p : list) {
            EXPECT_FALSE(LoadProgramString(p.labelId).empty()) << p.labelId;
            EXPECT_FALSE(LoadProgramString(p.shortLabelId).empty()) << p.shortLabelId;
            // Only the graph lists have short labels of their own.
            const bool graph = list.data() == graphY.data() || list.data() == graphX.data();
            if (!graph) {
                EXPECT_EQ(p.labelId, p.shortLabelId) << p.labelId;
            }
            // Checks both directions: every graph Y entry has a kind other than 0, and entries of
            // the other four lists, graph X included, have 0.
            EXPECT_EQ(p.graphKind != 0, list.data() == graphY.data()) << p.labelId;
            // Each code the lists show as a node value has a meaning in the code table.
            const ResultCodeInfo* info = FindResultCode(p.code);
            // These two graph X codes have no entry in the code table, so a null result is
            // expected for them.
            if (p.code != 20 && p.code != 21) {
                EXPECT_NE(info, nullptr) << p.code;
            }
        }
    // Index 5 is code 10, one of the logarithmic codes, which the label shows too.
    EXPECT_EQ(LoadProgramString(ContourParameters()[5].labelId), "X-Velocity (log)");
    EXPECT_EQ(LoadProgramString(480), "Node ");
    EXPECT_EQ(LoadProgramString(417), "Node Act. Transpiration over time interval (mm or inches / L^2)");
    // The comparison is exact: the doubled space and the trailing space are part of the text.
    EXPECT_EQ(LoadProgramString(407), "Node Net Rad. over time interval  (MJ/m^2 or BTU/ft^2) ");
}
