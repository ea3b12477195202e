#pragma once
// Climate rows as clipboard text, so that weather records move to and from spreadsheets. Copy writes
// one line per row: the day "%5d", then each of the seven values as shown (through the modifiers)
// after a TAB, written "%11.4e" with a three-digit exponent, empty when missing; CR LF ends the line.
// Paste reads lines separated by CR, LF or CR LF; fields are separated by any of comma, semicolon,
// blank and TAB, and every separator ends a field.

#include <string>
#include <string_view>
#include <vector>

#include "functions/ClimateEditor.h"

// The clipboard text of the given rows, in the order given.
std::string CopyClimateRowsText(const ClimateEditor& editor, const std::vector<int>& rows);

enum class ClimatePasteLine {
    Row,      // a day number and values (some may be missing)
    Skipped,  // empty, or its first field holds no number (a heading)
    Refused,  // a value that is no number or larger than a field takes (nan, inf, 1e38), or a day above
              // kMaxClimateDay
};

// Reads one pasted line: the day number from the first field, the seven values (as shown) from the
// next seven; an absent, empty or non-numeric value field is missing, fields after the eighth are
// ignored.
ClimatePasteLine ParseClimatePasteLine(std::string_view line, int& day, ClimateValues& shown);

struct ClimatePasteResult {
    int stored = 0;   // lines stored as days
    int refused = 0;  // lines refused
    int firstRefusedLine = 0;  // 1-based line of the first refused line, 0 when none
    int lastRow = -1;          // the row stored last, -1 when none
};

// Pastes `text` into the editor: each usable line replaces its whole day through StoreShownDay (a
// line with no value stores nothing). Refused lines store nothing; one message counts them and names
// the first.
ClimatePasteResult PasteClimateRows(ClimateEditor& editor, std::string_view text);
