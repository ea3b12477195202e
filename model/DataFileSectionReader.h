#pragma once
// What every reader of a keyword data file into the definition model shares: the line source and the
// model, the loop over the file's sections, the checks of counts and record numbers, the growing of
// tables with its memory message, the edge table, and the reading of a whole file as one change of
// the model.

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/RunningProgram.h"
#include "framework/TextBuffers.h"
#include "framework/DataFileLines.h"
#include "model/ModelStore.h"
#include "model/ModelTransaction.h"
#include "model/TableMemory.h"

class DataFileSectionReader {
public:
    DataFileSectionReader(DataFileLineSource& source, DefineModelStore& model) : src_(source), m_(model) {}

protected:
    // Hands every line, without its leading blanks, to `section` until the end of the file. False when
    // a line cannot be read, `section` fails, or the file has lines but not one keyword of its kind.
    template <class Section>
    bool ReadSections(Section section) {
        std::string line;
        for (;;) {
            int result = src_.Next(line);
            if (result < 0) return false;
            if (result == 0) break;
            TrimLeft(line);
            if (!section(line)) return false;
        }
        return src_.LinesRead() == 0 || anySection_ || Fail(DataFileFault::NoSection);
    }

    // Whether the line starts with the first `length` characters of `keyword` (all of them when not
    // given); a line that does is a section of the file.
    bool Is(const std::string& line, const char* keyword, std::size_t length);
    bool Is(const std::string& line, const char* keyword);

    bool Fail(DataFileFault fault) { return src_.Fail(fault); }
    // "Not enough memory available." shown; false.
    bool NoMemory();

    // The count of a keyword line ("%*s %d"), refused outside 0..max.
    bool KeywordCount(const std::string& line, int max, int& count);
    // A record is stored at its number - 1: a number outside 1..count would write outside the table.
    bool CheckNumber(int number, int count);
    // The lines of a numbered section, up to the one of record `count` (none for a count of 0):
    // `record(line, number)` reads one line and sets `number` from it; false ends the read.
    template <class Record>
    bool ReadNumberedLines(int count, Record record) {
        std::string line;
        for (int number = 0; number != count;)
            if (!src_.Require(line) || !record(line, number)) return false;
        return true;
    }

    // A section of records kept at their numbers: the keyword line's count (0..max), a fresh table, then
    // one line a record. `record(line, count, r)` reads a line into the zeroed record `r`, its number
    // included, and refuses what it must (CheckNumber for the number); a record numbered 0 is passed
    // over, any other is stored at its number - 1. The table's count is the section's once every line
    // is read.
    template <class T, class Record>
    bool ReadRecordSection(const std::string& keywordLine, int max, pellora::RecordTable<T>& table,
                           Record record) {
        int count = 0;
        if (!KeywordCount(keywordLine, max, count) || !Renew(table)) return false;
        const bool read = ReadNumberedLines(count, [&](const std::string& line, int& number) {
            T r{};
            if (!record(line, count, r)) return false;
            number = r.number;
            if (number == 0) return true;
            if (!Reserve(table, number)) return false;
            table[static_cast<std::size_t>(number - 1)] = r;
            return true;
        });
        if (!read) return false;
        table.SetCount(static_cast<std::size_t>(count));
        return true;
    }

    template <class T>
    bool Reserve(pellora::RecordTable<T>& table, int number) {
        return ReserveRecords(table, static_cast<std::size_t>(number)) || NoMemory();
    }
    // A fresh table of one zeroed record and count 0; the records of the section are added as their
    // numbers come, so that a count the file does not back with lines costs no memory.
    template <class T>
    bool Renew(pellora::RecordTable<T>& table) {
        return AllocateTable(table, 1) || NoMemory();
    }

    // The edge table from the elements, through the mesh layer (which must also find edges when
    // `withEdgeLookup`). A failure there (an element naming a node that does not exist) has been
    // shown; the read goes on and verification reports the mesh.
    bool BuildEdges(int fromNodes, bool withEdgeLookup);

    // The colour the drawing layer gives a new material (0 without one).
    static std::uint32_t DefaultMaterialColour(int number);

    DataFileLineSource& src_;
    DefineModelStore& m_;
    bool anySection_ = false;
};

// Reads the open `file` with a `Reader` (a DataFileSectionReader whose Read() returns 1 on success)
// as one change of the model: 1, or 0 after the one message that names the failing line, with the
// model as it was.
template <class Reader>
int ReadModelAtomically(int file) {
    DataFileLineSource source(file);
    int result = ChangeModelAtomically([&] { return Reader(source, Model()).Read(); });
    if (result == 1) return 1;
    source.ShowFailure(MainWindowOwner());
    return 0;
}
