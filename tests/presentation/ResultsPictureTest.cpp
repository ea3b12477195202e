// The results picture of the solved linear field: what it draws into a recording context (one polygon
// per shading polygon in its interval's colour, labels at the angles of their segments, black and
// white on a monochrome device) and what an image of it shows at computed page positions.

// The test models first: their builders use words that Qt's headers take as keywords.
#include "presentation/PresentationTestSupport.h"

#include <QColor>
#include <QImage>

#include <cfloat>
#include <cmath>
#include <map>
#include <utility>

#include "drawing/DrawingPalette.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/SketchDrawing.h"
#include "framework/Rounding.h"
#include "platform/core/RecordingDeviceContext.h"
#include "platform/qt/DrawingTargets.h"
#include "presentation/ColourRamps.h"
#include "presentation/ContourDrawing.h"
#include "presentation/PictureScene.h"
#include "presentation/ResultsPicture.h"
#include "results/ResultQuantities.h"

using namespace pellora::test;
using pellora::DrawCall;
using pellora::DrawCallKind;
using pellora::BrushStyle;
using pellora::PenStyle;
using pellora::RecordingDeviceContext;

namespace {

constexpr std::int32_t kTotalHead = static_cast<std::int32_t>(ResultParameterCode::TotalHead);
constexpr double kDotsPerInch = 100.0;
constexpr double kUnitsPerInch = 254.0;

TEST(LabelAngles, FollowTheSegmentAndNeverReadUpsideDown) {
    struct Case {
        PagePoint a, b;
        int angle;
    } cases[] = {
        {{0, 0}, {100, 0}, 0},
        {{100, 0}, {0, 0}, 0},        // pointing left: turned half round
        {{0, 0}, {0, 100}, -900},     // vertical either way
        {{0, 100}, {0, 0}, -900},
        {{0, 0}, {100, 100}, -450},
        {{0, 0}, {-100, -100}, -450},  // 1350 would read upside down
        {{0, 0}, {-100, 1}, 6},        // -1794 likewise, turned to 6
        {{0, 0}, {100, -100}, 450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.a.x << ", " << c.a.y << ") to (" << c.b.x << ", " << c.b.y << ")");
        EXPECT_EQ(LabelTextAngle(c.a, c.b), c.angle);
    }
    EXPECT_EQ(RotatePagePoint({10, 10}, 90.0, {20, 10}), (PagePoint{10, 20}));
}

TEST(LabelTexts, CarryFiveDigitsAndStepNumbersFromZero) {
    EXPECT_EQ(ContourLevelLabelText(0.001), "  0.001  ");
    EXPECT_EQ(ContourLevelLabelText(123456.0), "  1.2346e+05  ");
    EXPECT_EQ(StepLabelText(-1), "  0  ");
    EXPECT_EQ(StepLabelText(12), "  12  ");
}

class ResultsPicture : public SolvedLinearFieldTest {
protected:
    void SetUp() override {
        SolvedLinearFieldTest::SetUp();
        if (HasFatalFailure()) return;
        ResultsModel& m = TheResultsModel();
        m.contour.colourRampMethod = static_cast<std::int32_t>(ColourRampMethod::WideSpectrum);
        m.contour.startColour = pellora::PaletteRgb(255, 0, 0);
        m.contour.endColour = pellora::PaletteRgb(0, 0, 255);
        ASSERT_EQ(ContourQuantity(kTotalHead, true), 1);
    }

