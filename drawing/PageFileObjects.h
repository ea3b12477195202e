#pragma once
// The object sections of a page file: sketch axes (AXIS), texts (TEXT), lines (LINE), circles
// (CIRCLE), arcs (ARC), pictures (IMAGE) and custom strings (CUSTSTRINGS). The page-file reader hands
// every line it does not take itself to the program's object sections, which read the rest of a
// section from the same lines; the writer has them write their sections after the header sections.

#include <memory>
#include <optional>
#include <string>

#include "drawing/CustomStrings.h"
#include "drawing/PageFileModes.h"
#include "drawing/PageSettings.h"
#include "drawing/SketchObjects.h"

class DataFileLineSource;

class PageFileObjectSections {
public:
    virtual ~PageFileObjectSections() = default;

    // A read of a file begins; the axes it reads go to `settings` (the settings the read fills),
    // whose page font is the starting font of the texts it reads. What the read changes is put back
    // by EndRead(false).
    virtual void BeginRead(PageFileReadMode mode, ObjectOwner owner, PageSettings& settings) = 0;
    // A line the header reader did not take: when it opens an object section, the section's remaining
    // lines are read from `lines`. Any other line is passed over. Returns 1; 0 with the fault
    // recorded in `lines` when the section is cut short or malformed.
    virtual int ReadSection(DataFileLineSource& lines, const std::string& line, PageFileReadMode mode,
                            float version, ObjectOwner owner) = 0;
    // The read has ended: keep what it read, or put back what there was before it.
    virtual void EndRead(bool succeeded) = 0;
    // Empties the sketch objects and the pictures (not the custom strings) and clears the axes of
    // `settings`. Returns 1.
    virtual int ResetObjects(PageSettings& settings) = 0;
    // Writes this program's object sections in file order, AXIS to CUSTSTRINGS, the axes from
    // `settings`. Returns 1; 0 when a line cannot be written.
    virtual int WriteSections(int file, const PageSettings& settings) = 0;
};

// The object sections of a set of sketch objects and custom strings.
//   - A section of texts, lines, circles or arcs replaces the table of its kind, or in the append
//     modes adds to it; the objects read take the read's owner and are numbered by their place.
//   - AXIS replaces the axes, except in the append modes while the axes show a side.
//   - IMAGE adds its pictures. In the append modes they go behind everything, in the file's order;
//     otherwise they keep their place around the objects layer as the file gives it.
// A count or value out of range, a text kind other than plain and project label, or a picture of a
// kind that cannot be loaded fails the read at its line.
class SketchObjectSections : public PageFileObjectSections {
public:
    SketchObjectSections(SketchObjects& objects, CCustomStrings& strings)
        : objects_(objects), strings_(strings) {}

    void BeginRead(PageFileReadMode mode, ObjectOwner owner, PageSettings& settings) override;
    int ReadSection(DataFileLineSource& lines, const std::string& line, PageFileReadMode mode, float version,
                    ObjectOwner owner) override;
    void EndRead(bool succeeded) override;
    int ResetObjects(PageSettings& settings) override;
    int WriteSections(int file, const PageSettings& settings) override;

private:
    SketchObjects& objects_;
    CCustomStrings& strings_;
    PageSettings* settings_ = nullptr;  // while a file is read
    // While a file is read: what to put back if it fails.
    std::unique_ptr<SketchObjects> objectsBefore_;
    std::unique_ptr<CCustomStrings> stringsBefore_;
    std::optional<AxesDisplay> axesBefore_;
};

// The program's object sections: those installed, or the sections of the program's sketch objects
// and custom strings.
PageFileObjectSections& TheObjectSections();
void InstallObjectSections(std::shared_ptr<PageFileObjectSections> sections);
