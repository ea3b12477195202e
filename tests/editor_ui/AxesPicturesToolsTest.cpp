// The axes and picture tools of the definition program driven through their commands, their dialogs
// and real presses on the view: Sketch Axes rounds a dragged box to whole increments, Axes takes exact
// ranges, Import Picture places a picture by its lower-left corner, Modify Pictures reorders, deletes
// and puts back, and Scale Picture stretches a picture between two reference points. The dialogs are
// left in the test output folder (define-axes.png and the others) for people to look at.

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drawing/Axes.h"
#include "drawing/GridSnap.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/PictureReferencePoints.h"
#include "drawing/PictureTestSupport.h"
#include "drawing/Pictures.h"
#include "editor/InteractionMode.h"
#include "editor/ModelFiles.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefineCommands.h"
#include "editor/ui/DefinePageView.h"
#include "editor/ui/DefineView.h"
#include "editor_ui/DefineToolTestSupport.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "framework/TempFolder.h"
#include "model/ModelFileInput.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;

namespace {

using M = InteractionMode;

std::string Output(const std::string& name) {
    return std::string(PELLORA_TEST_OUTPUT) + "/define-" + name + ".png";
}

class AxesPicturesToolsTest : public DefineViewWindowTest {
protected:
    void SetUp() override {
        DefineViewWindowTest::SetUp();
        TheUndoRedo().Reset();
        TheUndoRedo().Commit(0);
        ThePageSettings().grid.snap = 0;
    }
    void TearDown() override {
        CancelViewTool();
        ProcessEvents();
        TheDefineApplication().pictureChooser = nullptr;
        TheUndoRedo().Reset();
        DefineViewWindowTest::TearDown();
    }
    // Set Axes with its Axes dialog taken as it is; `fill` works the Axis Size dialog that follows once
    // the Axes dialog has closed. `seen` tells that it came.
    static void SetAxesWith(std::function<void(pellora::Dialog&)> fill, bool& seen) {
        bool axes = false;
        WhenDialogShows(
            IDD_AXES, [](pellora::Dialog& d) { d.sendCommand(pellora::IDOK); }, &axes);
        QTimer::singleShot(400, [fill, &seen] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<pellora::Dialog*>(widget);
                    d && d->isVisible() && d->templateId() == IDD_AXIS_SIZE) {
                    seen = true;
                    fill(*d);
                    // Whatever the fields hold, the dialog does not stay open for ever.
                    if (d->isVisible()) d->sendCommand(pellora::IDCANCEL);
                }
        });
        DefineOnCmdMsg(ID_SET_AXES);
        EXPECT_TRUE(axes);
    }
    void Drag(double x1, double y1, double x2, double y2) {
        DragModelPoints(*view_, x1, y1, x2, y2);
        ProcessEvents();
    }
    void Click(double x, double y) {
        ClickModelPoint(*view_, x, y);
        ProcessEvents();
    }
    // A bitmap file of `width` x `height` pixels at 1000 pixels a metre on paper, loaded as a picture.
    PictureNode Bitmap(const std::string& name, int width, int height) {
        const PictureBytes bytes =
            MakeBitmapFile(MakeImage(width, height, [](int, int) { return 0x808080u; }), 1000, 1000);
        folder_.Write(name, std::string(bytes.begin(), bytes.end()));
        PictureNode node;
        node.path = folder_.File(name);
        EXPECT_EQ(LoadPictureFile(node, DxfFitPageOf(ThePageSettings().page)), 1);
        return node;
    }
    // A placed picture of this program's own with the rectangle given, put at the front.
    void AddPicture(const std::string& name, float x1, float y1, float x2, float y2) {
        PictureNode node = Bitmap(name, 4, 4);
        node.x1 = x1, node.y1 = y1, node.x2 = x2, node.y2 = y2;
        node.placed = 1;
        TheSketchObjects().pictures.push_back(node);
    }
    static pellora::Dialog* Tool() { return TheDefineApplication().toolDialog; }
    static std::vector<std::string> Rows(pellora::Dialog& d) { return d.list(IDC_PICTURE_FILE_LIST).items(); }
    static std::vector<int> Selected(pellora::Dialog& d) {
        return d.list(IDC_PICTURE_FILE_LIST).selectedIndices();
    }

    TempFolder folder_;
};

