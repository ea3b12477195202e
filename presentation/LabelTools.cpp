/*
 * Finds the contour or flux piece under a click and switches, places or measures its label. Click
 * and pieces are converted to page units, so that nearness means the same at any scale, and the
 * foot found is converted back to model coordinates. The contour tool tries the shown label boxes
 * before the lines; the flux tool finds the piece first and then decides what becomes of its
 * label. Both change the records in the shared results model and flag it as modified.
 */
#include "presentation/LabelTools.h"

#include <algorithm>
#include <cmath>

#include "drawing/PageMapping.h"
#include "framework/MessageBox.h"
#include "presentation/ContourDrawing.h"
#include "presentation/PagePicking.h"
#include "presentation/PresentationMessages.h"
#include "results/ResultsModel.h"

namespace {

// The sign of the cross product of (p - a) and (b - a), 0 on the line through a and b. For a
// (0,0), b (10,0) and p (5,3) it compares 0 with 30 and gives -1. The products are formed in 64
// bits because those of page coordinates can exceed 32.
int EdgeSide(pellora::PagePoint p, pellora::PagePoint a, pellora::PagePoint b) {
    const long long first = static_cast<long long>(p.x - a.x) * (b.y - a.y);
    const long long second = static_cast<long long>(p.y - a.y) * (b.x - a.x);
    return first < second ? -1 : first > second ? 1 : 0;
}

bool HasEntries(const ContourLineList& list) {
    return !list.empty();
}

// With fewer than two steps the list is indexed by contour level, otherwise by step; `level` has
// that double meaning in the functions below.
ContourLineList& ToolList() {
    ResultsModel& m = TheResultsModel();
    return m.steps.Count() < 2 ? m.contourLines : m.stepIsolines;
}

pellora::RecordTable<ContourFluxSegment>* FluxSegments(int section) {
    ResultsModel& m = TheResultsModel();
    if (section < 0 || static_cast<std::size_t>(section) >= m.fluxSegments.size()) return nullptr;
    return &m.fluxSegments[static_cast<std::size_t>(section)];
}

}  // namespace

// A point is inside when it is on the same side of all four edges, so the corners may run either
// way round and the box may be turned, but they must follow one another round it.
bool PointInLabelBox(pellora::PagePoint p, const pellora::PagePoint corners[4]) {
    const int first = EdgeSide(p, corners[0], corners[1]);
    if (first == 0) return false;
    for (int k = 1; k < 4; ++k)
        if (EdgeSide(p, corners[k], corners[(k + 1) % 4]) != first) return false;
    return true;
}

bool FindLabelAtPoint(pellora::DeviceContext& measuring, double x, double y, const ContourLineList& list,
                      int& level, int& segment) {
    if (!HasEntries(list)) return false;
    const PagePoint p = WorldToPage(static_cast<float>(x), static_cast<float>(y), 0);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const double value = ContourLabelValue(static_cast<int>(i));
        for (std::size_t k = 0; k < list[i].Count(); ++k) {
            if (list[i][k].labelFlag == 0) continue;
            ContourLabelBox box;
            // A label whose corners cannot be worked out is not clickable.
            if (!ContourLabelCorners(measuring, list, static_cast<int>(i), static_cast<int>(k), value, 0, box))
                continue;
            if (PointInLabelBox(p, box.corners)) {
                level = static_cast<int>(i);
                segment = static_cast<int>(k);
                return true;
            }
        }
    }
    return false;
}

int FindNearestContourSegment(double x, double y, const ContourLineList& list, int& level, int& segment,
                              PickedPoint& foot) {
    // Only a list without levels counts as empty; one whose levels hold no pieces ends in 0 below,
    // without the message.
    if (!HasEntries(list)) {
        ShowStringMessage(ViewWindowOwner(), kNoContoursDefinedMessage);
        return -1;
    }
    const PagePoint p = WorldToPage(static_cast<float>(x), static_cast<float>(y), 0);
    NearestPiece nearest;
    for (std::size_t i = 0; i < list.size(); ++i)
        for (std::size_t k = 0; k < list[i].Count(); ++k) {
            const ContourSegment& s = list[i][k];
            nearest.Offer(p, WorldToPage(s.x1, s.y1, 0), WorldToPage(s.x2, s.y2, 0), static_cast<int>(i),
                          static_cast<int>(k));
        }
    if (!nearest.Found()) return 0;
    level = nearest.first;
    segment = nearest.second;
    // The foot is cut to whole page units before it is converted back, so it can lie slightly off
    // the piece.
    PageToWorld(static_cast<std::int32_t>(nearest.fx), static_cast<std::int32_t>(nearest.fy), foot.x, foot.y, 0);
    return 1;
}

