// The Climate Data dialog: the window of the climate editor (functions/ClimateEditor.h). Its day list
// shows the working days through the modifiers, one row per day with the empty days in light red; the
// edit row under it stores a day with Copy; the list copies and pastes spreadsheet text
// (functions/ClimateClipboard.h) and Import... replaces the set by one of another data file.

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QScrollBar>

#include <array>
#include <string>
#include <vector>

#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "framework/ui/CommandMenu.h"
#include "framework/ui/FileFilter.h"
#include "framework/ui/ListBoxShortcuts.h"
#include "framework/ui/ListPrinting.h"
#include "functions/ClimateClipboard.h"
#include "functions/ClimateDialogRules.h"
#include "functions/ClimateEditor.h"
#include "functions/ClimateImport.h"
#include "functions/ui/ClimateDialogs.h"
#include "model/ModelStore.h"
#include "resources/define/DefineIds.h"

namespace {

// These three numbers come from the context menu and the list's shortcuts. They share the switch
// in OnCommand with the control ids, so each has to differ from the ids handled there.
constexpr int kSelectAllCommand = 40014;
constexpr int kCopyCommand = 40015;
constexpr int kPasteCommand = 40040;
constexpr int kEnergySourceNames = 530;  // 530 to 532 name the three sources
constexpr int kImportTitle = 1482;
constexpr int kImportFilter = 1465;
// The text of an empty day.
const QColor kEmptyDayColour(255, 100, 100);

// Entry k is the edit field for column k of the list. Entry 0 is the day, so climate value k has
// its field at k + 1. The editor's error indices and ClimateColumnAt are used directly as
// positions here, so the order must follow theirs.
constexpr std::array<int, 8> kEditRow = {
    IDC_CLIMATE_DAY,           IDC_CLIMATE_MAX_TEMPERATURE, IDC_CLIMATE_MIN_TEMPERATURE,
    IDC_CLIMATE_MAX_HUMIDITY,  IDC_CLIMATE_MIN_HUMIDITY,    IDC_CLIMATE_WIND,
    IDC_CLIMATE_PRECIPITATION, IDC_CLIMATE_ENERGY};
// In the order of ClimateValues: four offsets, then three scales. Reset depends on that split, as
// it writes "0" to the first four fields and "100" to the others.
constexpr std::array<int, kClimateValueCount> kModifierFields = {IDC_CLIMATE_MAX_TEMPERATURE_OFFSET,
                                                                 IDC_CLIMATE_MIN_TEMPERATURE_OFFSET,
                                                                 IDC_CLIMATE_MAX_HUMIDITY_OFFSET,
                                                                 IDC_CLIMATE_MIN_HUMIDITY_OFFSET,
                                                                 IDC_CLIMATE_WIND_SCALE,
                                                                 IDC_CLIMATE_PRECIPITATION_SCALE,
                                                                 IDC_CLIMATE_ENERGY_SCALE};
// Button k stands for the stored pattern k + 1. The first and last entries are also the limits
// passed to checkRadioButton.
constexpr int kPatternButtons[] = {IDC_CLIMATE_SINUSOID, IDC_CLIMATE_CONSTANT_AVERAGED,
                                   IDC_CLIMATE_SLOPE_AVERAGED};
constexpr int kRainfallButtons[] = {IDC_CLIMATE_RAIN_ALL_DAY, IDC_CLIMATE_RAIN_0_8, IDC_CLIMATE_RAIN_8_16,
                                    IDC_CLIMATE_RAIN_16_24};
// The unit labels, whose template texts hold the "%s" the unit fills.
constexpr int kUnitLabels[] = {IDC_CLIMATE_SNOW_UNIT, IDC_CLIMATE_RAIN_UNIT, IDC_CLIMATE_TEMPERATURE_HEADING,
                               IDC_CLIMATE_WIND_HEADING, IDC_CLIMATE_PRECIPITATION_HEADING};
// Shown only for an energy source with values of its own.
constexpr int kEnergyControls[] = {IDC_CLIMATE_ENERGY_HEADING, IDC_CLIMATE_ENERGY, IDC_CLIMATE_ENERGY_SCALE,
                                   IDC_CLIMATE_ENERGY_SCALE_LABEL};

// The editor stays closed until Initialise opens it, and remains so if opening fails; the handlers
// therefore test IsOpen before they work on the set.
struct ClimateWindowState {
    ClimateEditor editor;
};

// The cast gives null for any other widget type and the callers use the result unchecked, so
// IDC_CLIMATE_DAYS has to be a list box in the template.
QListWidget* DayList(pellora::Dialog& dialog) {
    return qobject_cast<QListWidget*>(dialog.item(IDC_CLIMATE_DAYS));
}

// Reads the template rather than the label itself, because a label that has been filled once no
// longer holds its "%s". The energy heading is filled again at each change of source. An unknown
// id gives an empty text.
std::string TemplateText(pellora::Dialog& dialog, int id) {
    for (const pellora::ControlTemplate& c : dialog.dialogTemplate().controls)
        if (c.id == id) return c.text;
    return {};
}

// Text beyond 63 characters is cut. With "%g" a whole number shows no decimals, so a modifier of
// 100 reads "100", just as Reset writes it.
std::string Formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The tabs between the cells meet the tab stops set in Initialise: eight cells need seven tabs,
// and the first cell starts at the left edge.
std::string RowText(const ClimateEditor& editor, int row) {
    const std::array<std::string, 8> cells = editor.FormatRow(row);
    std::string text = cells[0];
    for (std::size_t k = 1; k < cells.size(); ++k) text += '\t' + cells[k];
    return text;
}

// Shows the working rows from `from` on: rows already listed get their new text, missing ones are
// added (all at once, so that a century of days is laid out in one pass), surplus items go.
void ShowRows(pellora::Dialog& dialog, const ClimateEditor& editor, int from = 0) {
    QListWidget* list = DayList(dialog);
    pellora::Dialog::Quiet quiet(&dialog);
    // Keeps the list from repainting for each changed row. Nothing may return before updates are
    // enabled again at the end, or the list would stay frozen.
    list->setUpdatesEnabled(false);
    const int rows = editor.RowCount();
    while (list->count() > rows) delete list->takeItem(list->count() - 1);
    // Counted after the surplus items have gone, so it is never above the row count and the loop
    // below cannot ask the editor for a missing row. With 10 items and 7 rows, three items go and
    // 7 are listed.
    const int listed = list->count();
    // Rows before `from` keep their old text and colour, so a caller has to pass the first row
    // that may have changed.
    from = std::max(from, 0);
    for (int i = from; i < listed; ++i) list->item(i)->setText(QString::fromStdString(RowText(editor, i)));
    QStringList added;
    for (int i = listed; i < rows; ++i) added.append(QString::fromStdString(RowText(editor, i)));
    list->addItems(added);
    // New items need their colour even when they lie before `from`. With 3 items listed, 8 rows
    // and `from` at 5, the colouring starts at row 3.
    for (int i = std::min(from, listed); i < rows; ++i) {
        const bool empty = IsEmptyClimateDay(editor.Rows()[static_cast<std::size_t>(i)]);
        QListWidgetItem* item = list->item(i);
        // Only an item that was already listed can still carry the red of an earlier empty day.
        // The invalid QVariant removes that brush, so the list's normal text colour returns; a new
        // item has none to remove.
        if (empty)
            item->setForeground(kEmptyDayColour);
        else if (i < listed)
            item->setData(Qt::ForegroundRole, QVariant());
    }
    list->setUpdatesEnabled(true);
}

// The combo box counts from 0 and the stored source from 1. With nothing selected the result is
// source 1.
int EnergySource(pellora::Dialog& dialog) {
    const int index = dialog.combo(IDC_CLIMATE_ENERGY_SOURCE).currentIndex();
    return index < 0 ? 1 : index + 1;
}

// Without an installed hook the unit is metres.
EngineeringUnit ModelUnit() {
    return ModelHooks().engineeringUnit ? ModelHooks().engineeringUnit() : EngineeringUnit::Metres;
}

// The energy column: shown with its label for sources 2 and 3; the list as wide as its columns.
void LayoutEnergyColumn(pellora::Dialog& dialog) {
    const int source = EnergySource(dialog);
    const bool shown = source != kEstimatedNetRadiation;
    for (int id : kEnergyControls) dialog.control(id).setVisible(shown);
    if (shown) {
        // Source 1 has string 530, so source 2 loads 531 and source 3 loads 532.
        const std::string name = LoadProgramString(kEnergySourceNames + source - 1);
        dialog.label(IDC_CLIMATE_ENERGY_HEADING)
            .setText(FillLabelText(TemplateText(dialog, IDC_CLIMATE_ENERGY_HEADING),
                                   {name, ClimateUnitsOf(ModelUnit(), source).energy}));
    }
    QListWidget* list = DayList(dialog);
    // The size hint gives the bar's width even while the bar is hidden, so room for it is kept
    // before the list is long enough to scroll.
    const int scrollBar = list->verticalScrollBar()->sizeHint().width();
    const int group = dialog.item(IDC_CLIMATE_MODIFIERS)->width();
    // ClimateListWidth is in dialog units and mapDialogRect turns it into pixels. The result is
    // capped at the width of the modifiers group.
    const int width = dialog.mapDialogRect(0, 0, ClimateListWidth(source), 0).width() + scrollBar;
    list->resize(std::min(width, group), list->height());
}

std::vector<int> SelectedRows(pellora::Dialog& dialog) {
    return dialog.list(IDC_CLIMATE_DAYS).selectedIndices();
}

std::array<std::string, kClimateValueCount> ModifierTexts(pellora::Dialog& dialog) {
    std::array<std::string, kClimateValueCount> texts;
    for (std::size_t k = 0; k < texts.size(); ++k) texts[k] = dialog.edit(kModifierFields[k]).text();
    return texts;
}

// Takes its answers from the texts now in the fields, not from stored values, so it has to run
// again after each edit or selection change. OnCommand does this at its end.
void UpdateControls(pellora::Dialog& dialog, ClimateWindowState& state) {
    if (!state.editor.IsOpen()) return;
    const ClimateControlStates states = ClimateControlStatesOf(
        state.editor, SelectedRows(dialog), dialog.edit(IDC_CLIMATE_DAY).text(), ModifierTexts(dialog));
    dialog.button(IDC_CLIMATE_COPY).setEnabled(states.copy);
    dialog.button(IDC_CLIMATE_DELETE).setEnabled(states.remove);
    dialog.button(IDC_CLIMATE_DELETE_ALL).setEnabled(states.removeAll);
    dialog.button(IDC_CLIMATE_APPLY).setEnabled(states.apply);
    dialog.button(IDC_CLIMATE_RESET).setEnabled(states.reset);
    const std::string end =
        ClimateEndDate(dialog.edit(IDC_CLIMATE_START_MONTH).text(), dialog.edit(IDC_CLIMATE_START_DAY).text(),
                       dialog.edit(IDC_CLIMATE_START_YEAR).text(), state.editor.RowCount());
    // This runs on every keystroke in an edit field, so the label is written only when the date
    // has really changed.
    if (dialog.label(IDC_CLIMATE_END_DATE).text() != end) dialog.label(IDC_CLIMATE_END_DATE).setText(end);
}

// The whole text is selected so that typing replaces it.
void FocusField(pellora::Dialog& dialog, int id) {
    dialog.control(id).setFocus();
    dialog.edit(id).selectAll();
}

// Fills every control from the model's set and the working state.
void LoadClimateDialog(pellora::Dialog& dialog, ClimateWindowState& state) {
    pellora::Dialog::Quiet quiet(&dialog);
    // A reference: the default start date and the cleared legacyValue below are written into the
    // edited set itself, not just shown.
    ClimateDataSet& set = state.editor.EditedSet();
    // A number outside 1 to 3 falls back to the first button. A stored 0 would otherwise index the
    // button table at -1.
    const int pattern =
        set.distributionPattern >= 1 && set.distributionPattern <= 3 ? set.distributionPattern : 1;
    dialog.checkRadioButton(IDC_CLIMATE_SINUSOID, IDC_CLIMATE_SLOPE_AVERAGED, kPatternButtons[pattern - 1]);
    const int rainfall = set.rainfallPeriod >= 1 && set.rainfallPeriod <= 4 ? set.rainfallPeriod : 1;
    dialog.checkRadioButton(IDC_CLIMATE_RAIN_ALL_DAY, IDC_CLIMATE_RAIN_16_24, kRainfallButtons[rainfall - 1]);
    pellora::ComboHandle combo = dialog.combo(IDC_CLIMATE_ENERGY_SOURCE);
    combo.clear();
    for (int k = 0; k < 3; ++k) combo.append(LoadProgramString(kEnergySourceNames + k));
    combo.setCurrentIndex(set.energySource >= 1 && set.energySource <= 3 ? set.energySource - 1 : 0);
    // Reads the source back from the combo box, so it must follow setCurrentIndex.
    LayoutEnergyColumn(dialog);
    // Starting from an empty list makes ShowRows create every item anew, so no selection or colour
    // of a previous set survives an import.
    dialog.list(IDC_CLIMATE_DAYS).clear();
    ShowRows(dialog, state.editor);
    // Only a date with all three parts 0 counts as not set and becomes today; a partly filled date
    // is kept as it is.
    if (set.startMonth == 0 && set.startDay == 0 && set.startYear == 0) {
        const QDate today = QDate::currentDate();
        set.startMonth = today.month();
        set.startDay = today.day();
        set.startYear = today.year();
    }
    for (std::size_t k = 0; k < kModifierFields.size(); ++k)
        dialog.edit(kModifierFields[k]).setText(Formatted("%g", state.editor.Modifiers()[k]));
    set.legacyValue = 0.0f;
    dialog.edit(IDC_CLIMATE_DESCRIPTION).setText(set.description);
    dialog.edit(IDC_CLIMATE_LATITUDE).setText(Formatted("%g", set.latitude));
    dialog.edit(IDC_CLIMATE_SNOW_TEMPERATURE).setText(Formatted("%g", set.maxSnowTemperature));
    dialog.edit(IDC_CLIMATE_RAIN_TEMPERATURE).setText(Formatted("%g", set.minRainTemperature));
    dialog.edit(IDC_CLIMATE_START_MONTH).setText(std::to_string(static_cast<unsigned>(set.startMonth)));
    dialog.edit(IDC_CLIMATE_START_DAY).setText(std::to_string(static_cast<unsigned>(set.startDay)));
    dialog.edit(IDC_CLIMATE_START_YEAR).setText(std::to_string(static_cast<unsigned>(set.startYear)));
    if (state.editor.RowCount() > 0) FocusField(dialog, IDC_CLIMATE_DAY);
}

// One row selected: its values, as shown, into the edit row.
void OnRowsSelected(pellora::Dialog& dialog, ClimateWindowState& state) {
    const std::vector<int> rows = SelectedRows(dialog);
    // With no row or several rows selected, the edit row keeps what it has.
    if (rows.size() != 1 || rows[0] >= state.editor.RowCount()) return;
    const ClimateDay& day = state.editor.Rows()[static_cast<std::size_t>(rows[0])];
    // The edit row holds values as the list shows them, after the modifiers. StoreEditRow hands
    // such values back through StoreShownDay, so both directions must use the same modifiers.
    const ClimateValues shown = state.editor.ApplyModifiers(ValuesOfDay(day));
    pellora::Dialog::Quiet quiet(&dialog);
    dialog.edit(IDC_CLIMATE_DAY).setText(std::to_string(day.day));
    // Value k goes to edit field k + 1, after the day. A missing value gives an empty field
    // instead of its marker number.
    for (int k = 0; k < kClimateValueCount; ++k)
        dialog.edit(kEditRow[static_cast<std::size_t>(k + 1)])
            .setText(shown[k] == kMissingClimateValue ? std::string() : FormatClimateValue(shown[k]));
}

void SelectOnly(pellora::Dialog& dialog, int row) {
    pellora::Dialog::Quiet quiet(&dialog);
    pellora::ListHandle list = dialog.list(IDC_CLIMATE_DAYS);
    // Index -1 addresses all rows at once, here to clear the selection. A row out of range then
    // leaves nothing selected.
    list.setSelected(-1, false);
    if (row >= 0 && row < list.count()) {
        list.setSelected(row, true);
        DayList(dialog)->scrollToItem(DayList(dialog)->item(row));
    }
}

// Copy: the edit row stored as its day.
void StoreEditRow(pellora::Dialog& dialog, ClimateWindowState& state) {
    std::array<std::string, 8> fields;
    for (std::size_t k = 0; k < fields.size(); ++k) fields[k] = dialog.edit(kEditRow[k]).text();
    int day = 0;
    ClimateValues shown{};
    // A negative result means that every field could be read; otherwise it is the position of the
    // first field to correct, for example 2 for the minimum temperature. Nothing is stored until
    // both checks have passed.
    const int bad = ClimateEditor::ReadEditRow(fields, day, shown);
    if (bad >= 0) {
        FocusField(dialog, kEditRow[static_cast<std::size_t>(bad)]);
        return;
    }
    // A value the modifiers leave nothing to be stored as is refused like a bad number, not dropped.
    const int unstorable = state.editor.CheckShownValues(shown);
    if (unstorable >= 0) {
        FocusField(dialog, kEditRow[static_cast<std::size_t>(unstorable)]);
        return;
    }
    const int oldCount = state.editor.RowCount();
    const int row = state.editor.StoreShownDay(day, shown);
    if (row < 0) return;
    // A day past the old end brings new rows. With 5 rows before and the day stored in row 9, the
    // display is renewed from row 5; a day stored in row 2 renews it from row 2.
    ShowRows(dialog, state.editor, std::min(row, oldCount));
    SelectOnly(dialog, row);
    // Returns to the day with its text selected, ready for the next day to be typed.
    FocusField(dialog, IDC_CLIMATE_DAY);
}

void DeleteSelected(pellora::Dialog& dialog, ClimateWindowState& state) {
    const std::vector<int> rows = SelectedRows(dialog);
    if (rows.empty()) return;
    state.editor.DeleteRows(rows);
    // The first selected row is taken as the lowest one; rows above it are not redrawn.
    ShowRows(dialog, state.editor, rows.front());
    pellora::ListHandle list = dialog.list(IDC_CLIMATE_DAYS);
    // If the deletion left nothing selected, the last row is selected, so that Delete can be used
    // again.
    if (list.selectedIndices().empty() && list.count() > 0) SelectOnly(dialog, list.count() - 1);
}

void ApplyModifiers(pellora::Dialog& dialog, ClimateWindowState& state) {
    // As in StoreEditRow, a negative result means success and any other is the position of the
    // field to correct. The list is not redrawn after a failure.
    const int bad = state.editor.ApplyModifierFields(ModifierTexts(dialog));
    if (bad >= 0) {
        FocusField(dialog, kModifierFields[static_cast<std::size_t>(bad)]);
        return;
    }
    // Read before the rows are rewritten and set again by row number afterwards, so applying
    // modifiers does not lose the user's selection.
    const std::vector<int> selected = SelectedRows(dialog);
    ShowRows(dialog, state.editor);
    pellora::Dialog::Quiet quiet(&dialog);
    for (int row : selected) dialog.list(IDC_CLIMATE_DAYS).setSelected(row, true);
}

void PasteRows(pellora::Dialog& dialog, ClimateWindowState& state) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || clipboard->text().isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ClimatePasteResult result = PasteClimateRows(state.editor, clipboard->text().toStdString());
    // Pasted rows may land anywhere, so the whole list is renewed. Only then does the last pasted
    // row exist as an item that can be selected.
    ShowRows(dialog, state.editor);
    QApplication::restoreOverrideCursor();
    if (result.lastRow >= 0) SelectOnly(dialog, result.lastRow);
}

