#pragma once
// Who owns a sketch object, and which parts of a page file a read takes.

#include <cstdint>

// The first byte of every sketch object, picture and the axes: Define marks an object of the program
// that holds it (read from its own file or made in it, and written back to that file); Contour one
// read from the other program's file, drawn under its own view switch and never written back.
enum class ObjectOwner : std::uint8_t { Define = 0, Contour = 1 };

// Which sections a page-file read takes, whether objects replace or extend what is held, and as whose.
//   PageAndObjectsAppend  PAGE and ENGINEERING; objects appended
//   Full                  every header section; objects replace those held (the program's own file)
//   ContourObjectsAppend  no header section; objects appended as the results program's
//   ContourView           WINDOW, FONTVIEW, ZOOM, GRID, CUSTCOLORS (VIEW only shows the results
//                         program's objects); objects replace, as the results program's
//   SettingsWithoutView   PAGE, ENGINEERING, WINDOW, ZOOM, GRID, CUSTCOLORS; no objects
enum class PageFileReadMode : int {
    PageAndObjectsAppend = 1091,
    Full = 1092,
    ContourObjectsAppend = 1093,
    ContourView = 1094,
    SettingsWithoutView = 1095,
};

// The owner that objects read in a mode get.
constexpr ObjectOwner OwnerOfRead(PageFileReadMode mode) {
    return mode == PageFileReadMode::ContourObjectsAppend || mode == PageFileReadMode::ContourView
               ? ObjectOwner::Contour
               : ObjectOwner::Define;
}

// Whether the objects a read takes are added to those held rather than replacing them.
constexpr bool AppendsObjects(PageFileReadMode mode) {
    return mode == PageFileReadMode::PageAndObjectsAppend || mode == PageFileReadMode::ContourObjectsAppend;
}
