/*
 * Turns a click on the model into a node or element pick and builds the text shown for it. For an
 * element the path is FindElementContainingPoint, ElementRegionAtPoint, then
 * RegionToIntegrationPoint; SelectElementInfoAt runs them in that order before it changes a mark
 * or loads values. ElementInfoRows reads the window of values in the results model, so
 * LoadElementInfoWindow has to come first. The current picks live in function-local statics, the
 * marks in the shared results model. Indexes held here are 0-based while node and element numbers
 * count from 1, hence the conversions by one.
 */
#include "presentation/NodeElementInfo.h"

#include <cstdio>

#include "framework/Rounding.h"
#include "framework/StringTable.h"
#include "presentation/GraphNodeMarks.h"
#include "presentation/GraphSeries.h"
#include "results/ElementGeometry.h"
#include "results/ResultFiles.h"
#include "results/ResultParameterLists.h"
#include "results/ResultQuantities.h"
#include "results/ResultsMessages.h"
#include "results/ResultsModel.h"

namespace {

struct Point {
    double x, y;
};

// -1, 0 or +1: the side of the line a -> b on which p lies.
int PointSide(Point a, Point b, Point p) {
    // Cross product of a -> b with a -> p: for a = (0,0), b = (1,0), p = (0,1) it is 1, so +1
    // means left of the direction with y upwards. Only an exact zero counts as on the line; there
    // is no tolerance.
    const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    return cross > 0.0 ? 1 : cross < 0.0 ? -1 : 0;
}

// Node numbers count from 1; 0 or a number past the table gives false and leaves p as it was.
bool NodePoint(const ResultsModel& m, int number, Point& p) {
    if (number <= 0 || static_cast<std::size_t>(number) > m.nodes.Count()) return false;
    p = {m.nodes[static_cast<std::size_t>(number - 1)].x, m.nodes[static_cast<std::size_t>(number - 1)].y};
    return true;
}

// Whether `p` is inside the quadrilateral `v` by the corner-line rule: for every corner, the line from it
// through the point has the other three corners on both sides.
bool RegionHolds(const Point v[4], Point p) {
    // In the unit square the centre passes: from corner (0,0) the line y = x has (1,0) and (1,1)
    // on the first side and (0,1) on the second. The point (2, 0.5) fails at corner (1,0), whose
    // line y = 0.5x - 0.5 has all three other corners on the second side.
    for (int k = 0; k < 4; ++k) {
        int first = 0, second = 0;
        const bool vertical = v[k].x == p.x;
        // A vertical line has no finite slope; 1e30 only fills the variable, because the side test
        // below then compares x alone. A corner lying on the line counts as first.
        const double m = vertical ? 1e30 : (p.y - v[k].y) / (p.x - v[k].x);
        const double c = v[k].y - m * v[k].x;
        for (int j = 0; j < 4; ++j) {
            if (j == k) continue;
            const bool onFirst = vertical ? v[j].x <= p.x : m * v[j].x + c >= v[j].y;
            (onFirst ? first : second)++;
        }
        if (first == 0 || second == 0) return false;
    }
    return true;
}

// The value block of a code in the element information record; -1 for none.
int ElementBlock(std::int32_t code) {
    // The position in this list is the block number that ElementInfoRows multiplies by
    // kElementInfoPoints, so the order has to match the layout of ElementInfoRecord::values. Code
    // 16, for example, is block 1.
    static constexpr std::int32_t kCodes[kElementInfoQuantities] = {7,   16,  17,  10,  11,  12,  13,
                                                                     14,  15,  18,  19,  107, 108, 109,
                                                                     110, 111, 112, 142, 143, 152};
    for (int b = 0; b < kElementInfoQuantities; ++b)
        if (kCodes[b] == code) return b;
    return -1;
}

std::string Row(const ResultParameter& entry, const char* value) {
    return LoadProgramString(entry.labelId) + '\t' + value;
}

// The element (0-based) and region (from 1) of the last pick, kept between calls so that
// SelectElementInfoAt can clear that mark before it sets the next.
struct ElementInfoState {
    int element = -1;
    int region = 0;
};
ElementInfoState& InfoElement() {
    static ElementInfoState state;
    return state;
}

}  // namespace

