// The page mapping: the model rectangle a page shows, the largest zoom, and the conversions between
// model, page, paper and screen, checked against lengths worked out in inches of paper.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "drawing/PageDefaults.h"
#include "drawing/PageHooks.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "support/PageTestSupport.h"

using namespace pellora::test;

namespace {

// Inches of paper that one model unit covers at 1:1.
double InchesPerUnit(EngineeringUnit unit) {
    // Metric units go through millimetres: a metre is 1000 / 25.4 = 39.37 inches of paper.
    switch (unit) {
        case EngineeringUnit::Metres:
            return 1000.0 / 25.4;
        case EngineeringUnit::Centimetres:
            return 10.0 / 25.4;
        case EngineeringUnit::Millimetres:
            return 1.0 / 25.4;
        case EngineeringUnit::Feet:
            return 12.0;
        case EngineeringUnit::Inches:
            return 1.0;
    }
    // Reached only by a value that is none of the five enumerators. The tests divide by this
    // result, so a unit without a case would turn their expected lengths infinite.
    return 0.0;
}

// The tests that loop over this list pass each entry to InchesPerUnit, so a unit added here needs
// a case there too.
constexpr EngineeringUnit kAllUnits[] = {EngineeringUnit::Metres, EngineeringUnit::Centimetres,
                                         EngineeringUnit::Millimetres, EngineeringUnit::Feet,
                                         EngineeringUnit::Inches};

// Starts from the built-in paper and changes only the model unit, the scales and the zoom. The
// mapping is derived from these fields, so they are set before UpdatePageMapping runs. A failure
// is reported with EXPECT because the ASSERT macros return without a value and cannot stand in a
// function that returns one.
PageSettings PageIn(EngineeringUnit unit, float horizontal, float vertical, float zoom) {
    PageSettings s = BuiltInPageSettings();
    s.scale.unit = unit;
    s.scale.horizontalScale = horizontal;
    s.scale.verticalScale = vertical;
    s.mapping.zoom = zoom;
    EXPECT_EQ(UpdatePageMapping(s), 1);
    return s;
}

TEST(PageMapping, DefaultPageShowsTheModelRectangleOfItsPaperAtTheScale) {
    PageSettings s = BuiltInPageSettings();
    const PageMapping& m = s.mapping;
    EXPECT_EQ(m.pageWidth, 2667);  // 10.5 in in tenths of a millimetre
    EXPECT_EQ(m.pageHeight, 2032);
    // The paper is 266.7 mm wide, which at 1 : 200 is 53.34 m. With the left edge at -5 m the
    // right edge falls at 48.34 m; likewise 203.2 mm is 40.64 m and the top edge falls at 35.64 m.
    EXPECT_FLOAT_EQ(m.xMinimum, -5.0f);
    EXPECT_FLOAT_EQ(m.xMaximum, 48.34f);
    EXPECT_FLOAT_EQ(m.yMinimum, -5.0f);
    EXPECT_FLOAT_EQ(m.yMaximum, 35.64f);
    EXPECT_FLOAT_EQ(m.toleranceX, 0.001f);
    EXPECT_FLOAT_EQ(m.toleranceY, 0.001f);
    EXPECT_EQ(m.scrollX, 0);
    // The scroll origin starts at the page's lower-left corner. Page y is 0 at the top edge and
    // falls to minus the page height at the bottom, hence the negative value.
    EXPECT_EQ(m.scrollY, -2032);

    // The same paper in every unit: the origin lies 25 mm in, the page spans 10.5 by 8 inches.
    for (EngineeringUnit unit : kAllUnits) {
        PageSettings u = PageIn(unit, 200.0f, 200.0f, 1.0f);
        // Model units per inch of paper: in metres 200 / 39.37 = 5.08, so 25 mm of origin make 5
        // m. The tolerances below are relative because the same paper spans very different numbers
        // from unit to unit.
        const double perInch = 200.0 / InchesPerUnit(unit);
        const double origin = 25.0 / 25.4 * perInch;
        EXPECT_NEAR(u.mapping.xMinimum, -origin, 1e-5 * origin) << static_cast<int>(unit);
        EXPECT_NEAR(u.mapping.xMaximum, 10.5 * perInch - origin, 1e-5 * 10.5 * perInch)
            << static_cast<int>(unit);
        EXPECT_NEAR(u.mapping.yMaximum, 8.0 * perInch - origin, 1e-5 * 8.0 * perInch)
            << static_cast<int>(unit);
    }
}

TEST(PageMapping, LargestZoomKeepsThePageInsideTheCoordinateRange) {
    // Width 2667 units per zoom, height 2032; the height may take half the range.
    EXPECT_FLOAT_EQ(LargestZoom(EngineeringUnit::Inches, 10.5, 8.0, CoordinateRange::Narrow), 8.05f);
    // The height sets the limit in both ranges. At the narrow limit of 8.05 the page is 16357.6
    // units high and 21469.35 wide, and the width is not held to half the range.
    EXPECT_NEAR(LargestZoom(EngineeringUnit::Inches, 10.5, 8.0, CoordinateRange::Wide), 52841.6, 0.05);
    // A page without width gives no ratio to work from, and the limit is then 1.
    EXPECT_FLOAT_EQ(LargestZoom(EngineeringUnit::Millimetres, 0.0, 200.0, CoordinateRange::Wide), 1.0f);
    EXPECT_EQ(BuiltInPageSettings().mapping.largestZoom,
              LargestZoom(EngineeringUnit::Inches, 10.5, 8.0, CoordinateRange::Wide));

    PageSettings s = BuiltInPageSettings();
    s.mapping.zoom = 9.0f;
    ASSERT_EQ(UpdatePageMapping(s, CoordinateRange::Narrow), 1);
    EXPECT_FLOAT_EQ(s.mapping.zoom, 8.05f);  // lowered
    // The page size follows the lowered zoom, not the 9 that was asked for: 8.05 times 2667 is
    // 21469.35, cut to 21469.
    EXPECT_EQ(s.mapping.pageWidth, static_cast<int>(8.05f * 2667.0));
    s.mapping.zoom = 0.5f;
    ASSERT_EQ(UpdatePageMapping(s, CoordinateRange::Narrow), 1);
    EXPECT_FLOAT_EQ(s.mapping.zoom, 0.5f);  // never raised
}

TEST(PageMapping, SettingsThatGiveNoMappingAreRefusedAndTheMappingStays) {
    struct Case {
        const char* what;
        // The lambdas below capture nothing, so they convert to a plain function pointer.
        void (*spoil)(PageSettings&);
    };
    // Each case spoils one setting of a page that otherwise maps, so the refusal can come only
    // from that setting. Feet are a valid model unit but not a paper unit. The last width is
    // finite and positive, yet 1e12 inches are 2.54e14 page units, more than a 32-bit coordinate
    // holds.
    const Case cases[] = {
        {"zero scale", [](PageSettings& s) { s.scale.horizontalScale = 0.0f; }},
        {"negative scale", [](PageSettings& s) { s.scale.verticalScale = -100.0f; }},
        {"scale not a number", [](PageSettings& s) { s.scale.verticalScale = std::nanf(""); }},
        {"paper in feet", [](PageSettings& s) { s.page.unit = EngineeringUnit::Feet; }},
        {"unknown unit", [](PageSettings& s) { s.scale.unit = static_cast<EngineeringUnit>(9); }},
        {"negative width", [](PageSettings& s) { s.page.width = -1.0; }},
        {"infinite origin", [](PageSettings& s) { s.page.originX = INFINITY; }},
        {"zero zoom", [](PageSettings& s) { s.mapping.zoom = 0.0f; }},
        {"page beyond the coordinate range", [](PageSettings& s) { s.page.width = 1e12; }},
    };
    for (const Case& c : cases) {
        PageSettings s = BuiltInPageSettings();
        // Copied before the settings are spoiled. The zero-zoom case writes into the mapping
        // itself, so the zoom is not among the fields compared below.
        const PageMapping before = s.mapping;
        c.spoil(s);
        EXPECT_EQ(UpdatePageMapping(s), -1) << c.what;
        // A refused update must leave the derived values of the last good one, since drawing goes
        // on with them. The three fields sample the page size, the model extents and the scales.
        EXPECT_EQ(s.mapping.pageWidth, before.pageWidth) << c.what;
        EXPECT_EQ(s.mapping.xMaximum, before.xMaximum) << c.what;
        EXPECT_EQ(s.mapping.horizontalScale, before.horizontalScale) << c.what;
    }
}

TEST(PageMapping, PageCornersAreTheModelExtents) {
    for (EngineeringUnit unit : kAllUnits) {
        // Unequal scales and a fractional zoom make an exchanged axis or a forgotten factor show
        // up.
        PageSettings s = PageIn(unit, 200.0f, 120.0f, 1.7f);
        const PageMapping& m = s.mapping;
        PagePoint lowerLeft = WorldToPage(m, m.xMinimum, m.yMinimum, 0);
        EXPECT_EQ(lowerLeft.x, 0);
        EXPECT_EQ(lowerLeft.y, -m.pageHeight);
        // The page height is truncated and the conversion rounds: one unit at most.
        PagePoint upperLeft = WorldToPage(m, m.xMinimum, m.yMaximum, 0);
        // The x of the left edge is exact because it is the zero of page coordinates; only y
        // carries the truncated height.
        EXPECT_EQ(upperLeft.x, 0);
        EXPECT_LE(std::abs(upperLeft.y), 1);
        // In view coordinates the lower-left corner sits at the scroll origin.
        PagePoint view = WorldToPage(m, m.xMinimum, m.yMinimum, 1);
        EXPECT_EQ(view.x, m.scrollX);
        EXPECT_EQ(view.y, m.scrollY);
    }
}

TEST(PageMapping, PageToWorldUndoesWorldToPageWithinHalfAPageUnit) {
    const float zooms[] = {0.37f, 1.0f, 2.5f, 13.0f};
    for (EngineeringUnit unit : kAllUnits) {
        for (float zoom : zooms) {
            // The two scales differ so that each axis needs its own half-unit bound.
            PageSettings s = PageIn(unit, 150.0f, 75.0f, zoom);
            PageMapping& m = s.mapping;
            m.scrollX = 137;  // as after scrolling
            m.scrollY = -m.pageHeight - 411;
            const double F = InchesPerUnit(unit) * 254.0;  // page units per model unit at 1:1
            // Half a page unit expressed in model units. For metres F is 10000, so at zoom 1 this
            // is 0.5 x 150 / 10000 = 0.0075 m across and 0.00375 m up. Rounding to whole page
            // units can lose no more than that, and a larger zoom shrinks the bound.
            const double halfX = 0.5 * 150.0 / (zoom * F);
            const double halfY = 0.5 * 75.0 / (zoom * F);
            // Steps of a tenth of the page from -2 to 12 reach a fifth of its size beyond each
            // edge, so points off the page are covered too.
            for (int i = -2; i <= 12; ++i) {
                for (int j = -2; j <= 12; ++j) {
                    const float x = m.xMinimum + (m.xMaximum - m.xMinimum) * i / 10.0f;
                    const float y = m.yMinimum + (m.yMaximum - m.yMinimum) * j / 10.0f;
                    for (int scroll : {0, 1}) {
                        // Both conversions get the same scroll flag; the scroll origin added by
                        // the first is taken off by the second only then.
                        PagePoint p = WorldToPage(m, x, y, scroll);
                        double bx = 0.0, by = 0.0;
                        PageToWorld(m, p.x, p.y, bx, by, scroll);
                        // Half a page unit, plus the single precision of the point and its product.
                        const double slackX = halfX * 1.01 + std::fabs(x + m.offsetX) * 3e-7;
                        const double slackY = halfY * 1.01 + std::fabs(y + m.offsetY) * 3e-7;
                        // ASSERT ends the test at the first bad point; the loops check 9000 of
                        // them, and one wrong factor would fail nearly everywhere.
                        ASSERT_NEAR(bx, x, slackX)
                            << static_cast<int>(unit) << " zoom " << zoom << " scroll " << scroll;
                        ASSERT_NEAR(by, y, slackY)
                            << static_cast<int>(unit) << " zoom " << zoom << " scroll " << scroll;
                    }
                }
            }
        }
    }
}

TEST(PageMapping, HalfPageUnitsRoundAwayFromZero) {
    PageSettings s = BuiltInPageSettings();
    // A zero origin and a 1 : 1 scale leave only the factor of 10 between millimetres and page
    // units. The 0.25 used below is exact in binary, so it adds no error of its own to the tie.
    s.page = PageSetup{EngineeringUnit::Millimetres, 200.0, 100.0, 0.0, 0.0};
    s.scale.unit = EngineeringUnit::Millimetres;
    s.scale.horizontalScale = s.scale.verticalScale = 1.0f;
    ASSERT_EQ(UpdatePageMapping(s), 1);
    // One millimetre is 10 page units: 0.25 mm is 2.5 units.
    EXPECT_EQ(WorldToPage(s.mapping, -0.25f, 0.0f, 1).x, -3);
    EXPECT_EQ(WorldToPage(s.mapping, 0.25f, 0.0f, 1).x, 3);
    // Without scroll, y is counted down from the top of a page 1000 units high. The 2.5 units are
    // rounded to 3 before the height is taken off; rounding -997.5 away from zero afterwards would
    // give -998 instead of -997.
    EXPECT_EQ(WorldToPage(s.mapping, 0.0f, 0.25f, 0).y, 3 - 1000);
}

TEST(PageMapping, FarPointsAreHeldAtTheCoordinateLimitInOrder) {
    const std::int32_t L = kPageCoordinateLimit;
    struct Case {
        const char* what;
        float scale;
        float far;       // the model coordinate (x and y) of the farthest point
        bool bigScroll;  // the scroll origin at the int limits instead of its own
    };
    // At 1 : 44 a metre is 10000 / 44 = 227.27 page units, so 1e7 m come to 2.27e9, already past a
    // 32-bit integer. The value 3.4e38 lies just below the largest float, where a single-precision
    // product would become infinite. At a scale of 1e-8 even 50 m are 5e13 units.
    const Case cases[] = {
        {"a UTM northing at an ordinary scale", 44.0f, 1e7f, false},
        {"1e30", 44.0f, 1e30f, false},
        {"the largest coordinate a file holds", 44.0f, 3.4e38f, false},
        {"an engineering scale of 1e-8", 1e-8f, 50.0f, false},
        {"a scroll origin at the int limits", 44.0f, 1.0f, true},
    };
    for (const Case& c : cases) {
        PageSettings s = PageIn(EngineeringUnit::Metres, c.scale, c.scale, 1.0f);
        PageMapping& m = s.mapping;
        if (c.bigScroll) {
            // With these origins a 32-bit sum would overflow as soon as a positive x or a negative
            // y were added.
            m.scrollX = std::numeric_limits<std::int32_t>::max();
            m.scrollY = std::numeric_limits<std::int32_t>::min();
        }
        for (int scroll : {0, 1}) {
            // From the farthest negative point through the origin to the farthest positive one.
            PagePoint previous{-L, -L};
            // The factors rise, so each point must land at or beyond the one before. Equality is
            // allowed because several far points are held at the same limit, while a coordinate
            // that wrapped round would jump back and fail.
            for (float f : {-1.0f, -0.5f, -0.25f, 0.0f, 0.25f, 0.5f, 1.0f}) {
                const PagePoint p = WorldToPage(m, c.far * f, c.far * f, scroll);
                EXPECT_TRUE(p.x >= -L && p.x <= L && p.y >= -L && p.y <= L)
                    << c.what << " scroll " << scroll << " at " << f << ": " << p.x << ", " << p.y;
                EXPECT_TRUE(p.x >= previous.x && p.y >= previous.y)
                    << c.what << " scroll " << scroll << ": a farther point came nearer at " << f;
                previous = p;
            }
        }
        const PagePoint lowest = WorldToPage(m, -c.far, -c.far, 1), highest = WorldToPage(m, c.far, c.far, 1);
        if (c.bigScroll) {
            // One metre moves the point only 227 units, which is nothing against an origin at the
            // end of the integer range, so both ends are held at the same corner.
            EXPECT_EQ(lowest, (PagePoint{L, -L})) << c.what;
            EXPECT_EQ(highest, (PagePoint{L, -L})) << c.what;
        } else {
            EXPECT_EQ(lowest, (PagePoint{-L, -L})) << c.what;
            EXPECT_EQ(highest, (PagePoint{L, L})) << c.what;
        }
    }
}

TEST(PageMapping, PaperLengthsInEveryUnit) {
    struct Case {
        EngineeringUnit unit;
        float horizontal, vertical, zoom;
        double dx, dy;
        double cmX, cmY;  // on the zoomed page
    };
    // For example, 1 m at 1 : 100 is 1 cm of paper and 2 cm at zoom 2, and 1 ft at 1 : 1 is 30.48
    // cm. The second case has unequal scales, so equal lengths must give unequal results.
    const Case cases[] = {
        {EngineeringUnit::Metres, 100.0f, 100.0f, 2.0f, 1.0, 1.0, 2.0, 2.0},
        {EngineeringUnit::Metres, 100.0f, 50.0f, 1.0f, 1.0, 1.0, 1.0, 2.0},
        {EngineeringUnit::Feet, 1.0f, 1.0f, 1.0f, 1.0, 2.0, 30.48, 60.96},
        {EngineeringUnit::Inches, 10.0f, 10.0f, 1.0f, 10.0, 5.0, 2.54, 1.27},
        {EngineeringUnit::Centimetres, 1.0f, 1.0f, 0.5f, 4.0, 4.0, 2.0, 2.0},
        {EngineeringUnit::Millimetres, 2.0f, 2.0f, 3.0f, 20.0, 20.0, 3.0, 3.0},
    };
    for (const Case& c : cases) {
        PageSettings s = PageIn(c.unit, c.horizontal, c.vertical, c.zoom);
        double dx = c.dx, dy = c.dy;
        WorldToPaperCm(s.mapping, dx, dy);
        EXPECT_NEAR(dx, c.cmX, 1e-6 * c.cmX) << static_cast<int>(c.unit);
        EXPECT_NEAR(dy, c.cmY, 1e-6 * c.cmY) << static_cast<int>(c.unit);
        // The conversion overwrites its arguments, so the model lengths are set again before the
        // second one.
        dx = c.dx;
        dy = c.dy;
        WorldToPaperCmUnzoomed(s.mapping, dx, dy);
        // The zoom is divided out again: 4 cm at 1 : 1 and zoom 0.5 measure 2 cm on the zoomed
        // page and 4 cm here.
        EXPECT_NEAR(dx, c.cmX / s.mapping.zoom, 1e-6 * c.cmX) << static_cast<int>(c.unit);
        EXPECT_NEAR(dy, c.cmY / s.mapping.zoom, 1e-6 * c.cmY) << static_cast<int>(c.unit);
    }

    // Paper lengths to page units at the zoom: a 10-point font is 10/72 in.
    PageSettings s = PageIn(EngineeringUnit::Metres, 200.0f, 200.0f, 2.0f);
    // The model scale of 1 : 200 plays no part: 10/72 in x 254 x 2 = 70.56. Text and symbols thus
    // keep their paper size at any scale.
    PagePoint font = PaperToPage(s.mapping, EngineeringUnit::Inches, 10.0f / 72.0f, 6.0f / 72.0f);
    EXPECT_EQ(font.x, 71);  // 70.56
    EXPECT_EQ(font.y, 42);  // 42.33
    PagePoint mm = PaperToPage(s.mapping, EngineeringUnit::Millimetres, 5.0f, 0.25f);
    EXPECT_EQ(mm.x, 100);
    EXPECT_EQ(mm.y, 5);
}

// A screen of 96 pixels per inch whose client area starts at the device context's window origin.
class FixedDpiConverter : public ViewPixelConverter {
public:
    PagePoint PixelToLogical(int dx, int dy, PagePoint origin) const override {
        // One inch is 96 pixels and 254 units, so a pixel covers about 2.65 units. Pixels count
        // downwards and logical y upwards, hence the minus for y.
        const double unitsPerPixel = 254.0 / 96.0;
        return {origin.x + static_cast<int>(std::lround(dx * unitsPerPixel)),
                origin.y - static_cast<int>(std::lround(dy * unitsPerPixel))};
    }
};

TEST(PageMapping, ClientPixelsBecomeModelPoints) {
    // DeviceToWorld takes no converter and uses the installed one, so it must be in place before
    // the first conversion. It is removed at the end so that later tests do not meet it.
    InstallViewPixelConverter(std::make_shared<FixedDpiConverter>());
    PageSettings s = BuiltInPageSettings();
    PageMapping& m = s.mapping;
    // A client area as tall as the page: its top row is the page's top edge.
    m.clientHeight = m.pageHeight;
    double x = 0.0, y = 0.0;
    DeviceToWorld(m, 0, 0, x, y);
    EXPECT_NEAR(x, -5.0, 1e-9);
    EXPECT_NEAR(y, 35.64, 1e-5);
    DeviceToWorld(m, 96, 768, x, y);  // one inch across, eight inches down
    // 96 pixels are 254 units or 25.4 mm, which is 5.08 m at 1 : 200. The 768 pixels down make
    // 2032 units or 40.64 m, from 35.64 to -5.
    EXPECT_NEAR(x, -5.0 + 0.0254 * 200.0, 1e-5);
    EXPECT_NEAR(y, -5.0, 1e-5);
    // A taller client area shows more above the page: its top row is 968 units above the page.
    m.clientHeight = 3000;
    DeviceToWorld(m, 0, 0, x, y);
    // The page stays at the bottom of the client area: 3000 - 2032 leaves 968 units above it, each
    // 0.1 mm x 200 = 0.02 m.
    EXPECT_NEAR(y, 35.64 + 968 * 0.02, 1e-5);
    InstallViewPixelConverter(nullptr);
}

TEST(PageMapping, TheProgramsMappingTellsItsObserver) {
    ThePageSettings() = BuiltInPageSettings();
    float toleranceX = 0.0f;
    // The lambda holds a reference to a local variable, so the hooks are cleared before the test
    // returns.
    ThePageHooks().mappingUpdated = [&](const PageMapping& m) { toleranceX = m.toleranceX; };
    ThePageSettings().scale.horizontalScale = 2000.0f;  // extents 10 times as wide
    // The form without arguments updates the program's own settings and calls the hook, which must
    // see the new values: the tolerance grows with the extents, from 0.001 to 0.01.
    ASSERT_EQ(UpdatePageMapping(), 1);
    EXPECT_FLOAT_EQ(toleranceX, 0.01f);
    ThePageHooks() = PageHooks{};
    ThePageSettings() = BuiltInPageSettings();
}

}  // namespace
