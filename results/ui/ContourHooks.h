#pragma once
// The seams of the results program's window code: what the tools do on the view and what the command
// dispatcher leaves to the parts that print, copy, export and load, each filled at start-up by the part
// that owns it, and the file dialogs and saver that tests replace. The program's application object
// holds one of each (ContourApplication.h). The tool hooks stay hooks because the view, below the tools,
// calls up into them; every one is filled at start-up, so an empty one is a wiring fault (IsWired).

#include <Qt>

#include <functional>
#include <optional>
#include <string>

#include "drawing/SketchObjects.h"
#include "platform/core/Assert.h"

// Whether a hook is filled: an empty one is a wiring fault (the test build stops; a release build skips
// the call).
template <class Hook>
bool IsWired(const Hook& hook) {
    PELLORA_ASSERT(static_cast<bool>(hook), "a hook of the results program's window code is not wired");
    return static_cast<bool>(hook);
}

// What the tools do on the view, supplied by the parts that own them. An operation that returns 0 ends
// its tool (it has said why).
struct ContourToolHooks {
    using Click = std::function<int(double x, double y)>;
    Click toggleContourLabel, toggleFluxLabel, selectNodeInfo, selectElementInfo, pickSketchText,
        placeSketchText, sketchAxesClick, sketchLineClick, sketchCircleClick, sketchArcClick,
        selectPictureInList, placePictureClick, pictureReferencePointClick;
    std::function<void(double x, double y, Qt::KeyboardModifiers keys)> graphPickDown, graphPickMove;
    std::function<void(double x, double y)> graphPickUp;
    std::function<void()> endGraphNodePick;
    std::function<int(double x, double y, Qt::KeyboardModifiers keys)> modifyObjectsDown;
    std::function<void(double x, double y, double sx, double sy, Qt::KeyboardModifiers keys)>
        modifyObjectsMove;
    std::function<int(double x, double y)> modifyObjectsUp;
    std::function<void()> endModifyObjectsDrag;
    // The rubber band of Sketch Lines, Circles and Arcs: moved to the pointer (exact and snapped), and
    // taken off the view.
    std::function<void(double x, double y, double sx, double sy)> moveSketchBand;
    std::function<void()> eraseSketchBand;
    // Flow paths: the path near a point (-1 for none), its deletion, a new path, those in a box.
    std::function<int(double x, double y)> findNearestFlowPath;
    std::function<void(int path)> deleteFlowPath;
    std::function<void(double x, double y)> traceFlowPath;
    std::function<void(double x1, double y1, double x2, double y2)> removeFlowPathsInRectangle;
    // The box tools' actions on the model box they were given.
    std::function<void(double x1, double y1, double x2, double y2)> zoomToBox, copyBox, printBox, exportBox;
    // The picture that waits for its placement click is dropped (the placement was cancelled).
    std::function<void()> discardWaitingPicture;
    // The Modify Pictures list is filled again (the placement it started was cancelled).
    std::function<void()> refillPictureList;
    // The view regained the focus: look for a newer solution.
    std::function<void()> checkForNewResults;
};

// Seams to the parts that print, copy, export, import pictures, keep defaults and watch for results.
// One left empty is a wiring fault.
struct ContourCommandHooks {
    std::function<bool(int id)> viewCommand;  // zoom, snap grid, copy and print a selected area
    std::function<void()> exportDrawing;
    std::function<void()> copyAll;
    std::function<void()> print;
    std::function<void()> saveDefaultSettings;
    // Chooses and loads a picture as a new entry waiting for its placement; false when none was chosen.
    std::function<bool()> importPicture;
    // The solution's time as now, so that the program's own save is not taken for a new solution.
    std::function<void()> rememberSolutionTime;
    // After a problem was opened or re-opened.
    std::function<void()> problemOpened;
};

// The file dialog of File Open; the chosen path, or "" when cancelled.
using OpenFileChooser = std::function<std::string()>;
// Writes the settings file of the open problem: 1 when saved.
using ContourFileSaver = std::function<int()>;

// The choice of the Save As file dialog: the path (empty when cancelled) and the filter entry
// (1 compressed, 2 compressed without the solution, 3 a plain data file).
struct SaveAsChoice {
    std::string path;
    int filterEntry = 1;
};
using SaveAsChooser = std::function<SaveAsChoice()>;

// The file chooser of Import and Link: the picture of the chosen file, loaded and not yet placed, or
// none when the user cancelled or the file was refused (after its message). `startPath` and `filter`
// (1 bitmaps, 2 placeable metafiles, 3 enhanced metafiles, 0 the last used) are where the dialog
// starts.
using PictureChooser =
    std::function<std::optional<PictureNode>(const std::string& startPath, int filter, bool link)>;

// The picture-file chooser: sets the node's path and kind to the file chosen, starting on the filter
// entry `filterEntry` (1 bitmaps, 2 placeable metafiles, 3 enhanced metafiles, 0 all); false when
// cancelled. An empty chooser puts the file dialog back.
using PictureFileChooser = std::function<bool(PictureNode& node, int filterEntry)>;