void CopyRows(pellora::Dialog& dialog, ClimateWindowState& state) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CopyTextToClipboard(CopyClimateRowsText(state.editor, SelectedRows(dialog)));
    QApplication::restoreOverrideCursor();
}

// The choice of "Import Climate Data Set": the number of the chosen set, -1 for Cancel.
int ChooseClimateSet(pellora::Dialog& owner, const std::vector<ClimateSetChoice>& sets) {
    // The list of sets is captured by reference, which holds because RunModal does not return
    // until the window has ended.
    auto proc = [&sets](pellora::Dialog& dialog, const pellora::DialogEvent& event) -> long long {
        if (event.message == pellora::DialogMessage::Init) {
            pellora::ComboHandle combo = dialog.combo(IDC_IMPORT_CLIMATE_SET);
            for (const ClimateSetChoice& set : sets) {
                const int index = combo.append(ClimateSetChoiceText(set));
                // The set's number travels as item data, since it need not match the position:
                // with sets 2 and 5 in the file, the second entry has index 1 but number 5.
                combo.setItemData(index, set.number);
            }
            combo.setCurrentIndex(0);
            return 1;
        }
        if (event.message != pellora::DialogMessage::Command) return 0;
        if (event.id == pellora::IDOK) {
            pellora::ComboHandle combo = dialog.combo(IDC_IMPORT_CLIMATE_SET);
            const int index = combo.currentIndex();
            // OK with nothing chosen gives -1, the same as Cancel.
            dialog.end(index < 0 ? -1 : static_cast<int>(combo.itemData(index)));
            return 1;
        }
        if (event.id == pellora::IDCANCEL) {
            dialog.end(-1);
            return 1;
        }
        return 0;
    };
    return pellora::Dialog::RunModal(IDD_IMPORT_CLIMATE, &owner, proc);
}

