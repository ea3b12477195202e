// The enabled and checked states of the results program's commands, worked out from what the program
// knows; the view items with the partners that follow them; and the step pane and the title.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "framework/StringTable.h"
#include "framework/TempFolder.h"
#include "platform/core/MessageSink.h"
#include "resources/StringResources.h"
#include "results/ContourAppState.h"
#include "results/ContourCommandIds.h"
#include "results/ContourCommandStates.h"
#include "results/ContourTitle.h"
#include "results/ResultsModel.h"
#include "results/ViewToggles.h"

namespace fs = std::filesystem;
using namespace pellora::test;

namespace {

// A problem open with `steps` chosen steps, with everything loaded.
CommandFacts OpenProblemFacts(int steps = 1) {
    // Fields not set here keep their defaults, so the problem is not linked, its steps were not
    // closed by itself and no sketch object or axes exist. The tests copy these facts and change a
    // few fields, so a differing answer can be traced to those fields.
    CommandFacts f;
    f.problemOpen = true;
    f.stepCount = steps;
    f.steadyState = true;
    f.hasNodes = f.hasElements = f.hasMaterials = true;
    f.vectorsLoaded = f.fluxesLoaded = true;
    f.contourLevelsExist = true;
    f.drawableContent = true;
    return f;
}

// The tool state, the presentation hooks and the results model are globals that outlive a test, so
// the fixture puts them back on both sides: a tool or model left by one test would otherwise
// change the answers in the next.
class CommandStates : public ::testing::Test {
protected:
    void SetUp() override {
        InstallContourStrings();
        ContourTools() = ContourToolState{};
        // The first argument follows the model's own allocated flag, since the model may or may
        // not hold allocated arrays when a test begins.
        ResetResultsModel(TheResultsModel().allocated ? 1 : 0, 0);
    }
    void TearDown() override {
        ContourTools() = ContourToolState{};
        // A test's hooks capture its local counters by reference, and those are gone once the test
        // body ends. The hooks are dropped before the model is freed so that nothing later can
        // call into them.
        ThePresentationHooks() = PresentationHooks{};
        FreeResultsModel();
    }
};

// Each row pairs one command with one set of facts. Most facts are the working single-step problem
// with one thing changed, so a refused command shows which fact it depends on.
TEST_F(CommandStates, CommandsFollowTheOpenProblemAndTheChosenSteps) {
    const CommandFacts none;
    const CommandFacts one = OpenProblemFacts(1);
    const CommandFacts several = OpenProblemFacts(3);
    CommandFacts linked = one;
    linked.linked = true;
    CommandFacts transient = one;
    transient.steadyState = false;
    CommandFacts nothingLoaded = OpenProblemFacts(1);
    // The problem stays open and keeps its nodes, elements and materials here, so the commands
    // refused with these facts are refused for the missing vectors, fluxes, levels or drawable
    // content and not for want of a problem.
    nothingLoaded.vectorsLoaded = nothingLoaded.fluxesLoaded = nothingLoaded.contourLevelsExist = false;
    nothingLoaded.drawableContent = false;
    CommandFacts closedByItself = one;
    // The step count stays 1, as in the facts copied from. Time Increments is enabled there and
    // refused here, so it is this flag that decides and not the number of steps.
    closedByItself.stepsClosedByItself = true;
    struct Case {
        const char* what;
        // A row refers to the facts above and does not copy them; changing one of those objects
        // before the loop runs would change every row that uses it.
        const CommandFacts& facts;
        int command;
        bool enabled;
    } cases[] = {
        {"new on its own", none, kNewCommand, true},
        {"new when linked", linked, kNewCommand, false},
        {"new button when linked", linked, kNewProblemButtonCommand, false},
        {"open when linked", linked, kOpenCommand, false},
        {"save without a problem", none, kSaveCommand, false},
        {"save", one, kSaveCommand, true},
        {"export without a problem", none, kExportCommand, false},
        {"axes without a problem", none, kSetAxesCommand, false},
        {"preferences always", none, kPreferencesCommand, true},
        {"redraw always", none, kRedrawCommand, true},
        {"time increments", one, kTimeIncrementsCommand, true},
        {"time increments with one step only", closedByItself, kTimeIncrementsCommand, false},
        {"node information, one step", one, kNodeInformationCommand, true},
        {"node information, several steps", several, kNodeInformationCommand, false},
        {"element information, several steps", several, kElementInformationCommand, false},
        {"draw contours, several steps", several, kDrawContoursCommand, false},
        {"contour labels, several steps", several, kContourLabelsCommand, true},
        {"contour labels without levels", nothingLoaded, kContourLabelsCommand, false},
        {"vectors not loaded", nothingLoaded, kDrawVectorsCommand, false},
        {"flux labels not loaded", nothingLoaded, kFluxLabelsCommand, false},
        {"flux labels", one, kFluxLabelsCommand, true},
        {"graph with nodes", several, kGraphCommand, true},
        {"flow paths, steady", one, kFlowPathsCommand, true},
        {"flow paths, transient", transient, kFlowPathsCommand, false},
        {"sketch lines", one, kSketchLinesCommand, true},
        {"sketch axes without a problem", none, kSketchAxesCommand, false},
        {"modify text without text", one, kModifyTextCommand, false},
        {"modify pictures without pictures", one, kModifyPicturesCommand, false},
        {"import picture", one, kImportPictureCommand, true},
        {"print with nothing to draw", nothingLoaded, kPrintCommand, false},
        {"copy all", one, kCopyAllCommand, true},
        {"copy selection", one, kCopySelectionCommand, true},
        {"modify objects without objects", one, kModifyObjectsCommand, false},
        {"default mode always", none, kDefaultModeCommand, true},
    };
    // The enabling also looks at the global tool, which SetUp has left at no tool, so these
    // results depend on the facts alone.
    for (const Case& c : cases) EXPECT_EQ(IsContourCommandEnabled(c.command, c.facts), c.enabled) << c.what;
}

// Shown and existing must both hold for the same kind of object, either the sketch objects or the
// axes. Shown axes that do not exist, or existing ones that are hidden, leave the command
// disabled.
TEST_F(CommandStates, ModifyObjectsNeedsShownObjectsThatExist) {
    struct Case {
        bool sketchShown, sketchExists, axesShown, axesExist, enabled;
    } cases[] = {
        {true, true, false, false, true},   {false, true, false, false, false},
        {true, false, false, false, false}, {false, false, true, true, true},
        {false, false, true, false, false}, {false, false, false, true, false},
    };
    for (const Case& c : cases) {
        // Fresh facts for each row keep the flags of the row before from carrying over, and the
        // open problem rules out its absence as the reason for a refusal.
        CommandFacts f = OpenProblemFacts();
        f.view[kShowSketchObjects] = c.sketchShown;
        f.sketchObjectExists = c.sketchExists;
        f.view[kShowAxes] = c.axesShown;
        f.axesExist = c.axesExist;
        EXPECT_EQ(IsContourCommandEnabled(kModifyObjectsCommand, f), c.enabled)
            << c.sketchShown << c.sketchExists << c.axesShown << c.axesExist;
    }
}

TEST_F(CommandStates, ToolsGreyTheViewItemTheyNeedAndCheckTheirOwnCommand) {
    struct Case {
        ContourTool mode;
        int greyed;   // a view item the tool needs shown
        int checked;  // the command of the tool
    } cases[] = {
        {ContourTool::NodeInfo, kViewNodesCommand, kNodeInformationCommand},
        {ContourTool::GraphNodes, kViewNodesCommand, kGraphCommand},
        {ContourTool::SketchText, kViewSketchObjectsCommand, kSketchTextCommand},
        {ContourTool::SketchArcs, kViewSketchObjectsCommand, kSketchArcsCommand},
        {ContourTool::ModifyText, kViewSketchObjectsCommand, kModifyTextCommand},
        {ContourTool::SketchAxes, kViewAxesCommand, kSketchAxesCommand},
        {ContourTool::FlowPaths, kViewFlowPathsCommand, kFlowPathsCommand},
        {ContourTool::ContourLabels, kViewContourLinesCommand, kContourLabelsCommand},
        {ContourTool::ImportPicture, kViewPicturesCommand, kModifyPicturesCommand},
        {ContourTool::PictureScale, kViewPicturesCommand, kModifyPicturesCommand},
    };
    // The facts stay the same for all the tools, so each change of state below comes from the
    // global tool state.
    const CommandFacts f = OpenProblemFacts();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The states without a tool are checked first. They show that the view item is greyed, and
        // the command checked, because of the tool and not because of the facts.
        ContourTools().mode = ContourTool::None;
        EXPECT_TRUE(IsContourCommandEnabled(c.greyed, f));
        EXPECT_FALSE(IsContourCommandChecked(c.checked, f));
        EXPECT_TRUE(IsContourCommandChecked(kDefaultModeCommand, f));
        ContourTools().mode = c.mode;
        EXPECT_FALSE(IsContourCommandEnabled(c.greyed, f));
        EXPECT_TRUE(IsContourCommandChecked(c.checked, f));
        EXPECT_FALSE(IsContourCommandChecked(kDefaultModeCommand, f));
        // A box tool over it keeps the tool's states.
        PushContourTool(ContourTool::ZoomIn);
        // The query has to look beneath the box tool: with ZoomIn pushed over NodeInfo, View Nodes
        // stays greyed and Node Information stays checked.
        EXPECT_FALSE(IsContourCommandEnabled(c.greyed, f));
        EXPECT_TRUE(IsContourCommandChecked(c.checked, f));
        // The next row writes the mode directly, which gives the intended state only when no box
        // tool from this row is still on top.
        PopContourTool();
    }
    // Import Picture is refused while a picture is being placed or scaled, not during its placement.
    ContourTools().mode = ContourTool::PictureReferencePoints;
    EXPECT_FALSE(IsContourCommandEnabled(kImportPictureCommand, f));
    ContourTools().mode = ContourTool::ImportPicture;
    EXPECT_TRUE(IsContourCommandEnabled(kImportPictureCommand, f));
    // A zoom box over no tool leaves Default Mode checked.
    ContourTools() = ContourToolState{};
    PushContourTool(ContourTool::ZoomIn);
    EXPECT_TRUE(IsContourCommandChecked(kDefaultModeCommand, f));
}

