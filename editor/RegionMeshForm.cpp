/*
 * Proposes element counts and opening sizes for a region of three or four corners, then carries
 * one dialog session through preview, acceptance, rotation or cancelling. OpenRegionMeshSession
 * has to run first, because it saves the table counts and fills the corners and settings that the
 * later steps work from. The session flag previewInTables tells whether a trial mesh is in the
 * model tables; a preview, rotation or OK rolls that mesh back before generating another, so two
 * never pile up. Preview and OK put the settings through the geometry check and the size question
 * before generating, while a rotation repeats only the check.
 */
#include "editor/RegionMeshForm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "editor/DrawElementsTool.h"
#include "framework/MessageBox.h"
#include "framework/RealValue.h"
#include "framework/RunningProgram.h"
#include "framework/StringTable.h"
#include "mesh/RegionMesh.h"
#include "mesh/RegionMeshMessages.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"

namespace {

// A mesh of exactly 10000 elements already asks; 9999 does not.
constexpr std::int64_t kLargeMeshElements = 10000;
constexpr int kLargeMeshQuestion = 61205;  // "elements will be generated.  Do you wish to continue?"

bool IsOpeningPattern(MeshPattern p) {
    return p == MeshPattern::Opening || p == MeshPattern::HalfOpening;
}

// Sides are 1-based and corners 0-based. The modulo closes the outline: with four corners, side 4
// runs from index 3 back to index 0.
double SideLength(const RegionCorners& c, int side) {
    const int a = side - 1, b = side % c.count;
    return std::hypot(c.x[b] - c.x[a], c.y[b] - c.y[a]);
}

// Edge rows with both end nodes on side `side` (1-based) of the region.
int RowsOnSide(const RegionCorners& c, int side) {
    const DefineModelStore& m = Model();
    const int a = side - 1, b = side % c.count;
    int rows = 0;
    for (std::size_t i = 0; i < m.edges.Count(); ++i) {
        const DefineNode* p = m.nodes.ByNumber(m.edges[i].node1);
        const DefineNode* q = m.nodes.ByNumber(m.edges[i].node2);
        // A row that names an unknown node is skipped, not counted as lying on the side.
        if (p == nullptr || q == nullptr) continue;
        if (PointOnRegionSide(p->x, p->y, c.x[a], c.y[a], c.x[b], c.y[b]) &&
            PointOnRegionSide(q->x, q->y, c.x[a], c.y[a], c.x[b], c.y[b]))
            ++rows;
    }
    return rows;
}

// Rounds halves up and never returns less than 1: 2.5 gives 3, and 0.3 gives 1.
int RoundCount(double value) {
    const int n = static_cast<int>(value + 0.5);
    return n < 1 ? 1 : n;
}

// The default centre of the pattern's opening.
void DefaultCentre(const RegionCorners& c, MeshPattern pattern, double& cx, double& cy) {
    // A half opening is centred on the middle of side 1, other patterns on the average of the
    // corners. Corners (0,0), (4,0), (4,2), (0,2) give (2,0) for the first and (2,1) for the rest.
    cx = cy = 0;
    if (pattern == MeshPattern::HalfOpening) {
        cx = (c.x[0] + c.x[1]) / 2;
        cy = (c.y[0] + c.y[1]) / 2;
        return;
    }
    for (int i = 0; i < c.count; ++i) {
        cx += c.x[i] / c.count;
        cy += c.y[i] / c.count;
    }
}

}  // namespace

RegionCorners ReadRegionCorners(const RegionMeshSettings& s) {
    RegionCorners c;
    c.count = s.cornerCount;
    for (int i = 0; i < s.cornerCount; ++i) {
        const DefineNode* node = Model().nodes.ByNumber(s.cornerNodes[i]);
        // A corner whose node is not found stays at (0,0), so the other corners keep their
        // indexes.
        if (node == nullptr) continue;
        c.x[i] = node->x;
        c.y[i] = node->y;
    }
    return c;
}

bool PointOnRegionSide(double qx, double qy, double x0, double y0, double x1, double y1) {
    // The tolerance tightens as the side's first y grows: 0.01 below 10, 0.001 below 100,
    // otherwise 0.0001.
    const double tau = CompareWithTolerance(std::fabs(y0), 10.0, kRealTolerance) == -1    ? 0.01
                       : CompareWithTolerance(std::fabs(y0), 100.0, kRealTolerance) == -1 ? 0.001
                                                                                          : 0.0001;
    // The line equation is multiplied out, so a vertical side needs no division by zero. For side
    // (0,0)-(4,2) and point (2,1) both products are 4. Their difference equals the distance from
    // the line times the side length.
    if (CompareWithTolerance(qy * (x1 - x0), y0 * (x1 - x0) + (qx - x0) * (y1 - y0), tau / 2) != 0)
        return false;
    // Dividing by the longer extent keeps t well defined on vertical and horizontal sides. Both
    // ends, t = 0 and t = 1, count as on the side.
    const bool alongX = RealValue::IsGreater(std::fabs(x1 - x0), std::fabs(y1 - y0));
    const double t = alongX ? (qx - x0) / (x1 - x0) : (qy - y0) / (y1 - y0);
    return CompareWithTolerance(t, 0.0, kRealTolerance) >= 0 &&
           CompareWithTolerance(t, 1.0, kRealTolerance) <= 0;
}