// Import...: a set of another data file replaces the model's and the working copy.
void ImportClimateDataSet(pellora::Dialog& dialog, ClimateWindowState& state) {
    // A file dialog can change the process's current folder. It is saved here and restored right
    // after the choice, also when the user cancels.
    const QString folder = QDir::currentPath();
    std::string path;
    // An installed chooser takes the place of the file dialog; an empty path from either one ends
    // the import.
    if (const auto& choose = ClimateImportChooser())
        path = choose();
    else
        path = QFileDialog::getOpenFileName(&dialog, QString::fromStdString(LoadProgramString(kImportTitle)),
                                            QString(), QtFileFilter(kImportFilter))
                   .toStdString();
    QDir::setCurrent(folder);
    if (path.empty()) return;
    std::vector<ClimateSetChoice> sets;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool listed = ListClimateSets(path, sets);
    // The normal cursor is back before the choice of sets opens, so the user does not work in that
    // window under an hourglass.
    QApplication::restoreOverrideCursor();
    if (!listed) return;
    const int number = ChooseClimateSet(dialog, sets);
    if (number < 0) return;
    // The controls are filled again only after a successful import; after a failure they keep what
    // the user had typed.
    if (ImportClimateSet(path, number, state.editor)) LoadClimateDialog(dialog, state);
}

