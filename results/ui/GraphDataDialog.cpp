// The Graph Data dialog: the graph tables as rows, copied to the clipboard or saved as text with the
// chosen delimiter.

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>

#include <unistd.h>

#include "framework/LineFile.h"
#include "framework/MessageBox.h"
#include "framework/ProjectFiles.h"
#include "framework/StringTable.h"
#include "platform/qt/Dialog.h"
#include "presentation/GraphDataTable.h"
#include "presentation/GraphSeries.h"
#include "presentation/PresentationMessages.h"
#include "resources/contour/ContourIds.h"
#include "results/ResultsMessages.h"
#include "results/ResultsModel.h"
#include "results/ui/ContourApplication.h"
#include "results/ui/ContourTables.h"
#include "results/ui/GraphTools.h"

namespace {

constexpr int kTextFilesFilter = 1351, kSaveAsCaption = 1126;
// Widths leave out the single space Padded adds after each cell, so a row of four short cells
// takes 7 + 3 * 14 = 49 characters. Init sizes the list from the same numbers.
constexpr int kFirstColumnChars = 6, kValueColumnChars = 13;
// The most rows the list takes.
constexpr int kMostRows = 32767;

// Hands out a reference to the application's slot, so InstallGraphDataSaveChooser writes the same
// function that ChooseSaveFile later tests and calls.
std::function<std::string()>& SaveChooser() {
    return TheContourApplication().graphDataSaveChooser;
}

// Lays one row out in character columns, which line up only in a fixed-width font. The cells "1"
// and "2.5" become 7 + 14 = 21 characters, trailing space included.
std::string Padded(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        std::string cell = cells[k];
        const std::size_t width = k == 0 ? kFirstColumnChars : kValueColumnChars;
        // Only short cells are resized; without the test a long value would be cut. A cell longer
        // than its width stays whole and pushes the later ones to the right.
        if (cell.size() < width) cell.resize(width, ' ');
        line += cell + ' ';
    }
    return line;
}

// Tests the three fixed choices in turn and takes the custom field when none is checked. The
// result is 0 when that field is empty, and Init treats a stored 0 as no character to show.
char DelimiterFromButtons(pellora::Dialog& dialog) {
    if (dialog.check(IDC_DELIMIT_TAB).isChecked()) return '\t';
    if (dialog.check(IDC_DELIMIT_COMMA).isChecked()) return ',';
    if (dialog.check(IDC_DELIMIT_SPACE).isChecked()) return ' ';
    const std::string custom = dialog.edit(IDC_DELIMIT_CHARACTER).text();
    // Only the first character of the field counts: ";|" gives ';'.
    return custom.empty() ? 0 : custom[0];
}

