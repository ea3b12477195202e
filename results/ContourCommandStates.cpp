/*
 * Decides which commands of the results program are handled, which may be chosen and which show a
 * check mark. GatherCommandFacts takes a snapshot of the model, the sketch objects, the page axes
 * and the presentation hooks, and the enabling and checking functions judge a command id against
 * it. The tool in use is not part of the snapshot: both functions ask for it live, so their
 * answers can change while the facts stay the same. A command without an enabling rule of its own
 * has to be known to IsContourCommand to be available.
 */
#include "results/ContourCommandStates.h"

#include "drawing/PageSettings.h"
#include "drawing/SketchObjects.h"
#include "results/ContourAppState.h"
#include "results/ContourCommandIds.h"
#include "results/ContourToolMode.h"

namespace {

// The view array holds integers, so any value but 0 counts as on. This suits the switches only;
// the kIsolineParameter slot holds a parameter code and is compared by value instead.
bool Flag(const CommandFacts& facts, ContourViewFlag flag) {
    return facts.view[flag] != 0;
}

bool ToolIsAnyOf(std::initializer_list<ContourTool> modes) {
    for (ContourTool mode : modes)
        if (ToolModeIs(mode)) return true;
    return false;
}

// The default mode also shows as chosen while a box tool is in use that was entered with no tool
// active. A box tool with modeSaved set and savedMode None gives true, but one that interrupted
// the flow-path tool gives false. The saved mode counts only while modeSaved is set.
bool DefaultModeChecked() {
    const ContourToolState& tools = ContourTools();
    if (tools.mode == ContourTool::None) return true;
    return IsBoxTool(tools.mode) && tools.modeSaved && tools.savedMode == ContourTool::None;
}

}  // namespace

PresentationHooks& ThePresentationHooks() {
    static PresentationHooks hooks;
    return hooks;
}

// Both parts are needed: a path whose mesh has no nodes does not count as open, and neither do
// nodes without a path.
bool ProblemOpen() {
    const ResultsModel& m = TheResultsModel();
    return !m.dataFilePath.empty() && m.nodes.Count() > 0;
}

// The result is a picture of one moment and has to be gathered again after the model, the objects
// or the hooks change.
CommandFacts GatherCommandFacts(bool linked, bool viewBarVisible, bool modeBarVisible) {
    const ResultsModel& m = TheResultsModel();
    const SketchObjects& objects = TheSketchObjects();
    const PresentationHooks& hooks = ThePresentationHooks();
    CommandFacts f;
    f.linked = linked;
    f.problemOpen = ProblemOpen();
    f.stepCount = static_cast<int>(m.steps.Count());
    f.steadyState = m.analysisKind == kSteadyStateKind;
    f.stepsClosedByItself = ContourApp().stepsClosedByItself;
    f.hasNodes = m.nodes.Count() > 0;
    f.hasElements = m.elements.Count() > 0;
    f.hasMaterials = m.materials.Count() > 0;
    f.vectorsLoaded = m.vectorsLoaded;
    f.fluxesLoaded = m.fluxesLoaded;
    // Calling an empty std::function throws, so each hook is tested before it is called; without
    // this one the answer is no levels.
    f.contourLevelsExist = hooks.contourLevelsExist && hooks.contourLevelsExist();
    // One entry is the objects layer, so a list of 3 gives 2 pictures. The empty case is split off
    // because it would otherwise give -1.
    f.pictureCount = objects.pictures.empty() ? 0 : static_cast<int>(objects.pictures.size()) - 1;
    f.sketchTextExists = !objects.texts.empty();
    f.sketchObjectExists =
        !objects.texts.empty() || !objects.lines.empty() || !objects.circles.empty() || !objects.arcs.empty();
    const AxesDisplay& axes = ThePageSettings().axes;
    f.axesExist = axes.left || axes.right || axes.top || axes.bottom;
    // Without a hook the mesh alone decides: there is something to draw as soon as there are
    // nodes.
    f.drawableContent = hooks.hasDrawableContent ? hooks.hasDrawableContent() : f.hasNodes;
    f.viewBarVisible = viewBarVisible;
    f.modeBarVisible = modeBarVisible;
    f.view = m.view;
    return f;
}