TEST_F(CommandStates, ViewItemsToggleWithTheirPartners) {
    struct Case {
        const char* what;
        // Flags and the values they hold before the command. Most are 0 or 1, but
        // kIsolineParameter holds the number of the quantity whose line is shown: 7 for the water
        // table and 22 for the freeze-thaw line. Choosing the freeze-thaw line while 7 is shown
        // therefore changes the number and keeps the line visible.
        std::vector<std::pair<ContourViewFlag, int>> before;
        int command;
        std::vector<std::pair<ContourViewFlag, int>> after;
        // The expected outcome: whether the tool dialog is told, whether it is also told about
        // shading, and whether the problem is marked modified. They vary separately: switching
        // nodes notifies without marking, switching vectors does both, and switching contours with
        // no tool active does neither.
        bool notify, alsoShading, mark;
    } cases[] = {
        {"nodes off takes node numbers",
         {{kShowNodes, 1}, {kShowNodeNumbers, 1}},
         kViewNodesCommand,
         {{kShowNodes, 0}, {kShowNodeNumbers, 0}},
         true,
         false,
         false},
        {"nodes on keeps numbers off",
         {{kShowNodes, 0}, {kShowNodeNumbers, 0}},
         kViewNodesCommand,
         {{kShowNodes, 1}, {kShowNodeNumbers, 0}},
         true,
         false,
         false},
        {"node numbers bring nodes",
         {{kShowNodes, 0}, {kShowNodeNumbers, 0}},
         kViewNodeNumbersCommand,
         {{kShowNodes, 1}, {kShowNodeNumbers, 1}},
         true,
         false,
         false},
        {"node numbers off keep nodes",
         {{kShowNodes, 1}, {kShowNodeNumbers, 1}},
         kViewNodeNumbersCommand,
         {{kShowNodes, 1}, {kShowNodeNumbers, 0}},
         true,
         false,
         false},
        {"elements off take their numbers",
         {{kShowElements, 1}, {kShowElementNumbers, 1}},
         kViewElementsCommand,
         {{kShowElements, 0}, {kShowElementNumbers, 0}},
         true,
         false,
         false},
        {"element numbers bring elements",
         {{kShowElements, 0}},
         kViewElementNumbersCommand,
         {{kShowElements, 1}, {kShowElementNumbers, 1}},
         true,
         false,
         false},
        {"material colours hide shading",
         {{kShowContourShading, 1}, {kShowMaterialColours, 0}},
         kViewMaterialColoursCommand,
         {{kShowContourShading, 0}, {kShowMaterialColours, 1}},
         true,
         true,
         false},
        {"material colours off leave shading off",
         {{kShowContourShading, 0}, {kShowMaterialColours, 1}},
         kViewMaterialColoursCommand,
         {{kShowContourShading, 0}, {kShowMaterialColours, 0}},
         true,
         false,
         false},
        {"shading hides material colours",
         {{kShowContourShading, 0}, {kShowMaterialColours, 1}},
         kViewContourShadingCommand,
         {{kShowContourShading, 1}, {kShowMaterialColours, 0}},
         false,
         false,
         false},
        {"contours",
         {{kShowContourLines, 1}},
         kViewContourLinesCommand,
         {{kShowContourLines, 0}},
         false,
         false,
         false},
        {"water table shown",
         {{kIsolineParameter, 7}, {kShowIsoline, 0}},
         kViewWaterTableCommand,
         {{kIsolineParameter, 7}, {kShowIsoline, 1}},
         true,
         false,
         true},
        {"water table hidden",
         {{kIsolineParameter, 7}, {kShowIsoline, 1}},
         kViewWaterTableCommand,
         {{kIsolineParameter, 7}, {kShowIsoline, 0}},
         true,
         false,
         true},
        {"freeze-thaw line takes the iso-line over",
         {{kIsolineParameter, 7}, {kShowIsoline, 1}},
         kViewFreezeThawLineCommand,
         {{kIsolineParameter, 22}, {kShowIsoline, 1}},
         true,
         false,
         true},
        {"vectors", {{kShowVectors, 0}}, kViewVectorsCommand, {{kShowVectors, 1}}, true, false, true},
        {"flow paths",
         {{kShowFlowPaths, 1}},
         kViewFlowPathsCommand,
         {{kShowFlowPaths, 0}},
         true,
         false,
         true},
        {"cover detail",
         {{kShowCoverDetail, 0}},
         kViewCoverDetailCommand,
         {{kShowCoverDetail, 1}},
         true,
         false,
         true},
        {"pictures", {{kShowPictures, 1}}, kViewPicturesCommand, {{kShowPictures, 0}}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResultsModel& m = TheResultsModel();
        // Flags that a row does not list start at their defaults and not at what the row before
        // left. The element numbers row relies on this, as it lists only the elements flag and
        // expects the numbers to come on.
        m.view = ContourViewFlags{};
        // The toggle itself may set this flag, so it is cleared first; otherwise a marking row
        // would make the next rows look modified too.
        m.contourModified = false;
        for (const auto& [flag, value] : c.before) m.view[flag] = value;
        const ViewToggleOutcome out = ToggleViewItem(c.command, ContourTool::None);
        EXPECT_TRUE(out.handled);
        for (const auto& [flag, value] : c.after) EXPECT_EQ(m.view[flag], value) << "flag " << flag;
        EXPECT_EQ(out.notifyToolDialog, c.notify);
        // True only when switching material colours on has just turned off shading that was
        // showing. Switching the colours off with shading already hidden gives false.
        EXPECT_EQ(out.alsoNotifyShading, c.alsoShading);
        EXPECT_EQ(out.markModified, c.mark);
        EXPECT_EQ(m.contourModified, c.mark);
    }
    // A command that is not one of the toggles is reported as not handled, so the caller can tell
    // it apart from a toggle that needed no notice.
    EXPECT_FALSE(ToggleViewItem(kViewInfiniteContoursCommand, ContourTool::None).handled);
}

TEST_F(CommandStates, ShadingAndContoursComputeWhatIsMissingAndNotifyOnlyTheContoursTool) {
    int computed = 0, isolines = 0;
    bool levels = false;
    // One variable answers for both the contour levels and the shading polygons, so the test can
    // make them missing or present together. The compute hooks only count their calls and build
    // nothing.
    ThePresentationHooks().contourLevelsExist = [&levels] { return levels; };
    ThePresentationHooks().shadingPolygonsExist = [&levels] { return levels; };
    ThePresentationHooks().computeContourRangeAndContours = [&computed] { ++computed; };
    ThePresentationHooks().recomputeStepIsolines = [&isolines] { ++isolines; };
    ResultsModel& m = TheResultsModel();
    m.view = ContourViewFlags{};
    ToggleViewItem(kViewContourShadingCommand, ContourTool::None);
    EXPECT_EQ(computed, 1);
    // The levels are still reported missing here, because the hook did not create them. The count
    // stays at 1 because shading is being hidden, not because there is something to draw.
    ToggleViewItem(kViewContourShadingCommand, ContourTool::None);  // off again: nothing to compute
    EXPECT_EQ(computed, 1);
    levels = true;
    ToggleViewItem(kViewContourLinesCommand, ContourTool::None);
    EXPECT_EQ(computed, 1);
    // The same command with no tool active asks for no notice, as the contours row of the table
    // above shows; it is the DrawContours tool that makes the difference.
    EXPECT_TRUE(ToggleViewItem(kViewContourLinesCommand, ContourTool::DrawContours).notifyToolDialog);
    m.view[kIsolineParameter] = 7;
    m.stepIsolines.emplace_back();  // the water table's line, built
    ToggleViewItem(kViewWaterTableCommand, ContourTool::None);
    EXPECT_EQ(isolines, 0);  // the same quantity: only shown or hidden
    // The quantity goes from 7 to 22, so the line already in stepIsolines belongs to the wrong
    // quantity and has to be rebuilt even though the list is not empty.
    ToggleViewItem(kViewFreezeThawLineCommand, ContourTool::None);
    EXPECT_EQ(isolines, 1);
    // A line dropped while hidden is built when shown again.
    ToggleViewItem(kViewFreezeThawLineCommand, ContourTool::None);
    // The quantity is still 22, so only the empty list can cause the second rebuild when the line
    // is shown again.
    m.stepIsolines.clear();
    ToggleViewItem(kViewFreezeThawLineCommand, ContourTool::None);
    EXPECT_EQ(isolines, 2);
}

TEST_F(CommandStates, TheStepPaneNamesTheChosenSteps) {
    ResultsModel& m = TheResultsModel();
    EXPECT_EQ(StepPaneText(), "Step: (none)");
    m.dataFilePath = "/tmp/model.qnd";
    ASSERT_TRUE(ReallocGlobalArray(m.nodes, 4));
    m.analysisKind = kSteadyStateKind;
    ASSERT_TRUE(ReallocGlobalArray(m.steps, 1));
    // The analysis kind decides the text for a steady run: the pane shows "Steady-State" and not
    // this step number.
    m.steps[0].stepNumber = 0;
    EXPECT_EQ(StepPaneText(), "Steady-State");
    m.analysisKind = kTransientKind;
    struct Case {
        // Step -1 is written as (init). Several steps are shown by the first and last alone, so 3,
        // 7 and 12 give "3...12" and the 7 does not appear.
        std::vector<int> steps;
        const char* text;
    } cases[] = {{{}, "Step: (none)"},
                 {{-1}, "Step: (init)"},
                 {{5}, "Step: 5"},
                 {{3, 7, 12}, "Step: 3...12"},
                 {{-1, 4}, "Step: (init)...4"}};
    for (const Case& c : cases) {
        // The array is resized to the row's exact count, zero for the first row, and the loop
        // below writes by index, so a failed resize has to end the test here.
        ASSERT_TRUE(ReallocGlobalArray(m.steps, static_cast<long>(c.steps.size())));
        for (std::size_t k = 0; k < c.steps.size(); ++k) m.steps[k].stepNumber = c.steps[k];
        EXPECT_EQ(StepPaneText(), c.text);
    }
}

TEST_F(CommandStates, TheTitleNamesTheFileAndMarksASolutionOlderThanItsData) {
    EXPECT_EQ(ContourWindowTitle(""), "PELLORA CONTOUR - (untitled)");
    EXPECT_EQ(ContourWindowTitle("/home/user/covers/dam.qnd"), "PELLORA CONTOUR - dam.qnd");

    TempFolder folder;
    const std::string data = folder.File("dam.qnd");
    auto write = [](const std::string& path) { std::ofstream(path) << "x\n"; };
    // Sets a file's write time the given number of seconds into the past, so the order of the
    // files' ages is certain without waiting or depending on how finely the file system records
    // time.
    auto age = [](const std::string& path, int seconds) {
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
    };
    const std::string title = ContourWindowTitle(data);
    // A problem whose data file cannot be found carries no mark.
    EXPECT_EQ(FramedContourTitle(title, data), title);
    write(data);
    EXPECT_EQ(FramedContourTitle(title, data), title + " (Solution out-of-date)");  // no result at all
    write(folder.File("dam.qn2"));
    write(folder.File("dam.QN3"));
    write(folder.File("other.qh00"));
    // The data file is now older than the three files just written, yet the mark remains. The .qn2
    // and .QN3 files do not count as results, and other.qh00 belongs to a different problem.
    age(data, 100);
    EXPECT_EQ(FramedContourTitle(title, data), title + " (Solution out-of-date)");  // only page and settings
    write(folder.File("dam.qh00"));
    // The result was written just now and the data is 100 seconds old, so there is no mark; the
    // framed title still ends in a single space.
    EXPECT_EQ(FramedContourTitle(title, data), title + " ");
    // At 200 seconds the result is older than the data at 100, so the mark returns although a
    // result exists.
    age(folder.File("dam.qh00"), 200);
    EXPECT_EQ(FramedContourTitle(title, data), title + " (Solution out-of-date)");
}

}  // namespace
