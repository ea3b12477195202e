#pragma once
// The text of a list dialog as Copy puts it on the clipboard and Print prints it: the dialog's title
// line, the point heading of a list of points, the rows, and the selected rows reduced to their values.
// Every list that copies or prints builds its text here; framework/ui/ListPrinting.h sends it on.

#include <string>
#include <vector>

// The first line of a list's text: `title`, or "title : detail" when the dialog shows a detail (a
// function's description), the whole cut to 274 characters.
std::string ListTitleLine(const std::string& title, const std::string& detail);

// The heading of a list of points: "Pt. #\t<x>\t<y>", or "" when there is no x heading.
std::string ListHeadingLine(const std::string& xHeading, const std::string& yHeading);

// The whole text of a list dialog as Copy gives it: the title line (ListTitleLine), CR LF, the heading
// of a list of points after an empty line when there is one, then every row followed by CR LF.
std::string ListCopyText(const std::string& titleLine, const std::string& heading,
                         const std::vector<std::string>& rows);

// The text of the selected rows: mode 1 keeps each row's second blank-separated word, mode 2 its
// second and third joined by a TAB; every row is followed by CR LF. False (and no text) for another
// mode.
bool ListSelectionText(const std::vector<std::string>& rows, int mode, std::string& text);

// The text of a list dialog with two edits above the list (the Project ID page): each edit's text, at
// most 79 characters, followed by CR LF when it is not empty, then every row followed by CR LF.
std::string BuildListText(const std::string& first, const std::string& second,
                          const std::vector<std::string>& rows);

// A text cut into lines: CR LF, LF CR, CR and LF each end a line; a last line without an end counts.
std::vector<std::string> SplitTextLines(const std::string& text);

// The lines a list prints, each with the page line it goes on (1-based, line 0 stays free at the
// top) and its page (0-based): the title line, the heading two lines below it when there is one, then
// the rows, a new page whenever `linesPerPage` (at least 1) lines are used.
struct PrintedListLine {
    int page;
    int line;
    std::string text;
};
std::vector<PrintedListLine> LayOutListPages(const std::string& title, const std::string& heading,
                                             const std::vector<std::string>& rows, int linesPerPage);
