/*
 * Places the current text through PlaceTemplateText and sets contourModified only for a result of
 * 0 or more, so a failed placement leaves the flag alone.
 */
#include "presentation/SketchTextPlacement.h"

#include "drawing/PageSettings.h"
#include "drawing/SketchObjects.h"
#include "results/CurrentTextSettings.h"
#include "results/ResultsModel.h"

int PlaceSketchText(double x, double y, const CDynText* object) {
    const int placed = PlaceTemplateText(TheCurrentTextSettings(), ThePageSettings().sketchTextFont,
                                         TheSketchObjects(), x, y, object);
    if (placed >= 0) TheResultsModel().contourModified = true;
    return placed;
}