bool IsContourCommand(int id) {
    switch (id) {
        case kNewCommand:
        case kNewProblemButtonCommand:
        case kOpenCommand:
        case kExportCommand:
        case kSaveCommand:
        case kSetAxesCommand:
        case kSaveDefaultSettingsCommand:
        case kUsingHelpCommand:
        case kHelpTopicsCommand:
        case kHelpIndexCommand:
        case kPreferencesCommand:
        case kZoomDialogCommand:
        case kGridDialogCommand:
        case kRedrawCommand:
        case kToolbarsCommand:
        case kGridDisplayCommand:
        case kZoomPreviousCommand:
        case kZoomOutCommand:
        case kZoomPageCommand:
        case kModifyPicturesCommand:
        case kImportPictureCommand:
        case kElementRegionsCommand:
        case kTimeIncrementsCommand:
        case kNodeInformationCommand:
        case kElementInformationCommand:
        case kDrawContoursCommand:
        case kContourLabelsCommand:
        case kDrawVectorsCommand:
        case kFluxLabelsCommand:
        case kGraphCommand:
        case kFlowPathsCommand:
        case kSketchTextCommand:
        case kSketchCirclesCommand:
        case kSketchLinesCommand:
        case kSketchArcsCommand:
        case kSketchAxesCommand:
        case kModifyTextCommand:
        case kModifyObjectsCommand:
        case kPrintCommand:
        case kCopyAllCommand:
        case kZoomObjectsCommand:
        case kCopySelectionCommand:
        case kPrintSelectionCommand:
        case kViewBarCommand:
        case kModeBarCommand:
        case kDefaultModeCommand:
            return true;
        default:
            // The view commands are taken as one run of ids, both ends included, less the two
            // exceptions. An id newly defined between the ends is therefore accepted without being
            // listed, and renumbering the ids changes the answer.
            return id >= kViewNodesCommand && id <= kViewFreezeThawLineCommand && id != 290 &&
                   id != kViewInfiniteContoursCommand;
    }
}

// The view items that have a rule are locked while certain tools are in use. An item can be grey
// and checked at once, since IsContourCommandChecked does not look at these rules.
bool IsContourCommandEnabled(int id, const CommandFacts& f) {
    const bool oneStep = f.stepCount == 1;
    switch (id) {
        // The View Preferences toolbar.
        case kViewNodesCommand:
            return !ToolIsAnyOf({ContourTool::NodeInfo, ContourTool::GraphNodes});
        case kViewSketchObjectsCommand:
            return !ToolIsAnyOf({ContourTool::SketchText, ContourTool::SketchLines,
                                 ContourTool::SketchCircles, ContourTool::SketchArcs,
                                 ContourTool::ModifyText});
        case kViewAxesCommand:
            return !ToolModeIs(ContourTool::SketchAxes);
        case kViewFlowPathsCommand:
            return !ToolModeIs(ContourTool::FlowPaths);
        case kViewContourLinesCommand:
            return !ToolModeIs(ContourTool::ContourLabels);
        case kViewPicturesCommand:
            return !ToolIsAnyOf({ContourTool::ModifyPictures, ContourTool::ImportPicture,
                                 ContourTool::PictureReferencePoints, ContourTool::PictureScale});

        // The frame.
        case kNewCommand:
        case kNewProblemButtonCommand:
        case kOpenCommand:
            return !f.linked;
        case kExportCommand:
        case kSaveCommand:
        case kSetAxesCommand:
            return f.problemOpen;
        case kModifyPicturesCommand:
            return f.pictureCount > 0;
        case kImportPictureCommand:
            // The import tool itself is not in this list, so the command stays available while
            // that tool is in use.
            return f.problemOpen && !ToolIsAnyOf({ContourTool::ModifyPictures, ContourTool::PictureScale,
                                                  ContourTool::PictureReferencePoints});
        case kElementRegionsCommand:
            return f.hasMaterials;
        case kTimeIncrementsCommand:
            return f.problemOpen && !f.stepsClosedByItself;
        case kNodeInformationCommand:
            return f.hasNodes && oneStep;
        case kElementInformationCommand:
            return f.hasElements && oneStep;
        case kDrawContoursCommand:
            return f.problemOpen && oneStep;
        case kContourLabelsCommand:
            // With several steps the count alone is enough; with one step or none there must be
            // contour levels. So stepCount 3 without levels enables the command, and stepCount 1
            // without levels does not.
            return f.problemOpen && (f.contourLevelsExist || f.stepCount > 1);
        case kDrawVectorsCommand:
            return f.problemOpen && f.vectorsLoaded;
        case kFluxLabelsCommand:
            return f.problemOpen && f.fluxesLoaded;
        case kGraphCommand:
            return f.hasNodes;
        case kFlowPathsCommand:
            return f.problemOpen && f.steadyState;
        case kSketchTextCommand:
        case kSketchCirclesCommand:
        case kSketchLinesCommand:
        case kSketchArcsCommand:
        case kSketchAxesCommand:
            return f.problemOpen;
        case kModifyTextCommand:
            return f.sketchTextExists;
        case kModifyObjectsCommand:
            // Existing objects count only while their view switch is on, so hidden ones cannot
            // enable the command. Either group is enough: axes that are shown will do without a
            // single sketch object.
            return f.problemOpen && ((Flag(f, kShowSketchObjects) && f.sketchObjectExists) ||
                                     (Flag(f, kShowAxes) && f.axesExist));
        case kPrintCommand:
        case kCopyAllCommand:
        case kZoomObjectsCommand:
        case kCopySelectionCommand:
        case kPrintSelectionCommand:
            return f.drawableContent;
        default:
            // Handled commands without a rule above, such as the preferences or the zoom dialog,
            // stay available; ids not handled here come out false.
            return IsContourCommand(id);
    }
}

