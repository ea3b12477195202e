/*
 * Carries out the print, copy, export and zoom commands of the results page with the shared
 * drawing code. Commands for the whole drawing take their area from the computed extents. Commands
 * for a part switch the view to a box tool and return; the dragged box comes back later through a
 * tool hook. Printing, copying and picture export share one drawing callback, while DXF export has
 * its own writer. What must outlast a command, such as print options, export settings and the zoom
 * box, lives in shared objects, so each path sets what it depends on.
 */
#include "results/ui/ResultsPageCommands.h"

#include <QPrinter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "drawing/DrawingExport.h"
#include "drawing/DxfWriter.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/Pictures.h"
#include "drawing/ui/DrawingClipboard.h"
#include "drawing/ui/ExportCommands.h"
#include "drawing/ui/PageZoom.h"
#include "drawing/ui/PrintCommand.h"
#include "framework/MessageBox.h"
#include "framework/ui/Help.h"
#include "platform/qt/WindowIds.h"
#include "presentation/DrawingExtents.h"
#include "presentation/ResultsDxf.h"
#include "presentation/ResultsPicture.h"
#include "results/ContourAppState.h"
#include "results/ContourCommandIds.h"
#include "results/ContourCommandStates.h"
#include "results/ContourToolMode.h"
#include "results/ResultsModel.h"
#include "results/ui/ContourApplication.h"
#include "results/ui/ContourCommands.h"
#include "results/ui/ContourFrame.h"
#include "results/ui/ContourView.h"
#include "results/ui/PreferencesDialog.h"
#include "results/ui/ZoomGridDialogs.h"

namespace {

constexpr int kNothingToPrintMessage = 1600;
// The Export dialog's title, its file types (the four of the definition program, then PNG, PDF and
// SVG) and its area box.
constexpr ExportDialogTexts kExportTexts{1471, 1469, 1630};

void DrawPage(pellora::DeviceContext& dc, const pellora::PageRect& area) {
    DrawResults(dc, area, 0);
}

// Fits the integer result of the extents computation to the yes-or-no callback that the zoom
// functions take.
bool Extents(float box[4]) {
    return ComputeDrawingExtents(box) != 0;
}

// The box starts as zeros so that it holds defined values whatever the computation writes into it.
PrintAreaSources AreaSources() {
    float box[4] = {0, 0, 0, 0};
    ComputeDrawingExtents(box);
    return PrintAreaSourcesOf(ThePageSettings().mapping, box);
}

// A problem without a file name goes by "Untitled", both in printing and in the Export dialog.
QString DocumentName() {
    const std::string& name = ContourApp().currentFileName;
    return QString::fromStdString(name.empty() ? std::string("Untitled") : name);
}

// The printer of Print and Print Selected, kept from one print to the next.
QPrinter& Printer() {
    // Bound by reference, so the printer made at the first call is stored in the application
    // object, which owns it. Later calls find it there and keep its settings.
    std::unique_ptr<QPrinter>& printer = TheContourApplication().printer;
    if (!printer) printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer;
}

void Print() {
    if (HasDrawableContent() == 0) {
        ShowStringMessage(pellora::WindowId(TheContourView()), kNothingToPrintMessage);
        return;
    }
    // Set again for each print, because printing a dragged box leaves the area kind at Custom in
    // these same options.
    ThePrintOptions().areaKind = PrintAreaKind::All;
    ThePrintOptions().wholePercent = true;
    PrintDrawingCommand(TheContourFrame(), Printer(), ThePageSettings(), AreaSources(), DrawPage,
                        DocumentName());
}

// Prints a dragged box. The corners may come in any order: a drag from (8, 2) to (3, 6) is stored
// as x1 = 3, y1 = 2, x2 = 8, y2 = 6.
void PrintBox(double x1, double y1, double x2, double y2) {
    PrintOptions& options = ThePrintOptions();
    options.areaKind = PrintAreaKind::Custom;
    options.wholePercent = true;
    // Takes over the page's present zoom, so that a factor left from an earlier print does not set
    // the scale of the box.
    options.zoomKind = PrintZoomKind::Custom;
    options.zoomFactor = ThePageSettings().mapping.zoom;
    options.x1 = static_cast<float>(std::min(x1, x2));
    options.y1 = static_cast<float>(std::min(y1, y2));
    options.x2 = static_cast<float>(std::max(x1, x2));
    options.y2 = static_cast<float>(std::max(y1, y2));
    PrintDrawingCommand(TheContourFrame(), Printer(), ThePageSettings(), AreaSources(), DrawPage,
                        DocumentName());
}

ExportArea ExtentsArea() {
    float box[4] = {0, 0, 0, 0};
    ComputeDrawingExtents(box);
    return ExportAreaOf(ThePageSettings().mapping, box[0], box[1], box[2], box[3]);
}

void CopyAll() {
    CopyDrawingToClipboard(ExtentsArea(), DrawPage);
}

void CopyBox(double x1, double y1, double x2, double y2) {
    CopyDrawingToClipboard(ExportAreaOf(ThePageSettings().mapping, x1, y1, x2, y2), DrawPage);
}

// Inside this namespace the plain name means this function from here on, so the type needs the
// leading colons. File type and path are read from the shared settings at the time of the call,
// which is how a box dragged long after the dialog closed still finds them.
void ExportArea(const ::ExportArea& area) {
    const ExportSettings& s = TheExportSettings();
    ExportDrawingFile(static_cast<ExportFileType>(s.fileType), s.path, area, DrawPage, 1.0, ExportResultsDxf);
}

void ExportBox(double x1, double y1, double x2, double y2) {
    ExportArea(ExportAreaOf(ThePageSettings().mapping, x1, y1, x2, y2));
}

// Starts waiting for a box and returns at once; the work is done by the box function installed for
// the tool.
void StartBoxTool(ContourTool mode) {
    PushContourTool(mode);
    if (CVorn3View* view = TheContourView()) view->SetCurrentCursor(ContourCursor::Cross);
}

void Export() {
    switch (ChooseExportFile(TheContourFrame(), DocumentName(), ShowHelpContext, kExportTexts)) {
        case ExportStep::ExportNow:
            ExportArea(ExtentsArea());
            break;
        case ExportStep::SelectArea:
            StartBoxTool(ContourTool::ExportArea);
            // Nothing is written yet: ExportBox does that when the box arrives.
            break;
        case ExportStep::Cancelled:
            break;
    }
}

// A box tool's command: chosen again while its box is awaited, it is cancelled.
void ToggleBoxTool(ContourTool mode) {
    // The mode alone decides. With a different tool in use the comparison fails and the new box
    // tool is started instead.
    if (ContourToolMode() == mode) {
        EndToolAndRelease();
        return;
    }
    StartBoxTool(mode);
}

// The box goes into the zoom history before ZoomView is called, since that call passes the kind of
// zoom but no coordinates. The corners are put in order first, as for printing.
void ZoomToBox(double x1, double y1, double x2, double y2) {
    ZoomHistory& h = TheZoomHistory();
    h.box[0] = static_cast<float>(std::min(x1, x2));
    h.box[1] = static_cast<float>(std::min(y1, y2));
    h.box[2] = static_cast<float>(std::max(x1, x2));
    h.box[3] = static_cast<float>(std::max(y1, y2));
    if (CVorn3View* view = TheContourView()) ZoomView(*view, ZoomKind::Box, Extents);
}

}  // namespace

