#include "results/ElementGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "framework/MessageBox.h"
#include "framework/RunningProgram.h"
#include "results/ResultsMessages.h"
#include "results/ResultsModel.h"
#include "shapes/PointExtrapolation.h"
#include "shapes/SideTable.h"

namespace {

// Hydraulic types that act on sides: unit flux, and unit flux with the head at the elevation.
constexpr std::uint8_t kUnitFluxType = 3;
constexpr std::uint8_t kUnitFluxHeadAtElevationType = 5;

// Below this a value counts as zero in the inversion of the bilinear map.
constexpr double kSmall = 1e-10;

// The single-precision thirds that place the inner points of a 9-point outline.
constexpr float kOneThird = 0.33333334f;
constexpr float kTwoThirds = 0.6666667f;

bool IsEdgeType(const ContourNode& node) {
    return node.hydraulicType == kUnitFluxType || node.hydraulicType == kUnitFluxHeadAtElevationType;
}

const ContourNode* NodeByNumber(const ResultsModel& m, long number) {
    if (number < 1 || static_cast<std::size_t>(number) > m.nodes.Count()) return nullptr;
    return &m.nodes[static_cast<std::size_t>(number - 1)];
}

const ContourElement* ElementAt(const ResultsModel& m, long element) {
    if (element < 1 || static_cast<std::size_t>(element) > m.elements.Count()) return nullptr;
    return &m.elements[static_cast<std::size_t>(element - 1)];
}

int CornerCount(const ContourElement& e) {
    int corners = 0;
    while (corners < 4 && e.nodes[corners] != 0) ++corners;
    return corners;
}

// Every side of every element, grouped by node pair and in element order within a group.
std::vector<ElementSideOccurrence> CollectSides(const ResultsModel& m) {
    std::vector<ElementSideOccurrence> sides;
    sides.reserve(m.elements.Count() * 4);
    for (std::size_t i = 0; i < m.elements.Count(); ++i) {
        const ContourElement& e = m.elements[i];
        if (e.number == 0) continue;
        for (int k = 0; k < 4 && e.nodes[k] != 0; ++k) {
            const std::int32_t a = e.nodes[k];
            const std::int32_t b = k == 3 || e.nodes[k + 1] == 0 ? e.nodes[0] : e.nodes[k + 1];
            if (a == b || !NodeByNumber(m, a) || !NodeByNumber(m, b)) continue;
            sides.push_back({std::min(a, b), std::max(a, b), a, b, static_cast<std::int32_t>(i + 1)});
        }
    }
    SortSideOccurrences(sides);
    return sides;
}

bool CornerXY(const ResultsModel& m, std::int32_t number, float& x, float& y) {
    const ContourNode* node = NodeByNumber(m, number);
    if (!node) return false;
    x = node->x;
    y = node->y;
    return true;
}

float Along(float a, float b, float t) {
    return a + (b - a) * t;
}

// The point of a mid-side slot, or the middle of its side when the slot is empty.
void MidSide(const ResultsModel& m, const ContourElement& e, int slot, float ax, float ay, float bx, float by,
             float& x, float& y) {
    if (!CornerXY(m, e.nodes[slot], x, y)) {
        x = Along(ax, bx, 0.5f);
        y = Along(ay, by, 0.5f);
    }
}

// Outline of one element by its number of integration points; false when it has no outline of its own.
bool FillOutline(const ResultsModel& m, long element, const ContourElement& e, GaussRegionOutline& o) {
    float cx[4] = {}, cy[4] = {};
    const int corners = CornerCount(e);
    for (int k = 0; k < corners; ++k)
        if (!CornerXY(m, e.nodes[k], cx[k], cy[k])) return false;
    float centreX = 0.0f, centreY = 0.0f;
    ComputeElementCentre(element, centreX, centreY);
    if (e.pointCount == 3 && corners >= 3) {
        // Corners 0 to 2, the centre 3, the mid-sides 4 to 6.
        for (int k = 0; k < 3; ++k) {
            o.x[k] = cx[k];
            o.y[k] = cy[k];
        }
        o.x[3] = centreX;
        o.y[3] = centreY;
        for (int k = 0; k < 3; ++k) {
            const int next = (k + 1) % 3;
            MidSide(m, e, 4 + k, cx[k], cy[k], cx[next], cy[next], o.x[4 + k], o.y[4 + k]);
        }
        return true;
    }
    if (corners != 4) return false;
    if (e.pointCount == 4) {
        // A 3 x 3 grid row by row: c1, m1, c2 / m4, centre, m2 / c4, m3, c3.
        o.x[0] = cx[0], o.y[0] = cy[0];
        o.x[2] = cx[1], o.y[2] = cy[1];
        o.x[8] = cx[2], o.y[8] = cy[2];
        o.x[6] = cx[3], o.y[6] = cy[3];
        o.x[4] = centreX, o.y[4] = centreY;
        MidSide(m, e, 4, cx[0], cy[0], cx[1], cy[1], o.x[1], o.y[1]);
        MidSide(m, e, 5, cx[1], cy[1], cx[2], cy[2], o.x[5], o.y[5]);
        MidSide(m, e, 6, cx[2], cy[2], cx[3], cy[3], o.x[7], o.y[7]);
        MidSide(m, e, 7, cx[3], cy[3], cx[0], cy[0], o.x[3], o.y[3]);
        return true;
    }
    if (e.pointCount == 9) {
        // A 4 x 4 grid (index 4 row + column) on the straight sides; mid-side nodes take no part.
        auto set = [&o](int i, float x, float y) {
            o.x[i] = x;
            o.y[i] = y;
        };
        auto third = [&](int i, int from, int to, float t) {
            set(i, Along(cx[from], cx[to], t), Along(cy[from], cy[to], t));
        };
        set(0, cx[0], cy[0]);
        set(3, cx[1], cy[1]);
        set(15, cx[2], cy[2]);
        set(12, cx[3], cy[3]);
        third(1, 0, 1, kOneThird);
        third(2, 0, 1, kTwoThirds);
        third(7, 1, 2, kOneThird);
        third(11, 1, 2, kTwoThirds);
        third(14, 2, 3, kOneThird);
        third(13, 2, 3, kTwoThirds);
        third(8, 3, 0, kOneThird);
        third(4, 3, 0, kTwoThirds);
        for (int row : {4, 8}) {
            set(row + 1, Along(o.x[row], o.x[row + 3], kOneThird), Along(o.y[row], o.y[row + 3], kOneThird));
            set(row + 2, Along(o.x[row], o.x[row + 3], kTwoThirds),
                Along(o.y[row], o.y[row + 3], kTwoThirds));
        }
        return true;
    }
    return false;
}

}  // namespace

