// The mesh of the data file as the results program reads it, by the rules of each data-file version,
// and what a malformed file gets.

#include <fcntl.h>
#include <unistd.h>

#include "framework/RunningProgram.h"
#include "results/DataFileMesh.h"
#include "results/ElementGeometry.h"
#include "results/ResultsMessages.h"
#include "results/ResultsTestSupport.h"

using namespace pellora::test;

namespace {

// A node row of the 28 columns.
std::string NodeRow(int number, double x, double y, int type, double value, int cover, int function = 0,
                    int modifier = 0) {
    return DataFileLine(
        " %5d %+12.4e %+12.4e %+12.4e %+12.4e %1d %02d %1d %02d %1d %+12.4e %+12.4e %1d %02d %02d "
        "%1d %02d %02d %02d %1d %+12.4e %f %d %2d %2d %f %d %+12.4e",
        number, x, y, 0.5, value, type, function, 0, modifier, cover, 0.0, 0.0, 2, 0, 0, 3, 0, 0, 0, 0, 0.0,
        100.0, 4, 0, 0, 0.0, 0, 0.0);
}

// Two quadrilaterals side by side over nodes 1 to 6 (1, 2, 3 at the bottom, 4, 5, 6 on top).
std::string TwoQuads(const std::string& nodeRows, const std::string& boundary,
                     const char* version = " PELLORA 5.20", int nodeCount = 6) {
    std::string t;
    if (version) t += std::string(" FILEINFO\r\n") + version + "\r\n";
    t += " TITLE\r\n  Title one   \r\n Title two\r\n DATESTAMP 26/12/12                \r\n"
         " TIMESTAMP 05:24:52                \r\n";
    t += " ANALYSIS\r\n     1     1  +9.8070e+00     1\r\n";
    t += KeywordLine("MATERIAL", 2);
    t += " 1 1 1 1 1 +2.0e+00 +3.0e+01 0\r\n 2 0 3 0 0 +1.0e+00 +0.0e+00 0\r\n";
    t += KeywordLine("NODE", static_cast<std::size_t>(nodeCount)) + nodeRows;
    t += KeywordLine("ELEMENT", 2);
    t += "     1     5     4     1     2     0     0     0     0     1     4  +1.0e+00   0   0 7\r\n";
    t += "     2     6     5     2     3     0     0     0     0     2     9  +1.0e+00   1  -1 0\r\n";
    t += KeywordLine("POLE", 1) + " +5.0e+00 -2.5e+00\r\n";
    t += KeywordLine("FLUX", 1) +
         "     1     2\r\n     1 +0.5 -0.1 +0.5 +1.1\r\n     1 +0.5 +1.1 +1.5 +1.1\r\n";
    t += boundary;
    return t;
}

std::string SixNodes(int coverLast = 99, int typeOfFirst = 1) {
    return NodeRow(1, 0, 0, typeOfFirst, 5.0, 0) + NodeRow(2, 1, 0, 3, 2e-6, 1, 4, 5) +
           NodeRow(3, 2, 0, 3, 4e-6, 2, 6) + NodeRow(4, 0, 1, 0, 0.0, 0) + NodeRow(5, 1, 1, 0, 0.0, 99) +
           NodeRow(6, 2, 1, 0, 0.0, coverLast);
}

class DataFileMeshTest : public ResultsTest {
protected:
    // Reads `text` as the data file; on failure the reader's message is shown as the caller shows it.
    int ReadMesh(const std::string& text) {
        folder.Write("mesh.qnd", text);
        const int file = ::open(folder.File("mesh.qnd").c_str(), O_RDONLY);
        LineReaderState state;
        DataFileLineSource lines(file, state);
        const int result = ReadDataFileMesh(lines, folder.File("mesh.qnd"));
        ReadLine(file, "clearbuf", 0, state);
        ::close(file);
        if (!result) lines.ShowFailure(MainWindowOwner(), kCannotReadFileMessage, folder.File("mesh.qnd"));
        return result;
    }
    static const ContourEdge* Edge(int a, int b) {
        const auto& edges = TheResultsModel().edges;
        std::size_t index = 0;
        return ContourFindEdge(a, b, edges.Data(), edges.Count(), index) ? &edges[index] : nullptr;
    }
};

}  // namespace

