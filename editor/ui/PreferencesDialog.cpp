// The Preferences dialog of the definition program: the items of the model that are drawn, the sizes
// of node numbers, element numbers and axes, and the face and style of the page font, optionally given
// to every sketch text. Nothing changes before OK; a size that is not a number above 0 is refused. OK
// rebuilds the axes, redraws the view and records an undo point.

#include <QApplication>

#include <string>
#include <vector>

#include "drawing/Axes.h"
#include "drawing/PageFontSize.h"
#include "drawing/PageSettings.h"
#include "drawing/SketchObjects.h"
#include "drawing/ui/PreferencesDialogEvent.h"
#include "drawing/ui/SketchTextControls.h"
#include "editor/DefinePreferences.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefinePageView.h"
#include "framework/FieldValidation.h"
#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "framework/ui/DialogFields.h"
#include "framework/ui/Help.h"
#include "framework/ui/WindowPlacement.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"
#include "resources/define/DefineIds.h"

namespace {

using pellora::Dialog;
using pellora::LogFont;

constexpr int kSizeBoxes[3] = {IDC_PREF_NODE_NUMBER_SIZE, IDC_PREF_ELEMENT_NUMBER_SIZE, IDC_PREF_AXES_SIZE};
constexpr int kDataValueMessage = 1052;
constexpr int kCaptionString = 1045, kConvertQuestion = 1720;

// The dialog's working copy of the page font.
struct PreferencesState {
    LogFont font{};
};

void ShowFont(Dialog& dialog, const LogFont& font) {
    dialog.control(IDC_PREF_FONT_NAME).setText(FontDisplayName(font));
}

// A size in its field: the list entry of an offered size, else the size written with one decimal and
// no entry chosen (filling the list chooses its first entry).
void ShowSize(Dialog& dialog, int box, float size) {
    pellora::ComboHandle combo = dialog.combo(box);
    for (int offered : kPreferenceSizes) combo.append(std::to_string(offered));
    const int index = PreferenceSizeIndex(size);
    combo.setCurrentIndex(index);
    if (index < 0) combo.setText(PreferenceSizeText(size));
}

void Init(Dialog& dialog, PreferencesState& state) {
    CenterWindowOnView(&dialog, TheDefineApplication().view);
    const PageSettings& page = ThePageSettings();
    dialog.control(IDC_PREF_CONVERT_SKETCH_FONTS).setEnabled(!TheSketchObjects().texts.empty());
    state.font = page.font.font;
    ShowFont(dialog, state.font);
    for (const PreferenceViewBox& box : PreferenceViewBoxes())
        dialog.check(box.control).setChecked(page.view[box.option] != 0);
    const float sizes[3] = {page.font.nodeNumberSize, page.font.elementNumberSize, page.font.axesSize};
    for (int k = 0; k < 3; ++k) ShowSize(dialog, kSizeBoxes[k], sizes[k]);
}

void Couple(Dialog& dialog, int id) {
    int partner = 0;
    bool ticked = false;
    if (CoupledPreferenceBox(id, dialog.check(id).isChecked(), partner, ticked))
        dialog.check(partner).setChecked(ticked);
}

void ChooseFont(Dialog& dialog, PreferencesState& state) {
    LogFont chosen = state.font;
    int tenths = 100;  // the sizes are set in this dialog, not by the font's
    if (!ChooseTextFont(&dialog, chosen, tenths)) return;
    state.font = chosen;
    ShowFont(dialog, state.font);
}

// OK: false while the dialog stays open (a size refused, or Cancel in the question).
bool Accept(Dialog& dialog, const PreferencesState& state) {
    // A size the page and settings files could not read back is refused here.
    auto size = [](const char* text, ValueCheck check) {
        return IsRealText(text, check) && ConvertFieldReal(text) <= kLargestFontPoints &&
                       FieldFloatOfText(text) <= kLargestFontPoints
                   ? 1
                   : 0;
    };
    for (int box : kSizeBoxes)
        if (!ValidateDlgField(dialog, box, size, ValueCheck::Positive, kDataValueMessage)) return false;
    int answer = pellora::IDNO;
    if (dialog.check(IDC_PREF_CONVERT_SKETCH_FONTS).isChecked()) {
        QApplication::beep();
        const std::string question =
            LoadProgramString(kConvertQuestion) + dialog.control(IDC_PREF_FONT_NAME).text() + "?";
        answer = ShowCaptionedMessage(dialog.windowId(), pellora::MB_YESNOCANCEL | pellora::MB_ICONQUESTION,
                                      LoadProgramString(kCaptionString).c_str(), question.c_str());
        if (answer == pellora::IDCANCEL) return false;
    }
    DefinePreferencesChoice choice;
    for (const PreferenceViewBox& box : PreferenceViewBoxes())
        choice.viewItems.emplace_back(box.option, dialog.check(box.control).isChecked());
    for (int k = 0; k < 3; ++k) choice.sizes[k] = GetDlgItemFloat(dialog, kSizeBoxes[k]);
    choice.font = state.font;
    choice.convertSketchFonts = answer == pellora::IDYES;
    ApplyDefinePreferences(choice, ThePageSettings(), TheSketchObjects().texts);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RebuildAxes();
    QApplication::restoreOverrideCursor();
    RepaintDefineView();
    SetModelModified();
    (void)TheUndoRedo().Commit(0);
    return true;
}

const PreferencesDialogSpec<PreferencesState> kSpec{
    IDC_PREF_FONT,
    IDD_PREFERENCES,
    [](Dialog& dialog, PreferencesState& state) {
        state = PreferencesState{};
        Init(dialog, state);
    },
    [](Dialog& dialog, PreferencesState& state) { return Accept(dialog, state); },
    ChooseFont,
    Couple};

long long PreferencesDialog(Dialog& dialog, const pellora::DialogEvent& event, PreferencesState& state) {
    return PreferencesDialogEvent(kSpec, dialog, event, state);
}

}  // namespace

pellora::DialogProc DefinePreferencesDialogProc() {
    return pellora::StatefulDialogProc<PreferencesState>(PreferencesState{}, PreferencesDialog);
}
