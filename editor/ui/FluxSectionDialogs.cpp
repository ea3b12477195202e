// The flux-section dialogs: the section number to draw (Draw Flux Sections), the section number to key
// in (KeyIn Flux Sections) and the point list of one section.

#include <cstdio>
#include <string>
#include <vector>

#include "drawing/RubberBand.h"
#include "editor/FluxSectionEditing.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefinePageView.h"
#include "editor/ui/DefineTables.h"
#include "editor/ui/PointListDialog.h"
#include "framework/FieldValidation.h"
#include "framework/MessageBox.h"
#include "framework/ui/DialogFields.h"
#include "platform/qt/Dialog.h"
#include "resources/define/DefineIds.h"

namespace {

constexpr int kIntegerMessage = 1055;        // "Data value must be an integer > 0."
constexpr int kSectionRangeMessage = 61386;  // "Flux section numbers run from 1 to 9999."

// Rebuilds the list from scratch, so it can run again after a point list has closed and the set of
// used numbers may differ. Numbers are padded to five places, so 12 is listed as three spaces and
// "12". Callers put their own number in the box after this call, not before it.
void FillFluxSectionNumbers(pellora::Dialog& dialog) {
    pellora::ComboHandle numbers = dialog.combo(IDC_FLUX_SECTION_NUMBER);
    numbers.clear();
    for (int number : UsedFluxSectionNumbers()) {
        char text[16];
        std::snprintf(text, sizeof text, "%5d", number);
        numbers.append(text);
    }
    dialog.edit(IDC_FLUX_SECTION_NUMBER).setFocus();
}

// The section number of combo 470: an integer > 0 within the cap; 0 after a message.
std::int32_t ChosenSection(pellora::Dialog& dialog) {
    // Zero can stand for "refused" because an accepted number is positive. Callers then keep the
    // dialog open so that the entry can be corrected.
    if (!ValidateDlgField(dialog, IDC_FLUX_SECTION_NUMBER, IsIntegerText, ValueCheck::Positive,
                          kIntegerMessage))
        return 0;
    std::int32_t number = 0;
    const std::string text = dialog.edit(IDC_FLUX_SECTION_NUMBER).text();
    // The cap is tested only once the text has parsed, so number holds a parsed value by then.
    // Either failure gives the same message and selects the whole entry, ready to be typed over.
    if (!ParsePositiveCountField(text.c_str(), number) || !IsFluxSectionNumberAllowed(number)) {
        ShowStringMessage(dialog.windowId(), kSectionRangeMessage);
        dialog.edit(IDC_FLUX_SECTION_NUMBER).setFocus();
        dialog.edit(IDC_FLUX_SECTION_NUMBER).selectAll();
        return 0;
    }
    return number;
}

// Ends with 1 on OK and 0 on Cancel; the draw command goes on to the clicks in the view only for
// 1. Its state is the shared FluxSectionDrawing(), so the click count and the proposed number
// outlive the dialog.
long long DrawFluxSectionsProc(pellora::Dialog& dialog, const pellora::DialogEvent& event) {
    using pellora::DialogMessage;
    if (event.message == DialogMessage::Init) {
        PolylineDrawState& state = FluxSectionDrawing();
        state.clicks = 0;
        // A line of 0 or less is raised to 1, so the number proposed in the box is positive.
        if (state.line < 1) state.line = 1;
        FillFluxSectionNumbers(dialog);
        dialog.edit(IDC_FLUX_SECTION_NUMBER).setText(std::to_string(state.line));
        return 1;
    }
    if (event.message != DialogMessage::Command) return 0;
    if (event.id == pellora::IDOK) {
        const std::int32_t section = ChosenSection(dialog);
        if (section == 0) return 1;
        pellora::PagePoint anchor{0, 0};
        // The rubber band starts only when the choice succeeds, from the anchor filled in by that
        // call. The dialog ends with 1 either way.
        if (ChooseFluxSectionToDraw(section, anchor)) StartRubberBand(ViewRubberBand(), anchor);
        dialog.end(1);
        return 1;
    }
    if (event.id == pellora::IDCANCEL) {
        dialog.end(0);
        return 1;
    }
    return 0;
}

// The rows are a working list: edits gather here and go to StoreFluxSectionPoints only on OK, so
// Cancel simply drops them. The section is kept because OK needs it long after Init.
struct SectionPointsState {
    std::int32_t section = 0;
    std::vector<PointRow> rows;
};

long long SectionPointsProc(pellora::Dialog& dialog, const pellora::DialogEvent& event,
                            SectionPointsState& state) {
    using pellora::DialogMessage;
    if (event.message == DialogMessage::Init) {
        // The number arrives as the second argument that KeyInSectionsProc gives to
        // RunDefineModalDialog.
        state.section = static_cast<std::int32_t>(event.wParam);
        dialog.label(IDC_FLUX_SECTION_SHOWN).setText(std::to_string(state.section));
        state.rows = FluxSectionPointRows(state.section);
        OpenPointList(dialog, state.rows);
        return 1;
    }
    // The list handler comes before the Command filter, so it is offered other messages too, and
    // before OK and Cancel are looked at.
    if (HandlePointListCommand(dialog, event, state.rows)) return 1;
    if (event.message != DialogMessage::Command) return 0;
    if (event.id == pellora::IDOK) {
        // When the store is refused, the dialog stays open.
        if (StoreFluxSectionPoints(state.section, state.rows)) dialog.end(1);
        return 1;
    }
    if (event.id == pellora::IDCANCEL) {
        dialog.end(0);
        return 1;
    }
    return 0;
}

struct KeyInSectionsState {
    bool changed = false;
};

// OK does not close this dialog: it opens the point list of the chosen section and then comes back
// for another number. Cancel is the way out, and its result tells whether any point list was
// stored.
long long KeyInSectionsProc(pellora::Dialog& dialog, const pellora::DialogEvent& event,
                            KeyInSectionsState& state) {
    using pellora::DialogMessage;
    if (event.message == DialogMessage::Init) {
        state.changed = false;
        FillFluxSectionNumbers(dialog);
        if (dialog.combo(IDC_FLUX_SECTION_NUMBER).count() > 0)
            dialog.combo(IDC_FLUX_SECTION_NUMBER).setCurrentIndex(0);
        return 1;
    }
    if (event.message != DialogMessage::Command) return 0;
    if (event.id == pellora::IDOK) {
        const std::int32_t section = ChosenSection(dialog);
        if (section == 0) return 1;
        dialog.setEnabled(false);
        // The flag is only ever raised here, so cancelling a later point list does not hide an
        // earlier stored one.
        if (RunDefineModalDialog(IDD_KEYIN_FLUX_SECTION_POINTS, section) == 1) state.changed = true;
        dialog.setEnabled(true);
        // The point list may have changed which sections exist, so the numbers are listed anew and
        // the section just handled is put back in the box.
        FillFluxSectionNumbers(dialog);
        dialog.edit(IDC_FLUX_SECTION_NUMBER).setText(std::to_string(section));
        return 1;
    }
    if (event.id == pellora::IDCANCEL) {
        // One repaint on leaving covers all the sections stored while the dialog was open.
        if (state.changed) RepaintDefineView();
        dialog.end(state.changed ? 1 : 0);
        return 1;
    }
    return 0;
}

}  // namespace

pellora::DialogProc DefineDrawFluxSectionsDialogProc() {
    return DrawFluxSectionsProc;
}

pellora::DialogProc DefineKeyInFluxSectionsDialogProc() {
    return pellora::StatefulDialogProc<KeyInSectionsState>({}, KeyInSectionsProc);
}

pellora::DialogProc DefineKeyInFluxSectionPointsDialogProc() {
    return pellora::StatefulDialogProc<SectionPointsState>({}, SectionPointsProc);
}
