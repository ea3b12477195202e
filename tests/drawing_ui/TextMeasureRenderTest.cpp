// Text measured as the sketch texts measure it holds the text as it is drawn: every pixel of the
// drawn text lies in the box the measurement gives, and the box is not much larger than the ink.

#include <QImage>

#include <gtest/gtest.h>

#include "drawing/SketchDrawing.h"
#include "drawing/SketchObjects.h"
#include "drawing/TextMeasure.h"
#include "platform/qt/DrawingTargets.h"
#include "platform/qt/QtDeviceContext.h"
#include "platform_qt/ChartImageProbe.h"
#include "support/PageTestSupport.h"

using namespace pellora::test;

namespace {

class TextMeasureRender : public PageFixture {};

TEST_F(TextMeasureRender, TheMeasuredBoxHoldsTheDrawnText) {
    ASSERT_EQ(UpdatePageMapping(), 1);
    struct Case {
        const char* text;
        int orientation;
        float size;
        const char* face;
        int italic;
    };
    // In DejaVu Serif Italic a 'j' reaches 7 pixels back before its start and an 'f' 6 past its end.
    const Case cases[] = {
        {"Cross-section A", 0, 12.0f, "DejaVu Sans", 0},
        {"jam\r\nSecond, longer line\r\nthird", 0, 10.0f, "DejaVu Serif", 1},
        {"Elevation (m)", 900, 12.0f, "DejaVu Sans", 0},
        {"Up\r\nthe\r\nside", 900, 14.0f, "DejaVu Sans", 0},
        {"jiff", 0, 10.0f, "DejaVu Serif", 1},
        {"jiff\r\nstiff", 900, 10.0f, "DejaVu Serif", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ResetSketchObjects(TheSketchObjects());
        SketchText t;
        t.number = 1;
        t.x = 10.0f;
        t.y = 10.0f;
        t.size = c.size;
        std::snprintf(t.font.faceName, sizeof t.font.faceName, "%s", c.face);
        t.font.weight = 400;
        t.font.italic = static_cast<std::uint8_t>(c.italic);
        t.font.escapement = t.font.orientation = c.orientation;
        t.text = c.text;
        TheSketchObjects().texts.push_back(t);

        // One pixel a unit, around the text's point.
        const PagePoint p = WorldToPage(t.x, t.y, 1);
        const pellora::DrawingArea area{PagePoint{p.x - 1500, p.y + 1500}, 3000, 3000};
        const QImage image = pellora::RenderDrawingImage(area, 254.0, [](pellora::DeviceContext& dc) {
            DrawSketchObjects(dc, pellora::PageRect{-1000000, 1000000, 1000000, -1000000}, 1, 1);
        });
        ASSERT_FALSE(image.isNull());

        // The box as the drawing computes it.
        pellora::QtDeviceContext measuring(nullptr, 1.0, 1.0);
        pellora::LogFont font = t.font;
        font.height = SketchTextHeight(t.size);
        measuring.SelectFont(font);
        TextExtent e;
        const int r = MeasureMultilineText(measuring, t.text, e, t.font.orientation);
        const bool horizontal = c.orientation == 0;
        const int left = horizontal ? p.x - r : p.x - e.cx, bottom = horizontal ? p.y : p.y - r;
        const QRect box(QPoint(left - area.topLeft.x, area.topLeft.y - (bottom + e.cy)),
                        QPoint(left + e.cx - area.topLeft.x, area.topLeft.y - bottom));
        const QRect ink = pellora::test::InkBounds(image, image.rect());
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(ink))
            << "box " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height() << " ink "
            << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
        // Along the text the box is the ink's length; across it at most a line's leading more.
        const int along = horizontal ? box.width() : box.height(),
                  inkAlong = horizontal ? ink.width() : ink.height();
        EXPECT_LT(along - inkAlong, along / 8 + 4);
        const int across = horizontal ? box.height() : box.width(),
                  inkAcross = horizontal ? ink.height() : ink.width();
        EXPECT_GT(inkAcross, across / 2);
    }
}

}  // namespace
