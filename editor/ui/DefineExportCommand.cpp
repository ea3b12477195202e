/*
 * Writes the drawing to the file chosen in the Export dialog, either at once or after a box has
 * been dragged in the view. Both ways end in the same function, which takes the path and file type
 * from the shared export settings at the moment of writing, so these must still hold the dialog's
 * choice when the box is released. The box tool has to be installed before an area can be
 * selected.
 */
#include "editor/ui/DefineExportCommand.h"

#include <QApplication>

#include <string>

#include "drawing/DrawingExport.h"
#include "drawing/PageSettings.h"
#include "drawing/ui/DrawingClipboard.h"
#include "drawing/ui/ExportCommands.h"
#include "editor/DefineDrawingExtents.h"
#include "editor/InteractionMode.h"
#include "editor/ModelDrawing.h"
#include "editor/ModelDxf.h"
#include "editor/NodePagePositions.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineFrame.h"
#include "framework/StringTable.h"
#include "framework/ui/Help.h"
#include "model/ModelStore.h"
#include "resources/define/DefineIds.h"

namespace {

constexpr int kUntitledText = 1049;
constexpr ExportDialogTexts kExportTexts{1042, 1469, 1630};

void DrawPage(pellora::DeviceContext& dc, const pellora::PageRect& area) {
    DrawModel(dc, area, 0);
}

// Follows the same rule as the window title: the part after the last slash, or the untitled text
// for an empty path.
QString DocumentName() {
    const std::string& path = Model().dataFilePath;
    const std::size_t slash = path.find_last_of('/');
    return QString::fromStdString(path.empty() ? LoadProgramString(kUntitledText)
                                               : path.substr(slash == std::string::npos ? 0 : slash + 1));
}

void ExportDrawingArea(const ExportArea& area) {
    // Declared first so that it lasts until the function returns and covers the whole export.
    const ViewNodePositionsKept kept;
    const ExportSettings& s = TheExportSettings();
    ExportDrawingFile(static_cast<ExportFileType>(s.fileType), s.path, area, DrawPage, 1.0, ExportModelDxf);
    QApplication::beep();
}

void ExportAll() {
    // Starts as a 1 by 1 box, not an empty one, because the result of GetDrawingExtents is not
    // tested and there may be nothing drawn.
    float box[4] = {0, 0, 1, 1};
    GetDrawingExtents(box);
    ExportDrawingArea(ExportAreaOf(ThePageSettings().mapping, box[0], box[1], box[2], box[3]));
}

}  // namespace

bool RunDefineExportCommand(int id) {
    if (id != ID_FILE_EXPORT) return false;
    // Ends the tool before the dialog opens, so that the area selection does not start on top of
    // it.
    CancelViewTool();
    switch (ChooseExportFile(TheDefineFrame(), DocumentName(), ShowHelpContext, kExportTexts)) {
        case ExportStep::ExportNow:
            ExportAll();
            break;
        case ExportStep::SelectArea:
            // The command returns at once; the file is written later, by the tool's release
            // function.
            EnterInteractionMode(InteractionMode::SelectExportArea);
            break;
        case ExportStep::Cancelled:
            break;
    }
    return true;
}

void InstallDefineExportTool() {
    ViewTool area;
    // The release point is ignored: both corners are read from the selection area in the mouse
    // state, as x1, y1, x2, y2.
    area.release = [](double, double) {
        const ViewMouseState& s = ViewMouse();
        ExportDrawingArea(ExportAreaOf(ThePageSettings().mapping, s.selectionArea[0], s.selectionArea[1],
                                       s.selectionArea[2], s.selectionArea[3]));
        return 1;
    };
    SetViewTool(InteractionMode::SelectExportArea, area);
}