    static std::vector<DrawCall> Record(bool monochrome = false) {
        RecordingDeviceContext dc(kDotsPerInch / kUnitsPerInch, {}, monochrome);
        DrawResults(dc, WholePageRect(), 0);
        return dc.Calls();
    }
    // Labels the middle piece of every level.
    static void LabelEveryLevel() {
        for (auto& level : TheResultsModel().contourLines)
            if (level.Count() > 0) level[level.Count() / 2].labelFlag = 1;
    }
};

TEST_F(ResultsPicture, DrawsOnePolygonPerShadingPolygonInItsIntervalsColour) {
    const ResultsModel& m = TheResultsModel();
    std::vector<pellora::ColourRef> expected;
    for (std::size_t k = 0; k < m.shading.size(); ++k)
        for (std::size_t p = 0; p < m.shading[k].size(); ++p)
            expected.push_back(ShadingIntervalColour(m.contour.colourRampMethod, m.contour.startColour,
                                                     m.contour.endColour, static_cast<int>(k),
                                                     static_cast<int>(m.shading.size())));
    std::vector<pellora::ColourRef> drawn;
    for (const DrawCall& call : Record())
        if (call.kind == DrawCallKind::Polygon && call.pen.style == PenStyle::Null &&
            call.brush.style == BrushStyle::Solid && call.points.size() >= 3)
            drawn.push_back(call.brush.colour);
    ASSERT_EQ(drawn.size(), expected.size());
    EXPECT_EQ(drawn, expected);
    EXPECT_NE(drawn.front(), drawn.back());
}

TEST_F(ResultsPicture, LabelsStraddleTheirSegmentsAtTheSegmentsAngle) {
    LabelEveryLevel();
    const ResultsModel& m = TheResultsModel();
    std::vector<DrawCall> texts;
    for (const DrawCall& call : Record())
        if (call.kind == DrawCallKind::Text && call.text.find("  ", 0) == 0) texts.push_back(call);
    ASSERT_EQ(texts.size(), m.contourLines.size());
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const ContourSegment& s = m.contourLines[k][m.contourLines[k].Count() / 2];
        const PagePoint a = WorldToPage(s.x1, s.y1, 0), b = WorldToPage(s.x2, s.y2, 0);
        const int n = LabelTextAngle(a, b);
        EXPECT_EQ(n, -900);  // every level of this field is vertical
        EXPECT_EQ(texts[k].font.escapement, -n);  // along the segment on this platform's page
        EXPECT_EQ(texts[k].textAlign, pellora::kTextAlignCentre | pellora::kTextAlignTop);
        EXPECT_EQ(texts[k].background, pellora::BackgroundMode::Opaque);
        const PagePoint mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        const PagePoint at = PolarPoint(mid.x, mid.y, (900 - n) / 10.0f, std::abs(texts[k].font.height) / 2);
        EXPECT_EQ(texts[k].points[0], at);
        EXPECT_EQ(texts[k].text, ContourLevelLabelText(ContourLabelValue(static_cast<int>(k))));
    }
    EXPECT_EQ(texts.front().text, "  8  ");
    EXPECT_EQ(texts.back().text, "  10  ");
}

TEST_F(ResultsPicture, FluxLabelBoxIsStoredAroundItsLabelPoint) {
    ResultsModel& m = TheResultsModel();
    ASSERT_EQ(m.fluxSegments.size(), 1u);
    ContourFluxSegment& seg = m.fluxSegments[0][0];
    seg.labelFlag = 1;
    seg.labelX = 1.0;
    seg.labelY = 1.0;
    const std::vector<DrawCall> calls = Record();
    bool found = false;
    for (const DrawCall& call : calls)
        if (call.kind == DrawCallKind::Text && call.text.find(" / ") != std::string::npos) {
            found = true;
            EXPECT_EQ(call.font.escapement, 900);  // a vertical section: angle -900
        }
    EXPECT_TRUE(found);
    EXPECT_LT(seg.boxX1, 1.0);
    EXPECT_GT(seg.boxX2, 1.0);
    EXPECT_LT(seg.boxY1, 1.0);
    EXPECT_GT(seg.boxY2, 1.0);
    // Turned with the text: taller than wide.
    EXPECT_GT(seg.boxY2 - seg.boxY1, 3.0 * (seg.boxX2 - seg.boxX1));
    EXPECT_NEAR((seg.boxY1 + seg.boxY2) / 2.0, 1.0, 0.02);
}