// The result counts from 1, as the set stores it: the third pattern button gives 3.
int CheckedIndex(pellora::Dialog& dialog, const int* buttons, int count) {
    for (int k = 0; k < count; ++k)
        if (dialog.check(buttons[k]).isChecked()) return k + 1;
    return 1;  // a group with no button checked reads as the first
}

void Accept(pellora::Dialog& dialog, ClimateWindowState& state) {
    ClimateHeaderFields fields;
    fields.description = dialog.edit(IDC_CLIMATE_DESCRIPTION).text();
    fields.latitude = dialog.edit(IDC_CLIMATE_LATITUDE).text();
    fields.maxSnowTemperature = dialog.edit(IDC_CLIMATE_SNOW_TEMPERATURE).text();
    fields.minRainTemperature = dialog.edit(IDC_CLIMATE_RAIN_TEMPERATURE).text();
    fields.startMonth = dialog.edit(IDC_CLIMATE_START_MONTH).text();
    fields.startDay = dialog.edit(IDC_CLIMATE_START_DAY).text();
    fields.startYear = dialog.edit(IDC_CLIMATE_START_YEAR).text();
    fields.distributionPattern = CheckedIndex(dialog, kPatternButtons, 3);
    fields.rainfallPeriod = CheckedIndex(dialog, kRainfallButtons, 4);
    fields.energySource = EnergySource(dialog);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The header goes over as raw text and Commit judges it. A negative result ends the dialog;
    // from 1 to 6 it names the field to correct. With any other result the window stays open and
    // the focus does not move.
    const int bad = state.editor.Commit(fields);
    QApplication::restoreOverrideCursor();
    // In the order of Commit's field numbers: 4, for instance, leads to the start month.
    const int fieldIds[] = {IDC_CLIMATE_DESCRIPTION,      IDC_CLIMATE_LATITUDE,
                            IDC_CLIMATE_SNOW_TEMPERATURE, IDC_CLIMATE_RAIN_TEMPERATURE,
                            IDC_CLIMATE_START_MONTH,      IDC_CLIMATE_START_DAY,
                            IDC_CLIMATE_START_YEAR};
    if (bad < 0) {
        dialog.end(1);
    } else if (bad > 0 && bad < 7) {
        FocusField(dialog, fieldIds[bad]);
    }
}

