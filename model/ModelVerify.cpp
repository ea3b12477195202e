/*
 * Checks the model in a fixed order and reports problems as lines of text. VerifyModel builds a
 * table of steps and runs them one after another; a step returns 0 to end the run and anything
 * else to let it go on. The checks read the shared store directly and pass over slots numbered 0.
 * Where a line names a record, the number shown is the index plus 1.
 */
#include "model/ModelVerify.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/ModelStore.h"
#include "model/VerifyReport.h"
#include "model/VerifySteps.h"

namespace {

std::string Number(long value) {
    return std::to_string(value);
}

// The material an element names, or null when there is none of that number.
const MaterialRecord* MaterialOf(const DefineElement& element) {
    // A record returned by ByNumber is not enough: the number must also lie within the count, and
    // the slot must be in use.
    const MaterialRecord* material = Model().materials.ByNumber(element.material);
    if (!material || element.material > Model().materials.Count() || material->number == 0) return nullptr;
    return material;
}

// Whether the point lies on the segment from (x1, y1) to (x2, y2): inside its box and on its line
// (gradients within 0.0001, a vertical line's gradient taken as 1e30).
bool LiesOnSegment(double x, double y, double x1, double y1, double x2, double y2) {
    // For the segment (0, 0) to (10, 5) the gradient is 0.5. The point (4, 2) also gives 0.5 and
    // lies on it; (4, 2.1) gives 0.525 and does not. On a vertical segment both gradients are
    // 1e30, so their difference is 0.
    constexpr double kVertical = 1e30;
    if (x < std::min(x1, x2) || x > std::max(x1, x2) || y < std::min(y1, y2) || y > std::max(y1, y2))
        return false;
    double segment = x2 == x1 ? kVertical : (y2 - y1) / (x2 - x1);
    double toPoint = x == x1 ? kVertical : (y - y1) / (x - x1);
    return std::fabs(toPoint - segment) <= 0.0001;
}

// The extent of one axis is at most a tenth of its largest coordinate: single precision loses digits.
bool LosesPrecision(double minimum, double maximum) {
    // From 950 to 1000 the extent is 50 and the ratio 0.05, whose logarithm is about -1.3, so
    // precision is lost. From 0 to 50 the extent equals the largest coordinate and the answer is
    // false. The zero tests keep the division and the logarithm defined.
    double largest = std::max(std::fabs(minimum), std::fabs(maximum));
    double extent = maximum - minimum;
    return largest != 0 && extent != 0 && extent < largest && std::log10(extent / largest) <= -1;
}

}  // namespace

int VerifyNullElements(VerifyListener* dialog) {
    const ElementTable& elements = Model().elements;
    // One element whose material has a conductivity function is enough to pass. The number in the
    // error line is the table's count, which includes empty slots.
    for (std::size_t e = 0; e < elements.Count(); ++e) {
        if (elements[e].number == 0) continue;
        const MaterialRecord* material = MaterialOf(elements[e]);
        if (material && material->conductivityFunction != 0) return 1;
    }
    return ReportVerifyError(
        dialog, ErrorLine(VerifyText(kStringAllPrefix) + Number(static_cast<long>(elements.Count())) +
                          VerifyText(kStringAllNullElements)));
}

int VerifyWaterContentFunctions(VerifyListener* dialog) {
    const ElementTable& elements = Model().elements;
    for (std::size_t e = 0; e < elements.Count(); ++e) {
        if (elements[e].number == 0) continue;
        const MaterialRecord* material = MaterialOf(elements[e]);
        // Elements without a material or a conductivity function need no water content function.
        // The check ends at the first element that fails, so it reports one at most.
        if (!material || material->conductivityFunction == 0 || material->waterContentFunction != 0) continue;
        return ReportVerifyError(
            dialog, ErrorLine(VerifyText(kStringElementPrefix) + Number(static_cast<long>(e + 1)) +
                              VerifyText(kStringNoWaterContentFunction)));
    }
    return 1;
}

int VerifyFluxSections(VerifyListener* dialog) {
    const DefineModelStore& m = Model();
    for (std::size_t s = 0; s < m.fluxSections.Count(); ++s) {
        const FluxSection& section = m.fluxSections[s];
        if (section.number == 0 || !section.segments) continue;
        // The stored segment count is held between 0 and the block's capacity, so a negative or
        // too large count cannot lead outside the block.
        const std::size_t segments =
            std::min<std::size_t>(std::max(section.segmentCount, 0), section.segments.capacity);
        for (std::size_t j = 0; j < segments; ++j) {
            // Polled once per segment, because each segment is tested against the whole node table
            // and that scan can be long.
            if (PollVerifyStop(dialog)) return 0;
            const FluxSegment& segment = section.segments[j];
            for (std::size_t k = 0; k < m.nodes.Count(); ++k) {
                const DefineNode& node = m.nodes[k];
                if (node.number == 0 ||
                    !LiesOnSegment(node.x, node.y, segment.x1, segment.y1, segment.x2, segment.y2))
                    continue;
                if (!ReportVerifyError(
                        dialog, VerifyText(kStringFluxSectionWarning) + Number(static_cast<long>(s + 1)) +
                                    VerifyText(kStringIntersectsNode) + Number(static_cast<long>(k + 1))))
                    return 0;
            }
        }
    }
    return 1;
}