TEST_F(ResultsPicture, StoresEveryNodesPagePositionAndVisibility) {
    Record();
    for (const ContourNode& node : TheResultsModel().nodes) {
        const PagePoint p = WorldToPage(node.x, node.y, 0);
        EXPECT_NEAR(node.pageX, p.x, 2);
        EXPECT_NEAR(node.pageY, p.y, 2);
        EXPECT_EQ(node.onPage, 1);
    }
    RecordingDeviceContext dc(kDotsPerInch / kUnitsPerInch);
    DrawResults(dc, PageRect{-5000, 5000, -4000, 4000}, 0);  // an area far off the mesh
    for (const ContourNode& node : TheResultsModel().nodes) EXPECT_EQ(node.onPage, 0);
}

// A node far off the page sits at the edge of the page range: its edges and their clip test stay within
// an int (the test build stops on an overflow).
TEST_F(ResultsPicture, ANodeFarOffThePageIsDrawnWithoutOverflow) {
    const struct {
        float x, y;
    } cases[] = {{1e30f, 0},    {-1e30f, 0},  {0, 1e30f},    {0, -1e30f},         {FLT_MAX, 0},
                 {-FLT_MAX, 0}, {0, FLT_MAX}, {0, -FLT_MAX}, {FLT_MAX, -FLT_MAX}, {-FLT_MAX, FLT_MAX}};
    ContourNode& node = TheResultsModel().nodes[0];
    const ContourNode kept = node;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        node.x = c.x;
        node.y = c.y;
        RecordingDeviceContext dc(kDotsPerInch / kUnitsPerInch);
        DrawResults(dc, WholePageRect(), 0);
        EXPECT_EQ(node.onPage, 0);
        EXPECT_FALSE(dc.Calls().empty());
    }
    node = kept;
}

TEST_F(ResultsPicture, AMonochromeDeviceDrawsInBlackAndWhite) {
    ResultsModel& m = TheResultsModel();
    m.view[kShowContourShading] = 0;  // the shading keeps its colours; the device makes them grey
    m.view[kShowMaterialColours] = 1;
    m.view[kShowNodeNumbers] = 1;
    LabelEveryLevel();
    m.fluxSegments[0][0].labelFlag = 1;
    const pellora::ColourRef black = pellora::PaletteRgb(0, 0, 0), white = pellora::PaletteRgb(255, 255, 255);
    auto blackOrWhite = [&](pellora::ColourRef c) { return pellora::SameRgb(c, black) || pellora::SameRgb(c, white); };
    int checked = 0;
    for (const DrawCall& call : Record(true)) {
        if (call.pen.style != PenStyle::Null && call.kind != DrawCallKind::Text) {
            EXPECT_TRUE(blackOrWhite(call.pen.colour)) << "pen of call " << static_cast<int>(call.kind);
        }
        const bool filled = call.kind == DrawCallKind::Polygon || call.kind == DrawCallKind::Ellipse ||
                            call.kind == DrawCallKind::Rectangle || call.kind == DrawCallKind::Pie;
        // Material fills are the one layer that keeps its colours; the device shows them as it can.
        if (filled && call.brush.style != BrushStyle::Hollow && call.pen.style != PenStyle::Null) {
            EXPECT_TRUE(blackOrWhite(call.brush.colour)) << "brush of call " << static_cast<int>(call.kind);
        }
        if (call.kind == DrawCallKind::Text) {
            EXPECT_TRUE(blackOrWhite(call.colour)) << call.text;
        }
        ++checked;
    }
    EXPECT_GT(checked, 20);
}

