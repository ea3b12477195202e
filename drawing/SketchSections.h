#pragma once
// The readers and writers of the page file's object sections, one per keyword. Each reader takes the
// section's keyword line and reads the rest of the section from `lines`; it returns 1, or 0 with the
// fault recorded in `lines` (nothing shown yet). Each writer returns 1, or 0 when a line cannot be
// written.
//
// Layouts (every object line ends with the object's flag, written 1 and read as 1 whatever it is; a
// value "%+12.4e" would not give back is written with the fewest more digits that do):
//   AXIS      no count; "%3d %3d %3d %3d %3d %d" left, right, top, bottom, numbers, flag; the X title;
//             the Y title; "%5d %5d %+12.4e %+12.4e %+12.4e %+12.4e" X and Y increment counts, x
//             minimum, x maximum, y maximum, y minimum. Written only for this program's axes.
//   TEXT      "%-10s%5d" keyword and count; per text "%5d %+12.4e %+12.4e %+12.4e %5d %5d %5d %5d %1d"
//             running number, x, y, size (points), orientation, weight, line count L, kind, flag; the
//             face; "%3d %3d %3d" italic, character set, pitch and family; the L lines of the text
//             (each cut to 259 characters), or of a label's setting text. Files before version 3.0
//             have "%d %f %f %f %d %d %d" number, x, y, size in the page unit, that unit (5 inches,
//             else millimetres), orientation, weight, then one line of text.
//   LINE      "%5d %+12.4e %+12.4e %+12.4e %+12.4e %1d %1d %1d %1d" running number, x1, y1, x2, y2,
//             arrowhead at end 2, arrowhead at end 1, thickness, flag; older files stop after y2.
//   CIRCLE    "%5d %+12.4e %+12.4e %+12.4e %+12.4e %1d" running number, centre, point on the circle, flag.
//   ARC       "%5d" and six "%+12.4e", "%1d": running number, centre, first end, second end, flag.
//   IMAGE     every entry of the picture list from the front to the back: "OBJECT" for the objects
//             layer; for a picture its absolute path, its path relative to the data file (upper
//             case), "%+12.4e %+12.4e %+12.4e %+12.4e %d" its rectangle and flag.
// A numbered section ends after the entry whose number reaches the count of its keyword line.

#include <string>

#include "drawing/CustomStrings.h"
#include "drawing/PageFileModes.h"
#include "drawing/PageSettings.h"
#include "drawing/SketchObjects.h"

class DataFileLineSource;

// What one read of a file is doing.
struct SketchSectionRead {
    SketchObjects& objects;
    AxesDisplay& axes;
    const pellora::LogFont& pageFont;  // the font a text starts from
    PageFileReadMode mode;
    float version;
    ObjectOwner owner;
};

// Reads the section that `line` opens, by its first word (case counts): TEXT, LINE, CIRCLE, ARC,
// IMAGE, AXIS or CUSTSTRINGS (into `strings`). Any other line is passed over with 1.
int ReadSketchSection(DataFileLineSource& lines, const std::string& line, const SketchSectionRead& read,
                      CCustomStrings& strings);

int ReadSketchTextSection(DataFileLineSource& lines, const std::string& keywordLine,
                          const SketchSectionRead& read);
int ReadSketchLineSection(DataFileLineSource& lines, const std::string& keywordLine,
                          const SketchSectionRead& read);
int ReadSketchCircleSection(DataFileLineSource& lines, const std::string& keywordLine,
                            const SketchSectionRead& read);
int ReadSketchArcSection(DataFileLineSource& lines, const std::string& keywordLine,
                         const SketchSectionRead& read);
int ReadPictureSection(DataFileLineSource& lines, const std::string& keywordLine,
                       const SketchSectionRead& read);
int ReadAxesSection(DataFileLineSource& lines, const std::string& keywordLine, const SketchSectionRead& read);

int WriteAxesSection(int file, const AxesDisplay& axes);
int WriteSketchTextSection(int file, const SketchObjects& objects);
int WriteSketchLineSection(int file, const SketchObjects& objects);
int WriteSketchCircleSection(int file, const SketchObjects& objects);
int WriteSketchArcSection(int file, const SketchObjects& objects);
int WritePictureSection(int file, const SketchObjects& objects);

// The largest increment count of an axis that a page file may give (more ticks than a page can show).
constexpr int kMaxAxisIncrementCount = 1000;

// A text line of the page file is cut to this many characters.
constexpr std::size_t kSketchTextLineLength = 259;
