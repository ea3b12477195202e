// One drawing on every surface: an image saved as PNG, an SVG file, a PDF page and a view, each
// checked by its pixels where the page puts them; and the order of the calls as a recording sees it.

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include "SamplePage.h"
#include "drawing/ui/PageView.h"
#include "platform/core/RecordingDeviceContext.h"
#include "platform/qt/DrawingTargets.h"
#include "support/PageTestSupport.h"

using namespace pellora::test;

namespace {

using pellora::DrawCallKind;

class DrawingTargets : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        sample_page::BuildMarkerSegments();
    }
    void TearDown() override {
        DeleteAllSegments();
        PageFixture::TearDown();
    }
    // The page at one pixel a unit (254 dots an inch): the page's y runs up from the image's bottom.
    static pellora::DrawingArea Area() {
        return pellora::DrawingArea{PagePoint{0, sample_page::kHeight}, sample_page::kWidth,
                                    sample_page::kHeight};
    }
    static QPoint OnePixelAUnit(PagePoint p) { return QPoint(p.x, sample_page::kHeight - p.y); }
};

TEST_F(DrawingTargets, APngShowsEveryPrimitiveWhereThePagePutsIt) {
    const QString path = QString::fromStdString(folder_.File("page.png"));
    ASSERT_TRUE(pellora::SaveDrawingPng(path, Area(), 254.0, sample_page::Draw));
    QImage image(path);
    ASSERT_EQ(image.size(), QSize(sample_page::kWidth, sample_page::kHeight));
    sample_page::Check(image.convertToFormat(QImage::Format_RGB32), OnePixelAUnit);
    // At half the resolution the page is half the size.
    EXPECT_EQ(pellora::RenderDrawingImage(Area(), 127.0, sample_page::Draw).size(), QSize(1500, 1000));
    // An area with nothing in it, or too large to hold, gives no image.
    EXPECT_TRUE(
        pellora::RenderDrawingImage(pellora::DrawingArea{{0, 0}, 0, 10}, 96.0, sample_page::Draw).isNull());
    EXPECT_TRUE(
        pellora::RenderDrawingImage(pellora::DrawingArea{{0, 0}, 2000000, 2000000}, 600.0, sample_page::Draw)
            .isNull());
}

TEST_F(DrawingTargets, AnSvgFileInPageUnitsShowsTheSame) {
    const QString path = QString::fromStdString(folder_.File("page.svg"));
    ASSERT_TRUE(pellora::SaveDrawingSvg(path, Area(), sample_page::Draw));
    QSvgRenderer svg(path);
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBox(), QRect(0, 0, sample_page::kWidth, sample_page::kHeight));
    // Qt's own reader draws thin lines smoothed over two pixels and knows no hatch patterns: the
    // filled figures are checked by their pixels, the rest in the file.
    QImage image(sample_page::kWidth, sample_page::kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    svg.render(&painter);
    painter.end();
    sample_page::CheckFills(image, OnePixelAUnit);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    for (const Pen& pen : DrawingPens)
        EXPECT_TRUE(text.contains(QString("stroke=\"%1\"").arg(sample_page::ToQColor(pen.colour).name())))
            << sample_page::ToQColor(pen.colour).name().toStdString();
    EXPECT_TRUE(text.contains("stroke-dasharray"));
    EXPECT_EQ(text.count("<pattern"), 6);
    EXPECT_TRUE(text.contains(">Turned<"));
    EXPECT_TRUE(text.contains(">Level text<"));
}

TEST_F(DrawingTargets, APdfPageHasTheAreasSize) {
    const QString path = QString::fromStdString(folder_.File("page.pdf"));
    ASSERT_TRUE(pellora::SaveDrawingPdf(path, Area(), sample_page::Draw));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    // 300 by 200 mm in points.
    const QRegularExpression box("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]");
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(pdf));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_NEAR(m.captured(1).toDouble(), 300.0 / 25.4 * 72.0, 1.0);
    EXPECT_NEAR(m.captured(2).toDouble(), 200.0 / 25.4 * 72.0, 1.0);
    EXPECT_GT(pdf.size(), 2000);
    // A file that cannot be written is refused.
    EXPECT_FALSE(pellora::SaveDrawingPdf(QString::fromStdString(folder_.File("no/such/page.pdf")), Area(),
                                         sample_page::Draw));
    EXPECT_FALSE(pellora::SaveDrawingSvg(QString::fromStdString(folder_.File("no/such/page.svg")), Area(),
                                         sample_page::Draw));
}