// In a run coupled with the transport partner a head node that holds a concentration is drawn with a
// black outline and a quarter larger; in any other run, or without a concentration, it stays as it is.
TEST_F(ResultsPicture, HeadNodesWithAConcentrationAreMarkedInADensityDependentRun) {
    ResultsModel& m = TheResultsModel();
    m.view[kShowBoundaryConditions] = 1;
    m.view[kShowNodes] = 1;
    ContourNode& holding = m.nodes[0];  // x 0: heads held
    ASSERT_EQ(holding.hydraulicType, 1);
    holding.concentration = 0.035f;
    const PagePoint at = WorldToPage(holding.x, holding.y, 0);
    const pellora::ColourRef red = DrawingColourTable[kColourRed], black = DrawingColourTable[kColourBlack];
    struct Case {
        std::int32_t analysisType;
        bool marked;
    } cases[] = {{kDensityDependentAnalysisType, true}, {1, false}, {2, false}};
    for (const Case& c : cases) {
        m.analysisType = c.analysisType;
        // Each node's circle, by its centre (the fill and the outline may come as separate calls).
        std::map<std::pair<int, int>, DrawCall> circles;
        for (const DrawCall& call : Record())
            if (call.kind == DrawCallKind::Ellipse)
                circles[{(call.points[0].x + call.points[1].x) / 2,
                         (call.points[0].y + call.points[1].y) / 2}] = call;
        SCOPED_TRACE(c.analysisType);
        ASSERT_EQ(circles.size(), 6u);  // the six nodes of the two held sides
        int marked = 0, radius = 0, markedRadius = 0;
        for (const auto& [centre, call] : circles) {
            const int r = (call.points[1].x - call.points[0].x) / 2;
            EXPECT_EQ(call.points[0].y - call.points[1].y, 2 * r) << "round";
            EXPECT_TRUE(pellora::SameRgb(call.brush.colour, red));
            const bool here = std::abs(centre.first - at.x) <= 2 && std::abs(centre.second - at.y) <= 2;
            if (pellora::SameRgb(call.pen.colour, black)) {
                ++marked;
                markedRadius = r;
                EXPECT_TRUE(here);
            } else {
                EXPECT_TRUE(pellora::SameRgb(call.pen.colour, red));
                radius = r;
            }
        }
        EXPECT_EQ(marked, c.marked ? 1 : 0);
        if (c.marked) {
            EXPECT_EQ(markedRadius, radius + DivideRounded(radius, 4));
        }
    }
}

TEST(NodeSymbols, OnlyHeadNodesWithAConcentrationOfADensityDependentRunAreMarked) {
    const struct {
        int hydraulicType;
        float concentration;
        bool densityDependent, marked;
    } cases[] = {
        {1, 0.5f, true, true},  {8, 0.5f, true, true},   {1, 0.0f, true, false},
        {2, 0.5f, true, false}, {1, 0.5f, false, false},
    };
    for (const auto& c : cases) {
        ContourNode node{};
        node.hydraulicType = c.hydraulicType;
        node.concentration = c.concentration;
        const NodeSymbols s = ChooseNodeSymbols(node, false, c.densityDependent);
        ASSERT_EQ(s.count, 1);
        EXPECT_EQ(s.layers[0].enlarged, c.marked) << c.hydraulicType << " " << c.concentration;
        EXPECT_EQ(s.layers[0].pen == DrawingColourTable[kColourBlack], c.marked) << c.hydraulicType;
    }
}

// The image pixel of a model point.
QPoint PixelOf(float x, float y) {
    const PagePoint p = WorldToPage(x, y, 0);
    const double ppu = kDotsPerInch / kUnitsPerInch;
    return QPoint(static_cast<int>(std::lround(p.x * ppu)), static_cast<int>(std::lround(-p.y * ppu)));
}

bool SameColour(QRgb pixel, pellora::ColourRef colour) {
    return std::abs(qRed(pixel) - pellora::RedOf(colour)) <= 1 && std::abs(qGreen(pixel) - pellora::GreenOf(colour)) <= 1 &&
           std::abs(qBlue(pixel) - pellora::BlueOf(colour)) <= 1;
}

