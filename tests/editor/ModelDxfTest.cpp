#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/DxfWriter.h"
#include "drawing/PageSettings.h"
#include "editor/ModelDxf.h"
#include "editor/ModelViewTestSupport.h"
#include "model/ModelStore.h"
#include "framework/TempFolder.h"

using namespace pellora::test;

namespace {

// One group of a DXF file: its code and its value line.
struct Group {
    int code;
    std::string value;
};

// Reads a DXF text as a release-12 reader would: lines in pairs, each code right-aligned in three
// characters, reals where the code says so. An error names the line that broke the rule.
std::vector<Group> ParseDxf(const std::string& text, std::string& error) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    std::vector<Group> groups;
    if (lines.size() % 2 != 0) error = "odd line count";
    for (std::size_t i = 0; i + 1 < lines.size() && error.empty(); i += 2) {
        const std::string& code = lines[i];
        char* end = nullptr;
        const long value = std::strtol(code.c_str(), &end, 10);
        if (code.size() != 3 || *end != '\0') error = "bad code line " + std::to_string(i + 1) + ": '" + code + "'";
        const bool real = (value >= 10 && value <= 59);
        if (real) {
            std::strtod(lines[i + 1].c_str(), &end);
            if (end == lines[i + 1].c_str() || *end != '\0') error = "bad real at line " + std::to_string(i + 2);
        }
        groups.push_back({static_cast<int>(value), lines[i + 1]});
    }
    return groups;
}

// The checks every file must pass: the header names AC1009 and the extents, the sections close, the
// entities sit on layer L1 (a SEQEND on 0), polylines end in SEQEND, the file ends in EOF. Returns the
// number of entities of each type.
std::map<std::string, int> CheckRelease12(const std::vector<Group>& g, float extents[4]) {
    std::map<std::string, int> types;
    EXPECT_GE(g.size(), 4u);
    if (g.size() < 4) return types;
    EXPECT_EQ(g.back().code, 0);
    EXPECT_EQ(g.back().value, "EOF");
    bool version = false, inEntities = false, inPolyline = false;
    std::string section, entity;
    for (std::size_t i = 0; i < g.size(); ++i) {
        if (g[i].code == 9 && g[i].value == "$ACADVER") version = i + 1 < g.size() && g[i + 1].value == "AC1009";
        if (g[i].code == 9 && (g[i].value == "$EXTMIN" || g[i].value == "$EXTMAX") && i + 2 < g.size()) {
            const int at = g[i].value == "$EXTMIN" ? 0 : 2;
            extents[at] = std::stof(g[i + 1].value);
            extents[at + 1] = std::stof(g[i + 2].value);
        }
        if (g[i].code != 0) {
            if (inEntities && g[i].code == 8) {
                EXPECT_EQ(g[i].value, entity == "SEQEND" ? "0" : "L1") << entity;
            }
            continue;
        }
        const std::string& v = g[i].value;
        if (v == "SECTION") {
            EXPECT_TRUE(section.empty()) << "a section inside " << section;
            section = i + 1 < g.size() ? g[i + 1].value : "";
            inEntities = section == "ENTITIES";
        } else if (v == "ENDSEC") {
            EXPECT_FALSE(inPolyline);
            section.clear();
            inEntities = false;
        } else if (inEntities) {
            entity = v;
            if (v == "POLYLINE") inPolyline = true;
            if (v == "VERTEX") {
                EXPECT_TRUE(inPolyline);
            }
            if (v == "SEQEND") {
                EXPECT_TRUE(inPolyline);
                inPolyline = false;
            }
            ++types[v];
        }
    }
    EXPECT_TRUE(version);
    EXPECT_TRUE(section.empty());
    return types;
}

class ModelDxf : public ModelViewFixture {
protected:
    std::string Write() {
        DxfOutput out;
        WriteModelDxf(&out);
        return out.Text();
    }
};

TEST_F(ModelDxf, AnEmptyDrawingGetsTheUnitExtents) {
    std::string error;
    const std::vector<Group> groups = ParseDxf(Write(), error);
    ASSERT_EQ(error, "");
    float extents[4] = {-9, -9, -9, -9};
    const std::map<std::string, int> types = CheckRelease12(groups, extents);
    EXPECT_TRUE(types.empty());
    EXPECT_EQ(extents[0], 0.0f);
    EXPECT_EQ(extents[1], 0.0f);
    EXPECT_EQ(extents[2], 1.0f);
    EXPECT_EQ(extents[3], 1.0f);
    // g follows from a 1 x 1 box: the node text is 1 % of it over the smaller number size.
    const float box[4] = {0, 0, 1, 1};
    PageFont& font = ThePageSettings().font;
    font.nodeNumberSize = 8.0f;
    font.elementNumberSize = 10.0f;
    const ModelDxfSizes sizes = ComputeModelDxfSizes(box);
    EXPECT_DOUBLE_EQ(sizes.nodeText, 0.01);
    EXPECT_DOUBLE_EQ(sizes.elementText, 0.0125);
    EXPECT_DOUBLE_EQ(sizes.symbol, 0.005);
}

