// The Sketch Line Properties dialog of the Sketch Lines tool: the arrowheads at either end and the
// thickness that new lines get. Each choice is kept as it is made; Done closes the dialog and leaves
// the tool in use.

#include "drawing/ui/SketchLinePropertiesDialog.h"
#include "resources/contour/ContourIds.h"
#include "results/ContourToolMode.h"
#include "results/ui/ContourView.h"

long long ContourSketchLinePropertiesDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event) {
    static const SketchLinePropertiesSpec spec{IDC_LINE_ARROW_END1,
                                               IDC_LINE_ARROW_END2,
                                               IDC_LINE_THICKNESS,
                                               0,
                                               []() -> SketchLineStyle& { return ContourTools().lineStyle; },
                                               nullptr,
                                               [](pellora::Dialog& d) {
                                                   d.dispose();
                                                   if (ActiveToolDialog() == &d) SetActiveToolDialog(nullptr);
                                               }};
    return SketchLinePropertiesEvent(spec, dialog, event);
}