TEST_F(AxesPicturesToolsTest, SketchAxesRoundsTheDraggedBoxToWholeIncrements) {
    bool seen = false;
    WhenDialogShows(
        IDD_AXES,
        [](pellora::Dialog& d) {
            EXPECT_TRUE(d.savePng(Output("axes")));
            d.check(IDC_AXIS_LEFT).setChecked(true);
            d.check(IDC_AXIS_BOTTOM).setChecked(true);
            d.check(IDC_AXIS_NUMBERS).setChecked(true);
            d.control(IDC_AXIS_TITLE_X).setText("Distance (m)  \t ");
            d.sendCommand(pellora::IDOK);
        },
        &seen);
    DefineOnCmdMsg(ID_SKETCH_AXES);
    ASSERT_TRUE(seen);
    EXPECT_EQ(CurrentInteractionMode(), M::SketchAxes);
    EXPECT_EQ(ThePageSettings().view[ViewOption::Axes], 1);
    const int undoCount = TheUndoRedo().GetUndoCount();
    Drag(3.2, -1.7, 47.9, 12.3);
    const AxesDisplay& axes = ThePageSettings().axes;
    EXPECT_EQ(axes.titleX, "Distance (m)");
    EXPECT_EQ(axes.owner, ObjectOwner::Define);
    EXPECT_NEAR(axes.xMinimum, 0.0, 1e-9);
    EXPECT_NEAR(axes.xMaximum, 50.0, 1e-9);
    EXPECT_EQ(axes.incrementCountX, 5);
    EXPECT_NEAR(axes.yMinimum, -2.0, 1e-9);
    EXPECT_NEAR(axes.yMaximum, 13.0, 1e-9);
    EXPECT_EQ(axes.incrementCountY, 15);
    EXPECT_EQ(Model().modified, 1);
    EXPECT_GT(TheUndoRedo().GetUndoCount(), undoCount);
    EXPECT_EQ(CurrentInteractionMode(), M::Idle);
}

TEST_F(AxesPicturesToolsTest, AxesTakesExactRangesAndRefusesABadIncrement) {
    ThePageSettings().view[ViewOption::Axes] = 0;
    bool size = false;
    SetAxesWith(
        [](pellora::Dialog& d) {
            EXPECT_TRUE(d.savePng(Output("axis-size")));
            d.control(IDC_AXIS_X_MINIMUM).setText("10");
            d.control(IDC_AXIS_X_INCREMENT).setText("-2");
            d.control(IDC_AXIS_X_COUNT).setText("4");
            d.control(IDC_AXIS_Y_MINIMUM).setText("-5");
            d.control(IDC_AXIS_Y_INCREMENT).setText("2.5");
            d.control(IDC_AXIS_Y_COUNT).setText("0");
            d.sendCommand(pellora::IDOK);  // refused: the increment is not above 0
            EXPECT_TRUE(d.isVisible());
            d.control(IDC_AXIS_X_INCREMENT).setText("2");
            d.sendCommand(pellora::IDOK);  // refused: a count of 0
            EXPECT_TRUE(d.isVisible());
            d.control(IDC_AXIS_Y_COUNT).setText("6");
            d.sendCommand(pellora::IDOK);
        },
        size);
    ASSERT_TRUE(size);
    const std::vector<std::string> texts = sink_->Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Data value must be a valid floating point number > 0.");
    EXPECT_EQ(texts[1], "Data value must be an integer > 0.");
    const AxesDisplay& a = ThePageSettings().axes;
    EXPECT_DOUBLE_EQ(a.xMinimum, 10.0);
    EXPECT_DOUBLE_EQ(a.xMaximum, 18.0);
    EXPECT_EQ(a.incrementCountX, 4);
    EXPECT_DOUBLE_EQ(a.yMinimum, -5.0);
    EXPECT_DOUBLE_EQ(a.yMaximum, 10.0);
    EXPECT_EQ(a.incrementCountY, 6);
    EXPECT_EQ(ThePageSettings().view[ViewOption::Axes], 1);
}