TEST_F(DataFileMeshTest, AFileOfTheCurrentVersionGivesEveryTableOfTheMesh) {
    const std::string boundary =
        KeywordLine("qBOUNDARY", 2) +
        "     3     2     2     0  -1.0e-03     7     8 1  +2.0e+00     9    10 1\r\n"
        "     1     6     1     0  +9.0e+00     1     1 1  +9.0e+00     1     1 1\r\n" +
        KeywordLine("MATLCOLOR", 2) + "     1   255     0   300\r\n     2    -1    16    32\r\n";
    ASSERT_EQ(ReadMesh(TwoQuads(SixNodes(), boundary)), 1) << Shown().front();
    const ResultsModel& m = TheResultsModel();
    EXPECT_FLOAT_EQ(m.version, 5.2f);
    EXPECT_EQ(m.title1, "Title one");
    EXPECT_EQ(m.title2, "Title two");
    EXPECT_EQ(m.dateStamp, "26/12/12");
    EXPECT_EQ(m.timeStamp, "05:24:52");

    ASSERT_EQ(m.materials.Count(), 2u);
    EXPECT_EQ(m.materials[0].conductivityFunction, 1);
    EXPECT_FLOAT_EQ(m.materials[0].kRatio, 2.0f);
    EXPECT_FLOAT_EQ(m.materials[0].kDirection, 30.0f);
    EXPECT_EQ(m.materials[1].conductivityFunction, 0);
    EXPECT_EQ(m.materials[1].waterContentFunction, 3);
    EXPECT_EQ(m.materials[0].colour, pellora::PaletteRgb(255, 0, 44));  // each component modulo 256
    EXPECT_EQ(m.materials[1].colour, pellora::PaletteRgb(255, 16, 32));

    ASSERT_EQ(m.nodes.Count(), 6u);
    ASSERT_EQ(m.nodeResults.Count(), 6u);
    const ContourNode& second = m.nodes[1];
    EXPECT_EQ(second.number, 2);
    EXPECT_EQ(second.x, 1.0f);
    EXPECT_EQ(second.z, 0.5f);
    EXPECT_EQ(second.hydraulicType, 3);
    EXPECT_EQ(second.coverCode, 1);
    EXPECT_EQ(second.thermalType, 2);
    EXPECT_EQ(second.climateDataSet, 3);
    EXPECT_EQ(second.gasType, 4);
    // With qBOUNDARY the edge data comes from its rows, and the nodes keep theirs.
    EXPECT_EQ(second.hydraulicFunction, 4);
    EXPECT_FLOAT_EQ(second.hydraulicValue, 2e-6f);
    EXPECT_EQ(m.coverNodes.Count(), 3u);  // layers 1 and 2 and the ground surface

    ASSERT_EQ(m.elements.Count(), 2u);
    EXPECT_EQ(m.elements[0].nodes[0], 5);
    EXPECT_EQ(m.elements[0].lastWord, 7);
    EXPECT_EQ(m.elements[1].material, 2);
    EXPECT_EQ(m.elements[1].pointCount, 9);
    EXPECT_EQ(m.elements[1].xInfinity, 1);
    EXPECT_EQ(m.elements[1].yInfinity, -1);
    EXPECT_EQ(m.infiniteElementCount, 1);
    EXPECT_EQ(m.poleX, 5.0f);
    EXPECT_EQ(m.poleY, -2.5f);

    ASSERT_EQ(m.fluxSections.Count(), 1u);
    EXPECT_EQ(m.fluxSections[0].segmentCount, 2);
    ASSERT_EQ(m.fluxSegments[0].Count(), 2u);
    EXPECT_EQ(m.fluxSegments[0][1].x2, 1.5);
    EXPECT_EQ(m.fluxSegments[0][1].boxX2, 1.5);

    EXPECT_EQ(m.edges.Count(), 7u);
    const ContourEdge* side = Edge(2, 3);
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->hydraulicFlag, 1);
    EXPECT_FLOAT_EQ(side->hydraulicValue, -1e-3f);
    EXPECT_EQ(side->hydraulicFunction, 7);
    EXPECT_EQ(side->hydraulicModifier, 8);
    EXPECT_FLOAT_EQ(side->gasValue, 2.0f);
    EXPECT_EQ(side->gasFunction, 9);
    EXPECT_EQ(side->gasFlag, 1);
    const ContourEdge* shared = Edge(5, 2);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->element1, 1);
    EXPECT_EQ(shared->element2, 2);
    EXPECT_EQ(shared->hydraulicFlag, 0);
    // The row for nodes 1 and 6, which share no side, changed nothing.
    for (const ContourEdge& edge : m.edges) {
        if (edge.node1 != 2 || edge.node2 != 3) {
            EXPECT_EQ(edge.hydraulicFlag, 0) << edge.node1 << "-" << edge.node2;
        }
    }
}

