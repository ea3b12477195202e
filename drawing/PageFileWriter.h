#pragma once
// Writing the page file (".qn2" of the definition program, ".qn3" of the results program): the header
// sections FILEINFO, PAGE, ENGINEERING, WINDOW, VIEW, FONTVIEW, ZOOM and GRID, the object sections, and
// CUSTCOLORS, in that order, one keyword line before the lines of each.

#include "drawing/PageFileObjects.h"
#include "drawing/PageSettings.h"

// The format version the page file is written in.
constexpr double kPageFileVersion = 5.20;

// Writes the whole file to the open file through WriteLine. Returns 1; 0 as soon as a line cannot be
// written (the line writer has shown its message). It does not flush: the caller sends "clearbuf".
int WritePageFile(int file, const PageSettings& settings, PageFileObjectSections& objects);

// The program's page settings and object sections.
int WritePageFile(int file);