int ContourFindEdge(long nodeA, long nodeB, const ContourEdge* rows, std::size_t count, std::size_t& index) {
    return FindSideRow(nodeA, nodeB, rows, count, index);
}

int ContourInsertEdge(pellora::RecordTable<ContourEdge>& table, const ContourEdge& row, std::size_t index) {
    const std::size_t count = table.Count();
    if (index > count) index = count;
    if (!pellora::GrowsWithinMemory([&] { table.Reserve(count + 1); })) {
        ShowStringMessage(ViewWindowOwner(), kNoMemoryHandleMessage);
        return 0;
    }
    ContourEdge* rows = table.Data();
    std::memmove(static_cast<void*>(rows + index + 1), rows + index, (count - index) * sizeof(ContourEdge));
    rows[index] = row;
    table.SetCount(count + 1);
    return 1;
}

void ContourInitEdgeBoundaryFromNodes(ContourEdge& row, const ContourNode& first, const ContourNode& second) {
    row.hydraulicValue = (first.hydraulicValue + second.hydraulicValue) * 0.5f;
    row.hydraulicFunction = first.hydraulicFunction;
    row.hydraulicModifier = first.hydraulicModifier;
    row.hydraulicFlag = 1;
}

int ContourAddElementEdges(int fromNodes) {
    ResultsModel& m = TheResultsModel();
    const bool nodeConditions = fromNodes && m.geometry != kPlanGeometry;
    int result = 0;
    pellora::RecordTable<ContourEdge> table;
    const bool built = pellora::GrowsWithinMemory([&] {
        const auto newRow = [&](const ElementSideOccurrence& key) {
            ContourEdge row{};
            row.node1 = key.node1;
            row.node2 = key.node2;
            row.element1 = key.element;
            const ContourNode& a = *NodeByNumber(m, key.first);
            const ContourNode& b = *NodeByNumber(m, key.second);
            if (nodeConditions && IsEdgeType(a) && IsEdgeType(b)) ContourInitEdgeBoundaryFromNodes(row, a, b);
            return row;
        };
        const std::vector<ContourEdge> merged =
            MergeSideOccurrences(m.edges.Data(), m.edges.Count(), CollectSides(m), newRow, result);
        table.ResizeAtLeastOne(merged.size());
        if (!merged.empty())
            std::memcpy(static_cast<void*>(table.Data()), merged.data(), merged.size() * sizeof(ContourEdge));
        table.SetCount(merged.size());
    });
    if (!built) {
        ShowStringMessage(ViewWindowOwner(), kNoMemoryHandleMessage);
        return -1;
    }
    m.edges = std::move(table);
    if (nodeConditions)
        for (ContourNode& node : m.nodes)
            if (node.number != 0 && IsEdgeType(node)) {
                node.hydraulicValue = 0.0f;
                node.hydraulicFunction = 0;
                node.hydraulicModifier = 0;
            }
    return result;
}