// Also reached by closing the window, and by OK when the editor never opened, hence the test. The
// dialog ends with 1 as it does after OK, so its result does not tell the two apart.
void Cancel(pellora::Dialog& dialog, ClimateWindowState& state) {
    if (state.editor.IsOpen()) state.editor.Cancel();
    dialog.end(1);
}

// The chosen entry returns through OnCommand. Delete uses the button's own id, so both take the
// same path.
void ShowContextMenu(pellora::Dialog& dialog) {
    ShowCommandMenu(dialog, {{"&Copy", kCopyCommand},
                             {"&Paste", kPasteCommand},
                             {"&Delete", IDC_CLIMATE_DELETE},
                             {"&Select All", kSelectAllCommand}});
}

// A double click on the list: the edit field of the clicked column.
void FocusClickedColumn(pellora::Dialog& dialog, int x) {
    // Four horizontal dialog units make one base width: at a base width of 8 pixels, a click at x
    // = 100 lies at unit 50. The lower limit of 1 prevents a division by zero.
    const int units = x * 4 / std::max(dialog.baseUnits().width(), 1);
    FocusField(dialog, kEditRow[static_cast<std::size_t>(ClimateColumnAt(units))]);
}

void Initialise(pellora::Dialog& dialog, ClimateWindowState& state) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // On failure the window stays up with a closed editor, and OnCommand then reacts only to OK
    // and Cancel. The wait cursor has to be taken off on this path too.
    if (!state.editor.Open(Model().climate)) {
        QApplication::restoreOverrideCursor();
        return;
    }
    // The first column starts at the left edge and needs no tab stop.
    std::vector<int> stops(kClimateColumns.begin() + 1, kClimateColumns.end());
    dialog.list(IDC_CLIMATE_DAYS).setTabStops(stops);
    DayList(dialog)->setUniformItemSizes(true);  // every row is one line
    LoadClimateDialog(dialog, state);
    ListBoxNotices notices;
    // The notices post commands instead of acting at once, so rows are not deleted or replaced
    // while the list is still handling the key that asked for it.
    notices.copy = [&dialog] { dialog.postCommand(kCopyCommand); };
    notices.paste = [&dialog] { dialog.postCommand(kPasteCommand); };
    notices.remove = [&dialog] { dialog.postCommand(IDC_CLIMATE_DELETE); };
    notices.doubleClick = [&dialog](QPoint position) { FocusClickedColumn(dialog, position.x()); };
    SubclassListBox(DayList(dialog), notices);
    dialog.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&dialog, &QWidget::customContextMenuRequested, &dialog,
                     [&dialog] { ShowContextMenu(dialog); });
    // Any source would do here, as the energy heading is not among kUnitLabels; LayoutEnergyColumn
    // fills that one.
    const ClimateUnitTexts units = ClimateUnitsOf(ModelUnit(), 1);
    // One text for each entry of kUnitLabels, in the same order: snow, rain and temperature
    // heading share the temperature unit.
    const std::string values[] = {units.temperature, units.temperature, units.temperature, units.wind,
                                  units.precipitation};
    for (std::size_t k = 0; k < std::size(kUnitLabels); ++k)
        dialog.label(kUnitLabels[k])
            .setText(FillLabelText(TemplateText(dialog, kUnitLabels[k]), {values[k]}));
    UpdateControls(dialog, state);
    QApplication::restoreOverrideCursor();
}

