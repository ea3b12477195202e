/*
 * Shows the view flags, label sizes and page font for editing, and applies them together when the
 * user accepts. Opening copies the present values into the controls and the font into a working
 * copy, and until acceptance the user's changes touch only those. Accepting checks the sizes, asks
 * about converting sketch fonts, gathers the answers into one choice and applies it, then
 * recomputes what the change made stale. A shared event handler drives these steps through a table
 * of functions.
 */
#include "results/ui/PreferencesDialog.h"

#include <QFontDialog>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "drawing/Axes.h"
#include "drawing/PageFontSize.h"
#include "drawing/PageSettings.h"
#include "drawing/SketchObjects.h"
#include "drawing/ui/PreferencesDialogEvent.h"
#include "drawing/ui/SketchTextControls.h"
#include "framework/FieldValidation.h"
#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "framework/ui/DialogFields.h"
#include "framework/ui/Help.h"
#include "framework/ui/WindowPlacement.h"
#include "presentation/PreferencesChoice.h"
#include "resources/contour/ContourIds.h"
#include "results/ContourCommandStates.h"
#include "results/ResultsModel.h"
#include "results/ui/ContourCommands.h"
#include "results/ui/ContourView.h"

namespace {

// The order is a contract: box k shows the k-th pointer of PreferenceFontSizes and fills
// choice.sizes[k]. Reordering this array alone would swap sizes between labels.
constexpr int kSizeBoxes[5] = {IDC_NODE_NUMBER_SIZE, IDC_ELEMENT_NUMBER_SIZE, IDC_CONTOUR_LABEL_SIZE,
                               IDC_FLUX_LABEL_SIZE, IDC_AXES_SIZE};
constexpr int kDataValueMessage = 1066;
constexpr int kCaptionString = 1033, kConvertQuestion = 1470;

struct ViewBox {
    int id;
    ContourViewFlag flag;
};
// Both filling and reading the check boxes run over this table, so a plain view flag needs just
// one entry. Water table and freeze-thaw are missing because they depend on the isoline flag and
// its parameter together.
constexpr ViewBox kViewBoxes[] = {
    {IDC_VIEW_NODES, kShowNodes},
    {IDC_VIEW_NODE_NUMBERS, kShowNodeNumbers},
    {IDC_VIEW_ELEMENTS, kShowElements},
    {IDC_VIEW_ELEMENT_NUMBERS, kShowElementNumbers},
    {IDC_VIEW_COVER_DETAIL, kShowCoverDetail},
    {IDC_VIEW_BOUNDARY_CONDITIONS, kShowBoundaryConditions},
    {IDC_VIEW_INFINITE_SYMBOLS, kShowInfiniteSymbols},
    {IDC_VIEW_MATERIAL_COLOURS, kShowMaterialColours},
    {IDC_VIEW_MATERIAL_BOUNDARIES, kShowMaterialBoundaries},
    {IDC_VIEW_CONTOUR_SHADING, kShowContourShading},
    {IDC_VIEW_CONTOUR_LINES, kShowContourLines},
    {IDC_VIEW_VECTORS, kShowVectors},
    {IDC_VIEW_FLUX_SECTIONS, kShowFluxSections},
    {IDC_VIEW_SKETCH_OBJECTS, kShowSketchObjects},
    {IDC_VIEW_AXES, kShowAxes},
    {IDC_VIEW_PICTURES, kShowPictures},
    {IDC_VIEW_DEFINE_SKETCH_OBJECTS, kShowDefineSketchObjects},
};
// Suggestions for the size boxes; other sizes can be shown and accepted as text.
constexpr int kSizeList[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                             14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// The dialog's working copy of the page font.
struct PreferencesState {
    // Changed by ChooseFont and handed on by Accept, so abandoning the dialog leaves the page font
    // as it was.
    LogFont font{};
};

void ShowFont(pellora::Dialog& dialog, const LogFont& font) {
    dialog.control(IDC_PAGE_FONT_NAME).setText(FontDisplayName(font));
}

void Init(pellora::Dialog& dialog, PreferencesState& state) {
    CenterWindowOnView(&dialog, TheContourView());
    const ResultsModel& m = TheResultsModel();
    // Converting fonts has a purpose only if the sketch holds texts.
    dialog.control(IDC_CONVERT_SKETCH_FONTS).setEnabled(!TheSketchObjects().texts.empty());
    state.font = ThePageSettings().font.font;
    ShowFont(dialog, state.font);
    for (const ViewBox& b : kViewBoxes) dialog.check(b.id).setChecked(m.view[b.flag] != 0);
    // The stored parameter alone is not enough: with isolines switched off, both boxes stay clear
    // whatever parameter is remembered.
    const bool iso = m.view[kShowIsoline] != 0;
    dialog.check(IDC_VIEW_WATER_TABLE).setChecked(iso && m.view[kIsolineParameter] == kWaterTableParameter);
    dialog.check(IDC_VIEW_FREEZE_THAW).setChecked(iso && m.view[kIsolineParameter] == kFreezeThawParameter);
    const std::array<float*, 5> sizes = PreferenceFontSizes(TheResultsModel(), ThePageSettings());
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        pellora::ComboHandle combo = dialog.combo(kSizeBoxes[k]);
        for (int size : kSizeList) combo.append(std::to_string(size));
        const float size = *sizes[k];
        // A size equal to a listed one also selects its row: 12 is at index 11 and shows as
        // "12.0". A size of 10.5 matches no row, so only its text "10.5" is set. The text comes
        // last so that the box shows one decimal in both cases.
        int selected = -1;
        for (int j = 0; j < static_cast<int>(std::size(kSizeList)); ++j)
            if (size == static_cast<float>(kSizeList[j])) selected = j;
        if (selected >= 0) combo.setCurrentIndex(selected);
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", size);
        combo.setText(text);
    }
}

// A box checked by the user, and the boxes that follow it.
void Partners(pellora::Dialog& dialog, int id) {
    const bool on = dialog.check(id).isChecked();
    auto set = [&](int other, bool value) { dialog.check(other).setChecked(value); };
    // Numbers depend on their items, in one direction each: clearing nodes clears node numbers,
    // and checking node numbers checks nodes, but checking nodes leaves the numbers alone.
    // Elements follow the same rule.
    if (id == IDC_VIEW_NODES && !on) set(IDC_VIEW_NODE_NUMBERS, false);
    if (id == IDC_VIEW_NODE_NUMBERS && on) set(IDC_VIEW_NODES, true);
    if (id == IDC_VIEW_ELEMENTS && !on) set(IDC_VIEW_ELEMENT_NUMBERS, false);
    if (id == IDC_VIEW_ELEMENT_NUMBERS && on) set(IDC_VIEW_ELEMENTS, true);
    // These two exclude each other, and so do water table and freeze-thaw below. Clearing one does
    // not check the other, so both may be off.
    if (id == IDC_VIEW_MATERIAL_COLOURS && on) set(IDC_VIEW_CONTOUR_SHADING, false);
    if (id == IDC_VIEW_CONTOUR_SHADING && on) set(IDC_VIEW_MATERIAL_COLOURS, false);
    if (id == IDC_VIEW_WATER_TABLE && on) set(IDC_VIEW_FREEZE_THAW, false);
    if (id == IDC_VIEW_FREEZE_THAW && on) set(IDC_VIEW_WATER_TABLE, false);
}

void ChooseFont(pellora::Dialog& dialog, PreferencesState& state) {
    bool ok = false;
    QFont current(QString::fromUtf8(state.font.faceName));
    // A weight of 600 or more counts as bold. The weight comes back as 700 or 400, so a font of
    // weight 600 that is still bold on return is stored as 700.
    current.setBold(state.font.weight >= 600);
    current.setItalic(state.font.italic != 0);
    const QFont chosen = QFontDialog::getFont(&ok, current, &dialog, "Font", QFontDialog::ScalableFonts);
    if (!ok) return;
    // Only family, bold and italic are taken over; the point size picked in the font dialog is not
    // used.
    SetFaceName(state.font, chosen.family().toStdString());
    state.font.weight = chosen.bold() ? 700 : 400;
    state.font.italic = chosen.italic() ? 1 : 0;
    ShowFont(dialog, state.font);
}

// Returns false before anything is applied if a size is refused or the question is cancelled, so
// the model and page settings are never partly updated.
bool Accept(pellora::Dialog& dialog, PreferencesState& state) {
    // A size the page and settings files could not read back is refused here.
    auto size = [](const char* text, ValueCheck check) {
        // The conversions run only on text that has passed as a number. Both results must stay
        // within the limit.
        return IsRealText(text, check) && ConvertFieldReal(text) <= kLargestFontPoints &&
                       FieldFloatOfText(text) <= kLargestFontPoints
                   ? 1
                   : 0;
    };
    for (int box : kSizeBoxes)
        if (!ValidateDlgField(dialog, box, size, ValueCheck::Positive, kDataValueMessage)) return false;
    // Starting from No means an unticked box converts nothing. Answering No to the question still
    // applies the other preferences, while Cancel stops the whole acceptance.
    int answer = pellora::IDNO;
    if (dialog.check(IDC_CONVERT_SKETCH_FONTS).isChecked()) {
        const std::string question =
            LoadProgramString(kConvertQuestion) + dialog.control(IDC_PAGE_FONT_NAME).text() + "?";
        answer = ShowCaptionedMessage(dialog.windowId(), pellora::MB_YESNOCANCEL | pellora::MB_ICONQUESTION,
                                      LoadProgramString(kCaptionString).c_str(), question.c_str());
        if (answer == pellora::IDCANCEL) return false;
    }
    PreferencesChoice choice;
    for (const ViewBox& b : kViewBoxes) choice.viewItems.emplace_back(b.flag, dialog.check(b.id).isChecked());
    choice.waterTable = dialog.check(IDC_VIEW_WATER_TABLE).isChecked();
    choice.freezeThaw = dialog.check(IDC_VIEW_FREEZE_THAW).isChecked();
    for (int k = 0; k < 5; ++k) choice.sizes[k] = GetDlgItemFloat(dialog, kSizeBoxes[k]);
    choice.font = state.font;
    choice.convertSketchFonts = answer == pellora::IDYES;
    const PreferencesEffects effects =
        ApplyPreferences(choice, TheResultsModel(), ThePageSettings(), TheSketchObjects().texts);
    const PresentationHooks& hooks = ThePresentationHooks();
    // The hooks may be unset, so each is tested before the call. They run after ApplyPreferences
    // because they work from the updated model.
    if (effects.isolineQuantityChanged && hooks.recomputeStepIsolines) hooks.recomputeStepIsolines();
    if (effects.contoursMissing && hooks.computeContourRangeAndContours)
        hooks.computeContourRangeAndContours();
    // Axes are rebuilt with the new settings before the page is invalidated, so the repaint draws
    // the new ones.
    RebuildAxes();
    if (CVorn3View* view = TheContourView()) view->InvalidatePage();
    return true;
}

// The entries are positional: control and template ids first, then the functions for opening,
// accepting, choosing a font and reacting to a check box.
const PreferencesDialogSpec<PreferencesState> kSpec{IDC_PAGE_FONT, IDD_PREFERENCES, Init,
                                                    Accept,        ChooseFont,      Partners};

long long PreferencesDialog(pellora::Dialog& dialog, const pellora::DialogEvent& event,
                            PreferencesState& state) {
    return PreferencesDialogEvent(kSpec, dialog, event, state);
}

}  // namespace

// Starts with an empty font; Init replaces it with the page font.
pellora::DialogProc ContourPreferencesDialogProc() {
    return pellora::StatefulDialogProc<PreferencesState>(PreferencesState{}, PreferencesDialog);
}
