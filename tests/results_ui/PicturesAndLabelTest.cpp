// The results page's pictures and project labels on the solved linear field: the Modify Pictures
// dialog (rows from the front with the objects layer among them, moving, deleting, Cancel and OK,
// importing and placing, re-linking, clicks on the page, scaling between reference points) and the
// project label's settings page (titles, separator and items; Reset Titles; Copy); and the DXF
// drawing's velocity arrows and flow paths.

#include "results_ui/ContourWindowTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTreeWidget>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "drawing/CustomStrings.h"
#include "drawing/DrawingPalette.h"
#include "drawing/PageSettings.h"
#include "drawing/PictureReferencePoints.h"
#include "drawing/PictureTestSupport.h"
#include "drawing/Pictures.h"
#include "framework/ui/Help.h"
#include "platform/qt/HelpViewer.h"
#include "presentation/FlowPaths.h"
#include "presentation/ResultsDxf.h"
#include "presentation/VelocityVectors.h"
#include "results/ContourCommandIds.h"
#include "results/ui/ContourTables.h"
#include "results/ui/ModifyPicturesDialog.h"
#include "results/ui/ProjectLabelPage.h"
#include "results/ui/ScalePictureDialog.h"

using namespace pellora;
using namespace pellora::test;

namespace {

// The entities of a DXF text by kind and colour.
std::map<std::pair<std::string, int>, int> EntityCounts(const std::string& dxf) {
    // The text is read as a DXF file's pairs of lines, a group code and then its value. A kind is
    // counted only when its layer and colour follow at once: "  0", "LINE", "  8", a layer name, "
    // 62", "3" adds one to {"LINE", 3}. An entity written without a colour of its own is left out.
    std::map<std::pair<std::string, int>, int> counts;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < dxf.size();) {
        // After the last line find gives npos. The length is then far too large, which substr cuts
        // to what is left, and the position jumps to the end so that the loop stops.
        const std::size_t end = dxf.find("\r\n", at);
        lines.push_back(dxf.substr(at, end - at));
        at = end == std::string::npos ? dxf.size() : end + 2;
    }
    // Steps of two keep i on the group codes, so a value that happens to read like a code is not
    // mistaken for one. The bound leaves room for the three pairs looked at.
    for (std::size_t i = 0; i + 5 < lines.size(); i += 2)
        if (lines[i] == "  0" && lines[i + 2] == "  8" && lines[i + 4] == " 62")
            ++counts[{lines[i + 1], std::stoi(lines[i + 5])}];
    return counts;
}

// The fixture opens the solved problem for each test and offers helpers that build picture files,
// open the dialog and shorten its state to small strings. Tests change the global sketch objects
// and results model directly.
class PicturesPage : public ContourWindowTest {
protected:
    void SetUp() override {
        ContourWindowTest::SetUp();
        ASSERT_FALSE(OpenSolvedProblem(false).empty());
        // The problem is reloaded while events run. Waiting for the end of it keeps a late reload
        // from replacing the model a test has already changed.
        ProcessEventsUntil([] { return !ContourApp().reloadInProgress; });
        ProcessEvents();
        // Messages shown while the problem opened are dropped, so that a test sees just those it
        // causes itself.
        Sink().Clear();
    }
    void TearDown() override {
        // The choosers the tests install capture their local variables by reference. Those are
        // gone by now, so the chooser has to go before anything else can call it.
        InstallPictureChooser({});
        ContourWindowTest::TearDown();
    }

