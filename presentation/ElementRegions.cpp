/*
 * Sets the hidden flag of each listed material and the infinite-element switch, then brings what
 * depends on them up to date. The order matters: flags first, then iso-lines and step values, then
 * range and contours, and the flow paths last. A failed read returns early with the flags already
 * changed.
 */
#include "presentation/ElementRegions.h"

#include <algorithm>

#include "presentation/ContourComputation.h"
#include "presentation/ContourRange.h"
#include "presentation/FlowPaths.h"
#include "presentation/ResultsPicture.h"
#include "results/ResultFileFlags.h"
#include "results/ResultFiles.h"
#include "results/ResultsModel.h"

std::vector<MaterialChoice> ListedMaterials() {
    const ResultsModel& m = TheResultsModel();
    std::vector<MaterialChoice> listed;
    for (const ContourMaterial& material : m.materials)
        if (material.number != 0) listed.push_back({material.number, material.hidden == 0});
    return listed;
}

int ApplyElementRegions(const std::vector<int>& shownMaterials, bool showInfiniteElements) {
    ResultsModel& m = TheResultsModel();
    m.view[kShowInfiniteElements] = showInfiniteElements ? 1 : 0;
    for (ContourMaterial& material : m.materials) {
        if (material.number == 0) continue;
        const bool shown =
            std::find(shownMaterials.begin(), shownMaterials.end(), material.number) != shownMaterials.end();
        material.hidden = shown ? 0 : 1;
    }
    const int current = m.loadedStep;
    if (!RefreshStepIsolines()) return 0;
    if (current >= 0) {
        // The step counts as not loaded while it is read again; its number is put back only after
        // a successful load.
        m.loadedStep = -1;
        if (LoadStepResults(current, kAllResultFiles) < 1) return 0;
        m.loadedStep = current;
    }
    if (m.steps.Count() == 1) {
        ContourSettings& c = m.contour;
        float minimum = c.dataMinimum, maximum = c.dataMaximum;
        // With nothing left to contour the range keeps its values and the lists come out empty.
        if (ComputeContourRange(c.parameter, minimum, maximum)) {
            c.dataMinimum = minimum;
            c.dataMaximum = maximum;
        }
        SuggestContourValues(c.dataMinimum, c.dataMaximum, c.startValue, c.increment, c.contourCount,
                             c.coloursPerInterval);
        ComputeContours();
    }
    // Tracing reads the node velocities and the hidden flags, so it has to follow the renewal of
    // both.
    RetraceFlowPaths();
    m.contourModified = true;
    return 1;
}