void ProposeRegionCounts(RegionMeshSettings& s) {
    const RegionCorners c = ReadRegionCorners(s);
    const int c1 = RowsOnSide(c, 1), c2 = RowsOnSide(c, 2), c3 = RowsOnSide(c, 3);
    if (c.count == 4) {
        const int c4 = RowsOnSide(c, 4);
        // Opposite sides share a count, so sides 1 and 3 feed E1 and sides 2 and 4 feed E2. Where
        // both sides of a pair have rows, side 1 or 2 wins.
        const int a1 = c1 != 0 ? c1 : c3, a2 = c2 != 0 ? c2 : c4;
        const double l1 = SideLength(c, 1), l2 = SideLength(c, 2);
        if (a1 != 0 && a2 != 0) {
            s.e1 = a1;
            s.e2 = a2;
        } else if (a2 != 0) {
            // The missing count is scaled to keep elements about square: 6 rows on side 2 with
            // lengths 4 and 8 give E1 = 3.
            s.e2 = a2;
            s.e1 = RoundCount(a2 * l1 / l2);
        } else {
            // With no rows on any side, E1 starts at 10 and E2 follows the side lengths.
            s.e1 = a1 != 0 ? a1 : 10;
            s.e2 = RoundCount(s.e1 * l2 / l1);
        }
        return;
    }
    // With three corners, side 3 is consulted only when sides 1 and 2 both have no rows, and 10 is
    // the last resort.
    if (c1 != 0 && c2 != 0) {
        s.e1 = c1;
        s.e2 = c2;
    } else if (c1 != 0) {
        s.e1 = s.e2 = c1;
    } else {
        s.e1 = s.e2 = c2 != 0 ? c2 : (c3 != 0 ? c3 : 10);
    }
}

void AdjustRegionCounts(RegionMeshSettings& s, bool e1Enabled) {
    if (!e1Enabled) s.e1 = 1;
    // Both counts are at least 1 from here on, which the remainders and divisions below rely on.
    s.e1 = std::max(s.e1, 1);
    s.e2 = std::max(s.e2, 1);
    if (s.cornerCount != 3 || IsOpeningPattern(s.pattern)) return;
    if (s.e1 % s.e2 == 0 || s.e2 % s.e1 == 0) return;
    // The next multiple of the smaller count above the larger, or the one below where that would not
    // fit a count (a typed 2147483647).
    const auto multiple = [](int smaller, int larger) {
        // The product is formed in 64 bits because it can pass the int limit. Counts 4 and 10 give
        // 12, while 2 and 2147483647 would give 2147483648 and so fall back to 2147483646.
        const std::int64_t above = std::int64_t{smaller} * (larger / smaller + 1);
        return above <= std::numeric_limits<int>::max() ? static_cast<int>(above)
                                                        : smaller * (larger / smaller);
    };
    if (s.e1 < s.e2)
        s.e2 = multiple(s.e1, s.e2);
    else
        s.e1 = multiple(s.e2, s.e1);
}

std::int64_t TransitionSideThreeCount(int e1, int e2) {
    // Widening before the shift and capping E2 at 30 keep the result inside 64 bits for any
    // positive E1. E1 = 3 and E2 = 4 give 48.
    return static_cast<std::int64_t>(e1) << std::clamp(e2, 0, 30);
}

double LargestOpeningRadius(const RegionCorners& c, MeshPattern pattern, double cx, double cy) {
    int positive = 0, sides = 0;
    double nearest = 0;
    // A half opening's centre lies on side 1, whose distance would be 0 and leave no room, so the
    // loop starts at side 2.
    for (int i = pattern == MeshPattern::HalfOpening ? 1 : 0; i < c.count; ++i) {
        const int j = (i + 1) % c.count;
        // A cross product: its sign tells on which side of the line the centre lies, and its size
        // divided by the length is the distance.
        const double s = (c.y[i] - c.y[j]) * c.x[i] + c.y[i] * (c.x[j] - c.x[i]) + cx * (c.y[j] - c.y[i]) +
                         cy * (c.x[i] - c.x[j]);
        const double length = std::hypot(c.x[j] - c.x[i], c.y[j] - c.y[i]);
        const double distance = length > 0 ? std::fabs(s) / length : 0;
        nearest = sides == 0 ? distance : std::min(nearest, distance);
        positive += s > 0;
        ++sides;
    }
    // Equal signs mean the centre is inside, whichever way the corners run. In a 4 by 2 rectangle
    // with centre (2,1) the nearest side is 1 away, so the result is 0.8.
    if (sides == 0 || (positive != 0 && positive != sides)) return -1;
    return 0.8 * nearest;
}