// A page file holds at most 1000 increments an axis: the Axis Size dialog takes a larger count as 1000,
// so the model saved with its axes opens again with them, and with everything else on its page.
TEST_F(AxesPicturesToolsTest, AxisCountsBeyondWhatAPageFileHoldsAreTakenAsTheMostItHolds) {
    bool size = false;
    SetAxesWith(
        [](pellora::Dialog& d) {
            d.control(IDC_AXIS_X_MINIMUM).setText("0");
            d.control(IDC_AXIS_X_INCREMENT).setText("0.01");
            d.control(IDC_AXIS_X_COUNT).setText("1001");
            d.control(IDC_AXIS_Y_MINIMUM).setText("0");
            d.control(IDC_AXIS_Y_INCREMENT).setText("0.01");
            d.control(IDC_AXIS_Y_COUNT).setText("2147483647");
            d.sendCommand(pellora::IDOK);
        },
        size);
    ASSERT_TRUE(size);
    EXPECT_EQ(ThePageSettings().axes.incrementCountX, 1000);
    EXPECT_EQ(ThePageSettings().axes.incrementCountY, 1000);

    Model().dataFilePath = folder_.File("axes.qnd");
    ASSERT_EQ(WriteModelFiles(), 1);
    sink_->Clear();
    ASSERT_EQ(OpenModelFile(kImportDataFile), 1);
    EXPECT_EQ(sink_->Count(), 0u) << (sink_->Texts().empty() ? "" : sink_->Texts()[0]);
    EXPECT_EQ(ThePageSettings().axes.incrementCountX, 1000);
    EXPECT_EQ(ThePageSettings().axes.incrementCountY, 1000);
}

TEST_F(AxesPicturesToolsTest, ImportPicturePutsTheLowerLeftCornerOnTheGridWhenSnapping) {
    PictureNode chosen = Bitmap("import.bmp", 20, 10);
    TheDefineApplication().pictureChooser = [chosen](const std::string&, int, bool) {
        return std::optional<PictureNode>(chosen);
    };
    GridSettings& grid = ThePageSettings().grid;
    grid.snap = 1;
    grid.display = 1;
    DefineOnCmdMsg(ID_FILE_IMPORT_PICTURE);
    EXPECT_EQ(CurrentInteractionMode(), M::PlacePicture);
    Click(3.3, 4.6);
    EXPECT_EQ(CurrentInteractionMode(), M::Idle);
    const std::vector<PictureNode>& pictures = TheSketchObjects().pictures;
    ASSERT_EQ(pictures.size(), 2u);
    const PictureNode& p = pictures.front();  // the back of the list
    EXPECT_EQ(p.placed, 1);
    double gx = 0, gy = 0;
    SnapPointToGrid(grid, 3.3, 4.6, gx, gy);
    EXPECT_FLOAT_EQ(p.x1, static_cast<float>(gx));
    EXPECT_FLOAT_EQ(p.y1, static_cast<float>(gy));
    double w = 0, h = 0;
    ASSERT_TRUE(GetPictureNaturalSize(p, ThePageSettings().mapping, w, h));
    EXPECT_NEAR(p.x2 - p.x1, w, 1e-4);
    EXPECT_NEAR(p.y2 - p.y1, h, 1e-4);
    EXPECT_EQ(Model().modified, 1);
}

