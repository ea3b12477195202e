/*
 * Reads the cover layers already in the mesh back into editable rows and checks a row typed into
 * the dialog. For reading, the tool's first and last points are matched to their nearest nodes,
 * and the coded nodes at those two x positions form two columns. Both columns are walked upwards
 * in step, one layer number at a time, so that each row joins the findings of both ends; the
 * material comes from a separate search of the elements. The check uses the same tool points, but
 * only for a row that thins to nothing at one end.
 */
#include "mesh/CoverLayerRows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "framework/MessageBox.h"
#include "framework/RealValue.h"
#include "model/ModelStore.h"

namespace {

constexpr int kIntegerAboveZeroMessage = 1055;
constexpr int kRealNotNegativeMessage = 1053;
constexpr int kBothEndsPinchedMessage = 61281;
constexpr int kLayerNumberRangeMessage = 61388;  // "Cover layer numbers run from 1 to 98."
constexpr int kPinchedDivisionsMessage = 61282;
constexpr int kTooFewYDivisionsMessage = 61286;
constexpr int kMostLayersRead = SurfaceNodeCode - 1;  // every layer number a row may hold

// Gives 0 for values equal within the tolerance, otherwise the sign of the difference, so a tiny
// thickness counts as zero.
int Compare(double a, double b) {
    return CompareWithTolerance(a, b, kRealTolerance);
}

// The used node nearest to `p`; -1 in a model without nodes.
long NearestNode(CoverPoint p) {
    const NodeTable& nodes = Model().nodes;
    long best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < nodes.Count(); ++i) {
        if (nodes[i].number == 0) continue;
        const double d = std::hypot(nodes[i].x - p.x, nodes[i].y - p.y);
        // The strict comparison keeps the earlier node when two are equally near.
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<long>(i);
        }
    }
    return best;
}

// One end's column of coded nodes, read layer by layer from the bottom.
struct Column {
    // Indexes into the model's node table, from bottom to top. The position `at` only moves
    // forward, so layers must be measured in ascending order.
    std::vector<long> nodes;
    std::size_t at = 0;

    bool Exhausted() const { return at >= nodes.size(); }
    // A code may be negative; Measure compares its absolute value with the layer number.
    int Code(std::size_t i) const { return Model().nodes[static_cast<std::size_t>(nodes[i])].coverLayer; }
    double Y(std::size_t i) const { return Model().nodes[static_cast<std::size_t>(nodes[i])].y; }
    bool AtSurface() const { return !Exhausted() && Code(at) == SurfaceNodeCode; }

    // Moves to the base of layer k and measures it: the nodes of code +-k above the base and the
    // thickness from the base to the node after them (0 with none). The base node, or -1.
    long Measure(int k, int& count, double& thickness) {
        // With codes 1, 1, 2, 2, 99 at heights 0, 0.5, 1, 1.5, 2, layer 1 has count 2 and
        // thickness 1 - 0 = 1, and `at` moves to the first node of code 2. If the node at `at`
        // already has a higher code, the layer is absent at this end: count and thickness are 0,
        // `at` stays, and that node is returned as the base.
        count = 0;
        thickness = 0.0;
        while (!Exhausted() && std::abs(Code(at)) < k) ++at;
        if (Exhausted()) return -1;
        const std::size_t base = at;
        std::size_t i = base;
        while (i < nodes.size() && Code(i) != SurfaceNodeCode && std::abs(Code(i)) == k) ++i;
        count = static_cast<int>(i - base);
        if (i < nodes.size()) {
            thickness = Y(i) - Y(base);
        } else {
            // The layer runs to the end of the column, so no node above it closes its thickness;
            // its divisions are not counted either.
            count = 0;
        }
        at = i;
        return nodes[base];
    }
};

// A real field's value, or 0 when it holds none.
double FieldReal(CDialogFieldHost& dialog, int id) {
    return ConvertFieldReal(dialog.ItemText(id, kDlgFieldTextMax).c_str());
}

int IsYDivisionsText(const char* text, ValueCheck) {
    // The %c catches anything after the number: "4" converts one item and passes, "4x" converts
    // two and fails. Trailing blanks are allowed.
    int value = 0;
    char rest = 0;
    return std::sscanf(text, "%i %c", &value, &rest) == 1 && value > 1;
}

}  // namespace

int FindCoverLayerMaterial(int layer, double xStart, double xEnd, long node) {
    const DefineModelStore& m = Model();
    for (const DefineElement& e : m.elements) {
        // The `reserved` field of an element holds its cover layer number.
        if (e.number == 0 || e.reserved != layer) continue;
        double low = std::numeric_limits<double>::infinity(), high = -low;
        bool holds = false;
        for (int slot = 0; slot < 8 && e.nodes[slot] != 0; ++slot) {
            const DefineNode* n = ExistingNode(m.nodes, e.nodes[slot]);
            if (n == nullptr) {
                holds = false;  // an element naming a node the table does not hold is passed by
                break;
            }
            const double x = n->x;
            low = std::min(low, x);
            high = std::max(high, x);
            // Element slots hold 1-based node numbers while `node` is 0-based, so slot value 12
            // matches node 11.
            holds = holds || e.nodes[slot] - 1 == node;
        }
        // An end node can belong to elements on both sides of it. The extent test rejects those
        // outside the cover: for ends 0 and 10, an element from 8 to 12 fails although it holds
        // the node at 10.
        if (holds && Compare(low, xStart) >= 0 && Compare(high, xEnd) <= 0) return e.material;
    }
    return 0;
}

