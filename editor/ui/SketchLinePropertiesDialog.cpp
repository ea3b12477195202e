// The Sketch Line Properties dialog of the Sketch Lines tool: the arrowheads at either end and the
// thickness that new lines get. Each choice is kept as it is made; Done closes the dialog and leaves
// the tool in use.

#include "drawing/ui/SketchLinePropertiesDialog.h"
#include "editor/SketchTextTool.h"
#include "editor/ui/DefineApplication.h"
#include "framework/ui/WindowPlacement.h"
#include "resources/define/DefineIds.h"

long long DefineSketchLinePropertiesDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event) {
    static const SketchLinePropertiesSpec spec{
        IDC_LINE_ARROW_END1,
        IDC_LINE_ARROW_END2,
        IDC_LINE_THICKNESS,
        IDD_SKETCH_LINE_PROPERTIES,
        []() -> SketchLineStyle& { return TheSketchLineStyle(); },
        [](pellora::Dialog& d) { CenterWindowOnView(&d, TheDefineApplication().view); },
        [](pellora::Dialog& d) {
            DefineApplication& app = TheDefineApplication();
            if (app.toolDialog == &d) app.toolDialog = nullptr;
            d.dispose();
        }};
    return SketchLinePropertiesEvent(spec, dialog, event);
}
