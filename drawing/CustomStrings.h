#pragma once
// The user's replacements for a fixed set of string-table texts: the titles of the project-label items
// and the separator between title and value. They belong to the project and live in the CUSTSTRINGS
// section of the page file, by slot numbers that both programs use for their own files (each program
// has texts of its own in some slots; a slot of the other program's is 0 here).

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "drawing/PageFileModes.h"

class DataFileLineSource;

constexpr int kCustomStringSlotCount = 91;

// The string id of a slot (1-based), 0 for a slot this program has no text for or one outside the
// table.
unsigned CustomStringSlotId(int slot);

class CCustomStrings {
public:
    // 1 with the override when the id has one; 2 with the string-table text when the table has one;
    // 0 with an empty text otherwise.
    int Lookup(unsigned id, std::string& text) const;

    // Sets the override of an id; a text equal to the string-table text removes an override instead.
    // A new override is this program's own again (written to its page file) and tells the change
    // observer. An id of 0, or a text that is already current, changes nothing.
    void SetText(unsigned id, const std::string& text);

    // Removes every override and forgets which came from the other program's file.
    void RemoveAll();

    // The body of the CUSTSTRINGS section: "%5d,%s" and CR LF for each slot, in slot order, whose
    // override is this program's own. A line break in an override is written as a blank, so that each
    // override stays one line. The text stays valid until the next call.
    const std::string& Format();

    // Takes one line of a CUSTSTRINGS section, read as `owner`'s: the slot number, a comma and the
    // text. The other program's line is passed over when this program has its own override for the
    // slot's text, and otherwise is kept out of this program's page file. Returns 1; 0 without a
    // change for a line that does not start with a slot number of the table or has no comma.
    int ParseLine(const std::string& line, ObjectOwner owner);

    // Told whenever SetText makes or changes an override (the program marks its model changed).
    void SetChangeObserver(std::function<void()> observer) { observer_ = std::move(observer); }

private:
    std::map<unsigned, std::string> overrides_;
    std::string formatted_;
    std::set<int> foreign_;  // slots whose override came from the other program's file
    std::function<void()> observer_;
};

// The program's custom strings.
CCustomStrings& TheCustomStrings();

// Reads a CUSTSTRINGS section whose keyword line (with the count of lines) is `keywordLine`, handing
// each line to ParseLine as `owner`'s. Returns 1; 0 with the fault recorded in `lines` when the count
// is missing or a line is.
int ReadCustomStringsSection(DataFileLineSource& lines, const std::string& keywordLine, ObjectOwner owner,
                             CCustomStrings& strings);

// Writes the section: "CUSTSTRINGS" and the count of lines, the lines, and an empty line. Returns 1;
// 0 when a line cannot be written.
int WriteCustomStringsSection(int file, CCustomStrings& strings);
