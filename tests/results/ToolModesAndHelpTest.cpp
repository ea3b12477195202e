// The results program's tools: the prompt and capture rule of each, the box tools running over the
// tool in use, and the help topics of menu items, toolbar controls, prompts and dialogs.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/StringTable.h"
#include "resources/StringResources.h"
#include "results/ContourToolMode.h"
#include "results/ResultsHelpTopics.h"

namespace {

// What one tool is expected to do. A prompt of -1 means that the tool has none.
struct ToolCase {
    ContourTool mode;
    int prompt;
    bool keepsCapture;
};

// The three shape-sketching tools and ModifyPictures keep the mouse capture between clicks; the
// others give it up. A tool added to the program needs a row here, as the test walks this table
// and not the enumeration.
const ToolCase kTools[] = {
    {ContourTool::None, -1, false},
    {ContourTool::DrawVectors, 1181, false},
    {ContourTool::ContourLabels, 1180, false},
    {ContourTool::FluxLabels, 1182, false},
    {ContourTool::GraphNodes, 1183, false},
    {ContourTool::ModifyObjects, 1200, false},
    {ContourTool::ModifyText, 1224, false},
    {ContourTool::NodeInfo, 1410, false},
    {ContourTool::ElementInfo, 1411, false},
    {ContourTool::FlowPaths, 1184, false},
    {ContourTool::DrawContours, 1179, false},
    {ContourTool::SketchText, 1223, false},
    {ContourTool::ImportPicture, 1479, false},
    {ContourTool::PictureReferencePoints, 1477, false},
    {ContourTool::PictureScale, 1478, false},
    {ContourTool::SketchAxes, 1225, false},
    {ContourTool::ZoomIn, 1615, false},
    {ContourTool::CopySelection, 1617, false},
    {ContourTool::PrintSelection, 1616, false},
    {ContourTool::ExportArea, 1283, false},
    {ContourTool::SketchLines, 1220, true},
    {ContourTool::SketchCircles, 1221, true},
    {ContourTool::SketchArcs, 1222, true},
    {ContourTool::ModifyPictures, 1476, true},
};

TEST(ContourToolModes, EveryToolHasItsPromptAndCaptureRule) {
    // The strings must be installed before LoadProgramString can find the prompts.
    InstallContourStrings();
    for (const ToolCase& c : kTools) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The second argument is the prompt chosen in the graph dialog. With 0, nothing chosen,
        // GraphNodes falls back to 1183.
        EXPECT_EQ(ContourModePromptId(c.mode, 0), c.prompt);
        EXPECT_EQ(KeepsCaptureBetweenClicks(c.mode), c.keepsCapture);
        // Every prompt the status bar can show is in the string table.
        if (c.prompt > 0) {
            EXPECT_FALSE(LoadProgramString(c.prompt).empty());
        }
    }
    // A mode outside the table gets -1, the same answer as None, and not some other tool's prompt.
    EXPECT_EQ(ContourModePromptId(static_cast<ContourTool>(77), 0), -1);
    EXPECT_EQ(LoadProgramString(kForHelpPressF1Prompt), "For Help, press F1");
}

TEST(ContourToolModes, TheGraphToolPromptsWhatItsDialogChose) {
    // A prompt chosen in the dialog is returned as it is, in place of the tool's own.
    EXPECT_EQ(ContourModePromptId(ContourTool::GraphNodes, 1185), 1185);
    EXPECT_EQ(ContourModePromptId(ContourTool::GraphNodes, 1186), 1186);
    EXPECT_EQ(ContourModePromptId(ContourTool::GraphNodes, 0), kGraphClickNodesPrompt);
}

TEST(ContourToolModes, BoxToolsRunOverTheToolInUseAndGiveItBack) {
    // The state is shared by the whole program, so the test resets it here and again at its end,
    // to neither inherit a tool nor leave one behind.
    ContourToolState& tools = ContourTools();
    tools = ContourToolState{};
    tools.mode = ContourTool::SketchLines;
    // Pushing saves SketchLines as the tool to return to and makes ZoomIn current.
    PushContourTool(ContourTool::ZoomIn);
    EXPECT_EQ(tools.mode, ContourTool::ZoomIn);
    // While a box tool runs, ToolModeIs answers yes for the saved tool as well as for the current
    // one.
    EXPECT_TRUE(ToolModeIs(ContourTool::SketchLines));
    EXPECT_TRUE(ToolModeIs(ContourTool::ZoomIn));
    // A second box tool keeps the tool saved before the first.
    PushContourTool(ContourTool::CopySelection);
    // One pop leads from CopySelection straight back to SketchLines: there is a single saved tool,
    // not a stack, and ZoomIn is forgotten.
    ASSERT_TRUE(PopContourTool());
    EXPECT_EQ(tools.mode, ContourTool::SketchLines);
    // With nothing saved any more a second pop reports false, and the box tool no longer counts as
    // in use.
    EXPECT_FALSE(PopContourTool());
    EXPECT_FALSE(ToolModeIs(ContourTool::ZoomIn));
    tools = ContourToolState{};
}