// A check mark comes from a view switch in the facts, from the live tool state or from the
// visibility of a bar. Commands without a case here show none.
bool IsContourCommandChecked(int id, const CommandFacts& f) {
    switch (id) {
        case kViewNodesCommand:
            return Flag(f, kShowNodes);
        case kViewNodeNumbersCommand:
            return Flag(f, kShowNodeNumbers);
        case kViewElementsCommand:
            return Flag(f, kShowElements);
        case kViewElementNumbersCommand:
            return Flag(f, kShowElementNumbers);
        case kViewInfiniteSymbolsCommand:
            return Flag(f, kShowInfiniteSymbols);
        case kViewMaterialColoursCommand:
            return Flag(f, kShowMaterialColours);
        case kViewFluxSectionsCommand:
            return Flag(f, kShowFluxSections);
        case kViewSketchObjectsCommand:
            return Flag(f, kShowSketchObjects);
        case kViewAxesCommand:
            return Flag(f, kShowAxes);
        case kViewWaterTableCommand:
            // The water table and the freeze-thaw line share the single kShowIsoline switch, and
            // the parameter code tells them apart. At most one of the two can be checked: code 7
            // with the switch on checks this one, code 22 the next, and any other code neither.
            return Flag(f, kShowIsoline) && f.view[kIsolineParameter] == 7;
        case kViewFreezeThawLineCommand:
            return Flag(f, kShowIsoline) && f.view[kIsolineParameter] == 22;
        case kViewBoundaryConditionsCommand:
            return Flag(f, kShowBoundaryConditions);
        case kViewFlowPathsCommand:
            return Flag(f, kShowFlowPaths);
        case kViewContourLinesCommand:
            return Flag(f, kShowContourLines);
        case kViewContourShadingCommand:
            return Flag(f, kShowContourShading);
        case kViewVectorsCommand:
            return Flag(f, kShowVectors);
        case kViewPicturesCommand:
            return Flag(f, kShowPictures);
        case kViewCoverDetailCommand:
            return Flag(f, kShowCoverDetail);

        case kModifyPicturesCommand:
            // One command stands for all four picture tools, so its mark stays while the tool
            // changes among them; the import command has no case here and shows none.
            return ToolIsAnyOf({ContourTool::ModifyPictures, ContourTool::ImportPicture,
                                ContourTool::PictureScale, ContourTool::PictureReferencePoints});
        case kNodeInformationCommand:
            return ToolModeIs(ContourTool::NodeInfo);
        case kElementInformationCommand:
            return ToolModeIs(ContourTool::ElementInfo);
        case kDrawContoursCommand:
            return ToolModeIs(ContourTool::DrawContours);
        case kContourLabelsCommand:
            return ToolModeIs(ContourTool::ContourLabels);
        case kFluxLabelsCommand:
            return ToolModeIs(ContourTool::FluxLabels);
        case kGraphCommand:
            return ToolModeIs(ContourTool::GraphNodes);
        case kFlowPathsCommand:
            return ToolModeIs(ContourTool::FlowPaths);
        case kSketchTextCommand:
            return ToolModeIs(ContourTool::SketchText);
        case kSketchCirclesCommand:
            return ToolModeIs(ContourTool::SketchCircles);
        case kSketchLinesCommand:
            return ToolModeIs(ContourTool::SketchLines);
        case kSketchArcsCommand:
            return ToolModeIs(ContourTool::SketchArcs);
        case kSketchAxesCommand:
            return ToolModeIs(ContourTool::SketchAxes);
        case kModifyTextCommand:
            return ToolModeIs(ContourTool::ModifyText);
        case kModifyObjectsCommand:
            return ToolModeIs(ContourTool::ModifyObjects);
        case kCopySelectionCommand:
            return ToolModeIs(ContourTool::CopySelection);
        case kPrintSelectionCommand:
            return ToolModeIs(ContourTool::PrintSelection);
        case kViewBarCommand:
            return f.viewBarVisible;
        case kModeBarCommand:
            return f.modeBarVisible;
        case kDefaultModeCommand:
            return DefaultModeChecked();
        default:
            return false;
    }
}
