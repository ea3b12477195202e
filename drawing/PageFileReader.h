#pragma once
// Reading page files: the program's own ".qn2", the results program's ".qn3" (the same format), and
// the page of a sibling product's page file. Sections may come in any order; each is opened by its
// keyword at the start of a line.
//
// A read either takes effect whole or not at all: a file that ends inside a section, a line that is
// not text, or a value that is missing or not a number leaves the settings, the sketch objects and the
// custom strings as they were, after "Cannot read file.  Line:" with the line and what was wrong with
// it. An engineering unit other than metres and feet is refused with its own message.

#include <string>

#include "drawing/PageFileModes.h"
#include "drawing/PageFileObjects.h"
#include "drawing/PageSettings.h"

// Reads the open file to its end through the program's line reader: the header sections that `mode`
// takes into `settings` (the scroll origin and the zoom into its mapping, which the caller then
// recomputes), every other line through `objects` (SettingsWithoutView reads past the object
// sections and takes nothing of them).
//   - FILEINFO gives the version (a file without it is version 2.0, a version below 5.1 counts as
//     5.1); from version 3.0 on FONTVIEW has its sizes line.
//   - In Full and ContourView the page font starts from the built-in font; after FONTVIEW, and after
//     that start, the sketch-text font is a copy of the page font.
//   - In Full, VIEW sets infinite symbols, boundary and initial conditions and pictures on before it
//     reads the line, so a shorter line of an older file leaves them on.
//   - Node and element number steps of 0 or less count as 1; a grid spacing of 0 makes both 1.0.
// Returns 1 at the end of the file; 0 on failure, after its message. The caller resets the line
// reader ("clearbuf") afterwards.
int ReadPageFileSettings(int file, PageFileReadMode mode, PageSettings& settings,
                         PageFileObjectSections& objects);

// The same with the owner that the objects read get (the results program reads the other program's
// page file in the modes that give this program's objects).
int ReadPageFileSettings(int file, PageFileReadMode mode, ObjectOwner owner, PageSettings& settings,
                         PageFileObjectSections& objects);

// The program's page settings and object sections.
int ReadPageFileSettings(int file, PageFileReadMode mode);

// Reads only FILEINFO and the object sections of an open file, whatever the mode, as `owner`'s; the
// axes go to `settings`. Returns 1 at the end of the file; 0 on failure (after its message, with the
// objects and axes as they were) or for a file of -1. The line reader is reset at the end either way.
int ReadSketchObjectsFile(int file, PageFileReadMode mode, ObjectOwner owner, PageSettings& settings,
                          PageFileObjectSections& objects);

// Reads only the PAGE and ENGINEERING sections of a sibling product's page file into `settings` (any
// of the five engineering units; the unit system is left alone). Returns 1 at the end of the file; 0
// on failure, after its message, with `settings` as it was.
int ReadPageSettings(int file, PageSettings& settings);

// Reads the sketch objects of a project again after the results program saved: the page file's as
// this program's own (replacing those held), then the results program's settings file's as that
// program's. A page file that cannot be opened shows "Cannot read DEFINE QN2 file..."; a file that
// cannot be read shows "Error reading sketch data from file" with its path. The axes are rebuilt when
// the reads succeeded and the view is redrawn. Returns 1; 0 when the path is not a file of the
// product family or the objects cannot be emptied.
int ReloadSketchObjects(const std::string& dataFilePath);
