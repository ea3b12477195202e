// The results page leaving the program and the view's zoom commands, on the solved linear field: zoom
// in and out coming back to where they started, Zoom Out without history showing the page, Snap Grid
// switching the grid display with snapping, a DXF export, and a print into a PDF file that, rendered,
// shows the picture's shading.

#include "results_ui/ContourWindowTestSupport.h"

#include <QImage>
#include <QPrinter>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "drawing/PageSettings.h"
#include "drawing/ui/PageZoom.h"
#include "drawing/ui/PrintCommand.h"
#include "presentation/DrawingExtents.h"
#include "presentation/ResultsPicture.h"
#include "results/ContourCommandIds.h"
#include "results/ui/ContourCommands.h"
#include "results/ui/PreferencesDialog.h"
#include "results/ui/ResultsPageCommands.h"
#include "results/ui/ZoomGridDialogs.h"

using namespace pellora;
using namespace pellora::test;

namespace {

class ResultsPageCommands : public ContourWindowTest {
protected:
    void SetUp() override {
        ContourWindowTest::SetUp();
        ASSERT_FALSE(OpenSolvedProblem(false).empty());
        ProcessEventsUntil([] { return !ContourApp().reloadInProgress; });
        ProcessEvents();
        TheZoomHistory() = ZoomHistory{};
    }
    static float Zoom() { return ThePageSettings().mapping.zoom; }
};

TEST_F(ResultsPageCommands, ZoomInAndOutComeBackAndOutWithoutHistoryShowsThePage) {
    const float start = Zoom();
    double cx = 0, cy = 0;
    GetViewCentre(View(), cx, cy);
    // Zoom In chosen twice cancels its box.
    ASSERT_TRUE(ContourOnCmdMsg(kZoomInCommand));
    EXPECT_EQ(ContourToolMode(), ContourTool::ZoomIn);
    ASSERT_TRUE(ContourOnCmdMsg(kZoomInCommand));
    EXPECT_EQ(ContourToolMode(), ContourTool::None);
    // A dragged box zooms in; Zoom Out comes back to the zoom and the centre of before.
    TheContourToolHooks().zoomToBox(0.2, 0.2, 0.4, 0.4);
    EXPECT_GT(Zoom(), start);
    ASSERT_TRUE(ContourOnCmdMsg(kZoomOutCommand));
    EXPECT_FLOAT_EQ(Zoom(), start);
    double bx = 0, by = 0;
    GetViewCentre(View(), bx, by);
    EXPECT_NEAR(bx, cx, 0.02);
    EXPECT_NEAR(by, cy, 0.02);
    // With the history empty Zoom Out shows the page, as Zoom Page does.
    ASSERT_TRUE(ContourOnCmdMsg(kZoomPercentCommand));
    EXPECT_FLOAT_EQ(Zoom(), 1.0f);
    TheZoomHistory().count = 0;
    ASSERT_TRUE(ContourOnCmdMsg(kZoomOutCommand));
    const float page = Zoom();
    ASSERT_TRUE(ContourOnCmdMsg(kZoomPercentCommand));
    ASSERT_TRUE(ContourOnCmdMsg(kZoomPageCommand));
    EXPECT_FLOAT_EQ(Zoom(), page);
    EXPECT_EQ(TheZoomHistory().count, 0);
    // Zoom Objects fits the mesh: a unit square is far smaller than the page.
    ASSERT_TRUE(ContourOnCmdMsg(kZoomObjectsCommand));
    EXPECT_GT(Zoom(), page);
    EXPECT_EQ(TheZoomHistory().count, 1);
}

TEST_F(ResultsPageCommands, SnapGridSwitchesTheGridDisplayWithSnapping) {
    GridSettings& grid = ThePageSettings().grid;
    grid.snap = grid.display = 0;
    ASSERT_TRUE(ContourOnCmdMsg(kSnapGridCommand));
    EXPECT_EQ(grid.snap, 1);
    EXPECT_EQ(grid.display, 1);
    ASSERT_TRUE(ContourOnCmdMsg(kSnapGridCommand));
    EXPECT_EQ(grid.snap, 0);
    EXPECT_EQ(grid.display, 0);
}

TEST_F(ResultsPageCommands, TheDxfExportIsAReleaseTwelveFile) {
    const std::string path = folder_.File("picture.dxf");
    ASSERT_EQ(ExportResultsDxf(path), 1);
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("  0\r\nSECTION\r\n", 0), 0u);
    EXPECT_NE(text.find("AC1009"), std::string::npos);
    EXPECT_NE(text.find("ENTITIES"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 5), "EOF\r\n");
}