// An installed chooser replaces the Qt dialog entirely, and the owner is then not used. Either way
// an empty string means that no file was chosen.
std::string ChooseSaveFile(QWidget* owner) {
    // The first pair of parentheses fetches the stored function, the second runs it.
    if (SaveChooser()) return SaveChooser()();
    QFileDialog dialog(owner, QString::fromStdString(LoadProgramString(kSaveAsCaption)));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt adds this suffix when the typed name has none, so "data" is returned as "data.txt".
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setNameFilter(QStringLiteral("Text Files (*.txt)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
    return dialog.selectedFiles().front().toStdString();
}

// Mode 1 copies to the clipboard and any other mode saves to a file. Returns 1 on success, and 0
// when the choice of file is cancelled, the file cannot be opened or a row cannot be written.
int ExportGraphData(pellora::Dialog& dialog, int mode) {
    const char delimiter = DelimiterFromButtons(dialog);
    const bool selectedOnly = dialog.check(IDC_GRAPH_DATA_SELECTED).isChecked();
    pellora::ListHandle list = dialog.list(IDC_GRAPH_DATA_ROWS);
    const int first = GraphDataFirstRow();
    // Table rows count from GraphDataFirstRow, list items from 0, hence the subtraction: with a
    // first row of 1, table row 3 is list item 2. With "selected only" off, the list is not asked
    // at all.
    const auto selected = [&](int row) { return !selectedOnly || list.isSelected(row - first); };
    const std::vector<std::string> lines = GraphDataLines(delimiter, selected);
    if (mode == 1) {
        std::string text;
        // Each row ends in CR LF, the last one too, so the copied text finishes with a line break.
        for (const std::string& line : lines) text += line + "\r\n";
        QApplication::clipboard()->setText(QString::fromStdString(text));
        QApplication::beep();
        return 1;
    }
    const std::string path = ChooseSaveFile(&dialog);
    // A cancelled choice returns before anything is opened and shows no message.
    if (path.empty()) return 0;
    const int file = OpenProjectFile(path, nullptr, OF_CREATE | OF_WRITE);
    if (file < 0) {
        ShowStringMessage(dialog.windowId(), kCannotOpenFileMessage);
        return 0;
    }
    // The first row that fails stops the loop and turns the result into 0. The descriptor is still
    // closed below, because the failure breaks out of the loop instead of returning.
    bool written = true;
    for (const std::string& line : lines)
        if (WriteLine(file, line) < 0) {
            written = false;
            break;
        }
    WriteLine(file, "clearbuf");
    ::close(file);
    return written ? 1 : 0;
}

// Fills the controls from the graph tables and the stored delimiter. The row count is checked
// first, so a table that is too long ends the dialog with an empty list.
void Init(pellora::Dialog& dialog) {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Headings and rows need the same fixed font, otherwise the columns made by Padded would not
    // stand under their headings.
    dialog.item(IDC_GRAPH_DATA_HEADINGS)->setFont(fixed);
    dialog.item(IDC_GRAPH_DATA_ROWS)->setFont(fixed);
    pellora::ListHandle list = dialog.list(IDC_GRAPH_DATA_ROWS);
    // Both ends count: rows 1 to 32767 are 32767 rows and still pass, while a last row of 32768 is
    // refused.
    if (GraphDataLastRow() - GraphDataFirstRow() + 1 > kMostRows) {
        ShowStringMessage(dialog.windowId(), kTooManyRowsMessage);
        dialog.end(pellora::IDCANCEL);
        return;
    }
    // Redrawing is off while the rows go in, so the list is not painted again for each of up to
    // 32767 appends.
    list.setRedraw(false);
    for (int row = GraphDataFirstRow(); row <= GraphDataLastRow(); ++row)
        list.append(Padded(GraphDataCells(row)));
    list.setRedraw(true);
    dialog.label(IDC_GRAPH_DATA_HEADINGS).setText(Padded(GraphDataHeadings()));
    // Wide enough for the first columns; the rest scroll.
    const int columns = 2 + (TheGraphData().allData ? 1 : 0) + std::min(TheGraphData().series, 3);
    // With allData off and five series, columns is 2 + 0 + 3 = 5, and the width is that of 7 + 4 *
    // 14 = 63 characters plus 30 pixels.
    const int wanted = QFontMetrics(fixed).horizontalAdvance(
                           QString(kFirstColumnChars + 1 + (columns - 1) * (kValueColumnChars + 1), 'x')) +
                       30;
    // The list is only ever widened here; one that is already wide enough keeps its size.
    if (dialog.item(IDC_GRAPH_DATA_ROWS)->width() < wanted) {
        // Taken before the list is resized, since afterwards the difference would be 0 and the
        // dialog would not grow along with its contents.
        const int grow = wanted - dialog.item(IDC_GRAPH_DATA_ROWS)->width();
        dialog.item(IDC_GRAPH_DATA_ROWS)->resize(wanted, dialog.item(IDC_GRAPH_DATA_ROWS)->height());
        dialog.item(IDC_GRAPH_DATA_HEADINGS)->resize(wanted, dialog.item(IDC_GRAPH_DATA_HEADINGS)->height());
        dialog.resize(dialog.width() + grow, dialog.height());
    }
    // The headings scroll sideways with the rows (both in the fixed font, so whole characters).
    if (auto* rows = qobject_cast<QListWidget*>(dialog.item(IDC_GRAPH_DATA_ROWS))) {
        auto* headings = dialog.item(IDC_GRAPH_DATA_HEADINGS);
        // The handler below keeps its own copy of this text, as it runs on later scrolls, after
        // Init has returned.
        const std::string text = Padded(GraphDataHeadings());
        // At least 1, because the scroll position is divided by it.
        const int charWidth = std::max(QFontMetrics(fixed).horizontalAdvance(QLatin1Char('x')), 1);
        // The headings widget is the connection's context object, so Qt drops the handler, and the
        // dialog reference it holds, when that widget is destroyed.
        QObject::connect(rows->horizontalScrollBar(), &QScrollBar::valueChanged, headings,
                         [&dialog, text, charWidth](int value) {
                             // With characters 8 pixels wide, a scroll value of 20 skips 20 / 8 =
                             // 2 characters. The limit to the text's size matters because substr
                             // throws when it starts past the end.
                             const std::size_t skip =
                                 std::min(text.size(), static_cast<std::size_t>(value / charWidth));
                             dialog.label(IDC_GRAPH_DATA_HEADINGS).setText(text.substr(skip));
                         });
    }
    // The delimiter kept from the last time the dialog was closed picks the button. Anything but
    // tab, comma or space, 0 included, selects the custom one.
    const char delimiter = TheResultsModel().graph.delimiter;
    const int radio = delimiter == '\t'  ? IDC_DELIMIT_TAB
                      : delimiter == ',' ? IDC_DELIMIT_COMMA
                      : delimiter == ' ' ? IDC_DELIMIT_SPACE
                                         : IDC_DELIMIT_CUSTOM;
    dialog.check(radio).setChecked(true);
    if (radio == IDC_DELIMIT_CUSTOM && delimiter != 0)
        dialog.edit(IDC_DELIMIT_CHARACTER).setText(std::string(1, delimiter));
    list.setFocus();
}

}  // namespace

// Returns 1 for the messages and commands handled here and 0 for the rest.
long long ContourGraphDataDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event) {
    using pellora::DialogMessage;
    using pellora::Notify;
    switch (event.message) {
        case DialogMessage::Init:
            Init(dialog);
            return 1;
        case DialogMessage::Command:
            switch (event.id) {
                case IDC_DELIMIT_CUSTOM:
                    dialog.edit(IDC_DELIMIT_CHARACTER).setFocus();
                    return 1;
                case IDC_DELIMIT_CHARACTER:
                    // Typing in the field selects the custom delimiter. The other three must be
                    // unchecked as well, because DelimiterFromButtons tests them first and would
                    // otherwise ignore the typed character.
                    if (event.notify == Notify::EditChange) {
                        for (int id : {IDC_DELIMIT_TAB, IDC_DELIMIT_COMMA, IDC_DELIMIT_SPACE})
                            dialog.check(id).setChecked(false);
                        dialog.check(IDC_DELIMIT_CUSTOM).setChecked(true);
                    }
                    return 1;
                case IDC_GRAPH_DATA_COPY:
                case IDC_GRAPH_DATA_SAVE:
                    // Qt stacks override cursors, so this one needs exactly one restore. It stays
                    // set while the file chooser is open too.
                    QApplication::setOverrideCursor(Qt::WaitCursor);
                    ExportGraphData(dialog, event.id == IDC_GRAPH_DATA_COPY ? 1 : 2);
                    QApplication::restoreOverrideCursor();
                    return 1;
                case pellora::IDCANCEL:
                    // The choice is stored on closing, not on each click or export, and it is read
                    // while the dialog's controls are still there. Init reads it back the next
                    // time.
                    TheResultsModel().graph.delimiter = DelimiterFromButtons(dialog);
                    dialog.end(pellora::IDCANCEL);
                    return 1;
                default:
                    return 0;
            }
        default:
            return 0;
    }
}

// Installing an empty function brings the Qt file dialog back, since ChooseSaveFile tests the slot
// before calling it.
void InstallGraphDataSaveChooser(std::function<std::string()> chooser) {
    SaveChooser() = std::move(chooser);
}

void RunGraphDataDialog(QWidget* owner) {
    RunContourDialog(IDD_GRAPH_DATA, owner);
}