TEST_F(DataFileMeshTest, EachVersionIsReadByItsRules) {
    const std::string sevenColumns =
        KeywordLine("qBOUNDARY", 1) + "     2     3     2     0  -1.0e-03     7     8\r\n";
    // Files before version 4: number, x, y, z, value, a value not kept, then type, function, review and
    // modifier as digits without separators.
    const std::string oldRows =
        " 1 0 0 0.5 5.0 7.0 103002\r\n 2 1 0 0 2e-6 0 304005\r\n 3 2 0 0 4e-6 0 306000\r\n"
        " 4 0 1 0 0 0 000000\r\n 5 1 1 0 0 0 000000\r\n 6 2 1 0 0 0 800000\r\n";
    struct Case {
        const char* name;
        const char* version;  // the FILEINFO line, null for none
        std::string nodes;
        std::string boundary;
        float readAs;
        const char* dateStamp;
        bool gasRead;
    };
    const Case cases[] = {
        {"no FILEINFO: version 2.0", nullptr, oldRows, sevenColumns, 2.0f, "DATESTAMP 26/12/12", false},
        {"FILEINFO 4.5, read as 5.1", " PELLORA 4.5", SixNodes(), sevenColumns, 5.1f, "26/12/12", false},
        {"FILEINFO 5.12", " PELLORA 5.12", SixNodes(), sevenColumns, 5.12f, "26/12/12", false},
        {"FILEINFO 5.13 with the gas columns", " PELLORA 5.13", SixNodes(),
         KeywordLine("qBOUNDARY", 1) +
             "     2     3     2     0  -1.0e-03     7     8 0  +2.0e+00     9    10 1\r\n",
         5.13f, "26/12/12", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ResetResultsModel(1, 0), 1);
        ASSERT_EQ(ReadMesh(TwoQuads(c.nodes, c.boundary, c.version)), 1)
            << (Shown().empty() ? "" : Shown().back());
        const ResultsModel& m = TheResultsModel();
        EXPECT_FLOAT_EQ(m.version, c.readAs);
        EXPECT_EQ(m.dateStamp, c.dateStamp);
        EXPECT_EQ(m.nodes[0].hydraulicType, 1);
        EXPECT_EQ(m.nodes[0].hydraulicFunction, c.version ? 0 : 3);
        const ContourEdge* side = Edge(2, 3);
        ASSERT_NE(side, nullptr);
        // Seven columns carry no flag: the side has the hydraulic condition.
        EXPECT_EQ(side->hydraulicFlag, c.gasRead ? 0 : 1);
        EXPECT_EQ(side->hydraulicModifier, 8);
        EXPECT_EQ(side->gasFunction, c.gasRead ? 9 : 0);
        if (!c.version) {
            EXPECT_EQ(m.nodes[0].hydraulicModifier, 2);
            EXPECT_EQ(m.nodes[1].reviewCode, 0);
            EXPECT_EQ(m.nodes[5].hydraulicType, 1);  // the pressure-head type 8
            EXPECT_EQ(m.coverNodes.Count(), 0u);
        }
    }
}

