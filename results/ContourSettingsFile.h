#pragma once
// The results program's settings file (".qn3"): everything the user arranged for a problem (view
// switches, page font, zoom and scroll position, the contour settings and colours, contour, iso-line
// and flux labels, the vector scale, hidden materials, the grid, this program's sketch objects and
// pictures, custom colours, custom strings and flow-path start points), as keyword sections of the
// page-file family:
//   FILEINFO, WINDOW, VIEW, FONTVIEW, ZOOM, CONTOUR, CONVALUES, TIMECONVALUES, FLUXVALUES, VECTOR,
//   MATERIAL, GRID, AXIS, TEXT, LINE, CIRCLE, ARC, IMAGE, CUSTCOLORS, CUSTSTRINGS, FLOWPATH.
// The same reader takes the model-definition program's page file for the page, the scales and that
// program's sketch objects.

#include <string>

#include "drawing/PageFileModes.h"

// Which program an object belongs to, seen from the results program: its own objects (read from its
// settings file or made here, written back) and those of the model-definition program's page file
// (shown under their own switch, never written here). The byte values are those of the owner byte.
constexpr ObjectOwner kResultsOwnObjects = ObjectOwner::Define;      // 0
constexpr ObjectOwner kDefineProgramObjects = ObjectOwner::Contour;  // 1

// The settings version this program writes, and the product tag of the FILEINFO line.
constexpr double kContourFileVersion = 5.20;
constexpr const char* kContourFileTag = "VORN";

// Writes every section to the open file through WriteLine; 1, or 0 as soon as a line cannot be
// written (the file is then incomplete; the line writer has said why). Before writing, the contour
// labels (one chosen step) or the iso-line labels (several) are collected again from the labelled
// pieces. Does not flush or close the file.
int WriteContourFile(int file);

// Reads the open file from its position to its end.
//   ContourView            the own settings file: its sections and objects replace what is held,
//                          objects as this program's own.
//   PageAndObjectsAppend   the page file after the own file: its page, units and scales, and its
//                          objects appended as the model-definition program's.
//   Full                   the page file alone: the page, units, scales, font, zoom, grid and custom
//                          colours, its objects (as the model-definition program's) replacing those held.
// A read takes effect whole or not at all: a line that is missing or does not convert ends the read
// with 0 and leaves every setting and object as it was. The own file's failure is shown as "Cannot
// read QN3 file containing CONTOUR information." with `fileName`, the line and what is wrong with it;
// the page file's as "Cannot read file.  Line:". An engineering unit other than metres or feet says
// so itself. Returns 1 at the end of the file. The caller resets the line reader ("clearbuf") and
// closes the file.
int ReadContourFile(int file, PageFileReadMode mode, const std::string& fileName);

// Opens the project member at `path` (also inside a project archive) and reads it in `mode`. 1 when
// read; 0 when it could not be opened (`opened` false, nothing shown) or read (after the message).
int ReadContourFileAt(const std::string& path, PageFileReadMode mode, bool& opened);

// Marks the contour pieces named by the settings file's contour labels (one chosen step) and the
// iso-line pieces named by its iso-line labels as labelled. Entries that name nothing are kept and
// ignored.
void ApplySavedContourLabels();