int ToggleContourLabel(pellora::DeviceContext& measuring, double x, double y, PickedPoint* foot) {
    ResultsModel& m = TheResultsModel();
    ContourLineList& list = ToolList();
    const bool perStep = m.steps.Count() >= 2;
    int level = -1, segment = -1;
    // Label boxes go first, since a label can cover a piece nearer to the click than its own.
    // `foot` is left alone in that case.
    if (!FindLabelAtPoint(measuring, x, y, list, level, segment)) {
        PickedPoint on;
        const int found = FindNearestContourSegment(x, y, list, level, segment, on);
        // With two or more steps an empty list still returns 1, so the tool stays in use after the
        // message.
        if (found == -1) return perStep ? 1 : 0;
        if (found == 0) return 1;
        // Here the level is a step index, so a list entry beyond the saved steps is ignored.
        if (perStep && static_cast<std::size_t>(level) >= m.steps.Count()) return 1;
        if (foot != nullptr) *foot = on;
    }
    ContourSegment& s = list[static_cast<std::size_t>(level)][static_cast<std::size_t>(segment)];
    s.labelFlag = s.labelFlag != 0 ? 0 : 1;
    m.contourModified = true;
    return 1;
}

int FindNearestFluxSegment(double& x, double& y, int& section, int& segment) {
    const ResultsModel& m = TheResultsModel();
    if (m.fluxSections.Count() == 0) return -1;
    const PagePoint p = WorldToPage(static_cast<float>(x), static_cast<float>(y), 0);
    NearestPiece nearest;
    // The sections and their piece lists are separate tables, so the loop stops at the shorter
    // one.
    for (std::size_t i = 0; i < m.fluxSections.Count() && i < m.fluxSegments.size(); ++i) {
        if (m.fluxSections[i].number == 0) continue;
        const auto& segments = m.fluxSegments[i];
        for (std::size_t k = 0; k < segments.Count(); ++k) {
            const ContourFluxSegment& s = segments[k];
            nearest.Offer(p, WorldToPage(static_cast<float>(s.x1), static_cast<float>(s.y1), 0),
                          WorldToPage(static_cast<float>(s.x2), static_cast<float>(s.y2), 0), static_cast<int>(i),
                          static_cast<int>(k));
        }
    }
    if (!nearest.Found()) return 0;
    PageToWorld(static_cast<std::int32_t>(nearest.fx), static_cast<std::int32_t>(nearest.fy), x, y, 0);
    section = nearest.first;
    segment = nearest.second;
    return 1;
}

int ToggleFluxLabel(double x, double y, PickedPoint* foot) {
    int section = -1, segment = -1;
    const int found = FindNearestFluxSegment(x, y, section, segment);
    if (found == -1) return 0;
    if (found == 0) return 1;
    if (foot != nullptr) *foot = PickedPoint{x, y};
    // The section needs no null test: the search returned an index below the size of the piece
    // lists.
    ContourFluxSegment& s = (*FluxSegments(section))[static_cast<std::size_t>(segment)];
    if (s.labelFlag != 0) {
        // x and y are the foot on the piece by now, not the click itself. Before the first drawing
        // the box is a single point, which the strict comparisons never match, so a second click
        // then moves the label.
        if (s.boxX1 < x && x < s.boxX2 && s.boxY1 < y && y < s.boxY2) s.labelFlag = 0;
    } else {
        s.labelFlag = 1;
    }
    if (s.labelFlag != 0) {
        s.labelX = x;
        s.labelY = y;
        // Until it is drawn the label's box is its point.
        s.boxX1 = s.boxX2 = x;
        s.boxY1 = s.boxY2 = y;
    }
    TheResultsModel().contourModified = true;
    return 1;
}

double FluxLabelFraction(int section, int segment) {
    const auto* segments = FluxSegments(section);
    if (segments == nullptr || segment < 0 || static_cast<std::size_t>(segment) >= segments->Count()) return 0.0;
    const ContourFluxSegment& s = (*segments)[static_cast<std::size_t>(segment)];
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double length2 = dx * dx + dy * dy;
    // A piece of no length gives 0; written this way the test also catches a length that is not a
    // number.
    if (!(length2 > 0.0)) return 0.0;
    // Projects the label point onto the piece: from (0,0) to (10,0) with the label at (4,0) it is
    // 40 / 100 = 0.4. The clamp absorbs a foot that rounding has put just past an end.
    return std::clamp(((s.labelX - s.x1) * dx + (s.labelY - s.y1) * dy) / length2, 0.0, 1.0);
}