// Whether a black pixel lies within one pixel of `at` across a line running along `vertical`.
bool BlackNear(const QImage& image, QPoint at, bool vertical) {
    for (int d = -1; d <= 1; ++d) {
        const QPoint p = vertical ? QPoint(at.x() + d, at.y()) : QPoint(at.x(), at.y() + d);
        if (image.valid(p) && qGray(image.pixel(p)) < 60) return true;
    }
    return false;
}

TEST_F(ResultsPicture, AnImageShowsTheIntervalColoursTheContourPenAndTheMesh) {
    const PageMapping& mapping = ThePageSettings().mapping;
    const pellora::DrawingArea area{{0, 0}, mapping.pageWidth, mapping.pageHeight};
    const QImage image =
        pellora::RenderDrawingImage(area, kDotsPerInch, [](pellora::DeviceContext& dc) { DrawResults(dc, WholePageRect(), 0); });
    ASSERT_FALSE(image.isNull());
    image.save(QString::fromStdString(std::string(PELLORA_TEST_OUTPUT) + "/linear-field-picture.png"));
    const ResultsModel& m = TheResultsModel();
    const int intervals = static_cast<int>(m.shading.size());
    ASSERT_EQ(intervals, 10);
    for (int k = 0; k < intervals; ++k) {
        // The middle of the interval's strip, clear of the element sides at y = 0, 1, 2.
        const float head = m.contour.startValue + (k + 0.5f) * m.contour.increment;
        const float x = static_cast<float>(LinearFieldModel::headLeft) - head;
        const pellora::ColourRef colour =
            ShadingIntervalColour(m.contour.colourRampMethod, m.contour.startColour, m.contour.endColour, k, intervals);
        for (float y : {0.35f, 1.65f}) {
            const QPoint p = PixelOf(x, y);
            SCOPED_TRACE(::testing::Message() << "interval " << k << " at (" << x << ", " << y << ")");
            EXPECT_TRUE(SameColour(image.pixel(p), colour)) << std::hex << image.pixel(p) << " vs " << colour;
        }
        // The contour pen on the level line below the interval (x = 10 - level).
        const float level = m.contour.startValue + k * m.contour.increment;
        EXPECT_TRUE(BlackNear(image, PixelOf(static_cast<float>(LinearFieldModel::headLeft) - level, 0.35f), true))
            << "level " << level;
    }
    // The mesh: the side between the two rows of elements at y = 1, between contour lines.
    for (float x : {0.3f, 1.3f}) EXPECT_TRUE(BlackNear(image, PixelOf(x, 1.0f), false)) << "element side at x " << x;
}

}  // namespace

namespace {

class LabelValues : public ContourModelTest {};

TEST_F(LabelValues, AreEachLevelWithFiveDigitsAndPassZeroExactly) {
    ResultsModel& m = TheResultsModel();
    struct Case {
        std::int32_t parameter;
        float start, increment;
        int index;
        double value;
    } cases[] = {
        {kTotalHead, 0.1f, 0.2f, 2, 0.5},   // each value written with five digits and read back
        {kTotalHead, -1.0f, 0.2f, 5, 0.0},  // not 2.98e-09 from the single-precision 0.2
        {kTotalHead, -1.0f, 0.2f, 6, 0.2},
        // Each from its own level: stepped on from the rounded label before, these came to 1524.4 and 100.
        {kTotalHead, 1523.4f, 0.05f, 10, 1523.9},
        {kTotalHead, 100.0f, 0.002f, 15, 100.03},
        {kTotalHead, 100.0f, 0.002f, 1, 100.0},
        {static_cast<std::int32_t>(ResultParameterCode::XYVelocity), -3.0f, 1.0f, 0, 0.001},  // 10^-3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " + " << c.index << " x " << c.increment);
        m.contour.parameter = c.parameter;
        m.contour.startValue = c.start;
        m.contour.increment = c.increment;
        EXPECT_DOUBLE_EQ(ContourLabelValue(c.index), c.value);
    }
    EXPECT_EQ(ContourLevelLabelText(ContourLabelValue(0)), "  0.001  ");
}

}  // namespace