    // A placed own picture: a bitmap of `w` x `h` pixels at 1000 pixels a metre.
    PictureNode Picture(const std::string& name, int w, int h, float x1, float y1, float x2, float y2) {
        // At 1000 pixels a metre a picture of 40 x 20 pixels measures 0.04 m by 0.02 m, which is
        // what its natural size on the page is worked out from.
        const PictureBytes bytes =
            MakeBitmapFile(MakeImage(w, h, [](int, int) { return PaletteRgb(0, 0, 255); }), 1000, 1000);
        // The bytes go to a real file in the test's folder, because the picture is loaded from its
        // path and the tests later compare that path.
        folder_.Write(name, std::string(bytes.begin(), bytes.end()));
        PictureNode p;
        p.path = folder_.File(name);
        EXPECT_EQ(LoadPictureFile(p, DxfFitPage{}), 1);
        // The corners are set after loading, so the caller's values stand whatever the loading put
        // there. Tests that place the picture by a click pass zeros.
        p.x1 = x1, p.y1 = y1, p.x2 = x2, p.y2 = y2;
        p.found = true;
        return p;
    }
    // Rows from the front: "a" (0, 0)-(1, 1), the objects layer, "b" (0.5, 0.5)-(1.5, 1.5).
    void ArrangeTwoPictures() {
        // The vector runs from the back to the front, the dialog's rows the other way round: with
        // three entries row 0 is index 2. The list must hold just the objects layer beforehand, so
        // that b lands behind it and a in front of it.
        std::vector<PictureNode>& list = TheSketchObjects().pictures;
        list.insert(list.begin(), Picture("b.bmp", 20, 10, 0.5f, 0.5f, 1.5f, 1.5f));
        list.push_back(Picture("a.bmp", 20, 10, 0.0f, 0.0f, 1.0f, 1.0f));
    }
    // Returns null when no tool dialog came up. Fatal assertions cannot be used in a function that
    // returns a value, so each caller has to stop on null itself.
    Dialog* OpenModifyPictures() {
        EXPECT_TRUE(ContourOnCmdMsg(kModifyPicturesCommand));
        EXPECT_EQ(ContourToolMode(), ContourTool::ModifyPictures);
        Dialog* d = ActiveToolDialog();
        EXPECT_NE(d, nullptr);
        if (d) {
            EXPECT_EQ(d->templateId(), IDD_MODIFY_PICTURES);
        }
        return d;
    }
    static std::vector<std::string> Names(Dialog& d) {
        std::vector<std::string> names;
        // The objects layer becomes "L" and a path its file name. A row without a slash stays
        // whole, since npos + 1 is 0.
        for (const std::string& row : d.list(IDC_PICTURE_FILE_LIST).items())
            names.push_back(row == "PELLORA Objects" ? "L" : row.substr(row.rfind('/') + 1));
        return names;
    }
    static void SelectOnly(Dialog& d, std::vector<int> rows) {
        ListHandle list = d.list(IDC_PICTURE_FILE_LIST);
        // Row -1 stands for all rows, so the old selection is cleared first. The change is
        // reported once at the end, when the dialog can judge the finished selection and not a
        // half-made one.
        list.setSelected(-1, false);
        for (int row : rows) list.setSelected(row, true);
        d.sendCommand(IDC_PICTURE_FILE_LIST, 0, {}, Notify::SelectionChange);
    }
    // Gives the enabled buttons as letters in the fixed order U, W, D, L, S, so that one string
    // comparison covers all five. Down is W because D is taken by Delete.
    static std::string Buttons(Dialog& d) {
        std::string on;
        const std::pair<int, char> buttons[] = {{IDC_PICTURE_UP, 'U'},
                                                {IDC_PICTURE_DOWN, 'W'},
                                                {IDC_PICTURE_DELETE, 'D'},
                                                {IDC_PICTURE_LINK, 'L'},
                                                {IDC_PICTURE_SCALE, 'S'}};
        for (const auto& [id, letter] : buttons)
            if (d.button(id).isEnabled()) on += letter;
        return on;
    }
    static std::string SavePath(const char* name) {
        // The screen's scale in percent becomes part of the name, so runs at different scales keep
        // separate pictures. Adding 0.5 rounds to the nearest whole number: a ratio of 1.25 gives
        // 125.
        const int scale = static_cast<int>(qApp->devicePixelRatio() * 100.0 + 0.5);
        return std::string(PELLORA_TEST_OUTPUT) + "/" + name + "-" + std::to_string(scale) + ".png";
    }
};

TEST_F(PicturesPage, TheDxfDrawingCarriesArrowsAndFlowPathsUnderTheirSwitches) {
    // The linear field's run keeps no velocities: every element gets an arrow of its own here, and one
    // flow path of three pieces, one of them hidden, crosses the mesh.
    ResultsModel& m = TheResultsModel();
    // The flag and the scale are set by hand because no velocities were read; the arrows are then
    // drawn from the values the loop below puts into the elements.
    m.vectorsLoaded = true;
    m.vectorScale.maximumVelocity = 1.0f;
    m.vectorScale.magnification = 0.5f;
    int arrows = 0;
    for (std::size_t e = 0; e < m.elements.Count(); ++e) {
        m.elements[e].vectorMagnitude = 1.0f;
        m.elements[e].vectorDirection = 0.0f;
        // The expected number comes from the rule that decides which elements get an arrow, so it
        // stays right if the mesh changes.
        arrows += ElementGetsArrow(static_cast<long>(e));
    }
    // With no arrows at all the cases below would expect the same drawing with the switch on and
    // off and prove nothing.
    ASSERT_GT(arrows, 0);
    FlowPath path;
    path.number = 1;
    // The last figure of each piece tells whether it is shown: 1, 0, 1 leaves the first and the
    // third, hence the two segments expected below.
    path.segments = {{0.1, 1.0, 0.6, 1.0, 1, 1}, {0.6, 1.0, 1.2, 1.0, 2, 0}, {1.2, 1.0, 1.9, 1.0, 2, 1}};
    m.flowPathTraces.push_back(path);
    const int segments = 2;
    // The drawing's colour numbers are worked out from the palette and the pen and not written as
    // figures, so the test follows a change of either.
    const int green = DxfColourOfRgb(DrawingColourTable[kColourDarkGreen]);
    const int black = DxfColourOfPen(DrawingPens[kPenBlack]);
    // The node squares are black solids too: the arrows' heads come on top of them.
    m.view[kShowVectors] = 0;
    DxfOutput plain;
    WriteResultsDxf(&plain);
    // This count is the base for every case: an arrow adds one black solid to it, while the flow
    // path is looked for among the green lines.
    const int nodeSolids = EntityCounts(plain.Text())[{"SOLID", black}];
    struct Case {
        int vectors, flowPaths;
        // These members are the expected counts. In the list of cases the name arrows means the
        // number counted above, not the member.
        int arrows, greenLines;
    } cases[] = {{0, 0, 0, 0}, {1, 0, arrows, 0}, {0, 1, 0, segments}, {1, 1, arrows, segments}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "vectors " << c.vectors << ", flow paths " << c.flowPaths);
        m.view[kShowVectors] = c.vectors;
        m.view[kShowFlowPaths] = c.flowPaths;
        DxfOutput out;
        WriteResultsDxf(&out);
        // The map is not const because looking up a missing pair adds it with 0, which is the
        // count wanted when nothing of that kind was drawn.
        auto counts = EntityCounts(out.Text());
        const int greenLines = counts[{"LINE", green}];
        const int blackSolids = counts[{"SOLID", black}];
        EXPECT_EQ(greenLines, c.greenLines);
        // Each arrow: a black shaft and a black filled head.
        EXPECT_EQ(blackSolids, nodeSolids + c.arrows);
    }
}