TEST_F(DrawingTargets, AViewShowsTheSameAtTheScreensResolution) {
    // A page larger than the sample, so that the view's window holds the whole sample.
    ThePageSettings().page = PageSetup{EngineeringUnit::Millimetres, 320.0, 220.0, 0.0, 0.0};
    ASSERT_EQ(UpdatePageMapping(), 1);
    PageView view(ThePageSettings());
    view.resize(1400, 1000);
    view.show();
    // Drawn in view coordinates: the page's lower-left corner is at the scroll origin.
    view.SetPagePainter([](pellora::DeviceContext& dc, const pellora::PageRect&) {
        const PageMapping& m = ThePageSettings().mapping;
        const PagePoint origin =
            dc.SetWindowOrigin(PagePoint{dc.WindowOrigin().x - m.scrollX, dc.WindowOrigin().y - m.scrollY});
        sample_page::Draw(dc);
        dc.SetWindowOrigin(origin);
    });
    const QImage image = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const PageMapping& m = ThePageSettings().mapping;
    sample_page::Check(image, [&](PagePoint p) {
        return view.ViewToClient(PagePoint{p.x + m.scrollX, p.y + m.scrollY});
    });
}

TEST_F(DrawingTargets, ARecordingSeesTheCallsInOrder) {
    pellora::RecordingDeviceContext dc;
    sample_page::Draw(dc);
    std::vector<DrawCallKind> kinds;
    for (const pellora::DrawCall& c : dc.Calls()) kinds.push_back(c.kind);
    using K = DrawCallKind;
    std::vector<K> expected(kDrawingPenCount, K::Line);
    expected.insert(expected.end(), kDrawingColourCount + 6, K::Rectangle);
    expected.insert(expected.end(), {K::Ellipse, K::Arc, K::Pie, K::Polygon});
    // The markers by shape: a rectangle, a triangle, four sides, a diamond, a circle and a cross.
    expected.insert(expected.end(), {K::Rectangle, K::Polygon, K::Line, K::Line, K::Line, K::Line, K::Polygon,
                                     K::Ellipse, K::Line, K::Line});
    expected.insert(expected.end(), {K::Text, K::Text, K::Text});
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(dc.Calls()[8].pen, DrawingPens[8]);
    EXPECT_EQ(dc.Calls()[kDrawingPenCount + 3].brush, DrawingBrushes[3]);
    EXPECT_EQ(dc.Calls().back().text, "Level text");
    EXPECT_EQ(dc.Calls()[dc.Calls().size() - 2].font.escapement, 900);
}

// Text on a transparent background leaves what lies behind it, also right after a shape drawn on an
// opaque background; on an opaque background the box of the text takes the background colour.
TEST_F(DrawingTargets, TextCoversWhatLiesBehindOnlyOnAnOpaqueBackground) {
    const pellora::ColourRef grey = pellora::PaletteRgb(128, 128, 128);
    struct Case {
        pellora::BackgroundMode mode;
        bool covered;
    } cases[] = {{pellora::BackgroundMode::Transparent, false}, {pellora::BackgroundMode::Opaque, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.covered ? "opaque" : "transparent");
        const QImage image = pellora::RenderDrawingImage(Area(), 254.0, [&](pellora::DeviceContext& dc) {
            dc.SetBackgroundColour(pellora::PaletteRgb(255, 255, 255));
            dc.SetBackgroundMode(pellora::BackgroundMode::Opaque);
            dc.SelectPen(pellora::Pen{pellora::PenStyle::Null, 1, 0});
            dc.SelectBrush(pellora::Brush{pellora::BrushStyle::Solid, grey, {}});
            dc.Rectangle(PageRect{100, 900, 1900, 100});
            pellora::LogFont font{};
            std::snprintf(font.faceName, sizeof font.faceName, "DejaVu Sans");
            font.height = -200;
            dc.SelectFont(font);
            dc.SetTextAlign(pellora::kTextAlignLeft | pellora::kTextAlignBottom);
            dc.SetBackgroundMode(c.mode);
            dc.TextOut(300, 300, "HHH");
        });
        ASSERT_FALSE(image.isNull());
        // The inside of the letters' box: strokes, and grey or white between them.
        int white = 0;
        for (int x = 300; x < 500; ++x)
            for (int y = 330; y < 450; ++y) white += QColor(image.pixel(OnePixelAUnit({x, y}))) == Qt::white;
        if (c.covered)
            EXPECT_GT(white, 1000);
        else
            EXPECT_EQ(white, 0);
    }
}

}  // namespace