TEST_F(DataFileMeshTest, WithoutQBoundaryTheSidesTakeTheUnitFluxOfTheirNodes) {
    // Nodes 2 and 3 carry the unit flux: the side between them takes the mean of their values and the
    // first node's function and modifier as the element runs (2 before 3), and the nodes keep only the type.
    ASSERT_EQ(ReadMesh(TwoQuads(SixNodes(), "")), 1);
    const ResultsModel& m = TheResultsModel();
    const ContourEdge* side = Edge(2, 3);
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->hydraulicFlag, 1);
    EXPECT_FLOAT_EQ(side->hydraulicValue, 3e-6f);
    EXPECT_EQ(side->hydraulicFunction, 4);
    EXPECT_EQ(side->hydraulicModifier, 5);
    for (int n : {2, 3}) {
        EXPECT_EQ(m.nodes[n - 1u].hydraulicType, 3);
        EXPECT_EQ(m.nodes[n - 1u].hydraulicValue, 0.0f);
        EXPECT_EQ(m.nodes[n - 1u].hydraulicFunction, 0);
    }
    EXPECT_EQ(Edge(1, 2)->hydraulicFlag, 0);  // node 1 holds a head
}

TEST_F(DataFileMeshTest, CoverLayersAreCountedFromTheLayerCodes) {
    struct Case {
        int lastCode;
        std::size_t coverNodes;
    };
    // Nodes 2 and 3 have codes 1 and 2, node 5 the ground surface's 99; node 6 varies.
    const Case cases[] = {{0, 3}, {99, 3}, {5, 6}, {-3, 3}, {150, 3}};
    for (const Case& c : cases) {
        ASSERT_EQ(ResetResultsModel(1, 0), 1);
        ASSERT_EQ(ReadMesh(TwoQuads(SixNodes(c.lastCode), "")), 1);
        EXPECT_EQ(TheResultsModel().coverNodes.Count(), c.coverNodes) << c.lastCode;
    }
    const std::string plain = NodeRow(1, 0, 0, 1, 5, 0) + NodeRow(2, 1, 0, 0, 0, 0) +
                              NodeRow(3, 2, 0, 0, 0, 99) + NodeRow(4, 0, 1, 0, 0, 0) +
                              NodeRow(5, 1, 1, 0, 0, 99) + NodeRow(6, 2, 1, 0, 0, 0);
    ASSERT_EQ(ReadMesh(TwoQuads(plain, "")), 1);
    EXPECT_EQ(TheResultsModel().coverNodes.Count(), 0u);  // only the ground surface
}

TEST_F(DataFileMeshTest, ASectionThatComesAgainReplacesWhatItGave) {
    std::string text = TwoQuads(SixNodes(), KeywordLine("qBOUNDARY", 0));
    text += KeywordLine("FLUX", 2) + "     1     1\r\n     1 0 0 1 1\r\n     2     1\r\n     2 1 1 2 2\r\n";
    text += KeywordLine("qBOUNDARY", 1) +
            "     2     3     2     0  -5.0e-03     7     8 1  +0.0e+00     0     0 0\r\n";
    ASSERT_EQ(ReadMesh(text), 1);
    const ResultsModel& m = TheResultsModel();
    EXPECT_EQ(m.fluxSections.Count(), 2u);
    EXPECT_EQ(m.fluxSegments[1][0].x1, 1.0);
    EXPECT_EQ(m.edges.Count(), 7u);  // the sides once, whatever the number of qBOUNDARY sections
    EXPECT_FLOAT_EQ(Edge(2, 3)->hydraulicValue, -5e-3f);
    EXPECT_EQ(Edge(5, 2)->element2, 2);
}

