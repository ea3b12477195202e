/*
 * Prints the whole drawing or a box marked in the view. Both ways fill the shared
 * ThePrintOptions() and then meet in PrintWithDialog, which passes DrawModel to the print dialog
 * as its drawing routine. For a box, the command only switches the interaction mode; the tool set
 * by InstallPrintSelectionTool does the printing when the mouse is released, so it has to be
 * installed beforehand.
 */
#include "editor/ui/DefinePrintCommands.h"

#include <QPrinter>

#include <algorithm>
#include <memory>
#include <string>

#include "drawing/PageSettings.h"
#include "drawing/ui/PrintCommand.h"
#include "editor/DefineDrawingExtents.h"
#include "editor/InteractionMode.h"
#include "editor/ModelDrawing.h"
#include "editor/NodePagePositions.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefineFrame.h"
#include "framework/MessageBox.h"
#include "framework/RunningProgram.h"
#include "framework/StringTable.h"
#include "model/ModelStore.h"
#include "resources/define/DefineIds.h"

namespace {

constexpr int kNothingToPrintMessage = 1760;
constexpr int kUntitledText = 1049;

// Made at first use and kept by the application object, so later prints get the same QPrinter with
// the settings it holds.
QPrinter& Printer() {
    std::unique_ptr<QPrinter>& printer = TheDefineApplication().printer;
    if (!printer) printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer;
}

QString DocumentName() {
    const std::string& path = Model().dataFilePath;
    const std::size_t slash = path.find_last_of('/');
    // For "/jobs/dam.dat" the last slash is at 5, so the name starts at 6: "dam.dat". A path
    // without a slash is used whole, and an empty one gives the untitled text.
    return QString::fromStdString(path.empty() ? LoadProgramString(kUntitledText)
                                               : path.substr(slash == std::string::npos ? 0 : slash + 1));
}

void PrintWithDialog() {
    float box[4] = {0, 0, 0, 0};
    GetDrawingExtents(box);
    // Must stay a named local: it then lasts until the print command returns, whereas an unnamed
    // temporary would end on this line.
    const ViewNodePositionsKept kept;
    PrintDrawingCommand(
        TheDefineFrame(), Printer(), ThePageSettings(), PrintAreaSourcesOf(ThePageSettings().mapping, box),
        [](pellora::DeviceContext& dc, const pellora::PageRect& area) { DrawModel(dc, area, 0); },
        DocumentName());
}

void Print() {
    if (!AnythingToDraw()) {
        ShowStringMessage(MainWindowOwner(), kNothingToPrintMessage);
        return;
    }
    // Set on each Print because the options are shared with Print Selected, which leaves the area
    // kind at Custom.
    ThePrintOptions().areaKind = PrintAreaKind::All;
    ThePrintOptions().wholePercent = true;
    PrintWithDialog();
}

// The print dialog opens on the box, at the zoom it shows at.
void PrintBox(const float area[4]) {
    PrintOptions& options = ThePrintOptions();
    options.areaKind = PrintAreaKind::Custom;
    options.wholePercent = true;
    options.zoomKind = PrintZoomKind::Custom;
    options.zoomFactor = ThePageSettings().mapping.zoom;
    // The corners may come in either order, depending on how the box was drawn. A box from (8, 2)
    // to (3, 6) gives x1 = 3, y1 = 2, x2 = 8 and y2 = 6.
    options.x1 = std::min(area[0], area[2]);
    options.y1 = std::min(area[1], area[3]);
    options.x2 = std::max(area[0], area[2]);
    options.y2 = std::max(area[1], area[3]);
    PrintWithDialog();
}

// Print Selected first ends what a tool dialog was doing; chosen again while its box is awaited, it
// ends the wait as a right click does.
void TogglePrintSelection() {
    if (CurrentInteractionMode() == InteractionMode::PrintSelection) {
        PopInteractionMode();
        return;
    }
    if (TheDefineApplication().toolDialog) CancelViewTool();
    PushInteractionMode(InteractionMode::PrintSelection);
}

}  // namespace

// Ids other than these two return false with nothing done, so the caller can tell that the command
// was not handled.
bool RunDefinePrintCommand(int id) {
    switch (id) {
        case ID_FILE_PRINT:
            Print();
            return true;
        case ID_PRINT_SELECTED:
            TogglePrintSelection();
            return true;
        default:
            return false;
    }
}

void InstallPrintSelectionTool() {
    ViewTool box;
    // The release point is ignored; the box comes from the view's recorded selection area.
    box.release = [](double, double) {
        PrintBox(ViewMouse().selectionArea);
        return 1;
    };
    SetViewTool(InteractionMode::PrintSelection, box);
}
