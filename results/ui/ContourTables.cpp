/*
 * Holds two fixed tables and the lookups over them. At start-up the dialog rows are turned into
 * procedures and stored by template id in a map of the application object; opening a dialog then
 * takes its procedure from that map, so InstallContourDialogProcedures has to run before the first
 * RunContourDialog. The tool command rows need no such step: they are constant and are searched
 * directly by command id.
 */
#include "results/ui/ContourTables.h"

#include "platform/core/Assert.h"
#include "resources/contour/ContourIds.h"
#include "results/ContourCommandIds.h"
#include "results/ResultsModel.h"
#include "results/ui/ContourApplication.h"

// The procedures of the list, each defined in its dialog's own file and declared here, the one place
// that lists them. A procedure
// whose dialog keeps state while it is open is made by its function (pellora::StatefulDialogProc).
pellora::DialogProc ContourAxesDialogProc();
pellora::DialogProc ContourAxisSizeDialogProc();
pellora::DialogProc ContourDrawContoursDialogProc();
pellora::DialogProc ContourDrawGraphDialogProc();
pellora::DialogProc ContourDrawVectorsDialogProc();
// A declaration returning long long is the dialog procedure itself, called for each event, while
// one returning pellora::DialogProc is called once to make the procedure. The first kind needs
// Plain in its row of kDialogs, the second goes in as it is.
long long ContourElementRegionsDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event);
long long ContourGraphDataDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event);
pellora::DialogProc ContourGraphOptionsDialogProc();
long long ContourGridDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event);
pellora::DialogProc ContourInformationDialogProc();
long long ContourModifyObjectsDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event);
pellora::DialogProc ContourModifyPicturesDialogProc();
pellora::DialogProc ContourPreferencesDialogProc();
pellora::DialogProc ContourProjectLabelDialogProc();
long long ContourScalePictureDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event);
long long ContourSketchLinePropertiesDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event);
pellora::DialogProc ContourTextDialogProc();
pellora::DialogProc ContourTimeIncrementsDialogProc();
long long ContourZoomDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event);

