// The Time page of the Analysis Settings: a generator of time steps (a geometric series with an
// optional cap and a saving pattern), a list of the steps with single-row editing, and adaptive time
// stepping. The rows live in the list while the page is open and go into the model when it stores.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "editor/ui/AnalysisPages.h"
#include "framework/CLocaleScope.h"
#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "framework/ui/DialogFields.h"
#include "model/ModelStore.h"
#include "model/TimePageRules.h"
#include "model/TimeStepList.h"
#include "resources/define/DefineIds.h"

namespace {

using pellora::Dialog;
using pellora::DialogEvent;
using pellora::DialogMessage;
using pellora::Notify;

constexpr int kNotEnoughMemoryMessage = 1869;
constexpr int kNoneText = 423, kYesText = 1290, kNoText = 1291;
// Three stops for rows of four fields: step number, increment, a further number and the save word,
// as RowSelected reads them.
constexpr int kStepTabStops[] = {23, 81, 141};

struct TimePageState {
    // Kept apart from the field, which shows a word and no number while the box is unchecked.
    double cap = 0.0;  // the generator's cap while the page is open
};

// Yes and No serve to write the rows, to fill the save combo and to read the rows back in
// StoreRows, so all of these must use the same two texts.
std::string Yes() {
    return LoadProgramString(kYesText);
}
std::string No() {
    return LoadProgramString(kNoText);
}

void SetInteger(Dialog& dialog, int id, int value) {
    dialog.edit(id).setText(std::to_string(value));
}

// Reads the field as a real number and drops the fraction, so 7.9 would give 7. Where the text
// must be a whole number, the field check comes first.
int Integer(Dialog& dialog, int id) {
    return static_cast<int>(GetDlgItemFloat(dialog, id));
}

void FocusAndSelect(Dialog& dialog, int id) {
    dialog.control(id).setFocus();
    dialog.edit(id).selectAll();
}

// A copy of the list's rows; changes to it show only after ShowRows.
std::vector<std::string> Rows(Dialog& dialog) {
    return dialog.list(IDC_TIME_STEPS).items();
}

// Redrawing is off during the refill, so the list is not painted row by row. Clearing also drops
// the selection, which a caller has to set again if it wants one.
void ShowRows(Dialog& dialog, const std::vector<std::string>& rows) {
    pellora::ListHandle list = dialog.list(IDC_TIME_STEPS);
    list.setRedraw(false);
    list.clear();
    for (const std::string& row : rows) list.append(row);
    list.setRedraw(true);
}

// Takes the state from the check box, so the box must be set first. When unchecked, the typed
// number is overwritten by the "none" text; whoever needs it must save it in s.cap beforehand.
void ShowCap(Dialog& dialog, const TimePageState& s) {
    const bool capped = dialog.check(IDC_TIME_CAPPED).isChecked();
    if (capped)
        SetDlgItemFloat(dialog, IDC_TIME_CAP, "%1.6g", static_cast<float>(s.cap));
    else
        dialog.edit(IDC_TIME_CAP).setText(LoadProgramString(kNoneText));
    dialog.control(IDC_TIME_CAP).setEnabled(capped);
}

void Load(Dialog& dialog, TimePageState& s) {
    TimeSettings& t = Model().time;
    SetDlgItemFloat(dialog, IDC_TIME_START, "%1.6g", t.startTime);
    SetDlgItemFloat(dialog, IDC_TIME_INITIAL_INCREMENT, "%1.6g", t.initialIncrement);
    SetDlgItemFloat(dialog, IDC_TIME_FACTOR, "%1.6g", t.expansionFactor);
    SetInteger(dialog, IDC_TIME_COUNT, t.generateCount);
    SetInteger(dialog, IDC_TIME_SAVE_START, t.saveStart);
    SetInteger(dialog, IDC_TIME_SAVE_MULTIPLE, t.saveMultiple);
    s.cap = t.maxIncrement;
    // A stored cap of 0 stands for no cap, so the box is checked for positive values alone.
    dialog.check(IDC_TIME_CAPPED).setChecked(t.maxIncrement > 0.0f);
    ShowCap(dialog, s);
    ShowRows(dialog, TimeStepRowsFromTable(t.steps, Yes(), No()));
    const bool steady = Model().analysis.analysisType == kSteadyStateAnalysis;
    // Written straight to the model on loading, not on storing: a steady state run has no adaptive
    // stepping, and the box is then disabled and unchecked.
    if (steady) t.adaptive = 0;
    dialog.control(IDC_TIME_ADAPTIVE).setEnabled(!steady);
    dialog.check(IDC_TIME_ADAPTIVE).setChecked(t.adaptive != 0);
    SetDlgItemFloat(dialog, IDC_TIME_HEAD_CHANGE, "%1.6g", t.maxHeadChange);
    SetDlgItemFloat(dialog, IDC_TIME_MIN_INCREMENT, "%1.6g", t.minIncrement);
    // Method 1 is by heads and 2 by norms; with any other value neither is checked.
    dialog.check(IDC_TIME_BY_HEADS).setChecked(t.adaptiveMethod == 1);
    dialog.check(IDC_TIME_BY_NORMS).setChecked(t.adaptiveMethod == 2);
    FocusAndSelect(dialog, IDC_TIME_COUNT);
}

// The generator's fields when asked for, then the adaptive stepping's while it is on.
bool ValidateTimePage(Dialog& dialog, bool withGenerator) {
    if (withGenerator) {
        const PageFieldCheck generator[] = {
            {IDC_TIME_START, IsRealText, ValueCheck::NonNegative, kNonNegativeRealMessage},
            {IDC_TIME_INITIAL_INCREMENT, IsRealText, ValueCheck::Positive, kPositiveRealMessage},
            {IDC_TIME_COUNT, IsIntegerText, ValueCheck::Positive, kPositiveIntegerMessage},
            {IDC_TIME_FACTOR, IsRealText, ValueCheck::Positive, kPositiveRealMessage},
            {IDC_TIME_SAVE_START, IsIntegerText, ValueCheck::Positive, kPositiveIntegerMessage},
            {IDC_TIME_SAVE_MULTIPLE, IsIntegerText, ValueCheck::Positive, kPositiveIntegerMessage},
        };
        // Stops at the first field refused, so the user deals with one field at a time, in the
        // order of the table.
        for (const PageFieldCheck& f : generator)
            if (!CheckPageField(dialog, f)) return false;
    }
    // With adaptive stepping off, its fields may hold anything without keeping the user on the
    // page.
    if (dialog.check(IDC_TIME_ADAPTIVE).isChecked()) {
        if (!CheckPageField(
                dialog, {IDC_TIME_HEAD_CHANGE, IsRealText, ValueCheck::NonNegative, kNonNegativeRealMessage}))
            return false;
        if (!CheckPageField(dialog,
                            {IDC_TIME_MIN_INCREMENT, IsRealText, ValueCheck::Positive, kPositiveRealMessage}))
            return false;
    }
    return true;
}

// Replaces all the rows in the list, hand-edited ones included. The model's steps stay as they
// were until the page stores.
void Generate(Dialog& dialog) {
    if (!ValidateTimePage(dialog, true)) return;
    TimeStepGeneration g;
    g.capped = dialog.check(IDC_TIME_CAPPED).isChecked();
    // A cap that is no positive number would make every later increment nothing.
    if (g.capped &&
        !CheckPageField(dialog, {IDC_TIME_CAP, IsRealText, ValueCheck::Positive, kPositiveRealMessage}))
        return;
    g.count = Integer(dialog, IDC_TIME_COUNT);
    g.startTime = GetDlgItemFloat(dialog, IDC_TIME_START);
    g.initialIncrement = GetDlgItemFloat(dialog, IDC_TIME_INITIAL_INCREMENT);
    g.expansionFactor = GetDlgItemFloat(dialog, IDC_TIME_FACTOR);
    // Uncapped, the field holds a word, so the cap is set to 0 without reading it.
    g.cap = g.capped ? GetDlgItemFloat(dialog, IDC_TIME_CAP) : 0.0;
    g.saveStart = Integer(dialog, IDC_TIME_SAVE_START);
    g.saveMultiple = Integer(dialog, IDC_TIME_SAVE_MULTIPLE);
    ShowRows(dialog, GenerateTimeStepRows(g, Yes(), No()));
}

void EnableRowEdits(Dialog& dialog, bool on) {
    dialog.control(IDC_TIME_COPY).setEnabled(on);
    dialog.control(IDC_TIME_INSERT).setEnabled(on);
}

// A single selected row is copied into the edit fields; with none or several selected the fields
// keep their contents. Copy and Insert are disabled for several rows, but stay enabled for none,
// since the step number field says where the row goes.
void RowSelected(Dialog& dialog) {
    pellora::ListHandle list = dialog.list(IDC_TIME_STEPS);
    const std::vector<int> selected = list.selectedIndices();
    if (selected.size() == 1) {
        const std::string row = list.itemText(selected[0]);
        int number = 0;
        // These starting values are what the fields get from a row that cannot be read.
        float increment = 0.0f;
        char save[64] = {};
        {
            CLocaleScope cLocale;  // the list's rows are written in it
            // The third number is skipped, being no field of the editor. A row "3 0.5 1.75 Yes"
            // gives 3, 0.5 and "Yes". The width of 63 leaves room for the closing null in the 64
            // characters.
            std::sscanf(row.c_str(), "%d %f %*f %63s", &number, &increment, save);
        }
        SetInteger(dialog, IDC_TIME_STEP_NUMBER, number);
        SetDlgItemFloat(dialog, IDC_TIME_STEP_INCREMENT, "%1.6g", increment);
        pellora::ComboHandle combo = dialog.combo(IDC_TIME_STEP_SAVE);
        const int found = combo.findExact(save);
        if (found >= 0) combo.setCurrentIndex(found);
    }
    EnableRowEdits(dialog, selected.size() <= 1);
}

// Works on a copy of the rows: places the new row, renumbers from it on, then shows them all. The
// model is not touched. At the end the new row is selected and the number field has the focus,
// ready for the next entry.
void CopyOrInsert(Dialog& dialog, TimeStepRowEdit edit) {
    if (!CheckPageField(dialog,
                        {IDC_TIME_STEP_NUMBER, IsIntegerText, ValueCheck::Positive, kPositiveIntegerMessage}))
        return;
    if (!CheckPageField(dialog,
                        {IDC_TIME_STEP_INCREMENT, IsRealText, ValueCheck::Positive, kPositiveRealMessage}))
        return;
    const int number = Integer(dialog, IDC_TIME_STEP_NUMBER);
    const float increment = static_cast<float>(GetDlgItemFloat(dialog, IDC_TIME_STEP_INCREMENT));
    std::vector<std::string> rows = Rows(dialog);
    // The third number goes in as 0, since the editor has no field for it; the renumbering below
    // runs over the placed row as well and gets the start time.
    const std::string row =
        FormatTimeStepRow(number, increment, 0.0f, dialog.combo(IDC_TIME_STEP_SAVE).text());
    const int index = PlaceTimeStepRow(rows, number, row, edit);
    RenumberTimeSteps(rows, index, static_cast<float>(GetDlgItemFloat(dialog, IDC_TIME_START)));
    ShowRows(dialog, rows);
    pellora::ListHandle list = dialog.list(IDC_TIME_STEPS);
    list.setSelected(-1, false);
    list.setSelected(index, true);
    FocusAndSelect(dialog, IDC_TIME_STEP_NUMBER);
}

// The rows into the model's steps; false after the memory message.
bool StoreRows(Dialog& dialog) {
    // Reads each row's save word against the same Yes and No texts it was written with.
    if (StoreTimeStepRows(Rows(dialog), Yes(), No(), Model().time.steps)) return true;
    ShowStringMessage(dialog.windowId(), kNotEnoughMemoryMessage);
    return false;
}

// Unlike the other row edits, a deletion goes into the model at once and marks it modified,
// without waiting for the page to store.
void DeleteRows(Dialog& dialog) {
    pellora::ListHandle list = dialog.list(IDC_TIME_STEPS);
    std::vector<int> selected = list.selectedIndices();
    if (selected.empty()) return;
    std::sort(selected.begin(), selected.end());
    std::vector<std::string> rows = Rows(dialog);
    // Erased from the last to the first, so that the indices still to come stay right. With rows 1
    // and 3 selected, 3 goes first; the other way round, row 3 would have moved to 2 before its
    // turn.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) rows.erase(rows.begin() + *it);
    // Rows before the first deleted one keep their numbers. When the deleted rows were the last
    // ones, this index equals the number of rows left.
    RenumberTimeSteps(rows, selected.front(), static_cast<float>(GetDlgItemFloat(dialog, IDC_TIME_START)));
    ShowRows(dialog, rows);
    // The refilled list has no selection, so Copy and Insert are available again.
    EnableRowEdits(dialog, true);
    if (StoreRows(dialog)) SetModelModified();
    // Shown from the model, so the list agrees with what the model holds whether or not the rows
    // could be stored.
    ShowRows(dialog, TimeStepRowsFromTable(Model().time.steps, Yes(), No()));
}

// Runs after the box has changed but before ShowCap replaces the text. Typing 0.5 and unchecking
// puts 0.5 in s.cap; checking again shows 0.5. Text that is no positive number leaves the earlier
// cap in place.
void CapChecked(Dialog& dialog, TimePageState& s) {
    if (!dialog.check(IDC_TIME_CAPPED).isChecked()) {
        // The cap typed so far comes back when the box is checked again.
        double cap = 0.0;
        if (ParsePositiveRealField(dialog.edit(IDC_TIME_CAP).text().c_str(), cap)) s.cap = cap;
    }
    ShowCap(dialog, s);
}

void Store(Dialog& dialog) {
    // The generator's fields are not checked here; Generate does that when they are used.
    if (!ValidateTimePage(dialog, false)) return;
    TimeSettings& t = Model().time;
    t.startTime = static_cast<float>(GetDlgItemFloat(dialog, IDC_TIME_START));
    t.maxIncrement = static_cast<float>(GetDlgItemFloat(dialog, IDC_TIME_CAP));
    t.initialIncrement = static_cast<float>(GetDlgItemFloat(dialog, IDC_TIME_INITIAL_INCREMENT));
    t.expansionFactor = static_cast<float>(GetDlgItemFloat(dialog, IDC_TIME_FACTOR));
    t.generateCount = Integer(dialog, IDC_TIME_COUNT);
    t.saveStart = Integer(dialog, IDC_TIME_SAVE_START);
    t.saveMultiple = Integer(dialog, IDC_TIME_SAVE_MULTIPLE);
    if (!StoreRows(dialog)) return;
    t.adaptive = dialog.check(IDC_TIME_ADAPTIVE).isChecked() ? 1 : 0;
    t.maxHeadChange = static_cast<float>(GetDlgItemFloat(dialog, IDC_TIME_HEAD_CHANGE));
    // With neither box checked the model keeps its method.
    if (dialog.check(IDC_TIME_BY_HEADS).isChecked()) t.adaptiveMethod = 1;
    if (dialog.check(IDC_TIME_BY_NORMS).isChecked()) t.adaptiveMethod = 2;
    t.minIncrement = static_cast<float>(GetDlgItemFloat(dialog, IDC_TIME_MIN_INCREMENT));
    SetModelModified();
}

// The labels are switched along with their fields, so the whole group looks disabled.
void UpdateEnabling(Dialog& dialog) {
    const bool adaptive = dialog.check(IDC_TIME_ADAPTIVE).isChecked();
    for (int id : {IDC_TIME_HEAD_CHANGE, IDC_TIME_HEAD_CHANGE_LABEL, IDC_TIME_MIN_INCREMENT,
                   IDC_TIME_MIN_INCREMENT_LABEL, IDC_TIME_BY_HEADS, IDC_TIME_BY_NORMS})
        dialog.control(id).setEnabled(adaptive);
}

long long Command(Dialog& dialog, const DialogEvent& event, TimePageState& s) {
    // The list reports a selection change instead, so it is tested on its own below. The page's
    // own controls return 1 even for notifications that are not acted on.
    const bool clicked = event.notify == Notify::Clicked;
    switch (event.id) {
        case IDC_TIME_GENERATE:
            if (clicked) Generate(dialog);
            return 1;
        case IDC_TIME_STEPS:
            if (event.notify == Notify::SelectionChange) RowSelected(dialog);
            return 1;
        case IDC_TIME_COPY:
            if (clicked) CopyOrInsert(dialog, TimeStepRowEdit::Copy);
            return 1;
        case IDC_TIME_INSERT:
            if (clicked) CopyOrInsert(dialog, TimeStepRowEdit::Insert);
            return 1;
        case IDC_TIME_DELETE:
            if (clicked) DeleteRows(dialog);
            return 1;
        case IDC_TIME_CAPPED:
            if (clicked) CapChecked(dialog, s);
            return 1;
        default:
            return clicked ? 1 : 0;
    }
}

// Must run just once for a dialog, as a second run would add the two save texts again. RowSelected
// looks for a row's save word among these items, and the first one, Yes, is the starting choice.
void Prepare(Dialog& dialog) {
    dialog.list(IDC_TIME_STEPS).setTabStops({std::begin(kStepTabStops), std::end(kStepTabStops)});
    pellora::ComboHandle save = dialog.combo(IDC_TIME_STEP_SAVE);
    save.append(Yes());
    save.append(No());
    save.setCurrentIndex(0);
}

long long TimePage(Dialog& dialog, const DialogEvent& event, TimePageState& s) {
    // Before the event is dispatched, so that the controls are prepared when Load fills them.
    if (event.message == DialogMessage::Init) Prepare(dialog);
    return DispatchPageEvent(event, {.load = [&] { Load(dialog, s); },
                                     .mayLeave = [&] { return ValidateTimePage(dialog, false); },
                                     .store = [&] { Store(dialog); },
                                     .command = [&] { return Command(dialog, event, s); },
                                     .enable = [&] { UpdateEnabling(dialog); }});
}

}  // namespace

pellora::DialogProc TimePageProc() {
    return pellora::StatefulDialogProc<TimePageState>(TimePageState{}, TimePage);
}
