/*
 * Copies a dialog's list to the clipboard and prints lists or ready text in pages. Title, headings
 * and rows are read from controls with fixed ids, and each line has its page and line number
 * before painting starts. Both printing functions choose the printer first, because the number of
 * lines on a page depends on it. They return 0 for a cancelled choice as well as for a printer
 * that could not be started.
 */
#include "framework/ui/ListPrinting.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <vector>

#include "framework/ListText.h"
#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "framework/ui/ApplicationOwned.h"

namespace {

constexpr int kListId = 240;
constexpr int kOtherListId = 3100;
constexpr int kTitleId = 272;
constexpr int kDetailId = 440;
constexpr int kHeadingXId = 430;
constexpr int kHeadingYId = 431;
constexpr int kCannotWriteToPrinterMessage = 1077;
constexpr int kDocumentNameText = 1045;  // "PELLORA DEFINE"

int ListOf(pellora::Dialog& dialog) {
    // The second id is taken without a test, so a dialog lacking the first is expected to have it.
    return dialog.hasItem(kListId) ? kListId : kOtherListId;
}

std::string TextOf(pellora::Dialog& dialog, int id) {
    return dialog.hasItem(id) ? dialog.control(id).text() : std::string();
}

bool ChoosePrinter(QPrinter& printer, QWidget* owner) {
    // An installed hook replaces the print dialog altogether, and its result decides whether
    // printing goes on.
    if (const auto& choose = TheListPrintHooks().choose) return choose(printer, owner);
    QPrintDialog chooser(&printer, owner);
    chooser.setOption(QAbstractPrintDialog::PrintSelection, false);
    chooser.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return chooser.exec() == QDialog::Accepted;
}

// Draws one line with its TAB fields starting at `stops` (the first field at 0).
void DrawLine(QPainter& painter, const std::string& line, int y, const std::vector<int>& stops) {
    std::size_t start = 0;
    // The loop ends after the field with no TAB behind it, so an empty line still goes through
    // once with an empty text.
    for (std::size_t field = 0;; ++field) {
        const std::size_t tab = line.find('\t', start);
        const std::string text =
            line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        // Fields past the last stop are drawn at that stop. The call of back() needs at least one
        // stop, which PrintPages ensures by counting at least one column.
        const int x = field < stops.size() ? stops[field] : stops.back();
        painter.drawText(x, y, QString::fromStdString(text));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
}

// Prints lines laid out in pages; `columns` equal columns across the page. False when the printer
// could not be started (after its message).
bool PrintPages(QPrinter& printer, const std::vector<PrintedListLine>& lines, int columns,
                const ListGraphPrinter& graph, pellora::OwnerId owner) {
    printer.setDocName(QString::fromStdString(LoadProgramString(kDocumentNameText)));
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowStringMessage(owner, kCannotWriteToPrinterMessage);
        return false;
    }
    const QRect page = painter.viewport();
    const QFontMetrics metrics = painter.fontMetrics();
    const int lineHeight = std::max(1, metrics.height() + metrics.leading());
    std::vector<int> stops;
    // A page 900 wide with 3 columns gets stops at 0, 300 and 600. Multiplying before dividing
    // keeps rounding from adding up across the columns.
    for (int k = 0; k < std::max(1, columns); ++k) stops.push_back(page.width() * k / std::max(1, columns));
    int current = 0;
    for (const PrintedListLine& line : lines) {
        // Pages count from 0, and page 0 is open once the painter has begun. The lines must come
        // in page order, since current never goes back; a jump of two pages leaves an empty one
        // between.
        while (current < line.page) {
            printer.newPage();
            ++current;
        }
        DrawLine(painter, line.text, line.line * lineHeight, stops);
    }
    if (graph) {
        // The graph gets a page of its own after the last line.
        printer.newPage();
        graph(painter, page);
    }
    painter.end();
    return true;
}

int LinesPerPage(QPrinter& printer) {
    // The printer is passed as the device so that the font is measured in its pixels, the unit of
    // the page height below.
    const QFontMetrics metrics(QApplication::font(), &printer);
    const int lineHeight = std::max(1, metrics.height() + metrics.leading());
    // One line fewer than fits is used, which leaves room below the last baseline: a height of
    // 1000 with lines of 30 gives 32, not 33. The minimum of 1 also keeps PrintListText from
    // dividing by zero.
    return std::max(1, printer.pageLayout().paintRectPixels(printer.resolution()).height() / lineHeight - 1);
}

}  // namespace

ListPrintHooks& TheListPrintHooks() {
    return ApplicationOwned<ListPrintHooks>();
}

void CopyTextToClipboard(const std::string& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromStdString(text));
    QApplication::beep();
}

int CopyListSelectionToClipboard(pellora::Dialog& dialog, int mode) {
    pellora::ListHandle list = dialog.list(ListOf(dialog));
    std::vector<std::string> rows;
    for (int index : list.selectedIndices()) rows.push_back(list.itemText(index));
    std::string text;
    // When there is no text to copy, the clipboard keeps what it had and 0 is returned.
    if (!ListSelectionText(rows, mode, text)) return 0;
    CopyTextToClipboard(text);
    return 1;
}

int CopyListToClipboard(pellora::Dialog& dialog) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string text =
        ListCopyText(ListTitleLine(TextOf(dialog, kTitleId), TextOf(dialog, kDetailId)),
                     ListHeadingLine(TextOf(dialog, kHeadingXId), TextOf(dialog, kHeadingYId)),
                     dialog.list(ListOf(dialog)).items());
    CopyTextToClipboard(text);
    QApplication::restoreOverrideCursor();
    return 1;
}

int PrintListBox(pellora::Dialog& dialog, const ListGraphPrinter& graph) {
    QPrinter printer;
    if (!ChoosePrinter(printer, &dialog)) return 0;
    pellora::ListHandle list = dialog.list(ListOf(dialog));
    const std::vector<std::string> rows = list.items();
    const std::string title = ListTitleLine(TextOf(dialog, kTitleId), TextOf(dialog, kDetailId));
    const std::string heading = ListHeadingLine(TextOf(dialog, kHeadingXId), TextOf(dialog, kHeadingYId));
    // The first row alone sets the columns for the whole print: two TABs in it make three columns.
    const int columns =
        rows.empty() ? 1 : 1 + static_cast<int>(std::count(rows[0].begin(), rows[0].end(), '\t'));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool printed = PrintPages(printer, LayOutListPages(title, heading, rows, LinesPerPage(printer)),
                                    columns, graph, dialog.windowId());
    QApplication::restoreOverrideCursor();
    return printed ? 1 : 0;
}

int PrintListText(const std::string& text, QWidget* owner) {
    QPrinter printer;
    if (!ChoosePrinter(printer, owner)) return 0;
    const std::vector<std::string> lines = SplitTextLines(text);
    const int perPage = LinesPerPage(printer);
    std::vector<PrintedListLine> laid;
    for (std::size_t i = 0; i < lines.size(); ++i)
        laid.push_back({static_cast<int>(i) / perPage, static_cast<int>(i) % perPage + 1, lines[i]});
    // Two columns put the text after a line's first TAB at the middle of the page.
    return PrintPages(printer, laid, 2, {}, 0) ? 1 : 0;
}