namespace {

struct ContourDialog {
    int templateId;
    pellora::DialogProc (*procedure)();  // makes the procedure, once at start-up
};

// Gives a stateless procedure the same shape as a maker function. The procedure is a template
// argument, so each use is a separate function without parameters whose address fits
// ContourDialog::procedure; a lambda capturing the procedure would not convert to that plain
// pointer.
template <long long (*Proc)(pellora::Dialog&, const pellora::DialogEvent&)>
pellora::DialogProc Plain() {
    return Proc;
}

// Each template id should stand here once: the rows are stored in order under their id, so a
// second row with the same id would replace the procedure of the first.
const ContourDialog kDialogs[] = {
    {IDD_AXES, ContourAxesDialogProc},
    {IDD_AXIS_SIZE, ContourAxisSizeDialogProc},
    {IDD_DRAW_CONTOURS, ContourDrawContoursDialogProc},
    {IDD_DRAW_GRAPH, ContourDrawGraphDialogProc},
    {IDD_DRAW_VECTORS, ContourDrawVectorsDialogProc},
    {IDD_ELEMENT_REGIONS, Plain<ContourElementRegionsDialogProc>},
    {IDD_GRAPH_DATA, Plain<ContourGraphDataDialogProc>},
    {IDD_GRAPH_OPTIONS, ContourGraphOptionsDialogProc},
    {IDD_GRID, Plain<ContourGridDialogProc>},
    {IDD_MODIFY_OBJECTS, Plain<ContourModifyObjectsDialogProc>},
    {IDD_MODIFY_PICTURES, ContourModifyPicturesDialogProc},
    {IDD_PREFERENCES, ContourPreferencesDialogProc},
    {IDD_PROJECT_LABEL_PAGE, ContourProjectLabelDialogProc},
    {IDD_SCALE_PICTURE, Plain<ContourScalePictureDialogProc>},
    {IDD_SKETCH_LINE_PROPERTIES, Plain<ContourSketchLinePropertiesDialogProc>},
    {IDD_SKETCH_TEXT, ContourTextDialogProc},
    {IDD_TIME_INCREMENTS, ContourTimeIncrementsDialogProc},
    {IDD_VIEW_INFORMATION, ContourInformationDialogProc},
    {IDD_ZOOM, Plain<ContourZoomDialogProc>},
};

// The columns follow ContourToolCommand: id, tool, cursor, view item, dialog, idle. The element
// information row, for example, has -1 and so needs no view item, yet opens IDD_VIEW_INFORMATION,
// the dialog it shares with node information; the contour labels row needs kShowContourLines and
// has 0, no dialog.
constexpr ContourToolCommand kToolCommands[] = {
    {kNodeInformationCommand, ContourTool::NodeInfo, ContourCursor::Cross, kShowNodes, IDD_VIEW_INFORMATION,
     true},
    {kElementInformationCommand, ContourTool::ElementInfo, ContourCursor::Cross, -1, IDD_VIEW_INFORMATION,
     false},
    {kContourLabelsCommand, ContourTool::ContourLabels, ContourCursor::Cross, kShowContourLines, 0, false},
    {kFluxLabelsCommand, ContourTool::FluxLabels, ContourCursor::Cross, kShowFluxSections, 0, false},
    {kGraphCommand, ContourTool::GraphNodes, ContourCursor::SelectObject, kShowNodes, IDD_DRAW_GRAPH, true},
    {kFlowPathsCommand, ContourTool::FlowPaths, ContourCursor::Cross, kShowFlowPaths, 0, false},
    {kSketchLinesCommand, ContourTool::SketchLines, ContourCursor::Cross, kShowSketchObjects,
     IDD_SKETCH_LINE_PROPERTIES, false},
    {kSketchCirclesCommand, ContourTool::SketchCircles, ContourCursor::Cross, kShowSketchObjects, 0, false},
    {kSketchArcsCommand, ContourTool::SketchArcs, ContourCursor::Cross, kShowSketchObjects, 0, false},
    {kSketchTextCommand, ContourTool::SketchText, ContourCursor::Cross, kShowSketchObjects, IDD_SKETCH_TEXT,
     true},
    {kModifyObjectsCommand, ContourTool::ModifyObjects, ContourCursor::SelectObject, -1, IDD_MODIFY_OBJECTS,
     false},
    {kModifyTextCommand, ContourTool::ModifyText, ContourCursor::Cross, kShowSketchObjects, 0, false},
    {kModifyPicturesCommand, ContourTool::ModifyPictures, ContourCursor::SelectObject, kShowPictures,
     IDD_MODIFY_PICTURES, false},
};

}  // namespace

std::map<int, pellora::DialogProc>& DialogProcTable() {
    return TheContourApplication().dialogProcs;
}

void InstallContourDialogProcedures() {
    // Running this again would make new procedures and assign them over the old ones, so state
    // held inside a procedure would be lost and a dialog still using one would be disturbed.
    for (const ContourDialog& row : kDialogs) DialogProcTable()[row.templateId] = row.procedure();
}

const pellora::DialogProc* ContourDialogProcedure(int templateId) {
    auto found = DialogProcTable().find(templateId);
    // Both halves are needed: a row without a template in the resources has nothing to build the
    // dialog from, and a template without a row has no procedure to drive it.
    const bool listed = found != DialogProcTable().end() && pellora::FindDialogTemplate(templateId);
    PELLORA_ASSERT(listed, "a dialog that the program opens is missing from the list of dialogs");
    // The pointer leads into the map, not to a copy. Adding other entries to a std::map leaves it
    // valid; erasing this entry would not.
    return listed ? &found->second : nullptr;
}

int RunContourDialog(int templateId, QWidget* owner, long long initParam) {
    const pellora::DialogProc* procedure = ContourDialogProcedure(templateId);
    // Leaves before RunModal, so the caller sees the same -1 for an unlisted dialog as for one
    // that cannot be made.
    if (!procedure) return -1;
    return pellora::Dialog::RunModal(templateId, owner, *procedure, initParam);
}

// The returned row lies in the constant table, so callers may keep the pointer for the life of the
// program. The first match wins, which is why a command id should have one row only.
const ContourToolCommand* FindContourToolCommand(int id) {
    for (const ContourToolCommand& command : kToolCommands)
        if (command.id == id) return &command;
    return nullptr;
}
