#include "editor/ui/DefinePrintCommands.h"

#include <QPrinter>

#include <memory>
#include <string>

#include "drawing/PageSettings.h"
#include "drawing/ui/PrintCommand.h"
#include "editor/DefineDrawingExtents.h"
#include "editor/ModelDrawing.h"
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

QPrinter& Printer() {
    std::unique_ptr<QPrinter>& printer = TheDefineApplication().printer;
    if (!printer) printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer;
}

QString DocumentName() {
    const std::string& path = Model().dataFilePath;
    const std::size_t slash = path.find_last_of('/');
    return QString::fromStdString(path.empty() ? LoadProgramString(kUntitledText)
                                               : path.substr(slash == std::string::npos ? 0 : slash + 1));
}

}  // namespace

bool RunDefinePrintCommand(int id) {
    if (id != ID_FILE_PRINT) return false;
    if (!AnythingToDraw()) {
        ShowStringMessage(MainWindowOwner(), kNothingToPrintMessage);
        return true;
    }
    float box[4] = {0, 0, 0, 0};
    GetDrawingExtents(box);
    ThePrintOptions().areaKind = PrintAreaKind::All;
    ThePrintOptions().wholePercent = true;
    PrintDrawingCommand(
        TheDefineFrame(), Printer(), ThePageSettings(), PrintAreaSourcesOf(ThePageSettings().mapping, box),
        [](pellora::DeviceContext& dc, const pellora::PageRect& area) { DrawModel(dc, area, 0); },
        DocumentName());
    return true;
}
