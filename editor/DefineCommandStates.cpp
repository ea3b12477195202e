/*
 * Works out the enabled and checked state of a command from one snapshot of the program.
 * GatherDefineCommandFacts reads the model, the mode, the sketch objects, the page settings and
 * the undo history; the two query functions then take their values from that snapshot, so a whole
 * menu can be answered from a single gathering. Both share the mode tests at the top, which tell a
 * tool set aside under a temporary box from one that is not running. A snapshot does not follow
 * later changes and has to be gathered again before the next round of questions.
 */
#include "editor/DefineCommandStates.h"

#include <initializer_list>

#include "drawing/SketchObjects.h"
#include "editor/DefineDrawingExtents.h"
#include "editor/DefineViewToggles.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"
#include "resources/define/DefineIds.h"

namespace {

// Commands of the analysis settings that no menu of this build shows yet, by their numbers.
constexpr int kKeyInProjectIdCommand = 151;
// This number and the two below share one rule: they are enabled for a transient analysis only.
constexpr int kKeyInTimeIncrementsCommand = 154;
constexpr int kStartingTimeStepCommand = 40016;
constexpr int kInitialConditionFilesCommand = 40019;

using Mode = InteractionMode;

// A tool counts as active while its mode is current or set aside under a temporary box mode.
bool Active(const DefineCommandFacts& f, std::initializer_list<Mode> modes) {
    // Idle also fills savedMode when no mode is set aside, so a list naming Idle would match in
    // nearly any state; the callers name tools only. With a Zoom In box over Draw Nodes,
    // currentMode is ZoomIn and savedMode DrawNodes, and the second test finds the tool.
    for (Mode m : modes)
        if (f.currentMode == m || f.savedMode == m) return true;
    return false;
}

// Ignores the mode set aside, unlike Active. Copy Selected, Print Selected and Zoom In use it, so
// they show as checked only while their own mode is the running one.
bool Current(const DefineCommandFacts& f, Mode mode) {
    return f.currentMode == mode;
}

// The tools whose objects must stay visible while they run, by the view button that would hide them.
bool ViewButtonBlocked(int id, const DefineCommandFacts& f) {
    // True means that the button is to be disabled. An id that is no view button gets false, which
    // is what leaves a command without a rule enabled.
    switch (id) {
        case ID_VIEW_NODES:
            return Active(f, {Mode::DrawNodes, Mode::ViewNodeInfo, Mode::DrawBoundaryConditions,
                              Mode::DrawInitialConditions, Mode::DrawFluxBoundaryConditions});
        case ID_VIEW_ELEMENTS:
            return Active(f, {Mode::DrawSingleElements, Mode::DrawInfiniteElements, Mode::ViewElementInfo,
                              Mode::ViewEdgeInfo, Mode::DrawMultipleElements, Mode::MultipleElementsRegion,
                              Mode::DrawCoverLayers, Mode::DrawElementProperties});
        case ID_VIEW_INFINITE_SYMBOLS:
            return Active(f, {Mode::DrawInfiniteElements});
        case ID_VIEW_FLUX_SECTIONS:
            return Active(f, {Mode::DrawFluxSections});
        case ID_VIEW_SKETCH_OBJECTS:
            return Active(f, {Mode::SketchText, Mode::SketchLines, Mode::SketchCircles, Mode::SketchArcs,
                              Mode::ModifyText});
        case ID_VIEW_AXES:
            return Active(f, {Mode::SketchAxes});
        case ID_VIEW_WATER_TABLE:
            return Active(f, {Mode::DrawWaterTable});
        // Both modes here block the Nodes button as well, so neither of the two buttons can be
        // used while one of them runs.
        case ID_VIEW_BOUNDARY_CONDITIONS:
            return Active(f, {Mode::DrawBoundaryConditions, Mode::DrawFluxBoundaryConditions});
        case ID_VIEW_PICTURES:
            return Active(f, {Mode::ModifyPictures, Mode::PlacePicture, Mode::PictureReferencePoints,
                              Mode::ScalePicture});
        case ID_VIEW_INITIAL_CONDITIONS:
            return Active(f, {Mode::DrawInitialConditions});
        default:
            return false;
    }
}

// A region being drawn keeps its corner placeholders at the end of the node table, also while a Zoom In
// or area box runs over it: an Undo then would bring back a table without them.
bool UndoAllowed(const DefineCommandFacts& f) {
    // Redo passes the same test, since it too replaces the table.
    return !Active(f, {Mode::DrawMultipleElements, Mode::MultipleElementsRegion});
}

}  // namespace

