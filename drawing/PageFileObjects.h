#pragma once
// The object sections of a page file: sketch axes (AXIS), texts (TEXT), lines (LINE), circles
// (CIRCLE), arcs (ARC), pictures (IMAGE) and custom strings (CUSTSTRINGS). The page-file reader hands
// every line it does not take itself to the program's object sections, which read the rest of a
// section from the same lines; the writer has them write their sections after the header sections.
//
// Until the sketch objects have their own tables, KeptObjectSections reads past the sketch sections
// by their layout and keeps their lines as they are, so a file read and written again loses nothing;
// the custom strings are read into CCustomStrings.

#include <memory>
#include <string>
#include <vector>

#include "drawing/CustomStrings.h"
#include "drawing/PageFileModes.h"

class DataFileLineSource;

class PageFileObjectSections {
public:
    virtual ~PageFileObjectSections() = default;

    // A read of a file begins. What the read changes is put back by EndRead(false).
    virtual void BeginRead(PageFileReadMode mode, ObjectOwner owner) = 0;
    // A line the header reader did not take: when it opens an object section, the section's remaining
    // lines are read from `lines`. Any other line is passed over. Returns 1; 0 with the fault
    // recorded in `lines` when the section is cut short or malformed.
    virtual int ReadSection(DataFileLineSource& lines, const std::string& line, PageFileReadMode mode,
                            float version, ObjectOwner owner) = 0;
    // The read has ended: keep what it read, or put back what there was before it.
    virtual void EndRead(bool succeeded) = 0;
    // Empties the sketch objects (not the custom strings) before a file's objects are read again.
    virtual int ResetObjects() = 0;
    // Writes this program's object sections in file order, AXIS to CUSTSTRINGS. Returns 1; 0 when a
    // line cannot be written.
    virtual int WriteSections(int file) = 0;
};

class KeptObjectSections : public PageFileObjectSections {
public:
    explicit KeptObjectSections(CCustomStrings& strings) : strings_(strings) {}

    void BeginRead(PageFileReadMode mode, ObjectOwner owner) override;
    int ReadSection(DataFileLineSource& lines, const std::string& line, PageFileReadMode mode, float version,
                    ObjectOwner owner) override;
    void EndRead(bool succeeded) override;
    int ResetObjects() override;
    int WriteSections(int file) override;

    struct Section {
        int order;                       // place in the file: AXIS 0 .. IMAGE 5
        std::vector<std::string> lines;  // the keyword line first
    };
    const std::vector<Section>& Sections() const { return sections_; }

private:
    CCustomStrings& strings_;
    std::vector<Section> sections_;  // the program's own sections, in file order
    // While a file is read: what to put back if it fails.
    std::vector<Section> sectionsBefore_;
    std::unique_ptr<CCustomStrings> stringsBefore_;
};

// The program's object sections: those installed, or the kept sections of the program's custom
// strings until sketch-object tables are installed.
PageFileObjectSections& TheObjectSections();
void InstallObjectSections(std::shared_ptr<PageFileObjectSections> sections);