TEST_F(ResultsPageCommands, APrintIntoAPdfShowsTheShading) {
    TheResultsModel().view[kShowContourShading] = 1;
    ASSERT_EQ(HasDrawableContent(), 1);
    float box[4];
    ASSERT_EQ(ComputeDrawingExtents(box), 1);
    const std::string pdf = folder_.File("page.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    PrintRequest request;
    request.x1 = box[0];
    request.y1 = box[1];
    request.x2 = box[2];
    request.y2 = box[3];
    request.zoom = 1.0f;
    const int pages = PrintWithProgress(
        printer, ThePageSettings(), request,
        [](DeviceContext& dc, const PageRect& area) { DrawResults(dc, area, 0); }, "page", &Frame());
    ASSERT_EQ(pages, 1);
    const std::string png = folder_.File("page");
    ASSERT_EQ(std::system(("pdftoppm -r 50 -png -singlefile '" + pdf + "' '" + png + "'").c_str()), 0);
    QImage image(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(image.isNull());
    // The shading runs through strong colours; white paper and black lines have none.
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.saturation() > 100 && c.value() > 100) ++coloured;
        }
    EXPECT_GT(coloured, 100);
}

}  // namespace

namespace {

class ZoomGridDialogs : public ResultsPageCommands {
protected:
    std::unique_ptr<Dialog> Make(int templateId, DialogProc proc) {
        std::unique_ptr<Dialog> d(
            Dialog::Create(templateId, &Frame(), std::move(proc), DialogMode::Modeless));
        if (d) d->show();
        return d;
    }
};

TEST_F(ZoomGridDialogs, TheZoomDialogChecksTheButtonOfItsPercentageAndRefusesTooMuch) {
    ThePageSettings().mapping.zoom = 1.25f;
    std::unique_ptr<Dialog> d = Make(IDD_ZOOM, ContourZoomDialogProc);
    ASSERT_TRUE(d);
    EXPECT_FLOAT_EQ(ThePageSettings().mapping.zoom, 1.25f);
    for (int id = 660; id <= 663; ++id) EXPECT_FALSE(d->check(id).isChecked()) << id;
    EXPECT_EQ(d->control(664).text(), "125");
    d->savePng(std::string(PELLORA_TEST_OUTPUT) + "/zoom-dialog.png");  // for people to look at
    d->control(664).setText("150");
    d->notify(664, Notify::KillFocus);
    EXPECT_TRUE(d->check(662).isChecked());
    d->check(660).setChecked(true);
    d->notify(660, Notify::Clicked);
    EXPECT_EQ(d->control(664).text(), " 50");
    // Bad and too large values keep the dialog open and the zoom as it was.
    const float largest = ThePageSettings().mapping.largestZoom;
    for (const std::string& text :
         {std::string("0"), std::string("abc"), std::to_string(largest * 100.0f + 10.0f)}) {
        Sink().Clear();
        d->control(664).setText(text);
        d->notify(1, Notify::Clicked);
        EXPECT_FALSE(d->isEnded()) << text;
        EXPECT_EQ(Shown().size(), 1u) << text;
        EXPECT_FLOAT_EQ(ThePageSettings().mapping.zoom, 1.25f);
    }
    d->control(664).setText("200");
    d->notify(1, Notify::Clicked);
    EXPECT_TRUE(d->isEnded());
    EXPECT_FLOAT_EQ(ThePageSettings().mapping.zoom, 2.0f);
}

TEST_F(ZoomGridDialogs, TheGridIsSquareOnPaperAndSnappingNeedsTheDisplay) {
    PageSettings& page = ThePageSettings();
    page.scale.horizontalScale = 100.0f;
    page.scale.verticalScale = 200.0f;  // r = 2
    page.grid = GridSettings{};
    UpdatePageMapping();
    std::unique_ptr<Dialog> d = Make(IDD_GRID, ContourGridDialogProc);
    ASSERT_TRUE(d);
    EXPECT_FLOAT_EQ(page.scale.verticalScale, 200.0f);
    d->control(617).setText("20");
    d->notify(617, Notify::KillFocus);
    EXPECT_EQ(d->control(616).text(), "10");
    d->savePng(std::string(PELLORA_TEST_OUTPUT) + "/grid-dialog.png");  // for people to look at
    d->check(655).setChecked(true);
    d->notify(655, Notify::Clicked);
    EXPECT_TRUE(d->check(620).isChecked());
    d->check(620).setChecked(false);
    d->notify(620, Notify::Clicked);
    EXPECT_FALSE(d->check(655).isChecked());
    d->check(655).setChecked(true);
    d->notify(655, Notify::Clicked);
    // Y counts only through the X it produced.
    d->control(617).setText("7");
    d->notify(1, Notify::Clicked);
    ASSERT_TRUE(d->isEnded());
    EXPECT_FLOAT_EQ(page.grid.spacingX, 10.0f);
    EXPECT_FLOAT_EQ(page.grid.spacingY, 20.0f);
    EXPECT_EQ(page.grid.snap, 1);
    EXPECT_EQ(page.grid.display, 1);
}

}  // namespace