// An imported picture saved with the model opens again with its image: drawn, and with the natural size
// that Place and Scale go by.
TEST_F(AxesPicturesToolsTest, ImportedPictureOpensAgainWithItsImageAndNaturalSize) {
    PictureNode chosen = Bitmap("site.bmp", 30, 12);
    TheDefineApplication().pictureChooser = [chosen](const std::string&, int, bool) {
        return std::optional<PictureNode>(chosen);
    };
    DefineOnCmdMsg(ID_FILE_IMPORT_PICTURE);
    Click(2, 3);
    ASSERT_EQ(TheSketchObjects().pictures.size(), 2u);
    const PictureNode placed = TheSketchObjects().pictures.front();
    double width = 0, height = 0;
    ASSERT_TRUE(GetPictureNaturalSize(placed, ThePageSettings().mapping, width, height));

    // Save As, then File Open on the same file.
    const std::string path = folder_.File("pictures.qnd");
    InstallDefineFileChoosers({[path] { return path; }, [path] { return path; }});
    DefineOnCmdMsg(ID_FILE_SAVE_AS);
    ASSERT_EQ(Model().modified, 0);
    sink_->Clear();
    DefineOnCmdMsg(ID_FILE_OPEN);
    EXPECT_EQ(sink_->Count(), 0u) << (sink_->Texts().empty() ? "" : sink_->Texts()[0]);
    EXPECT_EQ(Model().dataFilePath, path);
    const std::vector<PictureNode>& pictures = TheSketchObjects().pictures;
    ASSERT_EQ(pictures.size(), 2u);
    const PictureNode& p = pictures.front();
    EXPECT_EQ(p.kind, PictureKind::Bitmap);
    EXPECT_TRUE(p.found);
    EXPECT_NE(ImageOf(p), nullptr);
    double w = 0, h = 0;
    EXPECT_TRUE(GetPictureNaturalSize(p, ThePageSettings().mapping, w, h));
    EXPECT_NEAR(w, width, 1e-6);
    EXPECT_NEAR(h, height, 1e-6);
    EXPECT_NEAR(p.x2 - p.x1, placed.x2 - placed.x1, 1e-4);
    EXPECT_NEAR(p.y2 - p.y1, placed.y2 - placed.y1, 1e-4);
}

TEST_F(AxesPicturesToolsTest, ModifyPicturesListsMovesDeletesAndCancelPutsBack) {
    // From the back: the objects layer, Q, P; then three more at the front for the five-row case.
    AddPicture("q.bmp", 0, 0, 1, 1);
    AddPicture("p.bmp", 2, 0, 3, 1);
    Model().modified = 0;
    DefineOnCmdMsg(ID_MODIFY_PICTURES);
    pellora::Dialog* d = Tool();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->templateId(), IDD_MODIFY_PICTURES);
    EXPECT_EQ(CurrentInteractionMode(), M::ModifyPictures);
    EXPECT_EQ(Rows(*d),
              (std::vector<std::string>{folder_.File("p.bmp"), folder_.File("q.bmp"), "PELLORA Objects"}));
    EXPECT_EQ(Selected(*d), std::vector<int>{2});
    EXPECT_FALSE(d->button(IDC_PICTURE_DELETE).isEnabled());
    EXPECT_TRUE(d->savePng(Output("modify-pictures")));
    d->sendCommand(pellora::IDCANCEL);
    ProcessEvents();

    AddPicture("r.bmp", 4, 0, 5, 1);
    AddPicture("s.bmp", 6, 0, 7, 1);
    DefineOnCmdMsg(ID_MODIFY_PICTURES);
    d = Tool();
    ASSERT_NE(d, nullptr);
    // Rows: s, r, p, q, objects. Up on rows 2 and 3 selects rows 1 and 2.
    pellora::ListHandle list = d->list(IDC_PICTURE_FILE_LIST);
    list.setSelected(-1, false);
    list.setSelected(2, true);
    list.setSelected(3, true);
    d->sendCommand(IDC_PICTURE_FILE_LIST, 0, {}, pellora::Notify::SelectionChange);
    EXPECT_TRUE(d->button(IDC_PICTURE_UP).isEnabled());
    d->sendCommand(IDC_PICTURE_UP);
    EXPECT_EQ(Selected(*d), (std::vector<int>{1, 2}));
    EXPECT_EQ(Rows(*d)[1], folder_.File("p.bmp"));
    EXPECT_EQ(Rows(*d)[2], folder_.File("q.bmp"));
    // Delete the two, then Cancel: the list and the modified flag as they were.
    d->sendCommand(IDC_PICTURE_DELETE);
    EXPECT_EQ(Rows(*d).size(), 3u);
    EXPECT_EQ(Model().modified, 1);
    d->sendCommand(pellora::IDCANCEL);
    ProcessEvents();
    EXPECT_EQ(Tool(), nullptr);
    EXPECT_EQ(CurrentInteractionMode(), M::Idle);
    EXPECT_EQ(Model().modified, 0);
    const std::vector<PictureNode>& pictures = TheSketchObjects().pictures;
    ASSERT_EQ(pictures.size(), 5u);
    EXPECT_EQ(pictures[1].path, folder_.File("q.bmp"));
    EXPECT_EQ(pictures[2].path, folder_.File("p.bmp"));
    for (const PictureNode& p : pictures)
        if (p.kind != PictureKind::ObjectsLayer) {
            EXPECT_NE(ImageOf(p), nullptr) << p.path;
        }
}

