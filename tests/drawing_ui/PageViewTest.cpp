// The page view: the page in its window, mouse input in page and model units, cursors by mode, the
// feedback overlay, scrolling and zooming.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

#include "drawing/DrawingState.h"
#include "drawing/ui/PageView.h"
#include "drawing/ui/PageZoom.h"
#include "drawing/ui/ZoomGridDialogs.h"
#include "platform_qt/ChartImageProbe.h"
#include "support/PageTestSupport.h"
#include "support/QtTestApplication.h"

using namespace pellora::test;

namespace {

class PageViewTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        ASSERT_EQ(UpdatePageMapping(), 1);
        view_ = std::make_unique<PageView>(ThePageSettings());
        view_->resize(1200, 900);
        view_->show();
        Grab();
    }
    void TearDown() override {
        view_.reset();
        PageFixture::TearDown();
    }
    QImage Grab() { return view_->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), QPointF(view_->viewport()->mapToGlobal(at)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(view_->viewport(), &event);
    }
    static PageMapping& Mapping() { return ThePageSettings().mapping; }

    std::unique_ptr<PageView> view_;
};

TEST_F(PageViewTest, ThePageIsCentredAndOutlinedWithItsShadow) {
    // The built-in page (10.5 by 8 inches) is smaller than the window at this resolution.
    const PageMapping& m = Mapping();
    ASSERT_LT(m.pageWidth, m.clientWidth);
    const QImage image = Grab();
    const QPoint lowerLeft = view_->ViewToClient(PagePoint{m.scrollX, m.scrollY});
    const QPoint upperRight =
        view_->ViewToClient(PagePoint{m.scrollX + m.pageWidth, m.scrollY + m.pageHeight});
    EXPECT_NEAR(lowerLeft.x(), view_->viewport()->width() - upperRight.x(), 2);
    EXPECT_GE(pellora::test::ColourAround(
                  image, QPointF(lowerLeft.x(), (lowerLeft.y() + upperRight.y()) / 2.0), Qt::black, 1),
              1);
    EXPECT_TRUE(pellora::test::IsWhite(image.pixel((lowerLeft + upperRight) / 2)));
    EXPECT_TRUE(pellora::test::IsWhite(image.pixel(lowerLeft.x() - 10, lowerLeft.y() - 10)));
    // The shadow: black just right of the page's right edge, below its top.
    const QPoint shadow =
        view_->ViewToClient(PagePoint{m.scrollX + m.pageWidth + 10, m.scrollY + m.pageHeight / 2});
    EXPECT_TRUE(pellora::test::IsDark(image.pixel(shadow)));
    EXPECT_EQ(m.pickRadius, PageView::kPickRadius);
    EXPECT_FALSE(view_->verticalScrollBar()->isEnabled());
}

TEST_F(PageViewTest, MouseInputArrivesInPageAndModelUnits) {
    std::vector<PageView::MouseInput> downs, moves, ups;
    view_->SetInputHandlers(PageView::InputHandlers{
        [&](const PageView::MouseInput& in) { downs.push_back(in); },
        [&](const PageView::MouseInput& in) { moves.push_back(in); },
        [&](const PageView::MouseInput& in) { ups.push_back(in); }, nullptr, nullptr});
    const QPoint at(400, 300);
    Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, at + QPoint(20, 0), Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, at + QPoint(20, 0), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(downs.size(), 1u);
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(downs[0].button, Qt::LeftButton);
    EXPECT_EQ(downs[0].pixel, at);
    // The view point goes back to the pixel, and the model point to the view point.
    EXPECT_EQ(view_->ViewToClient(downs[0].view), at);
    const PagePoint again = WorldToPage(static_cast<float>(downs[0].x), static_cast<float>(downs[0].y), 1);
    EXPECT_NEAR(again.x, downs[0].view.x, 1);
    EXPECT_NEAR(again.y, downs[0].view.y, 1);
    // 20 pixels right at 96 dots an inch is 5.3 mm of paper: 1.06 m at 1:200.
    EXPECT_NEAR(ups[0].x - downs[0].x, 20 * 25.4 / 96.0 * 200.0 / 1000.0, 0.01);
    EXPECT_EQ(ups[0].y, downs[0].y);
    // The page's own conversion from pixels uses the view's.
    double x = 0.0, y = 0.0;
    DeviceToWorld(at.x(), at.y(), x, y);
    EXPECT_DOUBLE_EQ(x, downs[0].x);
    EXPECT_DOUBLE_EQ(y, downs[0].y);
    // Hit-testing in page units: strictly within the pick radius of 20.
    EXPECT_TRUE(view_->WithinPickRadius(PagePoint{0, 0}, PagePoint{12, 15}));
    EXPECT_FALSE(view_->WithinPickRadius(PagePoint{0, 0}, PagePoint{12, 16}));
    // Texts are measured as the view measures them.
    std::unique_ptr<pellora::DeviceContext> measuring = ViewMeasuringContext();
    EXPECT_DOUBLE_EQ(measuring->PixelsPerUnitX(), view_->PixelsPerUnitX());
    EXPECT_EQ(measuring->WindowOrigin(), view_->WindowOrigin());
}