// The int result of WriteDxfFile is passed on, and the signature fits the DXF callback that
// ExportArea hands to the export code.
int ExportResultsDxf(const std::string& path) {
    return WriteDxfFile(path, [](DxfOutput& out) { WriteResultsDxf(&out); });
}

// True means that the command belongs here, even when there is no view and nothing was zoomed or
// repainted.
bool ContourViewCommand(int id) {
    CVorn3View* view = TheContourView();
    switch (id) {
        case kCopySelectionCommand:
            ToggleBoxTool(ContourTool::CopySelection);
            return true;
        case kPrintSelectionCommand:
            // A dialog left open by another tool is ended before the box tool starts. When Print
            // Selected is itself the mode, this is skipped and the toggle below ends it.
            if (ContourToolMode() != ContourTool::PrintSelection && ActiveToolDialog()) {
                EndToolMode();
                ReleaseToolCapture();
            }
            ToggleBoxTool(ContourTool::PrintSelection);
            return true;
        case kSnapGridCommand: {
            GridSettings& grid = ThePageSettings().grid;
            grid.snap = grid.snap ? 0 : 1;
            // The display follows the new snap value, not its own old one: snap off with the grid
            // showing becomes both on, and the next use turns both off.
            grid.display = grid.snap;
            if (view) view->InvalidatePage();
            return true;
        }
        case kZoomInCommand:
            ToggleBoxTool(ContourTool::ZoomIn);
            return true;
        case kZoomObjectsCommand:
            if (view) ZoomView(*view, ZoomKind::Objects, Extents);
            return true;
        case kZoomOutCommand:
            if (view) ZoomOut(*view, Extents);
            return true;
        case kZoomPageCommand:
            if (view) ZoomView(*view, ZoomKind::Page, Extents);
            return true;
        case kZoomPercentCommand:
            if (view) ZoomView(*view, ZoomKind::Actual, Extents);
            return true;
        default:
            return false;
    }
}

void InstallResultsPageCommands() {
    InstallPictureLoading();
    // InstallPresentationLinks assigns this hook too, so whichever of the two runs later decides
    // the answer.
    ThePresentationHooks().hasDrawableContent = [] { return HasDrawableContent() != 0; };
    ContourCommandHooks& commands = TheContourCommandHooks();
    commands.viewCommand = ContourViewCommand;
    commands.print = Print;
    commands.copyAll = CopyAll;
    commands.exportDrawing = Export;
    ContourToolHooks& tools = TheContourToolHooks();
    tools.zoomToBox = ZoomToBox;
    tools.copyBox = CopyBox;
    tools.printBox = PrintBox;
    tools.exportBox = ExportBox;
}