TEST(ContourHelpTopics, MenuItemsControlsAndDialogsHaveTheirTopics) {
    // Holding the lookup function in the row lets one loop test menu items, controls and dialogs.
    // Their numbers are separate sets, so an id means something only together with its table.
    struct Case {
        int (*table)(int);
        int id;
        int topic;
    } cases[] = {
        {MenuItemHelpTopic, 101, 31100},   {MenuItemHelpTopic, 57619, 31100},
        {MenuItemHelpTopic, 57665, 31100}, {MenuItemHelpTopic, 102, 31102},
        {MenuItemHelpTopic, 176, 31700},   {MenuItemHelpTopic, 40006, 31800},
        {MenuItemHelpTopic, 133, 31300},   {MenuItemHelpTopic, 131, 31405},
        {MenuItemHelpTopic, 134, 31400},   {MenuItemHelpTopic, 137, 31401},
        {MenuItemHelpTopic, 155, 31506},   {MenuItemHelpTopic, 173, 31600},
        {MenuItemHelpTopic, 254, 31200},   {MenuItemHelpTopic, 40004, 162478},
        {MenuItemHelpTopic, 280, 40000},   {ControlHelpTopic, 270, 32100},
        {ControlHelpTopic, 2012, 32100},   {ControlHelpTopic, 156, 32200},
        {ControlHelpTopic, 2011, 32200},   {ControlHelpTopic, 293, 32300},
        {ControlHelpTopic, 290, 40000},    {ControlHelpTopic, 292, 40000},
        {ControlHelpTopic, 59142, 12500},  {ControlHelpTopic, 1607, 12400},
        {ControlHelpTopic, 1181, 31503},   {ControlHelpTopic, 1186, 31506},
        {ControlHelpTopic, 1184, 40000},   {ControlHelpTopic, 1222, 11703},
        {ControlHelpTopic, 1477, 11803},   {ControlHelpTopic, 1617, 12102},
        {DialogHelpTopic, 2031, 31501},    {DialogHelpTopic, 2038, 31401},
        {DialogHelpTopic, 2039, 11305},    {DialogHelpTopic, 31413, 31506},
        {DialogHelpTopic, 31406, 162478},  {DialogHelpTopic, 11406, 40000},
        {DialogHelpTopic, 1000, 11107},    {DialogHelpTopic, 31103, 11104},
        {DialogHelpTopic, 9999, 40000},
    };
    // Several ids may share a topic: menu item 155, control 1186 and dialog 31413 all lead to
    // 31506. The dialog id 9999 yields 40000, as menu item 280 does.
    for (const Case& c : cases) EXPECT_EQ(c.table(c.id), c.topic) << "id " << c.id;
    const std::vector<int> all = AllHelpTopics();
    // binary_search relies on AllHelpTopics being in ascending order; in an unsorted list it could
    // miss a topic that is there.
    for (const Case& c : cases)
        EXPECT_TRUE(std::binary_search(all.begin(), all.end(), c.topic)) << "topic " << c.topic;
}

// Every topic the program can ask for has its own page, with a title and a paragraph that says what the
// window or command does; none falls back to the contents page.
TEST(ContourHelpTopics, EveryTopicHasAPageOfItsOwn) {
    // Pages are found from the fixtures folder and named by topic number, so topic 31100 is read
    // from 31100.html.
    const std::string folder = std::string(PELLORA_FIXTURES) + "/../../resources/contour/help/";
    for (int topic : AllHelpTopics()) {
        std::ifstream in(folder + std::to_string(topic) + ".html");
        // Stops at the first missing page, since the checks below need its text.
        ASSERT_TRUE(in.good()) << "no page for topic " << topic;
        std::stringstream text;
        text << in.rdbuf();
        const std::string page = text.str();
        const std::size_t title = page.find("<title>"), paragraph = page.find("<p>");
        EXPECT_NE(title, std::string::npos) << topic;
        EXPECT_NE(page.find("<h1>"), std::string::npos) << topic;
        // Must hold before the length is measured, because `paragraph` is where the search for the
        // closing tag starts.
        ASSERT_NE(paragraph, std::string::npos) << topic;
        // The distance is counted from the start of the opening tag and so includes its three
        // characters: more than 80 means at least 78 characters of text.
        EXPECT_GT(page.find("</p>", paragraph) - paragraph, 80u) << "topic " << topic << " says too little";
    }
}

}  // namespace
