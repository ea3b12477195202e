#pragma once
// A page with every primitive of the drawing layer, and the checks of its pixels. The page is 3000 by
// 2000 units (y from 0 to 2000); `toPixel` says where a page point lands in the image under test.
//   - a line of each of the thirteen drawing pens, 40 units apart from y = 1900 down, x 100 to 900;
//   - a square of each drawing brush, 80 units, from (1000, 1900) in rows of five;
//   - a square of each hatch in blue on a transparent background, from (1000, 1650);
//   - a filled yellow circle, a black quarter arc, a red pie and a green triangle;
//   - markers of every shape, half-size 20, drawn as the display segments draw them, at y = 400;
//   - a text of two lines turned upwards, and a horizontal one.

#include <QColor>
#include <QImage>
#include <QPoint>

#include <functional>
#include <vector>

#include "drawing/DrawingPalette.h"
#include "drawing/SegmentDrawing.h"
#include "platform/core/DeviceContext.h"
#include "platform_qt/ChartImageProbe.h"

#include <gtest/gtest.h>

namespace sample_page {

constexpr int kWidth = 3000;
constexpr int kHeight = 2000;
constexpr int kPenLineTop = 1900;
constexpr int kPenLineStep = 40;
constexpr int kSquare = 80;
constexpr int kMarkerY = 400;
constexpr int kMarkerHalfSize = 20;
const PagePoint kCircleCentre{2200, 1800};
const PagePoint kArcCentre{2200, 1450};
constexpr int kRadius = 100;

inline int MarkerX(int shape) {
    return 200 + shape * 150;
}

inline QColor ToQColor(pellora::ColourRef c) {
    return QColor(pellora::RedOf(c), pellora::GreenOf(c), pellora::BlueOf(c));
}

// Display segments of the markers, in page units (the store's converters are set to page units).
inline void BuildMarkerSegments() {
    DeleteAllSegments();
    InitSegmentStore();
    TheSegmentStore().toPage = [](float x, float y, int) {
        return PagePoint{static_cast<int>(x), static_cast<int>(y)};
    };
    int id = CreateSegment(static_cast<int>(SegmentKind::Markers), SegmentCoordinateMode::Drawing, 6);
    ReopenSegment(id);
    for (int shape = 0; shape < 6; ++shape)
        AddSegmentMarker(static_cast<float>(MarkerX(shape)), kMarkerY, static_cast<MarkerShape>(shape));
    SetSegmentPen(kPenRed);
    UpdateSegmentExtents(SegmentBox{0, 3000, 0, 2000}, 0, 0.0f);
    CloseSegment(id);
}

inline void Draw(pellora::DeviceContext& dc) {
    dc.SelectBrush(kHollowBrush);
    for (int i = 0; i < kDrawingPenCount; ++i) {
        dc.SelectPen(DrawingPens[static_cast<std::size_t>(i)]);
        const int y = kPenLineTop - i * kPenLineStep;
        dc.MoveTo(100, y);
        dc.LineTo(900, y);
    }
    dc.SelectPen(kNullPen);
    for (int i = 0; i < kDrawingColourCount; ++i) {
        dc.SelectBrush(DrawingBrushes[static_cast<std::size_t>(i)]);
        const int x = 1000 + (i % 5) * 100, y = kPenLineTop - (i / 5) * 100;
        dc.Rectangle(pellora::PageRect{x, y, x + kSquare, y - kSquare});
    }
    dc.SetBackgroundMode(pellora::BackgroundMode::Transparent);
    for (int h = 0; h < 6; ++h) {
        dc.SelectBrush(
            Brush{BrushStyle::Hatched, DrawingColourTable[kColourBlue], static_cast<HatchStyle>(h)});
        const int x = 1000 + h * 100, y = 1650;
        dc.Rectangle(pellora::PageRect{x, y, x + kSquare, y - kSquare});
    }
    const PagePoint c = kCircleCentre, a = kArcCentre;
    dc.SelectPen(DrawingPens[kPenBlack]);
    dc.SelectBrush(DrawingBrushes[kColourYellow]);
    dc.Ellipse(pellora::PageRect{c.x - kRadius, c.y + kRadius, c.x + kRadius, c.y - kRadius});
    dc.Arc(pellora::PageRect{a.x - kRadius, a.y + kRadius, a.x + kRadius, a.y - kRadius},
           PagePoint{a.x + kRadius, a.y}, PagePoint{a.x, a.y + kRadius});
    dc.SelectBrush(DrawingBrushes[kColourRed]);
    dc.Pie(pellora::PageRect{2400, 1550, 2600, 1350}, PagePoint{2600, 1450}, PagePoint{2500, 1550});
    dc.SelectBrush(DrawingBrushes[kColourDarkGreen]);
    dc.Polygon({{2400, 1100}, {2600, 1100}, {2500, 1250}});
    DrawSegments(dc, kPageAxesOwnerKey, SegmentBox{0, 3000, 0, 2000}, kMarkerHalfSize, 2, 1);
    pellora::LogFont font{};
    std::snprintf(font.faceName, sizeof font.faceName, "DejaVu Sans");
    font.height = -60;
    font.escapement = font.orientation = 900;
    dc.SelectFont(font);
    dc.SetTextColour(DrawingColourTable[kColourBlack]);
    dc.SetTextAlign(pellora::kTextAlignLeft | pellora::kTextAlignBottom);
    dc.TextOut(2700, 200, "Turned");
    dc.TextOut(2770, 200, "upwards");
    font.escapement = font.orientation = 0;
    dc.SelectFont(font);
    dc.TextOut(1000, 900, "Level text");
}

// Checks the pixels of the filled figures of an image of the page: the brushes, the circle, the pie,
// the triangle and the filled markers.
inline void CheckFills(const QImage& image, const std::function<QPoint(PagePoint)>& toPixel) {
    using pellora::test::ColourAround;
    ASSERT_FALSE(image.isNull());
    const auto at = [&](int x, int y) { return QPointF(toPixel(PagePoint{x, y})); };
    for (int i = 0; i < kDrawingColourCount; ++i) {
        const int x = 1000 + (i % 5) * 100 + kSquare / 2, y = kPenLineTop - (i / 5) * 100 - kSquare / 2;
        EXPECT_GE(ColourAround(image, at(x, y), ToQColor(DrawingColourTable[static_cast<std::size_t>(i)]), 1),
                  9)
            << "brush " << i;
    }
    EXPECT_GE(ColourAround(image, at(kCircleCentre.x, kCircleCentre.y), Qt::yellow, 1), 9);
    EXPECT_GE(ColourAround(image, at(2540, 1490), Qt::red, 1), 9);  // inside the pie's quadrant
    EXPECT_EQ(ColourAround(image, at(2460, 1410), Qt::red, 1), 0);  // outside it
    EXPECT_GE(ColourAround(image, at(2500, 1150), ToQColor(DrawingColourTable[kColourDarkGreen]), 1), 9);
    for (int shape : {0, 1, 3, 4})
        EXPECT_GE(ColourAround(image, at(MarkerX(shape), kMarkerY), Qt::red, 1), 1) << "marker " << shape;
    EXPECT_EQ(ColourAround(image, at(MarkerX(2), kMarkerY), Qt::red, 1), 0);
}

// Checks every pixel check of the page: the fills, and the lines of each pen, the hatches, the arc,
// the outlined markers and the texts.
inline void Check(const QImage& image, const std::function<QPoint(PagePoint)>& toPixel) {
    using pellora::test::ColourAround;
    CheckFills(image, toPixel);
    const auto at = [&](int x, int y) { return QPointF(toPixel(PagePoint{x, y})); };
    for (int i = 0; i < kDrawingPenCount; ++i) {
        const Pen& pen = DrawingPens[static_cast<std::size_t>(i)];
        const int y = kPenLineTop - i * kPenLineStep;
        const QColor colour = ToQColor(pen.colour);
        // Along the middle half of the line: solid pens everywhere, dotted and dashed ones with gaps.
        const QPoint from = toPixel(PagePoint{300, y}), to = toPixel(PagePoint{700, y});
        int inked = 0, row = from.y();
        for (int dy = -1; dy <= 1 && inked == 0; ++dy)
            for (int x = from.x(); x <= to.x(); ++x)
                if (pellora::test::Near(image.pixel(x, row + dy), colour, 60)) ++inked;
        const int length = to.x() - from.x() + 1;
        if (pen.style == PenStyle::Solid)
            EXPECT_GT(inked, length * 9 / 10) << "pen " << i;
        else
            EXPECT_TRUE(inked > length / 5 && inked < length * 9 / 10) << "pen " << i << ": " << inked;
    }
    for (int h = 0; h < 6; ++h) {
        const QRect square = QRect(toPixel(PagePoint{1000 + h * 100 + 10, 1640}),
                                   toPixel(PagePoint{1000 + h * 100 + 70, 1580}));
        const int blue =
            pellora::test::Count(image, square, [](QRgb p) { return pellora::test::Near(p, Qt::blue, 60); });
        const int white =
            pellora::test::Count(image, square, [](QRgb p) { return pellora::test::IsWhite(p); });
        EXPECT_GT(blue, 0) << "hatch " << h;
        EXPECT_GT(white, blue) << "hatch " << h;  // lines on the background that shows through
    }
    const PagePoint a = kArcCentre;
    const int d = static_cast<int>(kRadius * 0.7071);
    EXPECT_GE(ColourAround(image, at(a.x + d, a.y + d), Qt::black, 2), 1);  // on the arc, at 45 degrees
    EXPECT_EQ(ColourAround(image, at(a.x - d, a.y - d), Qt::black, 2), 0);  // not at 225 degrees
    // The cross through its point, the hollow square's edge.
    EXPECT_GE(ColourAround(image, at(MarkerX(5), kMarkerY), Qt::red, 1), 1);
    EXPECT_GE(ColourAround(image, at(MarkerX(2) - kMarkerHalfSize, kMarkerY), Qt::red, 2), 1);
    // Text: ink above the upward text's reference point, and right of the level one's.
    const QRect up(toPixel(PagePoint{2640, 1000}), toPixel(PagePoint{2780, 200}));
    EXPECT_GT(pellora::test::Count(image, up, [](QRgb p) { return pellora::test::IsDark(p); }), 50);
    const QRect level(toPixel(PagePoint{1000, 960}), toPixel(PagePoint{1500, 900}));
    EXPECT_GT(pellora::test::Count(image, level, [](QRgb p) { return pellora::test::IsDark(p); }), 50);
}

}  // namespace sample_page