TEST_F(PageViewTest, EachInteractionModeHasItsCursorAndCaptureHoldsTheMouse) {
    view_->SetModeCursor(105, QCursor(Qt::CrossCursor));
    view_->SetInteractionMode(105);
    EXPECT_EQ(view_->viewport()->cursor().shape(), Qt::CrossCursor);
    view_->SetInteractionMode(7);
    EXPECT_EQ(view_->viewport()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(view_->InteractionMode(), 7);
    view_->CaptureMouse();
    EXPECT_TRUE(view_->MouseCaptured());
    view_->ReleaseMouse();
    EXPECT_FALSE(view_->MouseCaptured());
}

TEST_F(PageViewTest, FeedbackDrawnTwiceIsGoneAndThePageUnderItStays) {
    const QImage before = Grab();
    const PagePoint a = view_->ClientToView(QPoint(200, 200)), b = view_->ClientToView(QPoint(300, 260));
    auto rubberBand = [&] {
        pellora::DeviceContext& overlay = view_->Overlay();
        overlay.SetRasterOp(pellora::RasterOp::Invert);
        overlay.SelectPen(pellora::Pen{});
        overlay.SelectBrush(pellora::Brush{pellora::BrushStyle::Hollow});
        overlay.Rectangle(pellora::PageRect{a.x, a.y, b.x, b.y});
    };
    rubberBand();
    EXPECT_EQ(view_->OverlayFigures().Figures().size(), 1u);
    QImage shown = Grab();
    // The outline inverts the white page: black on its edge, the inside untouched.
    EXPECT_TRUE(pellora::test::IsDark(shown.pixel(view_->ViewToClient(PagePoint{a.x, (a.y + b.y) / 2}))));
    EXPECT_EQ(shown.pixel(250, 230), before.pixel(250, 230));
    EXPECT_EQ(view_->PageImage(), before);
    rubberBand();
    EXPECT_TRUE(view_->OverlayFigures().Figures().empty());
    EXPECT_EQ(Grab(), before);

    // What is drawn plainly stays until the page is painted again.
    pellora::DeviceContext& overlay = view_->Overlay();
    overlay.SetRasterOp(pellora::RasterOp::Copy);
    overlay.MoveTo(a.x, a.y);
    overlay.LineTo(b.x, a.y);
    overlay.MoveTo(a.x, a.y);
    overlay.LineTo(b.x, a.y);
    EXPECT_EQ(view_->OverlayFigures().Figures().size(), 2u);
    view_->InvalidatePage();
    EXPECT_TRUE(view_->OverlayFigures().Figures().empty());
}

TEST_F(PageViewTest, APageLargerThanTheWindowScrollsByItsBars) {
    view_->SetZoom(4.0f);
    Grab();
    const PageMapping& m = Mapping();
    ASSERT_GT(m.pageHeight, m.clientHeight);
    EXPECT_TRUE(view_->verticalScrollBar()->isEnabled());
    EXPECT_EQ(view_->verticalScrollBar()->maximum(), 32767);
    // The page starts with its bottom edge at the window's bottom.
    EXPECT_EQ(m.scrollY, -m.pageHeight);
    view_->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(m.scrollY, -m.pageHeight - 100);
    view_->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(m.scrollY, m.clientHeight - 2 * m.pageHeight);
    Grab();
    EXPECT_EQ(view_->verticalScrollBar()->value(), 0);
    view_->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(m.scrollX, 100 - m.clientWidth);
    Grab();
    EXPECT_GT(view_->horizontalScrollBar()->value(), 0);
    // A zoom the page cannot take is lowered to the largest it can.
    view_->SetZoom(1e9f);
    EXPECT_EQ(m.zoom, m.largestZoom);
}

// A line scroll moves the drawing 100 page units: 10 mm of paper at zoom 1. A move by an amount
// (as the zoom dialog's centring makes) shifts the origin but leaves the painting to its caller.
TEST_F(PageViewTest, ALineScrollIsTenMillimetresAndAMoveWaitsForThePaint) {
    view_->resize(400, 300);  // smaller than the page at zoom 1
    view_->SetZoom(1.0f);
    const PageMapping& m = Mapping();
    // A line across the page, halfway up.
    view_->SetPagePainter([&m](pellora::DeviceContext& dc, const pellora::PageRect&) {
        dc.SelectPen(pellora::Pen{});
        dc.MoveTo(m.scrollX, m.scrollY + m.pageHeight / 2);
        dc.LineTo(m.scrollX + m.pageWidth, m.scrollY + m.pageHeight / 2);
    });
    auto lineRow = [this] {
        const QImage image = Grab();
        for (int row = 0; row < image.height(); ++row)
            if (pellora::test::IsDark(image.pixel(image.width() / 2, row))) return row;
        return -1;
    };
    Grab();
    ASSERT_GT(m.pageHeight, 2 * m.clientHeight);
    // The line in the middle of the window, which shows y from -H to c - H.
    view_->ScrollVertical(ScrollRequest::Move, 0, m.scrollY - (m.clientHeight / 2 - 3 * m.pageHeight / 2));
    view_->InvalidatePage();
    const int before = lineRow();
    ASSERT_GT(before, 0);
    view_->ScrollVertical(ScrollRequest::LineForward);
    const double tenMillimetres = 100 * view_->PixelsPerUnitY();
    EXPECT_NEAR(before - lineRow(), tenMillimetres, 1.0);
    // A move changes the origin, not what is shown, until the page is painted again.
    const QImage shown = Grab();
    const int origin = m.scrollY;
    view_->ScrollVertical(ScrollRequest::Move, 0, 200);
    EXPECT_EQ(m.scrollY, origin - 200);
    EXPECT_EQ(Grab(), shown);
    view_->InvalidatePage();
    EXPECT_NEAR(lineRow() - (before - tenMillimetres), 2 * tenMillimetres, 1.0);
}

TEST_F(PageViewTest, TabGoesToTheToolDialogWhileOneIsOpen) {
    QWidget dialog;
    QLineEdit* first = new QLineEdit(&dialog);
    QLineEdit* second = new QLineEdit(&dialog);
    second->move(0, 40);
    dialog.show();
    ProcessEvents();
    QWidget* open = nullptr;
    view_->SetToolDialogSource([&open] { return open; });
    for (bool withDialog : {false, true}) {
        open = withDialog ? &dialog : nullptr;
        QApplication::setActiveWindow(view_.get());
        view_->setFocus();
        ProcessEvents();
        ASSERT_TRUE(view_->hasFocus());
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(view_.get(), &tab);
        ProcessEvents();
        EXPECT_EQ(first->hasFocus(), withDialog);
        EXPECT_FALSE(second->hasFocus());
    }
    // The control that had the focus in the dialog gets it back.
    second->setFocus();
    QApplication::setActiveWindow(view_.get());
    view_->setFocus();
    ProcessEvents();
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(view_.get(), &tab);
    ProcessEvents();
    EXPECT_TRUE(second->hasFocus());
}

}  // namespace