TEST_F(AxesPicturesToolsTest, ScalePictureStretchesThePictureBetweenItsReferencePoints) {
    AddPicture("p.bmp", 0, 0, 8, 6);
    DefineOnCmdMsg(ID_MODIFY_PICTURES);
    pellora::Dialog* pictures = Tool();
    ASSERT_NE(pictures, nullptr);
    Click(4, 3);  // on the picture: its row alone
    EXPECT_EQ(Selected(*pictures), std::vector<int>{0});
    ASSERT_TRUE(pictures->button(IDC_PICTURE_SCALE).isEnabled());
    pictures->sendCommand(IDC_PICTURE_SCALE);
    ProcessEvents();
    pellora::Dialog* scale = Tool();
    ASSERT_NE(scale, nullptr);
    ASSERT_EQ(scale->templateId(), IDD_SCALE_PICTURE);
    EXPECT_FALSE(pictures->isVisible());
    EXPECT_EQ(CurrentInteractionMode(), M::PictureReferencePoints);
    EXPECT_FALSE(scale->button(IDC_SCALE_APPLY).isEnabled());
    Click(0, 0);
    Click(3, 0);  // on A's row of the page: refused, B is wanted still
    EXPECT_EQ(ThePictureReferencePoints().count, 1);
    ASSERT_FALSE(sink_->Texts().empty());
    EXPECT_EQ(sink_->Texts().back(),
              "Reference points cannot aligned with each other.\nPlease define point B again.");
    Click(5, 5);
    EXPECT_EQ(ThePictureReferencePoints().count, 2);
    EXPECT_EQ(CurrentInteractionMode(), M::ScalePicture);
    EXPECT_TRUE(scale->button(IDC_SCALE_APPLY).isEnabled());
    EXPECT_TRUE(scale->savePng(Output("scale-picture")));
    // The picked points as they were picked, then where they are to lie.
    const PictureReferencePoints picked = ThePictureReferencePoints();
    scale->control(IDC_POINT_A_X).setText("0");
    scale->control(IDC_POINT_A_Y).setText("0");
    scale->control(IDC_POINT_B_X).setText("10");
    scale->control(IDC_POINT_B_Y).setText("0");
    scale->sendCommand(IDC_SCALE_APPLY);
    EXPECT_EQ(sink_->Texts().back(), "For the coordinates entered the picture will have no size.");
    scale->control(IDC_POINT_B_Y).setText("10");
    scale->sendCommand(IDC_SCALE_APPLY);
    // Scaled in model units about A: twice the size when B is twice as far from A as it was picked.
    const PictureNode& p = TheSketchObjects().pictures.back();
    const double fx = 10.0 / (picked.bx - picked.ax), fy = 10.0 / (picked.by - picked.ay);
    EXPECT_NEAR(p.x1, (0 - picked.ax) * fx, 1e-3);
    EXPECT_NEAR(p.x2, (8 - picked.ax) * fx, 1e-3);
    EXPECT_NEAR(p.y2, (6 - picked.ay) * fy, 1e-3);
    EXPECT_NEAR(std::fabs(p.x2 - p.x1), 8 * fx, 1e-3);
    // Close returns to Modify Pictures in its mode.
    scale->sendCommand(pellora::IDCANCEL);
    ProcessEvents();
    EXPECT_EQ(Tool(), pictures);
    EXPECT_TRUE(pictures->isVisible());
    EXPECT_EQ(CurrentInteractionMode(), M::ModifyPictures);
    pictures->sendCommand(pellora::IDOK);
    ProcessEvents();
    EXPECT_EQ(Tool(), nullptr);
    EXPECT_NEAR(std::fabs(TheSketchObjects().pictures.back().x2 - TheSketchObjects().pictures.back().x1),
                8 * fx, 1e-3);
}

}  // namespace
