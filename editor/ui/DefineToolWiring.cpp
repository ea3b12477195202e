/*
 * Gives the drawing tools their mouse behaviour by filling a ViewTool with callbacks for an
 * interaction mode and registering it under that mode. The callbacks hold no state of their own:
 * they pass page positions on to the tools, whose state is shared through accessors such as
 * TheDrawElementsTool(). Calls in the other direction, to open the region dialog or to beep, go
 * through function hooks in that state. The view's constructor runs all this.
 */
#include "editor/ui/DefineToolWiring.h"

#include <QApplication>

#include "editor/BoundaryToolPicks.h"
#include "editor/DrawElementsTool.h"
#include "editor/DrawNodesTool.h"
#include "editor/ElementPropertiesTool.h"
#include "editor/InfiniteElementsTool.h"
#include "editor/InteractionMode.h"
#include "editor/SketchTextTool.h"
#include "editor/ViewInput.h"
#include "editor/ui/AxesCommands.h"
#include "editor/ui/DefineEditCommands.h"
#include "editor/ui/DefineExportCommand.h"
#include "editor/ui/DefinePrintCommands.h"
#include "editor/ui/PictureCommands.h"
#include "editor/ui/RegionMeshDialog.h"
#include "editor/ui/SketchToolCommands.h"
#include "mesh/CoverLayers.h"
#include "model/ModelStore.h"

void InstallDefineMeshTools() {
    ViewTool single;
    single.press = [](double x, double y, bool) { return DrawSingleElementClick(x, y); };
    single.stage = [] {
        // The stage stays 0 for corner indexes 0 and 1, then runs one behind the index: 2 gives 1
        // and 4 gives 3.
        const int corner = TheDrawElementsTool().cornerIndex;
        return corner <= 1 ? 0 : corner - 1;
    };
    SetViewTool(InteractionMode::DrawSingleElements, single);

    ViewTool region;
    region.press = [](double x, double y, bool) { return AddRegionCornerClick(x, y); };
    region.stage = [] { return TheDrawElementsTool().cornersPicked; };
    region.cancel = [] { RemoveCornerPlaceholders(); };
    SetViewTool(InteractionMode::DrawMultipleElements, region);

    ViewTool properties;
    // No press callback is set here: the properties are written when the button is released, in
    // the box that ends at that point.
    properties.release = [](double x, double y) { return ApplyElementPropertiesInBox(x, y); };
    SetViewTool(InteractionMode::DrawElementProperties, properties);

    ViewTool infinite;
    infinite.press = [](double x, double y, bool) { return PressInfiniteElementsTool(x, y); };
    infinite.release = [](double x, double y) { return ApplyInfiniteDirectionsInBox(x, y); };
    SetViewTool(InteractionMode::DrawInfiniteElements, infinite);

    ViewTool nodes;
    nodes.press = [](double x, double y, bool) { return static_cast<int>(DrawNodeClick(x, y)); };
    SetViewTool(InteractionMode::DrawNodes, nodes);

    TheDrawElementsTool().regionComplete = [] { OpenRegionMeshDialog(); };
    TheDrawElementsTool().beep = [] { QApplication::beep(); };
    // axes, pictures and export
    InstallSketchAxesTool();
    InstallPictureTools();
    InstallDefineExportTool();
    InstallCopySelectionTool();
    InstallPrintSelectionTool();

    // Half-finished picks belong to the model they were made in, so these tool states are cleared
    // together; the hook's argument is not used.
    ModelHooks().resetToolState = [](int) {
        ResetDrawElementsTool();
        ResetBoundaryTool();
        CoverLayerTool() = {};
        ResetSketchTextTemplate();
        TheSketchToolClicks() = SketchToolClicks{};
    };
    InstallSketchViewTools();
}
