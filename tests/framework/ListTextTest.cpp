// The text that lists copy and print: title line, point heading, selected rows and page layout.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ListText.h"

// Mode 1 keeps the first value after the row number and mode 2 keeps both. The padding blank
// before a positive value is dropped, so " 2.0000e-01" is copied as "2.0000e-01".
TEST(ListTextTest, SelectedRowsKeepTheirValuesByMode) {
    const std::vector<std::string> rows = {"    1\t-1.0000e+01\t 2.0000e-01",
                                           "   12\t 3.0000e+00\t-4.0000e-01"};
    struct Case {
        int mode;
        bool done;
        std::string text;
    } cases[] = {
        {1, true, "-1.0000e+01\r\n3.0000e+00\r\n"},
        {2, true, "-1.0000e+01\t2.0000e-01\r\n3.0000e+00\t-4.0000e-01\r\n"},
        {3, false, ""},
        {0, false, ""},
    };
    for (const Case& c : cases) {
        // The old content shows that a refused mode also empties the output.
        std::string text = "old";
        EXPECT_EQ(ListSelectionText(rows, c.mode, text), c.done) << c.mode;
        EXPECT_EQ(text, c.text) << c.mode;
    }
}

TEST(ListTextTest, TitleAndHeadingLines) {
    EXPECT_EQ(ListTitleLine("Function # 3", ""), "Function # 3");
    EXPECT_EQ(ListTitleLine("Function # 3", "silty sand"), "Function # 3 : silty sand");
    // Uncut, the line would have 270 + 3 for " : " + 20 = 293 characters; it is held to 274.
    EXPECT_EQ(ListTitleLine(std::string(270, 't'), std::string(20, 'd')).size(), 274u);
    EXPECT_EQ(ListHeadingLine("Pressure", "Conductivity"), "Pt. #\tPressure\tConductivity");
    EXPECT_EQ(ListHeadingLine("", "Conductivity"), "");
}

TEST(ListTextTest, CopyTextIsTheTitleLineThenAPointHeadingAfterAnEmptyLineThenTheRows) {
    // Without a heading the rows follow the title directly; the empty line comes with the heading.
    EXPECT_EQ(ListCopyText("Node 5", "", {"X-Coordinate\t1.0000e+000", "Y-Coordinate\t2.0000e+000"}),
              "Node 5\r\nX-Coordinate\t1.0000e+000\r\nY-Coordinate\t2.0000e+000\r\n");
    EXPECT_EQ(ListCopyText("Function # 1", "Pt. #\tSuction\tK", {"1\t1\t2"}),
              "Function # 1\r\n\r\nPt. #\tSuction\tK\r\n1\t1\t2\r\n");
    EXPECT_EQ(ListCopyText("Component", "", {}), "Component\r\n") << "an emptied list copies its title";
}

TEST(ListTextTest, BuildListTextTakesTheEditsCutThenEveryRow) {
    // An empty edit adds no line, so the rows come right after "Project".
    EXPECT_EQ(BuildListText("Project", "", {"a\tb", "c"}), "Project\r\na\tb\r\nc\r\n");
    // The 90 letters lose their last 11, as an edit is cut to 79 characters.
    EXPECT_EQ(BuildListText(std::string(90, 'p'), "x", {}), std::string(79, 'p') + "\r\nx\r\n");
    EXPECT_EQ(BuildListText("", "", {}), "");
}

TEST(ListTextTest, TextLinesEndAtEveryKindOfLineEnd) {
    // The reversed pair \n\r counts as one line end, otherwise an empty line would stand between b
    // and c.
    EXPECT_EQ(SplitTextLines("a\r\nb\n\rc\rd\ne"), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    // The empty line in the middle is kept, but the line end that closes the text opens no further
    // line.
    EXPECT_EQ(SplitTextLines("a\r\n\r\nb\r\n"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(SplitTextLines("").empty());
}

TEST(ListTextTest, PagesHoldTheTitleTheHeadingTwoLinesDownAndTheRows) {
    const std::vector<PrintedListLine> lines = LayOutListPages("T", "H", {"r1", "r2", "r3"}, 4);
    const std::vector<std::tuple<int, int, std::string>> expected = {
        {0, 1, "T"}, {0, 3, "H"}, {0, 4, "r1"}, {1, 1, "r2"}, {1, 2, "r3"}};
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(std::tie(lines[i].page, lines[i].line, lines[i].text),
                  std::tie(std::get<0>(expected[i]), std::get<1>(expected[i]), std::get<2>(expected[i])))
            << i;
    // Without a heading the rows follow the title; a page of one line still prints everything.
    EXPECT_EQ(LayOutListPages("T", "", {"r1"}, 1).back().page, 1);
}
