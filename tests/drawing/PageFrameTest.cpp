// The page in a view: its place, outline and scroll bars; the grid points; scrolling.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "drawing/PageFrame.h"
#include "platform/core/RecordingDeviceContext.h"
#include "support/PageTestSupport.h"

using namespace pellora::test;

namespace {

using pellora::DrawCall;
using pellora::DrawCallKind;
using pellora::PageRect;
using pellora::RecordingDeviceContext;

class PageFrame : public PageFixture {
protected:
    // A view of `width` by `height` pixels at one pixel a unit on a page of the given size (page units).
    int Frame(int width, int height, int pageWidth, int pageHeight, RecordingDeviceContext& dc) {
        PageMapping& m = ThePageSettings().mapping;
        m.pageWidth = pageWidth;
        m.pageHeight = pageHeight;
        PageRect paint{0, 0, width, height};
        return DrawPageFrame(dc, ThePageSettings(), width, height, paint, bars_);
    }
    static PageMapping& Mapping() { return ThePageSettings().mapping; }
    PageScrollBars bars_;
};

std::vector<std::vector<PagePoint>> Figures(const RecordingDeviceContext& dc, DrawCallKind kind) {
    std::vector<std::vector<PagePoint>> figures;
    for (const DrawCall& c : dc.Calls())
        if (c.kind == kind) figures.push_back(c.points);
    return figures;
}

TEST_F(PageFrame, ASmallPageIsCentredOutlinedAndShadowed) {
    RecordingDeviceContext dc;
    ASSERT_EQ(Frame(4000, 3000, 2667, 2032, dc), 1);
    EXPECT_EQ(Mapping().clientWidth, 4000);
    EXPECT_EQ(Mapping().clientHeight, 3000);
    EXPECT_EQ(dc.WindowOrigin(), (PagePoint{0, 3000 - 2032}));
    EXPECT_EQ(Mapping().scrollX, 2000 - 1333);
    EXPECT_EQ(Mapping().scrollY, (3000 - 2032) / 2 - 2032);
    const int l = 667, r = 667 + 2667, b = -1548, t = -1548 + 2032;
    EXPECT_EQ(Figures(dc, DrawCallKind::Line),
              (std::vector<std::vector<PagePoint>>{
                  {{l, t}, {r, t}}, {{l, b}, {r, b}}, {{l, b}, {l, t}}, {{r, b}, {r, t}}}));
    EXPECT_EQ(Figures(dc, DrawCallKind::Rectangle),
              (std::vector<std::vector<PagePoint>>{{{l + 20, b}, {r + 20, b - 20}},
                                                   {{r, t - 20}, {r + 20, b - 20}}}));
    EXPECT_FALSE(bars_.horizontalEnabled);
    EXPECT_FALSE(bars_.verticalEnabled);
    EXPECT_EQ(bars_.vertical.barMaximum, 0);
}

TEST_F(PageFrame, AWidePageIsHeldAgainstTheWindowAndOutlinedOnlyAcross) {
    RecordingDeviceContext dc;
    Mapping().scrollX = -2000;  // scrolled past the page's right edge
    ASSERT_EQ(Frame(2000, 3000, 2667, 2032, dc), 1);
    EXPECT_EQ(Mapping().scrollX, 2000 - 2667);
    // Only the top and bottom edges, and the shadow below.
    EXPECT_EQ(Figures(dc, DrawCallKind::Line).size(), 2u);
    EXPECT_EQ(Figures(dc, DrawCallKind::Rectangle).size(), 1u);
    EXPECT_TRUE(bars_.horizontalEnabled);
    EXPECT_EQ(bars_.horizontal.maximum, 667);
    // A left edge scrolled into the window is pulled back to the window's left.
    RecordingDeviceContext again;
    Mapping().scrollX = 300;
    Frame(2000, 3000, 2667, 2032, again);
    EXPECT_EQ(Mapping().scrollX, 0);
}

TEST_F(PageFrame, ScrollBarsMapTheirSixteenBitRangeOntoThePage) {
    struct Case {
        int extra;  // page extent beyond the client's
        int barMaximum;
    };
    for (const Case& c : {Case{40000, 32767}, Case{500, 500}}) {
        RecordingDeviceContext dc;
        Frame(1000, 1000, 1000 + c.extra, 1000 + c.extra, dc);
        EXPECT_EQ(bars_.horizontal.barMaximum, c.barMaximum) << c.extra;
        EXPECT_EQ(bars_.vertical.barMaximum, 32767) << c.extra;
        EXPECT_EQ(bars_.horizontal.maximum, c.extra);
    }
    // A thumb drag on a page taller than the bar's range reaches both of its ends.
    RecordingDeviceContext dc;
    Frame(1000, 1000, 1000, 100000, dc);
    ScrollRangeMap bar = bars_.vertical;
    EXPECT_EQ(ScrollVertically(Mapping(), bar, ScrollRequest::ThumbTrack, 0, 0), ScrollOutcome::Moved);
    EXPECT_EQ(Mapping().scrollY, 1000 - 2 * 100000);  // the page's top at the window's top
    ScrollVertically(Mapping(), bar, ScrollRequest::ThumbTrack, 32767, 0);
    EXPECT_EQ(Mapping().scrollY, -100000);  // its bottom at the window's bottom
    EXPECT_EQ(ScrollBarPosition(bar, 99000), 32767);
    EXPECT_EQ(ScrollThumbPosition(bar, 32767), 99000);
}

TEST_F(PageFrame, ScrollRequestsMoveTheOriginWithinThePage) {
    struct Case {
        bool vertical;
        ScrollRequest request;
        int amount;
        int origin;  // after the request, from the origin (0, -15000)
        ScrollOutcome outcome;
    };
    // A page of 10000 by 10000 units in a window of 2000 by 2000.
    const Case cases[] = {
        // y runs from 2000 - 2 x 10000 (the page's top in the window) to -10000 (its bottom).
        {true, ScrollRequest::LineForward, 0, -14900, ScrollOutcome::Moved},
        {true, ScrollRequest::LineBack, 0, -15100, ScrollOutcome::Moved},
        {true, ScrollRequest::PageForward, 0, -15000 + 1900, ScrollOutcome::Moved},
        {true, ScrollRequest::Start, 0, 2000 - 20000, ScrollOutcome::Moved},
        {true, ScrollRequest::End, 0, -10000, ScrollOutcome::Moved},
        {true, ScrollRequest::Move, 100000, 2000 - 20000, ScrollOutcome::Silent},
        {false, ScrollRequest::LineForward, 0, -100, ScrollOutcome::Moved},
        {false, ScrollRequest::LineBack, 0, 0, ScrollOutcome::Moved},  // held at the left edge
        {false, ScrollRequest::PageForward, 0, -1900, ScrollOutcome::Moved},
        {false, ScrollRequest::End, 0, 2000 - 10000, ScrollOutcome::Moved},
        {false, ScrollRequest::Move, -300, 0, ScrollOutcome::Silent},
    };
    for (const Case& c : cases) {
        PageMapping& m = Mapping();
        m.pageWidth = m.pageHeight = 10000;
        m.clientWidth = m.clientHeight = 2000;
        m.scrollX = 0;
        m.scrollY = -15000;
        ScrollRangeMap bar;
        const ScrollOutcome outcome = c.vertical ? ScrollVertically(m, bar, c.request, 0, c.amount)
                                                 : ScrollHorizontally(m, bar, c.request, 0, c.amount);
        EXPECT_EQ(outcome, c.outcome) << c.vertical << " " << static_cast<int>(c.request);
        EXPECT_EQ(c.vertical ? m.scrollY : m.scrollX, c.origin)
            << c.vertical << " " << static_cast<int>(c.request);
    }
    // A page that fits the window does not scroll that way.
    Mapping().clientHeight = 20000;
    ScrollRangeMap bar;
    EXPECT_EQ(ScrollVertically(Mapping(), bar, ScrollRequest::LineForward, 0, 0), ScrollOutcome::None);
}

TEST_F(PageFrame, GridPointsOnlyWhereSparseEnoughAndNotOnThePageEdge) {
    // The model's point (0, 0) lies 20 mm from the page's left edge and 10 mm from its bottom, whole
    // metres at 1:200, so grid lines fall on the page's edges.
    PageSettings& s = ThePageSettings();
    s.page = PageSetup{EngineeringUnit::Millimetres, 297.0, 210.0, 20.0, 10.0};
    s.scale.horizontalScale = 200.0f;
    s.scale.verticalScale = 100.0f;
    s.grid = GridSettings{1, 0, 1.0f, 1.0f};
    struct Case {
        float zoom;
        bool drawn;
    };
    for (const Case& c : {Case{1.0f, true}, Case{0.3f, false}}) {
        s.mapping.zoom = c.zoom;
        ASSERT_EQ(UpdatePageMapping(), 1);
        RecordingDeviceContext dc;
        const PageMapping& m = s.mapping;
        const PageRect paint{m.scrollX, m.scrollY + m.pageHeight, m.scrollX + m.pageWidth, m.scrollY};
        DrawGridPoints(dc, s, paint);
        // The y spacing follows the x spacing by the scales: 0.5 m at 1:100 is 0.5 cm too.
        EXPECT_FLOAT_EQ(s.grid.spacingY, 0.5f);
        const std::vector<std::vector<PagePoint>> pixels = Figures(dc, DrawCallKind::Pixel);
        EXPECT_EQ(!pixels.empty(), c.drawn) << c.zoom;
        if (pixels.empty()) continue;
        std::set<int> xs, ys;
        for (const auto& p : pixels) {
            xs.insert(p[0].x);
            ys.insert(p[0].y);
        }
        // Every 50 units (5 mm) from the page's edges, the edges themselves left out.
        EXPECT_EQ(*xs.begin(), m.scrollX + 50);
        EXPECT_EQ(*ys.begin(), m.scrollY + 50);
        EXPECT_EQ(xs.size(), static_cast<std::size_t>(m.pageWidth / 50));
        EXPECT_EQ(pixels.size(), xs.size() * ys.size());
    }
    // Without the display flag there are none.
    s.grid.display = 0;
    s.mapping.zoom = 1.0f;
    RecordingDeviceContext dc;
    DrawGridPoints(dc, s, PageRect{-100000, 100000, 100000, -100000});
    EXPECT_TRUE(dc.Calls().empty());
}

}  // namespace

