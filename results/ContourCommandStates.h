#pragma once
// When each command of the results program may be chosen and when it shows a check mark. The states
// hold nothing of their own: they are worked out again at every idle cycle from what the program
// knows (CommandFacts), so that menus and toolbars always follow the model, the view items and the
// tool in use.

#include <functional>

#include "results/ResultsModel.h"

// What the command states depend on.
struct CommandFacts {
    bool linked = false;       // started by the definition program (a launcher on the command line)
    bool problemOpen = false;  // a data file is loaded
    int stepCount = 0;         // steps chosen for viewing
    bool steadyState = false;
    bool stepsClosedByItself = false;  // the last Time Increments choice found a single step only
    bool hasNodes = false, hasElements = false, hasMaterials = false;
    bool vectorsLoaded = false, fluxesLoaded = false;
    bool contourLevelsExist = false;
    int pictureCount = 0;  // pictures in the list (the objects layer is no picture)
    bool sketchTextExists = false;
    bool sketchObjectExists = false;  // a sketch text, line, circle or arc
    bool axesExist = false;
    bool drawableContent = false;  // HasDrawableContent
    bool viewBarVisible = true, modeBarVisible = true;
    ContourViewFlags view{};
};

// Whether a problem is open: a data file is named and its mesh is loaded.
bool ProblemOpen();

// The facts of the program now: the results model, the sketch objects, the tool state and what the
// presentation layer reports. The toolbar visibilities are the caller's.
CommandFacts GatherCommandFacts(bool linked, bool viewBarVisible, bool modeBarVisible);

// Whether the command is handled here at all (unknown ids show grey).
bool IsContourCommand(int id);
bool IsContourCommandEnabled(int id, const CommandFacts& facts);
bool IsContourCommandChecked(int id, const CommandFacts& facts);

// What the presentation layer tells the command states and the view toggles; each seam may be empty
// (then: no contour levels, no shading, nothing more to draw than the mesh, nothing computed).
struct PresentationHooks {
    std::function<bool()> contourLevelsExist;
    std::function<bool()> shadingPolygonsExist;
    std::function<bool()> hasDrawableContent;
    // The range of the contoured quantity, then its contours (for the shading and contour toggles).
    std::function<void()> computeContourRangeAndContours;
    // The per-step iso-lines of the selected steps again, after their quantity changed.
    std::function<void()> recomputeStepIsolines;
};
PresentationHooks& ThePresentationHooks();
