#pragma once
// Copy and Print of the program's list dialogs, written once for every list that copies or prints:
// the selected rows of a list of points or labels to the clipboard, a list dialog's title and rows to
// the printer, and a finished text (the Project ID page) to the printer. The text itself is made by
// framework/ListText.h.

#include <QString>

#include <functional>
#include <string>

#include "platform/qt/Dialog.h"

class QPainter;
class QPrinter;
class QWidget;

// Draws a graph on a page of its own after the list (the function graph's printout).
using ListGraphPrinter = std::function<void(QPainter& painter, const QRect& page)>;

// Where prints go. Empty members: Qt's print dialog asks for the printer (a test points them at a PDF
// file). `choose` returns false when the user cancelled.
struct ListPrintHooks {
    std::function<bool(QPrinter& printer, QWidget* owner)> choose;
};
ListPrintHooks& TheListPrintHooks();

// The selected rows of the dialog's list (240, else 3100) reduced by `mode` (1: the second word of
// each row; 2: the second and third joined by a TAB) on the clipboard as text, then a beep. 1; 0 for
// another mode.
int CopyListSelectionToClipboard(pellora::Dialog& dialog, int mode);

// The dialog's title line (static 272 with the text of 440 when there is one), the heading of a list of
// points (430 and 431) and every row of its list (240, else 3100) on the clipboard as text, then a
// beep. 1.
int CopyListToClipboard(pellora::Dialog& dialog);

// Prints the dialog's list: its title line (static 272 with the text of 440 when there is one), the
// heading of a list of points (430 and 431) two lines below, then every row, its TAB fields in equal
// columns; then `graph` on a page of its own when one is given. 1 when printed, 0 when cancelled or
// after 1077 "Cannot write to printer.".
int PrintListBox(pellora::Dialog& dialog, const ListGraphPrinter& graph = {});

// Prints a text line by line, one tab stop at half the page width, the document named "PELLORA
// DEFINE". 1 when sent to the printer, 0 when cancelled or after 1077.
int PrintListText(const std::string& text, QWidget* owner);

// Puts a text on the clipboard (CR LF line ends kept) and beeps.
void CopyTextToClipboard(const std::string& text);