DefineCommandFacts GatherDefineCommandFacts() {
    DefineCommandFacts f;
    const ViewInteractionState& mode = ViewInteraction();
    f.currentMode = mode.currentMode;
    // The stored mode counts only while modeSaved is set. Putting Idle in its place otherwise
    // keeps a leftover entry from making a finished tool look active.
    f.savedMode = mode.modeSaved ? mode.savedMode : Mode::Idle;
    const DefineModelStore& m = Model();
    f.nodes = m.nodes.Count();
    f.elements = m.elements.Count();
    f.edges = m.edges.Count();
    f.sketchTexts = TheSketchObjects().texts.size();
    f.pictureEntries = TheSketchObjects().pictures.size();
    f.analysisType = m.analysis.analysisType;
    f.analysisView = m.analysis.analysisView;
    // This depends on the view options: a model whose categories are all hidden gives false, and
    // printing and copying are then disabled although nodes exist.
    f.anythingToDraw = AnythingToDraw() != 0;
    f.canUndo = TheUndoRedo().GetUndoCount() > 0;
    f.canRedo = TheUndoRedo().GetRedoCount() > 0;
    f.view = ThePageSettings().view;
    f.grid = ThePageSettings().grid;
    return f;
}

bool IsDefineCommandEnabled(int id, const DefineCommandFacts& f) {
    // The two are not opposites. A type that is neither would enable the function commands, which
    // ask for "not steady", and still disable those that ask for transient.
    const bool steady = f.analysisType == kSteadyStateAnalysis;
    const bool transient = f.analysisType == kTransientAnalysis;
    switch (id) {
        case ID_VIEW_NODE_INFO:
        case ID_VIEW_NODE_BOUNDARY:
        case ID_DRAW_COVER_LAYERS:
        case ID_DRAW_BOUNDARY_CONDITIONS:
        case ID_DRAW_INITIAL_CONDITIONS:
            return f.nodes > 0;
        case ID_VIEW_ELEMENT_INFO:
        case ID_DRAW_ELEMENT_PROPERTIES:
        case ID_DRAW_INFINITE_ELEMENTS:
            return f.elements > 0;
        case ID_VIEW_EDGE_INFO:
            return f.edges > 0;
        case ID_VIEW_EDGE_BOUNDARY:
            return f.edges > 0 && f.analysisView != kPlanView;
        case ID_FUNCTION_BOUNDARY:
        case ID_FUNCTION_MODIFIER:
            return !steady;
        case kKeyInTimeIncrementsCommand:
        case kStartingTimeStepCommand:
        case kInitialConditionFilesCommand:
            return transient;
        // Asks for the view alone; an empty model does not disable it.
        case ID_GENERATE_PLAN_VIEW:
            return f.analysisView == kPlanView;
        case ID_MODIFY_OBJECTS:
        case ID_ZOOM_OBJECTS:
        case ID_EDIT_COPY_ALL:
        case ID_FILE_PRINT:
        case ID_COPY_SELECTED:
        case ID_PRINT_SELECTED:
            return f.anythingToDraw;
        case ID_MODIFY_TEXT:
            return f.sketchTexts > 0;
        case ID_MODIFY_PICTURES:
            // The objects layer takes one entry of the list, so a size of 1 means no picture and a
            // size of 2 means one picture to modify.
            return f.pictureEntries > 1;
        case ID_FILE_IMPORT_PICTURE:
            // PlacePicture is left out here, although it checks Modify Pictures below, so
            // importing stays enabled while a picture is being placed.
            return !Active(f, {Mode::ModifyPictures, Mode::PictureReferencePoints, Mode::ScalePicture});
        case ID_EDIT_UNDO:
            return f.canUndo && UndoAllowed(f);
        case ID_EDIT_REDO:
            return f.canRedo && UndoAllowed(f);
        default:
            // The mode block reaches only the ids without a case above; a new case for a view
            // button would have to repeat this test itself.
            return !ViewButtonBlocked(id, f);
    }
}