int ElementContainsPoint(double x, double y, int number) {
    const ResultsModel& m = TheResultsModel();
    if (number <= 0 || static_cast<std::size_t>(number) > m.elements.Count()) return 0;
    const ContourElement& e = m.elements[static_cast<std::size_t>(number - 1)];
    // A zero fourth node number makes the element a triangle; c[3] is then neither filled nor
    // used.
    const int corners = e.nodes[3] == 0 ? 3 : 4;
    Point c[4];
    for (int k = 0; k < corners; ++k)
        if (!NodePoint(m, e.nodes[k], c[k])) return 0;
    // A point inside a convex outline is on the same side of each directed side, whichever way the
    // corners run. Zeros go into neither count, so a boundary point passes: in the triangle (0,0),
    // (1,0), (0,1) the point (0.5,0) gives the sides 0, +1, +1.
    int negative = 0, positive = 0;
    for (int k = 0; k < corners; ++k) {
        const int side = PointSide(c[k], c[(k + 1) % corners], {x, y});
        if (side < 0) ++negative;
        if (side > 0) ++positive;
    }
    return negative == 0 || positive == 0 ? 1 : 0;
}

int FindElementContainingPoint(double x, double y) {
    const ResultsModel& m = TheResultsModel();
    const double rx = RoundFloatToSignificant(static_cast<float>(x), 6);
    const double ry = RoundFloatToSignificant(static_cast<float>(y), 6);
    for (std::size_t k = m.elements.Count(); k-- > 0;) {
        // Records with number 0 are passed over. The test takes the number k + 1, the result is
        // the index k.
        if (m.elements[k].number == 0) continue;
        if (ElementContainsPoint(rx, ry, static_cast<int>(k + 1))) return static_cast<int>(k);
    }
    return -1;
}

int ElementRegionAtPoint(int element, double x, double y) {
    const ResultsModel& m = TheResultsModel();
    if (element < 0 || static_cast<std::size_t>(element) >= m.elements.Count()) return 0;
    const int count = m.elements[static_cast<std::size_t>(element)].pointCount;
    if (count != 3 && count != 4 && count != 9) return 1;
    if (static_cast<std::size_t>(element) >= m.outlines.Count()) return 0;
    const GaussRegionOutline& o = m.outlines[static_cast<std::size_t>(element)];
    auto at = [&o](int i) { return Point{o.x[i], o.y[i]}; };
    const Point p{x, y};
    if (count == 3) {
        // Indexes into the outline points: point 3 belongs to all three regions, and 4, 5 and 6
        // are each shared by two. The order is that of IntegrationRegionCorners, so a region
        // number means the same quadrilateral in both.
        static constexpr int kRegions[3][4] = {{0, 4, 3, 6}, {1, 5, 3, 4}, {2, 6, 3, 5}};
        for (int r = 0; r < 3; ++r) {
            const Point v[4] = {at(kRegions[r][0]), at(kRegions[r][1]), at(kRegions[r][2]), at(kRegions[r][3])};
            if (RegionHolds(v, p)) return r + 1;
        }
        return 0;
    }
    const int side = count == 4 ? 3 : 4;  // grid points per row
    for (int row = 0; row + 1 < side; ++row)
        for (int col = 0; col + 1 < side; ++col) {
            // The outline points form a grid stored row by row. With 9 points side is 4, so row 1,
            // col 2 gives tl = 6, the corners 6, 7, 11, 10 and region 1 * 3 + 2 + 1 = 6.
            const int tl = row * side + col;
            const Point v[4] = {at(tl), at(tl + 1), at(tl + side + 1), at(tl + side)};
            if (RegionHolds(v, p)) return row * (side - 1) + col + 1;
        }
    return 0;
}

void AppendStepText(std::string& text) {
    const ResultsModel& m = TheResultsModel();
    if (m.loadedStep < 0 || static_cast<std::size_t>(m.loadedStep) >= m.steps.Count()) return;
    const int number = m.steps[static_cast<std::size_t>(m.loadedStep)].stepNumber;
    // A step number below -1 adds nothing, just like a loadedStep outside the table.
    if (number == -1) {
        text += ", Step " + LoadProgramString(kInitialStepEntryText);
    } else if (number == 0) {
        text += ", " + LoadProgramString(kSteadyStateEntryText);
    } else if (number > 0) {
        text += ", Step " + std::to_string(number);
    }
}

std::string NodeInfoHeading(int node) {
    std::string text = LoadProgramString(NodeInfoParameters()[0].labelId) + std::to_string(node + 1);
    AppendStepText(text);
    return text;
}

std::vector<std::string> NodeInfoRows(int node) {
    const ResultsModel& m = TheResultsModel();
    std::vector<std::string> rows;
    const auto list = NodeInfoParameters();
    // Entry 0 is the label used by NodeInfoHeading, so the rows start at 1.
    for (std::size_t k = 1; k < list.size(); ++k) {
        if (!IsParameterOffered(list[k].code)) continue;
        // Starts at zero so that the row prints a defined number even if the lookup leaves it
        // unset.
        float value = 0.0f;
        GetResultValue(m.nodes, m.nodeResults, list[k].code, node + 1, value);
        char text[32];
        std::snprintf(text, sizeof text, "%11.4e", static_cast<double>(value));
        rows.push_back(Row(list[k], text));
    }
    return rows;
}