namespace {

TEST_F(ZoomGridDialogs, PreferencesRoundTheSizesKeepFlowPathsAndRefuseBadSizes) {
    ResultsModel& m = TheResultsModel();
    m.view[kShowFlowPaths] = 1;
    m.view[kShowIsoline] = 0;
    m.view[kIsolineParameter] = 7;
    const float nodeBefore = ThePageSettings().font.nodeNumberSize;
    std::unique_ptr<Dialog> d = Make(IDD_PREFERENCES, ContourPreferencesDialogProc());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->combo(646).count(), 23);
    d->savePng(std::string(PELLORA_TEST_OUTPUT) + "/preferences-dialog.png");  // for people to look at
    // A bad size: its message, the dialog stays and nothing is stored.
    // 2e6: beyond what the settings file reads back.
    for (const std::string& text : {std::string("0"), std::string("-2"), std::string("x"), std::string("2e6"),
                                    std::string("9999999.000000000000000e-7")}) {  // stored as 1e7
        Sink().Clear();
        d->combo(646).setText(text);
        d->notify(1, Notify::Clicked);
        EXPECT_FALSE(d->isEnded()) << text;
        ASSERT_EQ(Shown().size(), 1u) << text;
        EXPECT_EQ(Shown()[0], "Data value must be a valid floating point number.");
        EXPECT_FLOAT_EQ(ThePageSettings().font.nodeNumberSize, nodeBefore);
    }
    // Checking node numbers checks nodes; shading and material colours exclude each other.
    d->check(630).setChecked(false);
    d->notify(630, Notify::Clicked);
    d->check(632).setChecked(true);
    d->notify(632, Notify::Clicked);
    EXPECT_TRUE(d->check(630).isChecked());
    d->check(636).setChecked(true);
    d->notify(636, Notify::Clicked);
    EXPECT_FALSE(d->check(635).isChecked());
    d->combo(646).setText("9.95");
    d->combo(650).setText("10.04");
    d->notify(1, Notify::Clicked);
    ASSERT_TRUE(d->isEnded());
    EXPECT_FLOAT_EQ(ThePageSettings().font.nodeNumberSize, 10.0f);
    EXPECT_FLOAT_EQ(ThePageSettings().font.axesSize, 10.0f);
    EXPECT_EQ(m.view[kShowFlowPaths], 1);  // the dialog has no box for it
    EXPECT_EQ(m.view[kShowNodeNumbers], 1);
    EXPECT_EQ(m.view[kShowIsoline], 0);
    EXPECT_EQ(m.view[kIsolineParameter], 7);
    EXPECT_TRUE(m.contourModified);
}

}  // namespace
