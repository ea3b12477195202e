// The definition program's Zoom and Grid dialogs (the Set menu), on the dialogs both drawing programs
// share. OK in the Grid dialog marks the model changed.

#include "drawing/ui/ZoomGridDialogs.h"
#include "editor/ui/DefinePageView.h"
#include "framework/StringTable.h"
#include "model/ModelStore.h"
#include "resources/define/DefineIds.h"

namespace {

constexpr int kPositiveNumberMessage = 1052;
constexpr int kLargestZoomMessage = 1277;
constexpr int kInchesText = 1059;
constexpr int kMillimetresText = 1070;
constexpr int kCentimetresText = 1071;
constexpr int kMetresText = 1072;
constexpr int kFeetText = 1073;
constexpr int kPaperMillimetresText = 1074;
constexpr int kPaperInchesText = 1075;

// Handed uncalled to both specs, so that they look the view up when they need it and hold no
// pointer that could go stale.
PageView* View() {
    return TheDefinePageView();
}

std::string UnitName(EngineeringUnit unit) {
    // There is no default case; a value outside the five units drops out of the switch and gives
    // an empty name.
    switch (unit) {
        case EngineeringUnit::Metres:
            return LoadProgramString(kMetresText);
        case EngineeringUnit::Centimetres:
            return LoadProgramString(kCentimetresText);
        case EngineeringUnit::Millimetres:
            return LoadProgramString(kMillimetresText);
        case EngineeringUnit::Feet:
            return LoadProgramString(kFeetText);
        case EngineeringUnit::Inches:
            return LoadProgramString(kInchesText);
    }
    return {};
}

std::string PaperLabel(EngineeringUnit paperUnit) {
    // Only inches select the inch label. Any other unit, feet included, gets the millimetre one.
    return LoadProgramString(paperUnit == EngineeringUnit::Inches ? kPaperInchesText : kPaperMillimetresText);
}

}  // namespace

long long ZoomDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event) {
    // Built on the first event and shared by all later ones, so it may hold only constants and
    // functions, nothing of one dialog. The values are matched by position: the two message
    // numbers are both ints, and swapping them would still compile.
    static const ZoomDialogSpec spec{{IDC_ZOOM_50, IDC_ZOOM_100, IDC_ZOOM_150, IDC_ZOOM_200},
                                     IDC_ZOOM_PERCENT,
                                     kPositiveNumberMessage,
                                     kLargestZoomMessage,
                                     IDD_ZOOM,
                                     View};
    return ZoomDialogEvent(spec, dialog, event);
}

long long GridDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event) {
    // Filled by position as well, so the order of the control ids matters. The closing lambda is
    // the hook that marks the model changed; it captures nothing, so it can live in a static spec.
    static const GridDialogSpec spec{
        IDC_GRID_X,   IDC_GRID_Y,       IDC_GRID_UNIT, IDC_ACTUAL_GROUP,          IDC_ACTUAL_X,
        IDC_ACTUAL_Y, IDC_DISPLAY_GRID, IDC_SNAP_GRID, kPositiveNumberMessage,    IDD_GRID,
        UnitName,     PaperLabel,       View,          [] { SetModelModified(); }};
    return GridDialogEvent(spec, dialog, event);
}
