/*
 * Renders charts to images and probes pixels where the layout says something should be. Two
 * helpers define the sample charts, a linear line graph and a log-log symbol chart, and Render
 * returns the image together with the layout for the same size and device. Tests then use the
 * layout's rectangles and its Map function, from data values to pixels, to find titles, frame,
 * series, grid and legend. The probes count pixels near a colour instead of comparing exact
 * images, which leaves room for antialiasing and font differences.
 */
#include "ChartImageProbe.h"

#include "platform/core/chart/ChartModel.h"
#include "platform/qt/chart/ChartRenderer.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cmath>
#include <string>
#include <vector>

using namespace pellora;
using namespace pellora::test;

namespace {

const QColor kGreen = QColor::fromRgb(ChartColourRgb(ChartGreen));
const QColor kLightRed = QColor::fromRgb(ChartColourRgb(ChartLightRed));
const QColor kLightBlue = QColor::fromRgb(ChartColourRgb(ChartLightBlue));
// Near allows 40 per channel, so 160 to 240 counts as grid. White at 255 is 55 away and does not
// match.
const QColor kGrid(0xC8, 0xC8, 0xC8);

// One series of iterations 1 to 3 with symbols, a thick line and colour 2 (unless colour is off).
void DefineLineGraph(ChartModel& chart, unsigned extraFlags = 0) {
    chart.Clear();
    chart.BeginDefinition();
    chart.SetMainTitle("Time Step Number 4");
    chart.SetXAxisTitle("Iteration #");
    chart.SetYAxisTitle("Residual");
    chart.SetChartStyle(6);
    // The range 0 to 4 in 4 steps gives ticks at 0, 1, 2, 3 and 4. The line graph test relies on
    // this: x = 2 lies at half the plot's width, and a grid line stands at x = 1.
    chart.SetXScale(ChartScale::Fixed(0.0, 4.0, 4));
    const int symbol[] = {ChartSymbolCircle};
    const int line[] = {ChartLineThick};
    const int colour[] = {ChartGreen};
    chart.SetSeriesSymbols(symbol);
    chart.SetSymbolSize(12.0);
    chart.SetSeriesLineStyles(line);
    // Without colours the caller also passes ChartNoColour to DrawGraph below, so the series has
    // no colour from either side.
    if (!(extraFlags & ChartNoColour)) chart.SetSeriesColours(colour);
    chart.SetTextFace("Arial");
    chart.SetTextFont(ChartText::MainTitle, 0, 125);
    for (ChartText t : {ChartText::XAxisTitle, ChartText::YAxisTitle, ChartText::Labels})
        chart.SetTextFont(t, 0, 93);
    const double values[] = {4.0, 1.0, 3.0};
    const double iterations[] = {1.0, 2.0, 3.0};
    ASSERT_TRUE(chart.SetYValues(3, 1, values));
    chart.SetXValues(iterations);
    chart.DrawGraph(ChartKind::Line,
                    ChartStandardFlags | ChartSymbols | ChartGrid | ChartThickLines | extraFlags);
    chart.EndDefinition();
}

// Two series of conductivities against suction, symbols only, both axes logarithmic.
void DefineConductivityGraph(ChartModel& chart, bool legend) {
    chart.Clear();
    chart.BeginDefinition();
    chart.SetMainTitle("K vs Suction");
    chart.SetXAxisTitle("Suction");
    chart.SetYAxisTitle("Hydraulic Conductivity");
    const int symbols[] = {ChartSymbolFilledCircle, ChartSymbolTriangle};
    const int colours[] = {ChartLightRed, ChartLightBlue};
    chart.SetSeriesSymbols(symbols);
    chart.SetSeriesColours(colours);
    chart.SetSymbolSize(10.0);
    if (legend) chart.SetLegend({"At the point", "Material function"});
    // Values go point by point, with the two series side by side. Series 0 is 1e-5, 1e-7, 1e-9 and
    // series 1 is 2e-5, 3e-7, 1e-9. At suction 10000 both symbols share one centre, and the test
    // still expects to find both colours there.
    const double k[] = {1e-5, 2e-5, 1e-7, 3e-7, 1e-9, 1e-9};
    const double suction[] = {1.0, 100.0, 10000.0};
    ASSERT_TRUE(chart.SetYValues(3, 2, k));
    chart.SetXValues(suction);
    // No line flags are passed, and the symbols-only test depends on that.
    chart.DrawGraph(ChartKind::LogLog, ChartSymbols | ChartGrid);
    chart.EndDefinition();
}

// The layout is computed with the image as its device and the same size, so its text metrics and
// rectangles match the pixels drawn. A different size or device here would send the probes to the
// wrong places.
QImage Render(const ChartModel& chart, QSize size, ChartLayout* layout) {
    QImage image = RenderChartImage(chart.Shown(), size);
    *layout = LayoutChart(chart.Shown(), QRectF(QPointF(0, 0), QSizeF(size)), &image);
    return image;
}

TEST(ChartRender, TextIsNeverSmallerThanEightPointsOfItsDevice) {
    ChartModel chart;
    DefineLineGraph(chart);
    // Eight points are 8/72 inch: 96 * 8 / 72 = 10.67, rounded to 11, and 192 * 8 / 72 = 21.33,
    // rounded to 21. At side 2800 the proportional 93 pixels exceed both floors, so the resolution
    // makes no difference.
    struct Case {
        int side;
        double dotsPerInch;
        int labelPixels;  // of the 93 % tick labels
    } cases[] = {
        {280, 96.0, 11},   // 93 % of 10 pixels is below 8 points at 96 dpi: 10.7 pixels
        {280, 192.0, 21},  // twice the scale, twice the pixels
        {2800, 96.0, 93},  // a large chart keeps its own proportion: 93 % of 100 pixels
        {2800, 192.0, 93},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.side) + " at " + std::to_string(c.dotsPerInch));
        // One pixel is enough, since this image merely carries a resolution and nothing is drawn
        // on it.
        QImage device(1, 1, QImage::Format_RGB32);
        // QImage keeps its resolution in whole dots per metre: 96 / 0.0254 = 3779.5 becomes 3780,
        // close enough not to change the rounded font sizes.
        const int dotsPerMetre = static_cast<int>(std::lround(c.dotsPerInch / 0.0254));
        device.setDotsPerMeterX(dotsPerMetre);
        device.setDotsPerMeterY(dotsPerMetre);
        const ChartLayout layout = LayoutChart(chart.Shown(), QRectF(0, 0, c.side, c.side), &device);
        EXPECT_EQ(ChartTextFont(chart.Shown(), ChartText::Labels, layout).pixelSize(), c.labelPixels);
        // The title may equal the labels: at side 280 and 192 dpi its 125 % of 10 pixels is 12.5,
        // also below the 21.33 floor.
        EXPECT_GE(ChartTextFont(chart.Shown(), ChartText::MainTitle, layout).pixelSize(), c.labelPixels);
    }
}

}  // namespace