long long OnCommand(pellora::Dialog& dialog, const pellora::DialogEvent& event, ClimateWindowState& state) {
    using pellora::Notify;
    if (!state.editor.IsOpen()) {
        if (event.id == pellora::IDOK || event.id == pellora::IDCANCEL) Cancel(dialog, state);
        return 1;
    }
    switch (event.id) {
        case pellora::IDOK:
            // OK and Cancel return directly, because the dialog may have ended and there is
            // nothing left to update.
            Accept(dialog, state);
            return 1;
        case pellora::IDCANCEL:
            Cancel(dialog, state);
            return 1;
        case IDC_CLIMATE_DAYS:
            if (event.notify == Notify::SelectionChange) OnRowsSelected(dialog, state);
            break;
        case IDC_CLIMATE_COPY:
            StoreEditRow(dialog, state);
            break;
        case IDC_CLIMATE_DELETE:
            DeleteSelected(dialog, state);
            break;
        case IDC_CLIMATE_DELETE_ALL:
            state.editor.DeleteAll();
            dialog.list(IDC_CLIMATE_DAYS).clear();
            break;
        // The selection is changed under Quiet, so OnRowsSelected is called by hand afterwards. It
        // fills the edit row only when the list has a single row.
        case kSelectAllCommand: {
            pellora::Dialog::Quiet quiet(&dialog);
            dialog.list(IDC_CLIMATE_DAYS).setSelected(-1, true);
        }
            OnRowsSelected(dialog, state);
            break;
        case IDC_CLIMATE_APPLY:
            ApplyModifiers(dialog, state);
            break;
        // Writes offsets of 0 and scales of 100, then applies them through the same path as the
        // Apply button. The braces end Quiet before that call.
        case IDC_CLIMATE_RESET: {
            pellora::Dialog::Quiet quiet(&dialog);
            for (std::size_t k = 0; k < kModifierFields.size(); ++k)
                dialog.edit(kModifierFields[k]).setText(k < 4 ? "0" : "100");
        }
            ApplyModifiers(dialog, state);
            break;
        case kCopyCommand:
            CopyRows(dialog, state);
            break;
        case kPasteCommand:
            PasteRows(dialog, state);
            break;
        case IDC_CLIMATE_IMPORT:
            ImportClimateDataSet(dialog, state);
            break;
        case IDC_CLIMATE_ENERGY_SOURCE:
            if (event.notify == Notify::SelectionChange) LayoutEnergyColumn(dialog);
            break;
        // Typing in a field without a case of its own still has to refresh the buttons and the end
        // date; other notices are reported as not handled.
        default:
            if (event.notify != Notify::EditChange) return 0;
            break;
    }
    if (state.editor.IsOpen()) UpdateControls(dialog, state);
    return 1;
}

}  // namespace

// The function is created on first use and shared by all callers, who install a chooser by
// assigning through the reference. While it is empty, Import... shows the file dialog.
std::function<std::string()>& ClimateImportChooser() {
    static std::function<std::string()> chooser;
    return chooser;
}

// Each message arrives here with the window's state. Init has to come first, since it opens the
// editor that the commands work on; messages not listed are left to the default handling.
pellora::DialogProc ClimateDataDialogProc() {
    return pellora::StatefulDialogProc<ClimateWindowState>(
        {},
        [](pellora::Dialog& dialog, const pellora::DialogEvent& event,
           ClimateWindowState& state) -> long long {
            using pellora::DialogMessage;
            switch (event.message) {
                case DialogMessage::Init:
                    Initialise(dialog, state);
                    return 1;
                case DialogMessage::Close:
                    Cancel(dialog, state);
                    return 1;
                case DialogMessage::Command:
                    return OnCommand(dialog, event, state);
                default:
                    return 0;
            }
        });
}
