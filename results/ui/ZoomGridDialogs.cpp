/*
 * Adapts the zoom and grid dialogs of drawing/ui to the results program. Two specs bundle its
 * control ids, message numbers and callbacks, and the dialog procedures pass them with each event
 * to the shared handlers, which do the actual work.
 */
#include "results/ui/ZoomGridDialogs.h"

#include "drawing/ui/ZoomGridDialogs.h"
#include "resources/contour/ContourIds.h"
#include "results/ResultsModel.h"
#include "results/ui/ContourView.h"

namespace {

constexpr int kPositiveNumberMessage = 1067;
constexpr int kLargestZoomMessage = 1280;

// The specs hold this function and not a pointer to the view, so the view is looked up at each
// call.
PageView* View() {
    return TheContourView();
}

std::string UnitName(EngineeringUnit unit) {
    switch (unit) {
        case EngineeringUnit::Metres:
            return "meters";
        case EngineeringUnit::Centimetres:
            return "cm";
        case EngineeringUnit::Millimetres:
            return "mm";
        case EngineeringUnit::Feet:
            return "feet";
        case EngineeringUnit::Inches:
            return "inches";
    }
    // Reached only by a value outside the units above.
    return "";
}

// Every unit other than inches gets the millimetre caption.
std::string PaperLabel(EngineeringUnit paperUnit) {
    return paperUnit == EngineeringUnit::Inches ? "Actual Grid Spacing (inches)" : "Actual Grid Spacing (mm)";
}

// Built once, on first use. The initialisers go by position, so they must keep the order of the
// fields in ZoomDialogSpec.
const ZoomDialogSpec& ZoomSpec() {
    static const ZoomDialogSpec spec{{IDC_ZOOM_50, IDC_ZOOM_100, IDC_ZOOM_150, IDC_ZOOM_200},
                                     IDC_ZOOM_PERCENT,
                                     kPositiveNumberMessage,
                                     kLargestZoomMessage,
                                     IDD_ZOOM,
                                     View};
    return spec;
}

// The last entry is a callback that marks the contour as modified.
const GridDialogSpec& GridSpec() {
    static const GridDialogSpec spec{IDC_GRID_X,
                                     IDC_GRID_Y,
                                     IDC_GRID_UNIT,
                                     IDC_ACTUAL_GROUP,
                                     IDC_ACTUAL_X,
                                     IDC_ACTUAL_Y,
                                     IDC_DISPLAY_GRID,
                                     IDC_SNAP_GRID,
                                     kPositiveNumberMessage,
                                     IDD_GRID,
                                     UnitName,
                                     PaperLabel,
                                     View,
                                     [] { TheResultsModel().contourModified = true; }};
    return spec;
}

}  // namespace

long long ContourZoomDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event) {
    return ZoomDialogEvent(ZoomSpec(), dialog, event);
}

long long ContourGridDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event) {
    return GridDialogEvent(GridSpec(), dialog, event);
}