int VerifyWaterTable(VerifyListener* dialog) {
    const DefineModelStore& m = Model();
    for (std::size_t w = 0; w < m.waterTableLines.Count(); ++w) {
        const WaterTableLine& line = m.waterTableLines[w];
        if (line.number == 0 || !line.segments) continue;
        const std::size_t segments =
            std::min<std::size_t>(std::max(line.segmentCount, 0), line.segments.capacity);
        if (segments == 0) continue;
        // The first segment sets the direction in x that the others must keep. If it runs from 0
        // to 5, a second one from 5 to 3 turns back and is reported as section 2. A vertical
        // segment passes in either direction, and a vertical first segment counts as rising.
        const bool rising = line.segments[0].x2 >= line.segments[0].x1;
        for (std::size_t j = 1; j < segments; ++j) {
            const WaterTableSegment& segment = line.segments[j];
            bool valid = rising ? segment.x2 >= segment.x1 : !(segment.x2 > segment.x1);
            if (valid) continue;
            if (!ReportVerifyError(dialog, ErrorLine(VerifyText(kStringWaterTableSection) +
                                                     Number(static_cast<long>(j + 1)) +
                                                     VerifyText(kStringInvalidXCoordinate))))
                return 0;
        }
    }
    return 1;
}

int VerifyProblemRange(VerifyListener* dialog) {
    const DefineModelStore& m = Model();
    bool any = false;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    for (std::size_t e = 0; e < m.elements.Count(); ++e) {
        const DefineElement& element = m.elements[e];
        if (element.number == 0) continue;
        // Only nodes that elements use widen the range, so a stray node far away has no effect. A
        // 0 among the first four entries ends the list.
        for (int k = 0; k < 4 && element.nodes[k] != 0; ++k) {
            const DefineNode* node = m.nodes.ByNumber(element.nodes[k]);
            if (!node || static_cast<std::size_t>(element.nodes[k]) > m.nodes.Count() || node->number == 0)
                continue;
            // The first node found sets all four limits; starting from the zeros above would pull
            // the origin into the range.
            if (!any) {
                xMin = xMax = node->x;
                yMin = yMax = node->y;
                any = true;
            }
            xMin = std::min<double>(xMin, node->x);
            xMax = std::max<double>(xMax, node->x);
            yMin = std::min<double>(yMin, node->y);
            yMax = std::max<double>(yMax, node->y);
        }
    }
    // Without a dialog there is nobody to tell.
    if (!any || !dialog || xMin >= xMax || yMin >= yMax) return 1;
    if (LosesPrecision(xMin, xMax) || LosesPrecision(yMin, yMax))
        return ReportVerifyNote(dialog, VerifyText(kStringPrecisionWarning));
    return 1;
}

int VerifyModel(VerifyListener* dialog) {
    DefineModelStore& m = Model();
    // Set before any check runs, so the mark stands even when the run is stopped early.
    m.modified = 1;
    VerifyErrorCount() = 0;

    // One entry of the sequence. When `runs` is false, neither the heading nor the check appears.
    // The conditions are worked out while the table is built, before the first step has run.
    struct Step {
        int heading;
        bool runs;
        int (*check)(VerifyListener*);
    };
    const bool plan = m.IsPlanView();
    const bool waterFlow =
        m.analysis.analysisType == kSteadyStateAnalysis || m.analysis.analysisType == kTransientAnalysis;
    const Step steps[] = {
        {kStringVerifyingNodesAttached, true, VerifyNodesAttached},
        {kStringVerifyingInfiniteElements, true, VerifyInfiniteElements},
        {kStringVerifyingSecondaryNodes, true, VerifySecondaryNodes},
        {kStringVerifyingElementAreas, true, VerifyElementAreas},
        {kStringVerifyingNullElements, m.elements.Count() > 0, VerifyNullElements},
        {kStringVerifyingWaterContent, waterFlow, VerifyWaterContentFunctions},
        {kStringVerifyingBoundaryNodes, !plan,
         [](VerifyListener*) {
             // A missing hook is passed over and the hook's result is ignored, so this step does
             // not end the run.
             if (ModelHooks().syncEdgeBoundariesToNodes) (void)ModelHooks().syncEdgeBoundariesToNodes();
             return 1;
         }},
        {kStringVerifyingFluxSections, true, VerifyFluxSections},
        {kStringVerifyingWaterTable, true, VerifyWaterTable},
        {kStringVerifyingProblemRange, true, VerifyProblemRange},
        {kStringVerifyingClimate, true, VerifyClimateData},
    };
    int result = 1;
    for (const Step& step : steps) {
        if (!step.runs) continue;
        if (!PostVerifyString(dialog, step.heading) || !step.check(dialog)) {
            result = 0;
            break;
        }
    }
    // Reached after a stop as well; the total then covers only the errors counted up to that
    // point.
    ReportVerifyText(dialog, VerifyText(kStringVerificationCompleted) + Number(VerifyErrorCount()) +
                                 VerifyText(kStringErrorsFound));
    VerifyLine().clear();
    (void)PostVerifyLine(dialog);
    return result;
}