void ComputeElementCentre(long element, float& x, float& y) {
    x = y = 0.0f;
    const ResultsModel& m = TheResultsModel();
    const ContourElement* e = ElementAt(m, element);
    if (!e) return;
    const int corners = std::min(CornerCount(*e), 4);
    if (corners == 0) return;
    float sx = 0.0f, sy = 0.0f;
    for (int k = 0; k < corners; ++k) {
        float cx = 0.0f, cy = 0.0f;
        CornerXY(m, e->nodes[k], cx, cy);
        sx += cx;
        sy += cy;
    }
    x = sx / static_cast<float>(corners);
    y = sy / static_cast<float>(corners);
}

int BuildGaussRegionOutlines() {
    ResultsModel& m = TheResultsModel();
    pellora::RecordTable<GaussRegionOutline> outlines;
    pellora::RecordTable<GaussRegionMarks> marks;
    const long count = static_cast<long>(m.elements.Count());
    if (!AllocGlobalArray(outlines, count) || !AllocGlobalArray(marks, count)) return 0;
    for (std::size_t i = 0; i < m.elements.Count(); ++i) {
        const ContourElement& e = m.elements[i];
        if (e.number == 0) continue;
        GaussRegionOutline outline{};
        if (FillOutline(m, static_cast<long>(i + 1), e, outline)) outlines[i] = outline;
    }
    m.outlines = std::move(outlines);
    m.regionMarks = std::move(marks);
    return 1;
}

int RegionToIntegrationPoint(long element, int region) {
    static constexpr int kThree[3] = {1, 2, 3};
    static constexpr int kFour[4] = {1, 2, 4, 3};
    static constexpr int kNine[9] = {1, 5, 2, 8, 9, 6, 4, 7, 3};
    const ContourElement* e = ElementAt(TheResultsModel(), element);
    if (!e || region < 1 || region > e->pointCount) return 0;
    switch (e->pointCount) {
        case 1:
            return 1;
        case 3:
            return kThree[region - 1];
        case 4:
            return kFour[region - 1];
        case 9:
            return kNine[region - 1];
        default:
            return 0;
    }
}

void ExtrapolatePointValuesToNodes(long element, const double* pointValues, double nodeValues[8]) {
    for (int k = 0; k < 8; ++k) nodeValues[k] = 0.0;
    const ResultsModel& m = TheResultsModel();
    const ContourElement* e = ElementAt(m, element);
    if (!e) return;
    int nodes[8];
    double X[8] = {}, Y[8] = {};
    for (int k = 0; k < 8; ++k) {
        const ContourNode* node = NodeByNumber(m, e->nodes[k]);
        nodes[k] = node ? e->nodes[k] : 0;
        if (node) {
            X[k] = node->x;
            Y[k] = node->y;
        }
    }
    ExtrapolateTrianglePointValues(nodes, X, Y, e->pointCount, pointValues, nodeValues);
}