TEST_F(ModelDxf, AModelWithNodesElementsAndConditionsParsesAsReleaseTwelve) {
    // Two quadrilaterals side by side; a head at node 1, a total flux at node 2, a temperature and a
    // gas concentration at node 3; the outer sides are boundary edges with a water flux.
    const std::int32_t n1 = AddNode(0, 0), n2 = AddNode(10, 0), n3 = AddNode(20, 0);
    const std::int32_t n4 = AddNode(20, 10), n5 = AddNode(10, 10), n6 = AddNode(0, 10);
    AddElement({n1, n2, n5, n6});
    AddElement({n2, n3, n4, n5});
    SetMaterial(1, 1, pellora::PaletteRgb(255, 0, 0));
    NodeNo(n1).hydraulicType = HydraulicBoundaryType::Head;
    NodeNo(n2).hydraulicType = HydraulicBoundaryType::TotalFlux;
    NodeNo(n3).thermalType = ThermalBoundaryType::Temperature;
    NodeNo(n3).gasType = GasBoundaryType::Concentration;
    EdgeTable& edges = Model().edges;
    edges.SetCount(2);
    edges[0] = DefineEdge{};
    edges[0].node1 = n1;
    edges[0].node2 = n2;
    edges[0].element1 = 1;
    edges[0].hasWaterFlux = 1;
    edges[1] = DefineEdge{};
    edges[1].node1 = n2;
    edges[1].node2 = n5;
    edges[1].element1 = 1;
    edges[1].element2 = 2;

    std::string error;
    const std::vector<Group> groups = ParseDxf(Write(), error);
    ASSERT_EQ(error, "");
    float extents[4] = {};
    std::map<std::string, int> types = CheckRelease12(groups, extents);
    EXPECT_LE(extents[0], 0.0f);
    EXPECT_GE(extents[2], 20.0f);
    EXPECT_EQ(types["POLYLINE"], 2 + 1) << "two element outlines and the thermal triangle";
    EXPECT_EQ(types["TEXT"], 6 + 2) << "six node and two element numbers";
    EXPECT_EQ(types["LINE"], 1 + 1) << "the boundary edge, and the outer edge as a material boundary";
    // Fills: 2 elements, 3 plain node squares, the head octagon (8), the flux triangle, the gas octagon (8).
    EXPECT_EQ(types["SOLID"], 2 + 3 + 8 + 1 + 8);

    // The numbers step leaves out the numbers that are no multiple of it; hidden layers go.
    ThePageSettings().view[ViewOption::NodeNumberStep] = 2;
    ThePageSettings().view[ViewOption::Elements] = 0;
    ThePageSettings().view[ViewOption::MaterialColours] = 0;
    types = CheckRelease12(ParseDxf(Write(), error), extents);
    EXPECT_EQ(types["TEXT"], 3 + 2);
    EXPECT_EQ(types["POLYLINE"], 1);
    EXPECT_EQ(types["SOLID"], 3 + 8 + 1 + 8);
}

TEST_F(ModelDxf, TheExportWritesTheWholeFileOrLeavesTheOldOne) {
    AddNode(0, 0);
    AddNode(5, 5);
    TempFolder folder;
    const std::string path = folder.File("model.dxf");
    ASSERT_EQ(ExportModelDxf(path), 1);
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("  0\r\nEOF\r\n"), std::string::npos);
    std::string error;
    float extents[4] = {};
    CheckRelease12(ParseDxf(text, error), extents);
    EXPECT_EQ(error, "");

    // A target that cannot be replaced (a folder) is refused and stays as it was.
    const std::string blocked = folder.File("blocked.dxf");
    std::filesystem::create_directory(blocked);
    std::filesystem::path inner = std::filesystem::path(blocked) / "keep";
    std::ofstream(inner) << "kept";
    EXPECT_EQ(ExportModelDxf(blocked), 0);
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    EXPECT_TRUE(std::filesystem::exists(inner));
    EXPECT_FALSE(Sink().Texts().empty());
    // No partial file is left beside it.
    int others = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        if (entry.path().filename() != "model.dxf" && entry.path().filename() != "blocked.dxf") ++others;
    EXPECT_EQ(others, 0);
}

}  // namespace