std::string ElementInfoHeading(int element, int point) {
    const auto list = ElementInfoParameters();
    std::string text = LoadProgramString(list[0].labelId) + std::to_string(element + 1) +
                       LoadProgramString(list[1].labelId) + std::to_string(point);
    AppendStepText(text);
    return text;
}

std::vector<std::string> ElementInfoRows(int element, int point) {
    const ResultsModel& m = TheResultsModel();
    std::vector<std::string> rows;
    const auto list = ElementInfoParameters();
    // The window covers infoFirst to infoLast and is stored from index 0: with infoFirst 100,
    // element 103 is record 3.
    const bool held = m.infoFirst >= 0 && element >= m.infoFirst && element <= m.infoLast &&
                      static_cast<std::size_t>(element - m.infoFirst) < m.elementInfo.Count() && point >= 1 &&
                      point <= kElementInfoPoints;
    // Entries 0 and 1 are the two labels of the heading. A quantity without a block, or a point
    // the window does not hold, still gets its row, with an empty value.
    for (std::size_t k = 2; k < list.size(); ++k) {
        if (!IsParameterOffered(list[k].code)) continue;
        const int block = ElementBlock(list[k].code);
        char text[32] = "";
        if (block >= 0 && held) {
            const ElementInfoRecord& r = m.elementInfo[static_cast<std::size_t>(element - m.infoFirst)];
            std::snprintf(text, sizeof text, "%11.4e",
                          static_cast<double>(r.values[block * kElementInfoPoints + point - 1]));
        }
        rows.push_back(Row(list[k], text));
    }
    return rows;
}

std::string InformationText(const std::string& heading, const std::vector<std::string>& rows) {
    std::string text = heading.substr(0, 275) + "\r\n";
    for (const std::string& row : rows) text += row + "\r\n";
    return text;
}

int& InformationNode() {
    static int node = -1;
    return node;
}

int SelectInfoNode(int select, int node) {
    ResultsModel& m = TheResultsModel();
    int& stored = InformationNode();
    // The index may stem from a model with more nodes, so it is dropped before it is used on the
    // table.
    if (stored >= static_cast<int>(m.nodes.Count())) stored = -1;
    // Tested before the old flag is cleared, so that a click near no node keeps the current pick.
    if (select && node < 0) return -1;
    if (stored >= 0 && m.nodes[static_cast<std::size_t>(stored)].graphSelected) {
        m.nodes[static_cast<std::size_t>(stored)].graphSelected = 0;
        DrawGraphNodeMark(stored);
    }
    if (!select) {
        stored = -1;
        return -1;
    }
    SelectGraphNode(node);
    stored = node;
    return node;
}

ElementInfoPick SelectElementInfoAt(int select, double x, double y, bool* failed) {
    ResultsModel& m = TheResultsModel();
    ElementInfoState& state = InfoElement();
    if (failed) *failed = false;
    if (state.element >= static_cast<int>(m.elements.Count())) state.element = -1;
    int element = -1, region = 0, point = 0;
    // The lookups finish before the old mark is touched, so a click that hits no element, region
    // or integration point leaves the mark in place.
    if (select) {
        element = FindElementContainingPoint(x, y);
        if (element < 0) return {};
        region = ElementRegionAtPoint(element, x, y);
        if (region == 0) return {};
        point = RegionToIntegrationPoint(element + 1, region);
        if (point == 0) return {};
    }
    // The mark byte of a region, or null when the element has no entry or the region is not 1 to
    // 9; the initial state {-1, 0} therefore clears nothing.
    auto mark = [&m](int e, int r) -> std::uint8_t* {
        if (e < 0 || static_cast<std::size_t>(e) >= m.regionMarks.Count() || r < 1 || r > 9) return nullptr;
        return &m.regionMarks[static_cast<std::size_t>(e)].marks[r - 1];
    };
    if (std::uint8_t* old = mark(state.element, state.region)) *old = 0;
    if (!select) {
        state = {};
        return {};
    }
    if (!LoadElementInfoWindow(element)) {
        if (failed) *failed = true;
        return {};
    }
    if (std::uint8_t* marked = mark(element, region)) *marked = 1;
    state = {element, region};
    return {element, point};
}

long long PackElementInfoPick(const ElementInfoPick& pick) {
    // The element is widened before the multiplication, so the product cannot overflow int.
    // Element 2 with point 5 packs to 131077; the empty pick {-1, 0} packs to -65536 and unpacks
    // to the same pair.
    return static_cast<long long>(pick.element) * 0x10000 + (pick.point & 0xFFFF);
}

ElementInfoPick UnpackElementInfoPick(long long packed) {
    return {static_cast<int>(packed >> 16), static_cast<int>(packed & 0xFFFF)};
}