// A page laid out anew is shown whole at first: the next frame lowers the zoom, in whole hundredths,
// until the page and its shadow fit the client area, and then leaves the zoom to the user.
TEST_F(PageFrame, APageLaidOutAnewIsZoomedIntoTheClientArea) {
    const struct {
        int width, height;
        bool fit;
        float zoom;  // expected
    } cases[] = {
        {1500, 1000, true, 0.47f},  // (1000 - 40) / 2032 limits it
        {2000, 3000, true, 0.73f},  // (2000 - 40) / 2667
        {4000, 3000, true, 1.0f},   // the page fits already
        {1500, 1000, false, 1.0f},  // a page read from its file keeps its zoom
    };
    for (const auto& c : cases) {
        PageSettings& s = ThePageSettings();
        s.mapping.zoom = 1.0f;
        ASSERT_EQ(UpdatePageMapping(s), 1);
        s.mapping.fitToClient = c.fit;
        RecordingDeviceContext dc;
        PageRect paint{0, 0, c.width, c.height};
        ASSERT_EQ(DrawPageFrame(dc, s, c.width, c.height, paint, bars_), 1);
        EXPECT_FLOAT_EQ(s.mapping.zoom, c.zoom) << c.width << " x " << c.height;
        EXPECT_FALSE(s.mapping.fitToClient);
        if (c.fit) {
            EXPECT_LE(s.mapping.pageWidth + 2 * kPageShadow, c.width);
            EXPECT_LE(s.mapping.pageHeight + 2 * kPageShadow, c.height);
            EXPECT_FALSE(bars_.horizontalEnabled);
            EXPECT_FALSE(bars_.verticalEnabled);
        }
        // The next frame does not zoom again.
        s.mapping.zoom = 1.0f;
        ASSERT_EQ(UpdatePageMapping(s), 1);
        PageRect again{0, 0, c.width, c.height};
        ASSERT_EQ(DrawPageFrame(dc, s, c.width, c.height, again, bars_), 1);
        EXPECT_FLOAT_EQ(s.mapping.zoom, 1.0f);
    }
}
