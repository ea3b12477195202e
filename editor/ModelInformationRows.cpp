/*
 * Builds the text of one dialog row from one record of the model's node, element or edge table.
 * The three public functions clear the text, check the row and the index, and hand the record to
 * NodeValue, ElementValue or EdgeValue, whose switch on the row number picks and formats the
 * value; Row then puts the label before it. Nothing is kept between calls: records and strings are
 * read afresh each time. Labels and type names are found by adding the row or an enum's code to a
 * base string number, so the switch cases, the enum values and the string table must be renumbered
 * together.
 */
#include "editor/ModelInformationRows.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "framework/StringTable.h"
#include "model/ModelStore.h"

namespace {

// Base numbers in the string table. A label is base plus row, so row 1 of a node is string 441; a
// type name is base plus code, so code 0 is the base string itself.
constexpr int kNodeLabels = 440;
constexpr int kElementLabels = 485;
constexpr int kEdgeLabels = 510;
constexpr int kHydraulicTypeNames = 320;
constexpr int kSeepageNames = 335;
constexpr int kThermalTypeNames = 533;
constexpr int kInitialTypeNames = 61277;
constexpr int kGasInitialText = 61279;
constexpr int kGasTypeNames = 61296;
constexpr int kInfinityNames = 420;
constexpr int kSurfaceNodeText = 61283;
constexpr int kNoValueText = 1864;

// Text beyond 127 characters is cut off by the buffer. Four int values with their separators need
// at most 50.
std::string Format(const char* format, ...) {
    char text[128];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

std::string Real(double value) {
    // 1.5 becomes "1.5000e+00", 10 characters, so it gets a leading blank and lines up with a
    // negative value, which fills all 11.
    return Format("%11.4e", value);
}
std::string Whole(int value) {
    return Format("%d", value);
}
std::string NoValue() {
    return LoadProgramString(kNoValueText);
}
std::string Row(int labels, int row, const std::string& value) {
    return LoadProgramString(labels + row) + '\t' + value;
}

// A unit flux acts on element sides, which carry its value, outside plan view.
bool ActsOnSides(HydraulicBoundaryType type) {
    return (type == HydraulicBoundaryType::UnitFlux ||
            type == HydraulicBoundaryType::UnitFluxHeadAtElevation) &&
           !Model().IsPlanView();
}

// There are two ways to have no value: clearing `shown` drops the whole row, label included, while
// NoValue() keeps the label and puts the placeholder text beside it.
std::string NodeValue(const DefineNode& n, int row, bool& shown) {
    shown = true;
    const bool sides = ActsOnSides(n.hydraulicType);
    const bool climate = n.climateDataSet != 0;
    switch (row) {
        case 1:
            return Real(n.x);
        case 2:
            return Real(n.y);
        case 3:
            return Real(n.z);
        case 4:
            return LoadProgramString(kHydraulicTypeNames + static_cast<int>(n.hydraulicType));
        case 5:
            // The node's own number counts only while it has no boundary function; with one, this
            // row shows the placeholder and row 7 names the function.
            return sides || n.hydraulicFunction != 0 ? NoValue() : Real(n.hydraulicValue);
        case 6: {
            // The row exists only in a density-dependent analysis, and even there only the head
            // and volume types carry a concentration.
            shown = Model().analysis.analysisType == kDensityDependentAnalysis;
            using H = HydraulicBoundaryType;
            const H t = n.hydraulicType;
            const bool has =
                t == H::Head || t == H::HeadNoOutflow || t == H::HeadVolume || t == H::HeadVolumeNoOutflow;
            return has ? Real(n.concentration) : NoValue();
        }
        case 7:
            return sides ? NoValue() : Whole(n.hydraulicFunction);
        case 8:
            return sides ? NoValue() : Whole(n.hydraulicModifier);
        case 9:
            shown = n.review != 0;
            return LoadProgramString(kSeepageNames + n.review);
        case 10:
            return LoadProgramString(kThermalTypeNames + static_cast<int>(n.thermalType));
        case 11:
            // With a climate data set on the node, the thermal value, function and modifier all
            // give way to the placeholder; row 14 shows the set's number.
            return climate ? NoValue() : Real(n.thermalValue);
        case 12:
            return climate ? NoValue() : Whole(n.thermalFunction);
        case 13:
            return climate ? NoValue() : Whole(n.thermalModifier);
        case 14:
            return Whole(n.climateDataSet);
        case 15:
            return Whole(n.laiFunction);
        case 16:
            return n.laiFunction != 0 ? Format("%f", n.laiScale) : NoValue();
        case 17:
            return Whole(n.pmlFunction);
        case 18:
            return Whole(n.rdFunction);
        case 19:
            return LoadProgramString(kInitialTypeNames + static_cast<int>(n.initialType));
        case 20:
            return n.initialType != InitialConditionType::None ? Real(n.initialValue) : NoValue();
        case 21:
            return LoadProgramString(kGasTypeNames + static_cast<int>(n.gasType));
        case 22:
            return Real(n.gasValue);
        case 23:
            return Whole(n.gasFunction);
        case 24:
            return Whole(n.gasModifier);
        case 25:
            // Any nonzero gas initial type gives the same text; zero shares the first name of the
            // initial condition types.
            return LoadProgramString(n.gasInitialType != 0 ? kGasInitialText : kInitialTypeNames);
        case 26:
            return n.gasInitialType != 0 ? Real(n.gasInitialValue) : NoValue();
        case 27:
            // The surface code must be tested first: it is 99, so the last line would print it as
            // "98-99".
            if (n.coverLayer == SurfaceNodeCode) return LoadProgramString(kSurfaceNodeText);
            // Zero and negative codes print as their magnitude, so -3 gives "3", while a positive
            // 3 falls through to the range "2-3".
            if (n.coverLayer < 1) return Whole(std::abs(n.coverLayer));
            return Format("%d-%d", n.coverLayer - 1, n.coverLayer);
        default:
            shown = false;
            return {};
    }
}

std::string InfinityName(InfinityDirection direction) {
    // Only the sign counts: zero takes string 420, positive 421 and negative 422.
    const int d = static_cast<int>(direction);
    return LoadProgramString(kInfinityNames + (d == 0 ? 0 : d > 0 ? 1 : 2));
}

std::string ElementValue(const DefineElement& e, int row) {
    // A material number outside the table leaves this record at its initial values, so rows 4 to 9
    // show those instead of reading past the table.
    MaterialRecord material{};
    if (e.material >= 1 && e.material <= Model().materials.Count())
        material = Model().materials[e.material - 1u];
    switch (row) {
        // Corners stand in places 0 to 3 and secondary nodes in 4 to 7, the layout
        // SideSecondaryNode relies on. A triangle shows 0 as its fourth corner.
        case 1:
            return Format("%d, %d, %d, %d", e.nodes[0], e.nodes[1], e.nodes[2], e.nodes[3]);
        case 2:
            return Format("%d, %d, %d, %d", e.nodes[4], e.nodes[5], e.nodes[6], e.nodes[7]);
        case 3:
            return Whole(e.material);
        case 4:
            return Whole(material.conductivityFunction);
        case 5:
            return Whole(material.waterContentFunction);
        case 6:
            return Whole(material.thermalConductivityFunction);
        case 7:
            return Whole(material.specificHeatFunction);
        case 8:
            return Real(material.kRatio);
        case 9:
            return Real(material.kDirection);
        case 10:
            return Whole(e.integrationOrder);
        case 11:
            return Real(e.thickness);
        case 12:
            return InfinityName(e.xInfinity);
        case 13:
            return InfinityName(e.yInfinity);
        case 14:
            return Whole(e.reserved);
        default:
            return {};
    }
}

// The code of boundary function `number`; None when there is no such function.
BoundaryFunctionType FunctionCode(int number) {
    // Function numbers count from 1 and table rows from 0, so function 1 is row 0 and number 0
    // means no function.
    const FunctionTable& functions = Model().Functions(FunctionKind::Boundary);
    if (number < 1 || static_cast<std::size_t>(number) > functions.Count()) return BoundaryFunctionType::None;
    return functions[static_cast<std::size_t>(number - 1)].boundaryType;
}

// A value the side takes from its two end nodes: shown when both nodes exist and agree, else 0.
template <typename Read>
auto BothNodes(const DefineEdge& edge, Read read) -> decltype(read(DefineNode{})) {
    // The return type follows what `read` returns, so one template serves both the whole numbers
    // and the scale. Nodes with data sets 2 and 2 give 2; nodes with 2 and 3 give 0, as does a
    // node number outside the table.
    const NodeTable& nodes = Model().nodes;
    auto node = [&](int n) -> const DefineNode* {
        return n >= 1 && static_cast<std::size_t>(n) <= nodes.Count()
                   ? &nodes[static_cast<std::size_t>(n - 1)]
                   : nullptr;
    };
    const DefineNode *a = node(edge.node1), *b = node(edge.node2);
    if (!a || !b || read(*a) != read(*b)) return {};
    return read(*a);
}

std::string EdgeValue(std::size_t index, const DefineEdge& edge, int row) {
    switch (row) {
        case 1: {
            // The edge holds element numbers counted from 1, while SideSecondaryNode wants an
            // index from 0. Without a first element there is nothing to look up and only the end
            // nodes are listed.
            const int mid =
                edge.element1 >= 1
                    ? SideSecondaryNode(static_cast<std::size_t>(edge.element1 - 1), edge.node1, edge.node2)
                    : 0;
            return mid != 0 ? Format("%d, %d and %d", edge.node1, mid, edge.node2)
                            : Format("%d and %d", edge.node1, edge.node2);
        }
        case 2:
            return edge.element2 != 0 ? Format("%d and %d", edge.element1, edge.element2)
                                      : Whole(edge.element1);
        case 3: {
            // Three cases: no flux shows the name of code 0, a flux without a function is a plain
            // unit flux, and a flux with a function takes the type stored with that function.
            if (!edge.hasWaterFlux) return LoadProgramString(kHydraulicTypeNames);
            if (edge.waterFunction == 0)
                return LoadProgramString(kHydraulicTypeNames +
                                         static_cast<int>(HydraulicBoundaryType::UnitFlux));
            return LoadProgramString(kHydraulicTypeNames +
                                     static_cast<int>(FunctionCode(edge.waterFunction)));
        }
        case 4:
            return Real(edge.waterFlux);
        case 5:
            return Whole(edge.waterFunction);
        case 6:
            return Whole(edge.waterModifier);
        case 7:
            return Whole(
                BothNodes(edge, [](const DefineNode& n) { return static_cast<int>(n.climateDataSet); }));
        case 8:
            return Whole(
                BothNodes(edge, [](const DefineNode& n) { return static_cast<int>(n.laiFunction); }));
        case 9:
            return Format("%f", BothNodes(edge, [](const DefineNode& n) { return n.laiScale; }));
        case 10:
            return Whole(
                BothNodes(edge, [](const DefineNode& n) { return static_cast<int>(n.pmlFunction); }));
        case 11:
            return Whole(BothNodes(edge, [](const DefineNode& n) { return static_cast<int>(n.rdFunction); }));
        case 12: {
            if (!edge.hasGasFlux) return LoadProgramString(kHydraulicTypeNames);
            int type = static_cast<int>(GasBoundaryType::UnitFlux);
            if (edge.gasFunction != 0) {
                // Boundary function codes 10 to 12 stand for gas types 1 to 3: code 11 gives type
                // 2, string 61298. Any other code falls back to type 0.
                const int code = static_cast<int>(FunctionCode(edge.gasFunction));
                type = code >= 10 && code <= 12 ? code - 9 : 0;
            }
            return LoadProgramString(kGasTypeNames + type);
        }
        case 13:
            return Real(edge.gasFlux);
        case 14:
            return Whole(edge.gasFunction);
        case 15:
            return Whole(edge.gasModifier);
        default:
            (void)index;
            return {};
    }
}

}  // namespace

// Finds `node1` among the corners and then decides which of its two sides is meant. The secondary
// node of the side from corner i to the next corner is stored at place 4 + i. When `node2` is not
// the next corner it is taken to be the previous one without a comparison, so both numbers must be
// ends of one side.
int SideSecondaryNode(std::size_t element, int node1, int node2) {
    const ElementTable& elements = Model().elements;
    if (element >= elements.Count()) return 0;
    const DefineElement& e = elements[element];
    const int corners = e.nodes[3] != 0 ? 4 : 3;
    for (int i = 0; i < corners; ++i) {
        if (e.nodes[i] != node1) continue;
        // Adding corners - 1 instead of subtracting 1 keeps the remainder from going negative. In
        // a triangle, corner 0 has previous corner 2, so that side's secondary node is in place 6.
        const int next = (i + 1) % corners, previous = (i + corners - 1) % corners;
        if (e.nodes[next] == node2) return e.nodes[4 + i];
        return e.nodes[4 + previous];
    }
    return 0;
}

bool NodeInfoRow(std::size_t index, int row, std::string& text) {
    text.clear();
    if (row < 0 || row >= kNodeInfoRows || index >= Model().nodes.Count()) return false;
    // Row 0 and hidden rows return true with empty text. A caller stepping through the rows must
    // stop at false, not at the first empty text.
    if (row == 0) return true;
    bool shown = true;
    const std::string value = NodeValue(Model().nodes[index], row, shown);
    if (shown) text = Row(kNodeLabels, row, value);
    return true;
}

bool ElementInfoRow(std::size_t index, int row, std::string& text) {
    text.clear();
    if (row < 0 || row >= kElementInfoRows || index >= Model().elements.Count()) return false;
    // Row 0 skips this line and leaves the text empty, yet still counts as a row.
    if (row > 0) text = Row(kElementLabels, row, ElementValue(Model().elements[index], row));
    return true;
}

bool EdgeInfoRow(std::size_t index, int row, std::string& text) {
    text.clear();
    if (row < 0 || row >= kEdgeInfoRows || index >= Model().edges.Count()) return false;
    if (row > 0) text = Row(kEdgeLabels, row, EdgeValue(index, Model().edges[index], row));
    return true;
}