void ApplyOpeningDefaults(RegionMeshSettings& s, const RegionCorners& c) {
    if (IsOpeningPattern(s.pattern)) {
        double cx = 0, cy = 0;
        DefaultCentre(c, s.pattern, cx, cy);
        s.centreX = static_cast<float>(cx);
        s.centreY = static_cast<float>(cy);
        // When the default centre does not fit, the -1 becomes a negative radius, which
        // CheckRegionMeshSettings refuses.
        s.radius = static_cast<float>(LargestOpeningRadius(c, s.pattern, cx, cy) / 3);
    } else {
        s.radius = 1;
        s.centreX = s.centreY = 0;
    }
    s.radialCount = 4;
    s.linerThickness = 0;
    s.fillOpening = 0;
}

float FitOpeningRadius(float radius, float liner, double allowed) {
    // With no room at this centre there is nothing to fit to, so the typed radius is returned
    // unchanged.
    if (!(allowed > 0)) return radius;
    if (radius <= 0 || radius + liner > allowed) return static_cast<float>(allowed - liner);
    return radius;
}

float FitLinerThickness(float liner, float radius, double allowed, const RegionCorners& c) {
    if (liner < 0) return 0;
    // The cut comes before the minimum test so that a sliver left by it is dropped too. With 2
    // allowed, radius 1.97 and side 1 of length 10, a liner of 0.5 is cut to 0.03, below the 0.05
    // limit, and becomes 0.
    if (radius + liner > allowed) liner = static_cast<float>(allowed - radius);
    if (liner <= 0.005 * SideLength(c, 1)) return 0;
    return liner;
}

bool TypeOpeningCentre(RegionMeshSettings& s, const RegionCorners& c, int axis, double value) {
    double cx = axis == 0 ? value : s.centreX;
    double cy = axis == 1 ? value : s.centreY;
    if (s.pattern == MeshPattern::HalfOpening) {
        const double extent = axis == 0 ? c.x[1] - c.x[0] : c.y[1] - c.y[0];
        // t is the position along side 1, from which the other coordinate follows: on (0,0)-(4,2),
        // x = 1 gives t = 0.25 and y = 0.5. A side with no extent along the typed axis gets t =
        // 100, far past its end, and is left to the radius test.
        const double t = extent != 0 ? (value - (axis == 0 ? c.x[0] : c.y[0])) / extent : 100;
        if (axis == 0)
            cy = c.y[0] + t * (c.y[1] - c.y[0]);
        else
            cx = c.x[0] + t * (c.x[1] - c.x[0]);
    }
    const double allowed = LargestOpeningRadius(c, s.pattern, cx, cy);
    // Nothing is stored before this test, so a refusal leaves the old centre whole.
    if (allowed < 0 || s.radius > allowed) return false;
    s.centreX = static_cast<float>(cx);
    s.centreY = static_cast<float>(cy);
    return true;
}

int CheckRegionMeshSettings(const RegionMeshSettings& s) {
    const RegionCorners c = ReadRegionCorners(s);
    int positive = 0, negative = 0;
    for (int i = 0; i < c.count; ++i) {
        const int j = (i + 1) % c.count, k = (i + 2) % c.count;
        const double cross = (c.x[j] - c.x[i]) * (c.y[k] - c.y[j]) - (c.y[j] - c.y[i]) * (c.x[k] - c.x[j]);
        positive += cross > 0;
        negative += cross < 0;
    }
    // Each corner must turn strictly the same way. Either direction passes, but three corners in
    // line give a zero and are refused.
    if (positive != c.count && negative != c.count) {
        ShowStringMessage(ViewWindowOwner(), kStringRegionNotConvex);
        return 0;
    }
    // Written as a negation so that a NaN radius is refused as well.
    if (IsOpeningPattern(s.pattern) && !(s.radius > 0)) {
        ShowStringMessage(ViewWindowOwner(), kStringOpeningRadiusNotPositive);
        return 0;
    }
    return 1;
}

int ConfirmLargeRegionMesh(const RegionMeshSettings& s) {
    const std::int64_t elements = CountRegionElements(s);
    if (elements < kLargeMeshElements) return 1;
    const std::string text = std::to_string(elements) + " " + LoadProgramString(kLargeMeshQuestion);
    return ShowCaptionedMessage(ViewWindowOwner(), pellora::MB_YESNO | pellora::MB_ICONEXCLAMATION, "Warning",
                                text.c_str()) == pellora::IDYES;
}