TEST(ChartRender, LineGraphShowsTitlesAxesSeriesAndGrid) {
    ChartModel chart;
    DefineLineGraph(chart);
    ChartLayout l;
    QImage image = Render(chart, QSize(640, 480), &l);
    ASSERT_FALSE(image.isNull());

    // Titles: ink in each title's place; the main title centred, the y title standing upright.
    QRect main = InkBounds(image, Inner(l.mainTitle));
    ASSERT_FALSE(main.isEmpty()) << "main title drawn";
    // The image is 640 wide, so its middle is 320. The tolerance is there because the ink of the
    // first and last letters need not be symmetric.
    EXPECT_NEAR(main.center().x(), 320, 12);
    EXPECT_LT(main.bottom(), l.plot.top());
    QRect xTitle = InkBounds(image, Inner(l.xTitle));
    ASSERT_FALSE(xTitle.isEmpty()) << "x-axis title drawn";
    EXPECT_GT(xTitle.top(), l.plot.bottom());
    QRect yTitle = InkBounds(image, Inner(l.yTitle));
    ASSERT_FALSE(yTitle.isEmpty()) << "y-axis title drawn";
    // Upright text has ink much taller than wide; a title drawn horizontally would fail this.
    EXPECT_GT(yTitle.height(), 2 * yTitle.width()) << "y title runs up the axis";
    EXPECT_LT(yTitle.right(), l.plot.left());

    // Axes: the frame is dark, tick labels stand below and left of it.
    int midY = static_cast<int>(l.plot.center().y());
    int midX = static_cast<int>(l.plot.center().x());
    EXPECT_TRUE(IsDark(image.pixel(static_cast<int>(l.plot.left()), midY + 5)));
    // The plot's middle is the tick at x = 2, so the probe steps 3 pixels aside to meet the frame
    // and not a tick or grid line.
    EXPECT_TRUE(IsDark(image.pixel(midX + 3, static_cast<int>(l.plot.bottom()))));
    // Starts 3 pixels below the frame so that its dark line is not counted, and stops above the
    // title. The 10 pixels at either side make room for labels centred under the ends of the axis.
    QRect belowPlot(QPoint(static_cast<int>(l.plot.left()) - 10, static_cast<int>(l.plot.bottom()) + 3),
                    QPoint(static_cast<int>(l.plot.right()) + 10, static_cast<int>(l.xTitle.top()) - 1));
    EXPECT_GT(Count(image, belowPlot, IsDark), 20) << "x tick labels";
    QRect leftOfPlot(QPoint(static_cast<int>(l.yTitle.right()) + 1, static_cast<int>(l.plot.top()) - 8),
                     QPoint(static_cast<int>(l.plot.left()) - 3, static_cast<int>(l.plot.bottom()) + 8));
    EXPECT_GT(Count(image, leftOfPlot, IsDark), 20) << "y tick labels";

    // The series: colour 2 at every point and along the line between points.
    const std::vector<ChartPoint> points = chart.Shown().SeriesPoints(0);
    // Radius 2 looks at 5 by 5 = 25 pixels, of which at least 4 must be green.
    for (const ChartPoint& pt : points) EXPECT_GT(ColourAround(image, l.Map(pt.x, pt.y), kGreen), 3) << pt.x;
    // Both axes are linear, so the midpoint in pixels is the data point (1.5, 2.5). It lies on the
    // joining line and clear of both symbols, so green there can come from the line alone.
    QPointF between = (l.Map(1.0, 4.0) + l.Map(2.0, 1.0)) * 0.5;
    EXPECT_GT(ColourAround(image, between, kGreen, 1), 2) << "points joined by the line";
    // The fixed x scale puts iteration 2 at the middle of the plot.
    EXPECT_NEAR(l.Map(2.0, 1.0).x(), l.plot.center().x(), 0.5);

    // Grid lines at the x ticks, away from the series.
    QPointF gridAt = l.Map(0.5, 0.0);
    gridAt.setX(l.Map(1.0, 0.0).x());
    gridAt.setY(l.plot.top() + 4);
    EXPECT_GT(ColourAround(image, gridAt, kGrid, 1), 0) << "vertical grid line at x = 1";
}