bool IsDefineCommandChecked(int id, const DefineCommandFacts& f) {
    ViewOption option{};
    // View buttons are answered first, straight from their option, and never reach the mode tests.
    // The variable has a meaning only when the lookup returns true.
    if (ViewOptionOfCommand(id, option)) return f.view[option] != 0;
    switch (id) {
        case ID_VIEW_NODE_INFO:
            return Active(f, {Mode::ViewNodeInfo});
        case ID_VIEW_ELEMENT_INFO:
            return Active(f, {Mode::ViewElementInfo});
        case ID_VIEW_EDGE_INFO:
            return Active(f, {Mode::ViewEdgeInfo});
        case kKeyInProjectIdCommand:
            return Active(f, {Mode::AddProjectLabel});
        case ID_DRAW_NODES:
            return Active(f, {Mode::DrawNodes});
        case ID_DRAW_ELEMENTS:
            // Both region modes belong to Draw Elements, so its button stays checked from the
            // first corner until the region is finished or left.
            return Active(
                f, {Mode::DrawSingleElements, Mode::DrawMultipleElements, Mode::MultipleElementsRegion});
        case ID_DRAW_COVER_LAYERS:
            return Active(f, {Mode::DrawCoverLayers});
        case ID_DRAW_BOUNDARY_CONDITIONS:
            return Active(f, {Mode::DrawBoundaryConditions, Mode::DrawFluxBoundaryConditions});
        case ID_DRAW_ELEMENT_PROPERTIES:
            return Active(f, {Mode::DrawElementProperties});
        case ID_DRAW_FLUX_SECTIONS:
            return Active(f, {Mode::DrawFluxSections});
        case ID_DRAW_INFINITE_ELEMENTS:
            return Active(f, {Mode::DrawInfiniteElements});
        case ID_DRAW_WATER_TABLE:
            return Active(f, {Mode::DrawWaterTable});
        case ID_DRAW_INITIAL_CONDITIONS:
            return Active(f, {Mode::DrawInitialConditions});
        case ID_MODIFY_OBJECTS:
            return Active(f, {Mode::ModifyObjects});
        case ID_SKETCH_TEXT:
            return Active(f, {Mode::SketchText});
        case ID_SKETCH_CIRCLES:
            return Active(f, {Mode::SketchCircles});
        case ID_SKETCH_LINES:
            return Active(f, {Mode::SketchLines});
        case ID_SKETCH_ARCS:
            return Active(f, {Mode::SketchArcs});
        case ID_SKETCH_AXES:
            return Active(f, {Mode::SketchAxes});
        case ID_MODIFY_TEXT:
            return Active(f, {Mode::ModifyText});
        case ID_MODIFY_PICTURES:
            return Active(f, {Mode::ModifyPictures, Mode::PlacePicture, Mode::PictureReferencePoints,
                              Mode::ScalePicture});
        case ID_COPY_SELECTED:
            return Current(f, Mode::CopySelection);
        case ID_PRINT_SELECTED:
            return Current(f, Mode::PrintSelection);
        case ID_ZOOM_IN:
            return Current(f, Mode::ZoomIn);
        case ID_SNAP_GRID:
            // Snapping to a hidden grid shows as unchecked: both settings must be on.
            return f.grid.snap != 0 && f.grid.display != 0;
        default:
            return false;
    }
}