int LocalCoordinatesInElement(double& r, double& s, double x, double y, const double* corners, int type) {
    const double x1 = corners[0], y1 = corners[1], x2 = corners[2], y2 = corners[3], x3 = corners[4],
                 y3 = corners[5];
    if (type == 3) {
        const double h = (x3 - x1) * (y2 - y1) - (y3 - y1) * (x2 - x1);
        if (h == 0.0) return 0;
        r = ((x3 - x1) * (y - y1) - (x - x1) * (y3 - y1)) / h;
        s = ((x - x1) * (y2 - y1) - (y - y1) * (x2 - x1)) / h;
        return 1;
    }
    const double x4 = corners[6], y4 = corners[7];
    const double sx = x1 + x2 + x3 + x4, sy = y1 + y2 + y3 + y4;
    if (std::fabs(sx / 4 - x) < kSmall && std::fabs(sy / 4 - y) < kSmall) {
        r = s = 0.0;
        return 1;
    }
    const double ar = x1 - x2 - x3 + x4, as = x1 + x2 - x3 - x4, ars = x1 - x2 + x3 - x4;
    const double br = y1 - y2 - y3 + y4, bs = y1 + y2 - y3 - y4, brs = y1 - y2 + y3 - y4;
    const double D = 4 * x - sx, C = 4 * y - sy;
    auto small = [](double v) { return std::fabs(v) < kSmall; };
    double rr = 0.0, ss = 0.0;
    if (small(bs) && small(brs)) {
        rr = C / br;
        ss = (D - ar * rr) / (as + ars * rr);
    } else if (small(br) && small(brs)) {
        ss = C / bs;
        rr = (D - as * ss) / (ar + ars * ss);
    } else if (small(as) && small(ars)) {
        rr = D / ar;
        ss = (C - br * rr) / (bs + brs * rr);
    } else if (small(ar) && small(ars)) {
        ss = D / as;
        rr = (C - bs * ss) / (br + brs * ss);
    } else {
        const double E = brs * ar - br * ars;
        const double B = (bs * ar - br * as) + ars * C - brs * D;
        const double F = as * C - bs * D;
        if (std::fabs(E) >= kSmall) {
            const double discriminant = B * B - 4 * E * F;
            if (discriminant < 0.0) return 0;
            const double root1 = (-B - std::sqrt(discriminant)) / (2 * E);
            const double root2 = (-B + std::sqrt(discriminant)) / (2 * E);
            rr = std::fabs(root1) < std::fabs(root2) ? root1 : root2;
        } else {
            rr = -F / B;
        }
        ss = (C - br * rr) / (bs + brs * rr);
    }
    // A division by a zero that the cases above do not exclude (corners without area) gives no point.
    if (!std::isfinite(rr) || !std::isfinite(ss)) return 0;
    r = rr;
    s = ss;
    return 1;
}

int PointInElement(float x, float y, const float* corners, int type) {
    if (type != 3 && type != 4) return 0;
    float minX = corners[0], maxX = corners[0], minY = corners[1], maxY = corners[1];
    for (int k = 1; k < type; ++k) {
        minX = std::min(minX, corners[2 * k]);
        maxX = std::max(maxX, corners[2 * k]);
        minY = std::min(minY, corners[2 * k + 1]);
        maxY = std::max(maxY, corners[2 * k + 1]);
    }
    if (x < minX || x > maxX || y < minY || y > maxY) return 0;
    for (int k = 0; k < type; ++k) {
        const int next = (k + 1) % type;
        const float xi = corners[2 * k], yi = corners[2 * k + 1];
        const float xn = corners[2 * next], yn = corners[2 * next + 1];
        if ((yn - yi) * (x - xi) > (y - yi) * (xn - xi)) return 0;
    }
    return 1;
}