bool LoadCoverLayerRows(std::vector<CoverLayer>& rows) {
    // Cleared first, so a false return leaves no old rows. A true return may still come with an
    // empty list when no layer is found.
    rows.clear();
    const CoverLayerToolState& tool = CoverLayerTool();
    if (tool.points.empty()) return false;
    const long first = NearestNode(tool.points.front()), last = NearestNode(tool.points.back());
    if (first < 0 || last < 0) return false;
    const double xL = Model().nodes[static_cast<std::size_t>(first)].x;
    const double xR = Model().nodes[static_cast<std::size_t>(last)].x;
    Column a{CoverNodesAtX(xL)}, b{CoverNodesAtX(xR)};
    for (int k = 1; k <= kMostLayersRead; ++k) {
        // Stops only when both ends are finished, since a layer may be present at one end and
        // pinched out at the other.
        if ((a.Exhausted() || a.AtSurface()) && (b.Exhausted() || b.AtSurface())) break;
        int countL = 0, countR = 0;
        double thickL = 0.0, thickR = 0.0;
        const long baseL = a.Measure(k, countL, thickL);
        const long baseR = b.Measure(k, countR, thickR);
        // A layer pinched out at one end has count 0 there, so the larger count gives its
        // divisions and its thickness of 0 is kept.
        int divisions = std::max(countL, countR);
        // A column that has run out of nodes says nothing about this layer, so the other end's
        // thickness is used for both. This differs from a pinched end, which still returns a base
        // node.
        if (baseL < 0) {
            thickL = thickR;
            divisions = countR;
        } else if (baseR < 0) {
            thickR = thickL;
            divisions = countL;
        }
        // Neither end has this number. The loop goes on because layer numbers may have gaps.
        if (divisions == 0) continue;
        CoverLayer row;
        row.layer = k;
        // The points may have been given from right to left, so the ends are put in order for the
        // search.
        row.material =
            FindCoverLayerMaterial(k, std::min(xL, xR), std::max(xL, xR), baseL >= 0 ? baseL : baseR);
        row.yDivisions = divisions;
        row.depthLeft = thickL;
        row.depthRight = thickR;
        rows.push_back(row);
    }
    return true;
}

int CheckCoverLayerRow(CDialogFieldHost& dialog, const CoverLayerFieldIds& ids, int& adjustedYDivisions) {
    // Stays 0 for every outcome but the divisions warning, which lets the caller tell that failure
    // from the others.
    adjustedYDivisions = 0;
    if (!ValidateDlgField(dialog, ids.layer, IsIntegerText, ValueCheck::Positive, kIntegerAboveZeroMessage) ||
        !ValidateDlgField(dialog, ids.yDivisions, IsYDivisionsText, ValueCheck::Positive,
                          kTooFewYDivisionsMessage) ||
        !ValidateDlgField(dialog, ids.depthLeft, IsRealText, ValueCheck::NonNegative,
                          kRealNotNegativeMessage) ||
        !ValidateDlgField(dialog, ids.depthRight, IsRealText, ValueCheck::NonNegative,
                          kRealNotNegativeMessage))
        return 0;
    // The nodes of a layer carry its number, and 99 marks the ground surface.
    if (FieldReal(dialog, ids.layer) >= SurfaceNodeCode) {
        ShowStringMessage(dialog.Owner(), kLayerNumberRangeMessage);
        dialog.FocusAndSelectAll(ids.layer);
        return 0;
    }
    const double left = FieldReal(dialog, ids.depthLeft), right = FieldReal(dialog, ids.depthRight);
    const bool thinLeft = Compare(left, 0.0) == 0, thinRight = Compare(right, 0.0) == 0;
    if (thinLeft && thinRight) {
        ShowStringMessage(dialog.Owner(), kBothEndsPinchedMessage);
        dialog.FocusAndSelectAll(ids.depthLeft);
        return 0;
    }
    // Only a row with exactly one thin end has to fit its divisions to the surface.
    if (!thinLeft && !thinRight) return 1;
    const CoverLayerToolState& tool = CoverLayerTool();
    if (tool.points.size() < 2) return 1;
    const std::vector<CoverLayerSegment> segments =
        SplitSurfaceIntoSegments(CollectTopSurfaceEdges(tool.points.front(), tool.points.back()));
    if (segments.empty()) return 1;
    // The layer thins out over the segment next to its zero end, so only the side count of that
    // segment matters.
    const CoverLayerSegment& thin = thinLeft ? segments.front() : segments.back();
    int yDivisions = 0;
    // Read with %i, as in IsYDivisionsText, so the value used is the one that was checked.
    std::sscanf(dialog.ItemText(ids.yDivisions, kDlgFieldTextMax).c_str(), "%i", &yDivisions);
    const int adjusted = AdjustPinchedDivisions(thin.sideCount, yDivisions);
    if (adjusted == yDivisions) return 1;
    ShowFormattedMessage(dialog.Owner(), kPinchedDivisionsMessage, thin.sideCount, adjusted);
    adjustedYDivisions = adjusted;
    // The row is refused this time even though a fitting value was found; the caller must put that
    // value in the field first.
    return 0;
}