// Zoom Objects shows the whole drawing in the window, also where the drawing reaches beyond the page
// (the view cannot scroll past the page's edge: the page is centred, widened by the larger overhang).
// The built-in page shows x -5 .. 48.34 and y -5 .. 35.64 metres.
TEST_F(PageViewTest, ZoomObjectsShowsTheWholeDrawingEvenBeyondThePage) {
    const struct {
        const char* what;
        float box[4];  // x minimum, y minimum, x maximum, y maximum
    } cases[] = {
        {"inside the page", {10.0f, 5.0f, 20.0f, 12.0f}},
        {"beyond the left edge", {-20.0f, 0.0f, 40.0f, 30.0f}},
        {"beyond the top and right edges", {0.0f, 0.0f, 60.0f, 50.0f}},
        {"a small drawing near a corner", {-4.0f, -4.0f, -2.0f, -3.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view_->SetZoom(1.0f);
        ZoomView(*view_, ZoomKind::Objects, [&c](float box[4]) {
            std::copy(c.box, c.box + 4, box);
            return true;
        });
        Grab();
        const QRect client = view_->viewport()->rect();
        // Within a hundredth of a zoom step of the window's edge.
        const QRect room = client.adjusted(-client.width() / 50, -client.height() / 50, client.width() / 50,
                                           client.height() / 50);
        for (const auto& [x, y] : {std::pair{c.box[0], c.box[1]}, std::pair{c.box[2], c.box[3]}}) {
            const QPoint at = view_->ViewToClient(WorldToPage(x, y, 1));
            EXPECT_TRUE(room.contains(at)) << x << ", " << y << " at " << at.x() << ", " << at.y() << " of "
                                           << client.width() << " x " << client.height();
        }
    }
}

namespace {

// The model width and height the view's client area shows at the current zoom.
void VisibleModelSize(double& width, double& height) {
    const PageMapping& m = ThePageSettings().mapping;
    width = m.clientWidth * (m.xMaximum - m.xMinimum) / m.pageWidth;
    height = m.clientHeight * (m.yMaximum - m.yMinimum) / m.pageHeight;
}

void ZoomToBox(PageView& view, std::initializer_list<float> box) {
    std::copy(box.begin(), box.end(), TheZoomHistory().box);
    ZoomView(view, ZoomKind::Box, nullptr);
}

}  // namespace

TEST_F(PageViewTest, ZoomOutStepsBackThroughTheZoomInsAndThenShowsThePage) {
    TheZoomHistory() = ZoomHistory{};
    struct View {
        float zoom;
        double x, y;
    };
    auto now = [this] {
        Grab();
        View v{Mapping().zoom, 0.0, 0.0};
        GetViewCentre(*view_, v.x, v.y);
        return v;
    };
    const View start = now();
    ZoomToBox(*view_, {10.0f, 5.0f, 30.0f, 20.0f});
    const View first = now();
    ZoomToBox(*view_, {15.0f, 8.0f, 20.0f, 12.0f});
    EXPECT_GT(Mapping().zoom, first.zoom);
    for (const View& back : {first, start}) {
        ZoomOut(*view_, nullptr);
        const View v = now();
        EXPECT_FLOAT_EQ(v.zoom, back.zoom);
        EXPECT_NEAR(v.x, back.x, 0.05);
        EXPECT_NEAR(v.y, back.y, 0.05);
    }
    EXPECT_EQ(TheZoomHistory().count, 1);
    ZoomOut(*view_, nullptr);  // nothing left to step back to: the page
    const float outZoom = now().zoom;
    EXPECT_EQ(TheZoomHistory().count, 0);
    view_->SetZoom(3.0f);
    ZoomView(*view_, ZoomKind::Page, nullptr);
    EXPECT_FLOAT_EQ(now().zoom, outZoom);
    double width = 0, height = 0;
    VisibleModelSize(width, height);
    // The page (53.34 by 40.64 m) with 4 % on every side just fits in one direction.
    const double fit = std::min(width / (53.34 * 1.08), height / (40.64 * 1.08));
    EXPECT_NEAR(fit, 1.0, 0.01 / outZoom + 0.005);  // the zoom is rounded to the nearest 0.01
}

TEST_F(PageViewTest, TheZoomHistoryHoldsEighteenViews) {
    TheZoomHistory() = ZoomHistory{};
    std::vector<float> before;
    for (int i = 0; i < 20; ++i) {
        before.push_back(Mapping().zoom);
        if (i % 2 == 0)
            ZoomToBox(*view_, {10.0f, 5.0f, 12.0f + i * 0.5f, 7.0f});
        else
            ZoomToBox(*view_, {0.0f, 0.0f, 40.0f - i, 30.0f});
        Grab();
    }
    EXPECT_EQ(TheZoomHistory().count, 19);
    // Zoom Ins beyond the 18th are not kept: the first step back is to the view before the 18th.
    for (int k = 17; k >= 0; --k) {
        ZoomOut(*view_, nullptr);
        EXPECT_FLOAT_EQ(Mapping().zoom, before[k]) << k;
    }
    EXPECT_EQ(TheZoomHistory().count, 1);
}

// The zoom box of the drawing programs passes whatever number its text reads as.
TEST_F(PageViewTest, AZoomThatIsNotAPositiveNumberKeepsTheViewAndAValidOneKeepsTheCentre) {
    ZoomToBox(*view_, {15.0f, 8.0f, 20.0f, 12.0f});
    Grab();
    const PageMapping before = Mapping();
    double cx = 0, cy = 0;
    GetViewCentre(*view_, cx, cy);
    for (const float zoom :
         {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(zoom);
        SetZoomKeepingCentre(*view_, zoom);
        Grab();
        EXPECT_EQ(Mapping().zoom, before.zoom);
        EXPECT_EQ(Mapping().pageWidth, before.pageWidth);
        EXPECT_EQ(Mapping().pageHeight, before.pageHeight);
        EXPECT_EQ(Mapping().scrollX, before.scrollX);
        EXPECT_EQ(Mapping().scrollY, before.scrollY);
    }
    const float zoom = before.zoom / 2;
    SetZoomKeepingCentre(*view_, zoom);
    Grab();
    EXPECT_FLOAT_EQ(Mapping().zoom, zoom);
    double x = 0, y = 0;
    GetViewCentre(*view_, x, y);
    EXPECT_NEAR(x, cx, 0.05);
    EXPECT_NEAR(y, cy, 0.05);
}

TEST(ZoomToFitTest, TheZoomIsRoundedToAHundredthAndStaysPositive) {
    const struct {
        float zoom;
        double width, target;
        float expected;
    } cases[] = {
        {1.0f, 12.34, 10.0, 1.23f},  // 1.234
        {2.0f, 6.17, 10.0, 1.23f},   // 1.234 again
        {1.0f, 1.0, 1000.0, 0.01f},  // 0.001 would round to 0
        {0.5f, 10.0, 4.0, 1.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // The narrower fit decides: height has room to spare.
        EXPECT_FLOAT_EQ(ZoomToFit(c.zoom, c.width, 1e6, c.target, 1.0), c.expected);
    }
}

TEST_F(PageViewTest, ZoomObjectsFitsTheDrawingWithMarginsOrThePageWidenedByTheOverhang) {
    const struct {
        const char* what;
        float drawing[4];
        double target[4];  // what the window must just hold
    } cases[] = {
        {"inside the page: 4 % margins", {10.0f, 5.0f, 30.0f, 12.0f}, {9.2, 4.72, 30.8, 12.28}},
        // The page is x -5 .. 48.34: 10 m past its right edge shows 10 m more on both sides.
        {"10 m past the right edge", {0.0f, 0.0f, 58.34f, 30.0f}, {-15.0, -1.2, 58.34, 31.2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view_->SetZoom(1.0f);
        TheZoomHistory().count = 5;
        ZoomView(*view_, ZoomKind::Objects, [&c](float box[4]) {
            std::copy(c.drawing, c.drawing + 4, box);
            return true;
        });
        Grab();
        EXPECT_EQ(TheZoomHistory().count, 1);
        double width = 0, height = 0;
        VisibleModelSize(width, height);
        const double fit =
            std::min(width / (c.target[2] - c.target[0]), height / (c.target[3] - c.target[1]));
        EXPECT_NEAR(fit, 1.0, 0.01 / Mapping().zoom + 0.005);
        double x = 0, y = 0;
        GetViewCentre(*view_, x, y);
        EXPECT_NEAR(x, (c.target[0] + c.target[2]) / 2, 0.1);
    }
}
