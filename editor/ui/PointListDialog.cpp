/*
 * Shows a caller's vector of numbered points in a list box and edits it through three fields and
 * four buttons. The vector is the only store: each change goes into it first, then the whole list
 * is refilled from it, so a list index is also an index into the vector. Selecting a single row
 * copies it into the fields, and Copy or Insert checks the fields and puts them back as a row. A
 * dialog procedure calls OpenPointList once at its start and then offers its events to
 * HandlePointListCommand, handling itself those that return false.
 */
#include "editor/ui/PointListDialog.h"

#include <cstdio>
#include <string>

#include "framework/FieldValidation.h"
#include "framework/ui/DialogFields.h"
#include "resources/define/DefineIds.h"

namespace {

constexpr int kIntegerMessage = 1055;  // "Data value must be an integer > 0."
constexpr int kRealMessage = 1051;     // "Data value must be a valid floating point number."
const std::vector<int> kRowTabStops = {24, 84};

// Enough digits that a coordinate read back from its field is the one stored.
std::string FieldText(double value) {
    char text[32];
    // Trailing zeros are dropped, so 2.50 shows as 2.5. The longest finite text, such as
    // -1.2345678e+100, has 15 characters and fits the buffer.
    std::snprintf(text, sizeof text, "%1.8g", value);
    return text;
}

// The old number is selected as well as focused, so typing the next one replaces it.
void FocusNumber(pellora::Dialog& dialog) {
    pellora::EditHandle number = dialog.edit(IDC_POINT_NUMBER);
    number.setFocus();
    number.selectAll();
}

void EnableRowButtons(pellora::Dialog& dialog, bool on) {
    dialog.button(IDC_POINT_COPY).setEnabled(on);
    dialog.button(IDC_POINT_INSERT).setEnabled(on);
}

// Refills the list in vector order and selects the row at `selected`; a negative value selects
// none. ShowSelectedRow and Delete depend on this order to find their rows.
void ShowRows(pellora::Dialog& dialog, const std::vector<PointRow>& rows, int selected) {
    pellora::ListHandle list = dialog.list(IDC_POINT_LIST);
    pellora::Dialog::Quiet quiet(&dialog);
    list.setRedraw(false);
    list.clear();
    for (const PointRow& row : rows) list.append(FormatPointRow(row));
    if (selected >= 0) list.setSelected(selected, true);
    list.setRedraw(true);
}

void ShowSelectedRow(pellora::Dialog& dialog, const std::vector<PointRow>& rows) {
    const std::vector<int> selected = dialog.list(IDC_POINT_LIST).selectedIndices();
    // Copy and Insert work with one row, so they are off while two or more are selected. With no
    // selection they stay on, which lets the first row be entered into an empty list.
    EnableRowButtons(dialog, selected.size() <= 1);
    // With none, several or an out-of-range index the fields keep their text. A negative index
    // becomes a huge unsigned value and is turned away by the same comparison.
    if (selected.size() != 1 || static_cast<std::size_t>(selected.front()) >= rows.size()) return;
    const PointRow& row = rows[static_cast<std::size_t>(selected.front())];
    pellora::Dialog::Quiet quiet(&dialog);
    dialog.edit(IDC_POINT_NUMBER).setText(std::to_string(row.number));
    dialog.edit(IDC_POINT_X).setText(FieldText(row.x));
    dialog.edit(IDC_POINT_Y).setText(FieldText(row.y));
}

// Copy or Insert of the row in the three fields.
void PutRow(pellora::Dialog& dialog, std::vector<PointRow>& rows, bool insert) {
    // All three fields are checked before the vector is touched, so a refused value leaves the
    // rows as they were.
    if (!ValidateDlgField(dialog, IDC_POINT_NUMBER, IsIntegerText, ValueCheck::Positive, kIntegerMessage))
        return;
    for (int id : {IDC_POINT_X, IDC_POINT_Y})
        if (!ValidateDlgField(dialog, id, IsRealText, ValueCheck::AnyValue, kRealMessage)) return;
    std::int32_t number = 0;
    if (!ParsePositiveCountField(dialog.edit(IDC_POINT_NUMBER).text().c_str(), number)) return;
    const PointRow row{number, GetDlgItemFloat(dialog, IDC_POINT_X), GetDlgItemFloat(dialog, IDC_POINT_Y)};
    // Both calls return the place of the row in the vector, which is then the row selected in the
    // refilled list.
    const std::size_t place = insert ? InsertPointRow(rows, row) : CopyPointRow(rows, row);
    ShowRows(dialog, rows, static_cast<int>(place));
    EnableRowButtons(dialog, true);
    FocusNumber(dialog);
}

}  // namespace

void OpenPointList(pellora::Dialog& dialog, const std::vector<PointRow>& rows) {
    dialog.list(IDC_POINT_LIST).setTabStops(kRowTabStops);
    ShowRows(dialog, rows, -1);
    FocusNumber(dialog);
}

bool HandlePointListCommand(pellora::Dialog& dialog, const pellora::DialogEvent& event,
                            std::vector<PointRow>& rows) {
    if (event.message != pellora::DialogMessage::Command) return false;
    switch (event.id) {
        case IDC_POINT_LIST:
            if (event.notify == pellora::Notify::SelectionChange) ShowSelectedRow(dialog, rows);
            return true;
        case IDC_POINT_COPY:
        case IDC_POINT_INSERT:
            PutRow(dialog, rows, event.id == IDC_POINT_INSERT);
            return true;
        case IDC_POINT_DELETE: {
            // The selection is copied out before the rows are deleted, because ShowRows clears the
            // list and the selection with it.
            std::vector<std::size_t> indices;
            for (int i : dialog.list(IDC_POINT_LIST).selectedIndices())
                indices.push_back(static_cast<std::size_t>(i));
            DeletePointRows(rows, indices);
            ShowRows(dialog, rows, -1);
            // Several rows may have been selected, which turned Copy and Insert off. Nothing is
            // selected now, so they come back on.
            EnableRowButtons(dialog, true);
            return true;
        }
        case IDC_POINT_DELETE_ALL:
            rows.clear();
            ShowRows(dialog, rows, -1);
            EnableRowButtons(dialog, true);
            return true;
        default:
            return false;
    }
}