TEST_F(DataFileMeshTest, AMalformedFileIsRefusedNamingItsLineAndTheModelStaysAsItWas) {
    ASSERT_EQ(ReadMesh(TwoQuads(SixNodes(), "")), 1);
    const auto nodesBefore = TheResultsModel().nodes.Count();
    const float versionBefore = TheResultsModel().version;

    const std::string good = TwoQuads(SixNodes(), "");
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::string lastNode = NodeRow(6, 2, 1, 0, 0.0, 99);
    struct Case {
        const char* name;
        std::string text;
        const char* reason;  // what the message says
        const char* line;    // the line it shows
    };
    const Case cases[] = {
        {"a node count without a number", replaced(KeywordLine("NODE", 6), " NODE\r\n"), "text stands where",
         " NODE"},
        {"a node number above the count", replaced(lastNode, NodeRow(7, 2, 1, 0, 0, 0)),
         "greater than the count", "    7"},
        {"the node section ends early and runs into the next keyword", replaced(lastNode, ""),
         "text stands where", " ELEMENT"},
        {"a material count beyond what a byte numbers",
         replaced(KeywordLine("MATERIAL", 2), KeywordLine("MATERIAL", 256)), "out of range", " MATERIAL"},
        {"a node count the file could not hold", replaced(KeywordLine("NODE", 6), " NODE 2000000000\r\n"),
         "out of range", " NODE"},
        {"a function number beyond a byte", replaced(" 1 1 1 1 1 +2.0e+00", " 1 300 1 1 1 +2.0e+00"),
         "out of range", " 1 300"},
        {"a node type beyond a byte", replaced(NodeRow(4, 0, 1, 0, 0.0, 0), NodeRow(4, 0, 1, 1000, 0.0, 0)),
         "out of range", "    4"},
        {"a coordinate that is no number",
         replaced(NodeRow(4, 0, 1, 0, 0.0, 0), "     4 nan 1 0 0 0 00 0 00 0\r\n"), "text stands where",
         "    4 nan"},
        // A scan would wrap it to node 4.
        {"a node number beyond 32 bits",
         replaced(NodeRow(4, 0, 1, 0, 0.0, 0), " 4294967300 0 1 0 0 0 00 0 00 0\r\n"), "text stands where",
         " 4294967300"},
        {"an element of 7 integration points",
         replaced("     0     0     0     0     1     4  +1.0e+00",
                  "     0     0     0     0     1     7  +1.0e+00"),
         "out of range", "    1     5"},
        {"a negative segment count", replaced("     1     2\r\n     1 +0.5", "     1    -2\r\n     1 +0.5"),
         "out of range", "    1    -2"},
        {"a MATLCOLOR count other than the material count",
         good + KeywordLine("MATLCOLOR", 1) + " 1 0 0 0\r\n", "out of range", " MATLCOLOR"},
        {"a file that ends inside the title", " TITLE\r\n one\r\n two\r\n", "ends before", " two"},
        {"binary bytes", std::string(" NODE 2\r\n 1 0 0 0 0 0\x01\x02\r\n"), "not a text file", " 1 0 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sink().Clear();
        EXPECT_EQ(ReadMesh(c.text), 0);
        ASSERT_EQ(Shown().size(), 1u);
        const std::string message = Shown()[0];
        EXPECT_EQ(message.rfind("Cannot read file.  Line:\n", 0), 0u) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_NE(message.find(c.line), std::string::npos) << message;
        EXPECT_NE(message.find(folder.File("mesh.qnd")), std::string::npos) << message;
        EXPECT_NE(message.find("Line "), std::string::npos) << message;
        EXPECT_EQ(TheResultsModel().nodes.Count(), nodesBefore);
        EXPECT_EQ(TheResultsModel().version, versionBefore);
    }

    // An element that names a node the NODE section does not hold.
    Sink().Clear();
    EXPECT_EQ(ReadMesh(replaced("     2     6     5     2     3", "     2     9     5     2     3")), 0);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].find("Element 2 refers to node 9"), std::string::npos) << Shown()[0];
    EXPECT_NE(Shown()[0].find(folder.File("mesh.qnd")), std::string::npos) << Shown()[0];
}