void OpenRegionMeshSession(RegionMeshSession& session) {
    RegionMeshSettings& s = TheDrawElementsTool().region;
    session.previewInTables = 0;
    SaveRegionMeshCounts();
    ProposeRegionCounts(s);
    session.corners = ReadRegionCorners(s);
    if (s.cornerCount == 3 && s.pattern == MeshPattern::Transition) s.pattern = MeshPattern::MixedQuadTri;
    // A triangle with a half opening has its E1 field disabled, which forces E1 to 1.
    AdjustRegionCounts(s, !(s.cornerCount == 3 && s.pattern == MeshPattern::HalfOpening));
    ApplyOpeningDefaults(s, session.corners);
    // Copied last, so Cancel returns to the proposed counts and opening defaults, not to the
    // values from before the dialog.
    session.saved = s;
}

void RemoveRegionPreview(RegionMeshSession& session) {
    if (session.previewInTables) RollBackRegionMesh();
    session.previewInTables = 0;
}

int PreviewRegionMesh(RegionMeshSession& session, const RegionMeshSettings& settings) {
    // The old preview goes before the checks, so refused settings leave none in the tables.
    RemoveRegionPreview(session);
    if (!CheckRegionMeshSettings(settings) || !ConfirmLargeRegionMesh(settings)) return 0;
    session.previewInTables = GenerateRegionMesh(settings);
    return session.previewInTables;
}

int AcceptRegionMesh(RegionMeshSession& session, const RegionMeshSettings& settings) {
    RemoveRegionPreview(session);
    if (!CheckRegionMeshSettings(settings) || !ConfirmLargeRegionMesh(settings)) return 0;
    // The session flag stays 0 here: this mesh is final, and a later RemoveRegionPreview must not
    // roll it back.
    if (!GenerateRegionMesh(settings)) return 0;
    DrawElementsToolState& tool = TheDrawElementsTool();
    tool.region = settings;
    tool.placeholders = 0;
    tool.cornersPicked = 0;
    // A join that fails has reported itself and taken the mesh and its corners away: nothing to keep.
    if (FinishRegionMesh()) {
        SetModelModified();
        TheUndoRedo().Commit(0);
    }
    return 1;
}

void CancelRegionMesh(RegionMeshSession& session) {
    DrawElementsToolState& tool = TheDrawElementsTool();
    tool.placeholders = 0;
    tool.cornersPicked = 0;
    // DiscardRegionMesh below takes the preview away along with the corners, so the flag is only
    // cleared.
    session.previewInTables = 0;
    DiscardRegionMesh();
    tool.region = session.saved;
}

int RotateRegionCorners(RegionMeshSession& session, RegionMeshSettings& s) {
    // Read before the removal below, which clears the flag.
    const int hadPreview = session.previewInTables;
    RemoveRegionPreview(session);
    RegionCorners& c = session.corners;
    // The first corner is kept aside because the shift overwrites it: A, B, C, D become B, C, D,
    // A.
    const double x0 = c.x[0], y0 = c.y[0];
    for (int i = 0; i + 1 < c.count; ++i) {
        c.x[i] = c.x[i + 1];
        c.y[i] = c.y[i + 1];
    }
    c.x[c.count - 1] = x0;
    c.y[c.count - 1] = y0;
    for (int i = 0; i < c.count; ++i) {
        // The corner nodes keep their numbers and only move, so side 1 now lies where side 2 was.
        // A node's row is its number minus 1.
        DefineNode* node = Model().nodes.ByNumber(s.cornerNodes[i]);
        if (node != nullptr)
            SetNodePoint(static_cast<std::size_t>(node->number - 1), node->number, c.x[i], c.y[i]);
    }
    double cx = 0, cy = 0;
    DefaultCentre(c, s.pattern, cx, cy);
    const double allowed = LargestOpeningRadius(c, s.pattern, cx, cy);
    float r = s.radius, l = s.linerThickness;
    if (allowed > 0 && r > 0) {
        // The radius gives way before the liner: with 2 allowed, radius 3 and liner 0.5 become 1.5
        // and 0.5. A liner of 2.5 would leave nothing, so it is dropped and the radius becomes 2.
        if (r + l > allowed) r = static_cast<float>(allowed - l);
        if (!(r > 0)) {
            r = static_cast<float>(allowed);
            l = 0;
        }
    } else {
        r = l = 0;
    }
    if (IsOpeningPattern(s.pattern)) {
        s.centreX = static_cast<float>(cx);
        s.centreY = static_cast<float>(cy);
    }
    s.radius = r;
    s.linerThickness = l;
    if (!hadPreview) return 1;
    // A refusal here leaves the corners rotated and no preview in the tables.
    if (!CheckRegionMeshSettings(s)) return 0;
    session.previewInTables = GenerateRegionMesh(s);
    return session.previewInTables;
}