TEST_F(PicturesPage, TheObjectsLayerRowMovesWithThePicturesButIsNeverDeleted) {
    ArrangeTwoPictures();
    Dialog* d = OpenModifyPictures();
    ASSERT_NE(d, nullptr);
    d->savePng(SavePath("modify-pictures-dialog"));  // for people to look at
    EXPECT_EQ(Names(*d), (std::vector<std::string>{"a.bmp", "L", "b.bmp"}));
    // Opening selects the objects layer: it moves, nothing else.
    EXPECT_EQ(d->list(IDC_PICTURE_FILE_LIST).selectedIndices(), std::vector<int>{1});
    // Up and Down are on, while Delete, Link and Scale stay off, since the layer has no file and
    // must remain in the list.
    EXPECT_EQ(Buttons(*d), "UW");
    d->button(IDC_PICTURE_UP).click();
    EXPECT_EQ(Names(*d), (std::vector<std::string>{"L", "a.bmp", "b.bmp"}));
    EXPECT_EQ(d->list(IDC_PICTURE_FILE_LIST).selectedIndices(), std::vector<int>{0});
    // Index 2 is the last of three entries and so the front: the list now reads b, a, layer from
    // the back.
    EXPECT_EQ(ObjectsLayerPosition(TheSketchObjects()), 2u);  // both pictures now lie behind the drawing
    d->button(IDC_PICTURE_UP).click();                        // already at the top
    EXPECT_EQ(Names(*d), (std::vector<std::string>{"L", "a.bmp", "b.bmp"}));
    EXPECT_TRUE(TheResultsModel().contourModified);

    struct Case {
        const char* name;
        // The rows are L, a.bmp, b.bmp at this point. Moving needs neighbouring rows, deleting
        // needs pictures without the layer, and linking and scaling need exactly one picture.
        std::vector<int> rows;
        std::string buttons;
    } cases[] = {
        {"one picture", {2}, "UWDLS"},
        {"two pictures", {1, 2}, "UWD"},
        {"the layer and a picture", {0, 1}, "UW"},
        {"not a block", {0, 2}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectOnly(*d, c.rows);
        EXPECT_EQ(Buttons(*d), c.buttons);
    }
    // The selected pictures carry state 2, which draws their frames.
    SelectOnly(*d, {1});
    // With three entries row 1 is index 1 and row 2 is index 0, so a.bmp carries the mark and
    // b.bmp does not.
    EXPECT_EQ(TheSketchObjects().pictures[1].selected, 2);
    EXPECT_EQ(TheSketchObjects().pictures[0].selected, 0);
    // Two pictures down past the bottom: nothing moves.
    SelectOnly(*d, {1, 2});
    // The two rows already end at the bottom. They move as a block or not at all, so a.bmp must
    // not change places with b.bmp either.
    d->button(IDC_PICTURE_DOWN).click();
    EXPECT_EQ(Names(*d), (std::vector<std::string>{"L", "a.bmp", "b.bmp"}));
    // The block is still selected after the refused move, so one click deletes both pictures. The
    // selection then falls to the layer, the only row left.
    d->button(IDC_PICTURE_DELETE).click();
    EXPECT_EQ(Names(*d), std::vector<std::string>{"L"});
    EXPECT_EQ(d->list(IDC_PICTURE_FILE_LIST).selectedIndices(), std::vector<int>{0});
    EXPECT_EQ(Buttons(*d), "UW");
    d->button(IDOK).click();
    // Pending events are run before looking, so that the dialog's closing has been carried out in
    // full.
    ProcessEvents();
    EXPECT_EQ(ContourToolMode(), ContourTool::None);
    EXPECT_EQ(ActiveToolDialog(), nullptr);
    // The entry that remains is the objects layer, which is itself a node of the picture list.
    EXPECT_EQ(TheSketchObjects().pictures.size(), 1u);
}

TEST_F(PicturesPage, CancelOrEndingTheToolPutsThePicturesAndTheModifiedFlagBack) {
    struct Case {
        const char* name;
        // When true the tool is ended by starting Sketch Lines, not by a key press and not by the
        // Cancel button.
        bool byEsc;
    } cases[] = {{"Cancel", false}, {"another command", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before leaves its pictures in the global list. Emptying it makes sure that the
        // two pictures are added around the layer alone.
        ResetSketchObjects(TheSketchObjects());
        ArrangeTwoPictures();
        // The flag is cleared before the dialog opens, because that is the state Cancel has to
        // bring back.
        TheResultsModel().contourModified = false;
        Dialog* d = OpenModifyPictures();
        ASSERT_NE(d, nullptr);
        SelectOnly(*d, {0});
        d->button(IDC_PICTURE_DELETE).click();
        // Deleting a.bmp leaves the layer selected in row 0, so Down moves the layer behind b.bmp.
        // Deleting and reordering must both be undone below.
        d->button(IDC_PICTURE_DOWN).click();
        EXPECT_EQ(Names(*d), (std::vector<std::string>{"b.bmp", "L"}));
        EXPECT_TRUE(TheResultsModel().contourModified);
        if (c.byEsc)
            ContourOnCmdMsg(kSketchLinesCommand);
        else
            d->button(IDCANCEL).click();
        ProcessEvents();
        // Ending the tool must not disturb the command that ended it: Sketch Lines is active
        // afterwards, whereas Cancel leaves no tool.
        EXPECT_EQ(ContourToolMode(), c.byEsc ? ContourTool::SketchLines : ContourTool::None);
        EXPECT_EQ(ModifyPicturesWindow(), nullptr);
        EXPECT_FALSE(TheResultsModel().contourModified);
        const std::vector<PictureNode>& list = TheSketchObjects().pictures;
        // The size is checked with a fatal assertion because the next lines index the list.
        ASSERT_EQ(list.size(), 3u);
        EXPECT_EQ(list[2].path, folder_.File("a.bmp"));
        EXPECT_EQ(list[1].kind, PictureKind::ObjectsLayer);
        // No picture may keep its selected state, or its frame would still be drawn with the
        // dialog gone.
        for (const PictureNode& p : list) EXPECT_EQ(p.selected, 0);
        // Sketch Lines is still running after the second round and has to be ended before the test
        // leaves.
        EndToolAndRelease();
    }
}

TEST_F(PicturesPage, AnImportedPictureWaitsAtTheBackForItsPlacementClick) {
    ArrangeTwoPictures();
    const PictureNode c = Picture("c.bmp", 40, 20, 0, 0, 0, 0);
    std::vector<bool> links;
    // The chooser reads this flag at each call, so a single chooser first refuses and later
    // delivers the picture.
    bool cancel = true;
    InstallPictureChooser([&](const std::string&, int, bool link) -> std::optional<PictureNode> {
        links.push_back(link);
        if (cancel) return std::nullopt;
        PictureNode chosen = c;
        // Picture() returns a placed picture. Clearing the mark hands over one that still waits
        // for its click.
        chosen.placed = 0;
        return chosen;
    });
    Dialog* d = OpenModifyPictures();
    ASSERT_NE(d, nullptr);
    // Nothing chosen: the dialog shows again, the list as it was.
    d->button(IDC_PICTURE_IMPORT).click();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(Names(*d).size(), 3u);
    cancel = false;
    // Pictures are switched off first, to show that an import switches them on again; otherwise
    // the user would place something invisible.
    TheResultsModel().view[kShowPictures] = 0;
    d->button(IDC_PICTURE_IMPORT).click();
    // Both calls came from Import, so neither asked for a link. Re-linking passes true.
    EXPECT_EQ(links, (std::vector<bool>{false, false}));
    // The dialog is only hidden while the page waits for the click, so d stays valid and its list
    // can still be read.
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(ContourToolMode(), ContourTool::ImportPicture);
    EXPECT_EQ(TheResultsModel().view[kShowPictures], 1);
    EXPECT_EQ(Names(*d).back(), "c.bmp");
    // The click puts its lower-left corner there at its natural size and shows the dialog again.
    ASSERT_EQ(TheContourToolHooks().placePictureClick(2.0, 3.0), 1);
    ContourTools().mode = ContourTools().previousMode;  // as the view does after the click
    // The reference points into the picture vector and holds until the next import inserts an
    // entry, so it is not used after that.
    const PictureNode& placed = TheSketchObjects().pictures.front();
    double w = 0, h = 0;
    ASSERT_TRUE(GetPictureNaturalSize(placed, ThePageSettings().mapping, w, h));
    EXPECT_EQ(placed.placed, 1);
    EXPECT_FLOAT_EQ(placed.x1, 2.0f);
    // The click gave the lower-left corner (2, 3). The page's y grows upwards, so the top edge is
    // 3 plus the natural height.
    EXPECT_FLOAT_EQ(placed.y2, static_cast<float>(3.0 + h));
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(ContourToolMode(), ContourTool::ModifyPictures);

    // Another import ended before its click: the picture goes, Modify Pictures comes back.
    d->button(IDC_PICTURE_IMPORT).click();
    // Five entries: the layer, a, b, the placed c, and the second c that waits.
    ASSERT_EQ(TheSketchObjects().pictures.size(), 5u);
    // Ending the tool stands for breaking off the placement. Just the waiting picture may go; the
    // c placed before stays.
    EndToolMode();
    EXPECT_EQ(TheSketchObjects().pictures.size(), 4u);
    EXPECT_EQ(ContourToolMode(), ContourTool::ModifyPictures);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(Names(*d).size(), 4u);
    d->button(IDOK).click();
    ProcessEvents();
    EXPECT_EQ(TheSketchObjects().pictures.size(), 4u);
}

TEST_F(PicturesPage, TheMenusImportPicturePlacesAPictureWithoutTheDialog) {
    const PictureNode c = Picture("c.bmp", 40, 20, 0, 0, 0, 0);
    InstallPictureChooser([&](const std::string&, int, bool) -> std::optional<PictureNode> {
        PictureNode chosen = c;
        chosen.placed = 0;
        return chosen;
    });
    // Building the picture and opening the problem are no edits. The flag starts cleared, so that
    // it is the import which must set it.
    TheResultsModel().contourModified = false;
    ASSERT_TRUE(Run(kImportPictureCommand));
    EXPECT_EQ(ContourToolMode(), ContourTool::ImportPicture);
    EXPECT_TRUE(TheResultsModel().contourModified);
    // Two entries, the objects layer and the new picture. No pictures were arranged in this test.
    ASSERT_EQ(TheSketchObjects().pictures.size(), 2u);
    EXPECT_EQ(TheSketchObjects().pictures.front().placed, 0);  // at the back, waiting
    ASSERT_EQ(TheContourToolHooks().placePictureClick(1.0, 1.0), 1);
    EXPECT_EQ(TheSketchObjects().pictures.front().placed, 1);
    EXPECT_FLOAT_EQ(TheSketchObjects().pictures.front().x1, 1.0f);
    // The same placement hook serves the menu and the dialog. Started from the menu it must not
    // bring up Modify Pictures after the click.
    EXPECT_EQ(ModifyPicturesWindow(), nullptr);
}

TEST_F(PicturesPage, AReLinkedPictureKeepsItsLowerLeftCornerAndTakesTheNewSize) {
    ArrangeTwoPictures();
    // At 80 x 10 pixels this has a different shape from b.bmp's 20 x 10, so keeping the old size
    // or the old proportions would show.
    const PictureNode wide = Picture("wide.bmp", 80, 10, 0, 0, 0, 0);
    std::string start;
    // Starts at -1 so that a chooser that was never called cannot pass for one called with a real
    // filter.
    int filter = -1;
    InstallPictureChooser([&](const std::string& path, int f, bool link) -> std::optional<PictureNode> {
        EXPECT_TRUE(link);
        start = path;
        filter = f;
        return wide;
    });
    Dialog* d = OpenModifyPictures();
    ASSERT_NE(d, nullptr);
    SelectOnly(*d, {2});  // b.bmp from (0.5, 0.5)
    d->button(IDC_PICTURE_LINK).click();
    // The chooser is offered the path of the picture being replaced, so the user starts from the
    // old file.
    EXPECT_EQ(start, folder_.File("b.bmp"));
    EXPECT_EQ(filter, 1);  // bitmaps
    // The picture keeps its place in the order: b.bmp was at the back, index 0, and so is the new
    // file.
    const PictureNode& linked = TheSketchObjects().pictures.front();
    double w = 0, h = 0;
    ASSERT_TRUE(GetPictureNaturalSize(wide, ThePageSettings().mapping, w, h));
    EXPECT_EQ(linked.path, folder_.File("wide.bmp"));
    EXPECT_FLOAT_EQ(linked.x1, 0.5f);
    EXPECT_FLOAT_EQ(linked.y1, 0.5f);
    // The right and top edges follow from the kept corner (0.5, 0.5) and the new natural size; the
    // old corner (1.5, 1.5) no longer counts.
    EXPECT_FLOAT_EQ(linked.x2, static_cast<float>(0.5 + w));
    EXPECT_FLOAT_EQ(linked.y2, static_cast<float>(0.5 + h));
    EXPECT_EQ(linked.selected, 2);
    // The row and the picture's own mark must agree after the change, so that the next button acts
    // on the picture whose frame is shown.
    EXPECT_EQ(d->list(IDC_PICTURE_FILE_LIST).selectedIndices(), std::vector<int>{2});
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(TheResultsModel().contourModified);
}

TEST_F(PicturesPage, AClickOnThePageSelectsTheRowOfTheOwnPictureUnderIt) {
    ArrangeTwoPictures();
    PictureNode other = Picture("d.bmp", 20, 10, 2.0f, 2.0f, 3.0f, 3.0f);
    other.owner = ObjectOwner::Contour;  // read from the definition program's page file
    // Added at the end, the picture lies in front of everything. The rows become d.bmp, a.bmp, the
    // layer, b.bmp.
    TheSketchObjects().pictures.push_back(other);
    Dialog* d = OpenModifyPictures();
    ASSERT_NE(d, nullptr);
    // (0.25, 0.25) lies in a alone and (1.25, 1.25) in b alone. (0.75, 0.75) lies in both and the
    // front one, a, wins. (2.5, 2.5) meets only the other program's picture and (5, 5) nothing, so
    // both fall back to the layer in row 2.
    struct Case {
        double x, y;
        int row;
    } cases[] = {{0.25, 0.25, 1}, {1.25, 1.25, 3}, {0.75, 0.75, 1}, {2.5, 2.5, 2}, {5.0, 5.0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(TheContourToolHooks().selectPictureInList(c.x, c.y), 1);
        EXPECT_EQ(d->list(IDC_PICTURE_FILE_LIST).selectedIndices(), std::vector<int>{c.row});
    }
    // The other program's picture is listed but never deleted, re-linked or scaled here.
    SelectOnly(*d, {0});
    EXPECT_EQ(Buttons(*d), "UW");
}

TEST_F(PicturesPage, ScalingBringsTheReferencePointsToTheTypedCoordinates) {
    ArrangeTwoPictures();
    Dialog* d = OpenModifyPictures();
    ASSERT_NE(d, nullptr);
    SelectOnly(*d, {0});  // a.bmp, (0, 0)-(1, 1)
    d->button(IDC_PICTURE_SCALE).click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(ContourToolMode(), ContourTool::PictureReferencePoints);
    // The scaling dialog takes over as the active tool dialog while Modify Pictures waits hidden
    // behind it.
    Dialog* scale = ActiveToolDialog();
    ASSERT_NE(scale, nullptr);
    ASSERT_EQ(scale->templateId(), IDD_SCALE_PICTURE);
    // Until A and B are picked the fields and buttons wait; B's labels wait for A.
    EXPECT_FALSE(scale->button(IDC_SCALE_APPLY).isEnabled());
    EXPECT_FALSE(scale->edit(IDC_POINT_A_X).isEnabled());
    EXPECT_FALSE(scale->control(IDC_POINT_B_X_LABEL).isEnabled());
    // The hook returns 1 while another point is wanted and 0 once B completes the pair.
    EXPECT_EQ(TheContourToolHooks().pictureReferencePointClick(0.0, 0.0), 1);
    // The picked position is written into the fields as a starting value, which the user then
    // overtypes.
    EXPECT_EQ(scale->edit(IDC_POINT_A_X).text(), "0");
    EXPECT_TRUE(scale->control(IDC_POINT_B_X_LABEL).isEnabled());
    EXPECT_EQ(TheContourToolHooks().pictureReferencePointClick(1.0, 1.0), 0);
    EXPECT_EQ(scale->edit(IDC_POINT_B_X).text(), "1");
    EXPECT_TRUE(scale->button(IDC_SCALE_APPLY).isEnabled());
    EXPECT_TRUE(scale->edit(IDC_POINT_A_X).isEnabled());
    scale->savePng(SavePath("scale-picture-dialog"));  // for people to look at

    // Bad input: a field empty or not a number, or A and B typed on one line, is refused with its
    // message and changes nothing.
    const PictureNode& a = TheSketchObjects().pictures.back();
    // In the third case A and B share y = 0, so the picture would have no height. In the fourth
    // they share x = 1, so it would have no width. Either would leave nothing to scale by.
    struct Bad {
        const char* ax;
        const char* ay;
        const char* bx;
        const char* by;
        const char* message;
    } bad[] = {{"", "0", "2", "2", "Please enter proper point coordinates."},
               {"two", "0", "2", "2", "Please enter proper point coordinates."},
               {"0", "0", "2", "0", "For the coordinates entered the picture will have no size."},
               {"1", "0", "1", "2", "For the coordinates entered the picture will have no size."}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.message);
        // Cleared in each round, because the check below wants exactly the one message this input
        // causes.
        Sink().Clear();
        scale->edit(IDC_POINT_A_X).setText(b.ax);
        scale->edit(IDC_POINT_A_Y).setText(b.ay);
        scale->edit(IDC_POINT_B_X).setText(b.bx);
        scale->edit(IDC_POINT_B_Y).setText(b.by);
        scale->button(IDC_SCALE_APPLY).click();
        EXPECT_EQ(Shown(), std::vector<std::string>{b.message});
        EXPECT_FLOAT_EQ(a.x2, 1.0f);
        EXPECT_FLOAT_EQ(a.y2, 1.0f);
    }
    // A and B given twice as far apart and shifted: the picture doubles about A.
    scale->edit(IDC_POINT_A_X).setText("1");
    scale->edit(IDC_POINT_A_Y).setText("1");
    scale->edit(IDC_POINT_B_X).setText("3");
    scale->edit(IDC_POINT_B_Y).setText("3");
    // Picked were (0, 0) and (1, 1), typed are (1, 1) and (3, 3): a factor of 2 on each axis. The
    // corner (0, 0) goes to (1, 1) and the corner (1, 1) to (3, 3).
    scale->button(IDC_SCALE_APPLY).click();
    EXPECT_FLOAT_EQ(a.x1, 1.0f);
    EXPECT_FLOAT_EQ(a.y1, 1.0f);
    EXPECT_FLOAT_EQ(a.x2, 3.0f);
    EXPECT_FLOAT_EQ(a.y2, 3.0f);
    EXPECT_TRUE(TheResultsModel().contourModified);
    // Define starts the picking again.
    scale->button(IDC_DEFINE_POINTS).click();
    EXPECT_EQ(ContourToolMode(), ContourTool::PictureReferencePoints);
    EXPECT_EQ(ThePictureReferencePoints().count, 0);
    EXPECT_EQ(scale->edit(IDC_POINT_A_X).text(), "");
    // Close returns to Modify Pictures; its Cancel then undoes the scaling too.
    scale->button(IDCANCEL).click();
    ProcessEvents();
    EXPECT_EQ(ContourToolMode(), ContourTool::ModifyPictures);
    // It is the same dialog object as before, hidden and shown again, and so it still holds the
    // state its Cancel restores.
    EXPECT_EQ(ActiveToolDialog(), d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(ThePictureReferencePoints().count, 0);
    d->button(IDCANCEL).click();
    ProcessEvents();
    // The picture is looked up again here and not read through a, since restoring the list may
    // have moved its entries.
    EXPECT_FLOAT_EQ(TheSketchObjects().pictures.back().x2, 1.0f);
}

TEST_F(PicturesPage, APicturePlacedPastThePagesEdgeGrowsThePage) {
    // A copy, because placing the picture changes the page settings themselves. The later mapping
    // is read by reference.
    const PageMapping before = ThePageSettings().mapping;
    const PictureNode c = Picture("c.bmp", 40, 20, 0, 0, 0, 0);
    InstallPictureChooser([&](const std::string&, int, bool) -> std::optional<PictureNode> {
        PictureNode chosen = c;
        chosen.placed = 0;
        return chosen;
    });
    ASSERT_TRUE(Run(kImportPictureCommand));
    // Its lower-left corner just inside the page's right edge: the rest of it lies past the edge.
    const double x = before.xMaximum - 0.01, y = 0.5 * (before.yMinimum + before.yMaximum);
    ASSERT_EQ(TheContourToolHooks().placePictureClick(x, y), 1);
    const PictureNode& placed = TheSketchObjects().pictures.front();
    const PageMapping& after = ThePageSettings().mapping;
    // The small allowance covers rounding in single precision when the page's edge is worked out
    // from the picture's.
    EXPECT_GE(after.xMaximum, placed.x2 - 1e-4f);
    // The page shifted towards the picture, not past the mesh (from x = 0) and its margin.
    EXPECT_GT(after.xMinimum, before.xMinimum);
    // The left edge has to stay below 0, where the mesh begins, so moving the page cannot cut into
    // the mesh.
    EXPECT_LT(after.xMinimum, 0.0f);
}

// Adds the settings page, opened without its surrounding dialog, and a label for it to edit. The
// problem stays open beneath it because the label's values come from the model.
class ProjectLabelPageTest : public PicturesPage {
protected:
    void SetUp() override {
        PicturesPage::SetUp();
        // The custom strings are global. They are emptied here and again at the end, so no title
        // leaks from one test into another.
        TheCustomStrings().RemoveAll();
        // String 1799 is the title of row 1, Comments, and 1800 that of row 2. The override lets
        // the tests tell a row's fixed name from its working title.
        TheCustomStrings().SetText(1799, "Notes");
        // Bits 0 to 6 stand for the seven rows; here the first two are on. Bit 9 belongs to no row
        // and shows whether the page leaves foreign bits alone.
        label_.SetMask((1 << 9) | 0b0000011);
        // The label's address travels as a plain integer. It is first turned into a CDynText
        // pointer, since the integer carries no type and the receiver must read back the very type
        // that was sent.
        page_.reset(Dialog::Create(IDD_PROJECT_LABEL_PAGE, &Frame(),
                                   DialogProcTable()[IDD_PROJECT_LABEL_PAGE], DialogMode::Modeless,
                                   reinterpret_cast<long long>(static_cast<CDynText*>(&label_))));
        ASSERT_NE(page_, nullptr);
        page_->show();
    }
    void TearDown() override {
        // The page holds the address of the label, so it is closed before anything it may look at
        // is taken down.
        page_.reset();
        TheCustomStrings().RemoveAll();
        PicturesPage::TearDown();
    }
    QTreeWidget& Items() { return *qobject_cast<QTreeWidget*>(page_->item(IDC_PROJECT_LABEL_ITEMS)); }
    QTreeWidgetItem& Row(int row) { return *Items().topLevelItem(row); }
    void Choose(int row) { Items().setCurrentItem(&Row(row)); }

    // Declared before the page so that it is destroyed after it; the page refers to it for as long
    // as it lives.
    CDynTextProjID label_;
    std::unique_ptr<Dialog> page_;
};

TEST_F(ProjectLabelPageTest, RowsKeepTheirNamesWhileTheTitleEditShowsTheWorkingTitle) {
    page_->savePng(SavePath("project-label-page"));  // for people to look at
    ASSERT_EQ(Items().topLevelItemCount(), 7);
    EXPECT_EQ(Row(1).text(0).toStdString(), "Comments");
    // Mask 0b0000011: rows 0 and 1 start ticked and row 2 does not.
    EXPECT_EQ(Row(0).checkState(0), Qt::Checked);
    EXPECT_EQ(Row(2).checkState(0), Qt::Unchecked);
    EXPECT_EQ(page_->edit(IDC_PROJECT_LABEL_TITLE).text(), "Description");
    EXPECT_EQ(page_->edit(IDC_PROJECT_LABEL_SEPARATOR).text(), ": ");
    Choose(1);
    EXPECT_EQ(page_->edit(IDC_PROJECT_LABEL_TITLE).text(), "Notes");
    Choose(2);
    EXPECT_EQ(page_->label(IDC_PROJECT_LABEL_VALUE).text(), "linear-steady.qnd");
    page_->edit(IDC_PROJECT_LABEL_TITLE).setText("Model file");
    EXPECT_EQ(Row(2).text(0).toStdString(), "File Name");
    // A double-click toggles the row's box.
    page_->sendCommand(IDC_PROJECT_LABEL_ITEMS, 0, {}, Notify::DoubleClicked);
    EXPECT_EQ(Row(2).checkState(0), Qt::Checked);
    // Nothing applies before OK.
    EXPECT_EQ(label_.Mask(), (1 << 9) | 0b0000011);
    std::string title;
    // Nothing has been stored for 1800 yet, so the lookup gives the built-in title and not the
    // "Model file" typed above.
    TheCustomStrings().Lookup(1800, title);
    EXPECT_EQ(title, "File Name");

    Row(0).setCheckState(0, Qt::Unchecked);
    page_->edit(IDC_PROJECT_LABEL_SEPARATOR).setText(" = ");
    // Mask 0b011 loses bit 0 by the cleared box and gains bit 2 by the double-click, which makes
    // 0b110.
    page_->sendCommand(IDOK);
    EXPECT_EQ(label_.Mask(), (1 << 9) | 0b0000110);  // the bit beyond the rows stays
    TheCustomStrings().Lookup(1800, title);
    EXPECT_EQ(title, "Model file");
    // The ticked rows follow in row order, each as title, separator and value, with CR LF between
    // them and none at the end. "Notes" still stands because only row 2's title was edited.
    EXPECT_EQ(label_.GetText(), "Notes = " + TheResultsModel().title2 + "\r\nModel file = linear-steady.qnd");
}

TEST_F(ProjectLabelPageTest, ResetTitlesAndOkRemoveTheOverridesAndCopyAppliesFirst) {
    page_->sendCommand(IDC_PROJECT_LABEL_RESET);
    Choose(1);
    EXPECT_EQ(page_->edit(IDC_PROJECT_LABEL_TITLE).text(), "Comments");
    page_->sendCommand(IDOK);
    // An empty text means that no override is left: the reset removed "Notes" and did not store
    // "Comments" in its place.
    EXPECT_EQ(TheCustomStrings().Format(), "");
    // Copy: the settings apply, then the label's text goes to the clipboard.
    for (int r = 0; r < Items().topLevelItemCount(); ++r)
        Row(r).setCheckState(0, r == 2 ? Qt::Checked : Qt::Unchecked);
    page_->sendCommand(IDC_PROJECT_LABEL_COPY);
    // With only row 2 ticked the text is one line. It has the built-in title and the default
    // separator, as the reset and the untouched field leave them.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "File Name: linear-steady.qnd");
    EXPECT_EQ(label_.Mask(), (1 << 9) | 0b100);
    // Every box cleared: a label of no lines.
    Row(2).setCheckState(0, Qt::Unchecked);
    page_->sendCommand(IDOK);
    // Bit 9 adds no line of its own, so the text is empty and not a blank line.
    EXPECT_EQ(label_.GetText(), "");
}

TEST_F(PicturesPage, TheProjectIdTabOfSketchTextHoldsThePageWithinItsTab) {
    ASSERT_TRUE(ContourOnCmdMsg(kSketchTextCommand));
    Dialog* text = ActiveToolDialog();
    ASSERT_NE(text, nullptr);
    Dialog* page = nullptr;
    // The page is made by the text dialog itself, so it is found among its children by its
    // template.
    for (Dialog* child : text->findChildren<Dialog*>())
        if (child->templateId() == IDD_PROJECT_LABEL_PAGE) page = child;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(qobject_cast<QTreeWidget*>(page->item(IDC_PROJECT_LABEL_ITEMS))->topLevelItemCount(), 7);
    constexpr int kTextTabs = 2078;
    const QRect tabs = text->item(kTextTabs)->geometry();
    // Qt gives a widget's geometry relative to its parent, so the rectangles can be compared only
    // while the page and the tab control have the same parent.
    EXPECT_TRUE(tabs.contains(page->geometry())) << "the page lies within the tab";
    EXPECT_FALSE(page->geometry().intersects(text->item(IDOK)->geometry()));
    text->tabs(kTextTabs).choose(1);
    // isHidden asks about the page's own state, so the answer does not depend on whether the
    // windows around it are on the screen.
    EXPECT_FALSE(page->isHidden());
    text->renderImage().save(
        QString::fromStdString(SavePath("sketch-text-project-id")));  // for people to look at
    EndToolAndRelease();
    ProcessEvents();
}

TEST_F(PicturesPage, ThePictureDialogsOpenTheHelpOfModifyPictures) {
    ArrangeTwoPictures();
    Dialog* d = OpenModifyPictures();
    ASSERT_NE(d, nullptr);
    d->requestHelp();
    EXPECT_NE(HelpWindowPage().find("11803.html"), std::string::npos) << HelpWindowPage();
    // The first help window is closed so that the second check cannot be met by the page still
    // open from the first.
    CloseAllHelp();
    // Scale is enabled for a single own picture only, and the dialog opens with the layer
    // selected, so a.bmp has to be chosen first.
    SelectOnly(*d, {0});
    d->button(IDC_PICTURE_SCALE).click();
    ASSERT_NE(ActiveToolDialog(), nullptr);
    ActiveToolDialog()->requestHelp();
    EXPECT_NE(HelpWindowPage().find("11803.html"), std::string::npos) << HelpWindowPage();
    CloseAllHelp();
    // The scaling tool is still active with Modify Pictures hidden behind it; both are ended
    // before the fixture is taken down.
    EndToolAndRelease();
    ProcessEvents();
}

}  // namespace