TEST(ChartRender, ColourOffDrawsTheSeriesInBlack) {
    ChartModel chart;
    DefineLineGraph(chart, ChartNoColour);
    ChartLayout l;
    QImage image = Render(chart, QSize(640, 480), &l);
    EXPECT_EQ(Count(image, image.rect(), [](QRgb p) { return Near(p, kGreen); }), 0);
    QPointF between = (l.Map(1.0, 4.0) + l.Map(2.0, 1.0)) * 0.5;
    EXPECT_GT(ColourAround(image, between, Qt::black, 1), 2);
}

TEST(ChartRender, SymbolsOnlyOnLogarithmicAxes) {
    ChartModel chart;
    DefineConductivityGraph(chart, false);
    ChartLayout l;
    QImage image = Render(chart, QSize(600, 450), &l);
    EXPECT_TRUE(l.xAxis.logarithmic);
    EXPECT_TRUE(l.yAxis.logarithmic);
    // Each decade is the same distance along the axis.
    double decade = l.Map(10.0, 1e-7).x() - l.Map(1.0, 1e-7).x();
    // The steps from 1 to 10 and from 10 to 100 are both one in log10, so they must map to equal
    // distances.
    EXPECT_NEAR(l.Map(100.0, 1e-7).x() - l.Map(10.0, 1e-7).x(), decade, 1e-6);

    for (int s = 0; s < 2; ++s) {
        // The probe below takes a radius of 5 because a hollow triangle has its ink on the
        // outline, away from the mapped centre.
        QColor colour = s == 0 ? kLightRed : kLightBlue;
        for (const ChartPoint& pt : chart.Shown().SeriesPoints(s))
            EXPECT_GT(ColourAround(image, l.Map(pt.x, pt.y), colour, 5), 3)
                << "series " << s << " at " << pt.x;
    }
    // No lines between the points of a symbols-only chart.
    QPointF between = (l.Map(1.0, 1e-5) + l.Map(100.0, 1e-7)) * 0.5;
    // On logarithmic axes the midpoint in pixels is the geometric mean, suction 10 and
    // conductivity 1e-6. No symbol stands there, so red could come only from a joining line.
    EXPECT_EQ(ColourAround(image, between, kLightRed, 2), 0);
    // The filled circle is filled, the triangle is hollow.
    EXPECT_TRUE(Near(image.pixel(l.Map(1.0, 1e-5).toPoint()), kLightRed));
    // Suction 100 is a whole decade, so a grid line may run through the hollow centre; grid colour
    // is accepted as well as white.
    EXPECT_TRUE(IsWhite(image.pixel(l.Map(100.0, 3e-7).toPoint())) ||
                Near(image.pixel(l.Map(100.0, 3e-7).toPoint()), kGrid));
}

TEST(ChartRender, LegendNamesEachSeriesBesideThePlot) {
    ChartModel chart;
    DefineConductivityGraph(chart, true);
    ChartLayout l;
    QImage image = Render(chart, QSize(700, 450), &l);
    ASSERT_FALSE(l.legend.isEmpty());
    EXPECT_GT(l.legend.left(), l.plot.right());
    EXPECT_LE(l.legend.right(), 700);
    QRect legend = Inner(l.legend);
    EXPECT_GT(Count(image, legend, [](QRgb p) { return Near(p, kLightRed); }), 5);
    EXPECT_GT(Count(image, legend, [](QRgb p) { return Near(p, kLightBlue); }), 5);
    // The right half of the legend, 2 pixels in from its edges, leaves out a border and the
    // symbols at the left, so the dark pixels counted are text.
    EXPECT_GT(Count(image, legend.adjusted(legend.width() / 2, 2, -2, -2), IsDark), 20) << "legend texts";

    ChartModel without;
    DefineConductivityGraph(without, false);
    ChartLayout plain;
    Render(without, QSize(700, 450), &plain);
    EXPECT_TRUE(plain.legend.isEmpty());
    // Both charts have the same data and size, so the legend alone accounts for the difference in
    // plot width.
    EXPECT_GT(plain.plot.width(), l.plot.width()) << "the legend takes its room from the plot";
}

TEST(ChartRender, ChartsNotDrawnOrClearedAreBlank) {
    ChartModel chart;
    QImage blank = RenderChartImage(chart.Shown(), QSize(200, 150));
    EXPECT_EQ(Count(blank, blank.rect(), [](QRgb p) { return !IsWhite(p); }), 0);

    DefineLineGraph(chart);
    chart.Clear();
    chart.BeginDefinition();
    chart.SetMainTitle("Half defined");  // a definition that never ends leaves the cleared chart
    QImage cleared = RenderChartImage(chart.Shown(), QSize(200, 150));
    EXPECT_EQ(Count(cleared, cleared.rect(), [](QRgb p) { return !IsWhite(p); }), 0);

    // A size without area gives a null image, which callers can test for.
    EXPECT_TRUE(RenderChartImage(chart.Shown(), QSize(0, 10)).isNull());
}

TEST(ChartRender, TinyAndDegenerateChartsDoNotFail) {
    // A chart squeezed to a few pixels, with values the axes cannot show, still renders.
    ChartModel chart;
    chart.SetMainTitle("A very long main title that cannot possibly fit into the chart");
    // On a logarithmic axis 0 and -1 have no finite logarithm and NaN has no order, which leaves
    // 1e300 as the one value with a place. A range taken from these values without care would be
    // infinite or empty.
    const double values[] = {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), 1e300};
    ASSERT_TRUE(chart.SetYValues(4, 1, values));
    chart.SetLegend({"one"});
    chart.DrawGraph(ChartKind::LogLog, ChartSymbols | ChartGrid | ChartStyledLines);
    chart.EndDefinition();
    for (QSize size : {QSize(1, 1), QSize(12, 9), QSize(300, 20)}) {
        // At 1 by 1 or 300 by 20 there is no room for title, legend and axes together, so the
        // layout must cope with a plot of no or negative size. The test asks for no particular
        // pixels, just an image of the requested size.
        QImage image = RenderChartImage(chart.Shown(), size);
        EXPECT_EQ(image.size(), size);
    }
}
