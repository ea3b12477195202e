// Cutting a print area into pages, the zoom and pages of the Print dialog, the sizes of an exported
// bitmap, and the metafiles of an exported drawing.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "drawing/DrawingExport.h"
#include "drawing/DrawingState.h"
#include "drawing/EnhancedMetafile.h"
#include "drawing/MetafilePlayer.h"
#include "drawing/PrintTiling.h"
#include "drawing/WindowsMetafile.h"
#include "platform/core/RecordingDeviceContext.h"
#include "support/PageTestSupport.h"

using namespace pellora::test;
using pellora::PagePoint;
using pellora::PageRect;

namespace {

TEST(PrintTiling, AnAreaLargerThanAPageIsCutFromItsLowerLeftCorner) {
    // 30 x 20 cm on a printable 19 x 27 cm: two pages across, one down, centred in height.
    const std::vector<PrintPage> pages =
        PlanPrintPages(PagePoint{5000, -1000}, PagePoint{2000, -3000}, 1900, 2700);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].part, (PageRect{2000, -1000, 3900, -3000}));
    EXPECT_EQ(pages[0].windowOrigin, (PagePoint{2000, -3000 + 2700 - 350}));
    EXPECT_EQ(pages[1].part, (PageRect{3900, -1000, 5000, -3000}));
    EXPECT_EQ(pages[1].column, 1);
    EXPECT_EQ(pages[1].windowOrigin, (PagePoint{3900, -3000 + 2700 - 350}));

    // Three page widths by 1.2 page heights: 3 x 2 pages, rows from the bottom, left to right.
    const std::vector<PrintPage> six = PlanPrintPages(PagePoint{0, 0}, PagePoint{3000, 1200}, 1000, 1000);
    ASSERT_EQ(six.size(), 6u);
    EXPECT_EQ(PrintPageCount(3000, 1200, 1000, 1000), 6);
    for (std::size_t i = 0; i < six.size(); ++i) {
        EXPECT_EQ(six[i].row, static_cast<int>(i / 3));
        EXPECT_EQ(six[i].column, static_cast<int>(i % 3));
        EXPECT_EQ(six[i].windowOrigin.x, six[i].part.left);
    }
    EXPECT_EQ(six[3].part, (PageRect{0, 1200, 1000, 1000}));
    EXPECT_EQ(six[3].windowOrigin.y, 2000);  // the upper row is full height: not centred

    // An area smaller than a page is centred on it in both directions.
    const std::vector<PrintPage> one =
        PlanPrintPages(PagePoint{100, -600}, PagePoint{1100, -100}, 1900, 2700);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].windowOrigin, (PagePoint{100 - 450, -600 + 2700 - 1100}));

    // No area, no pages.
    EXPECT_TRUE(PlanPrintPages(PagePoint{5, 0}, PagePoint{5, 100}, 1000, 1000).empty());
    EXPECT_EQ(PrintPageCount(0, 100, 1000, 1000), 0);
    EXPECT_TRUE(PlanPrintPages(PagePoint{0, 0}, PagePoint{100, 100}, 0, 1000).empty());
}

TEST(PrintTiling, PagesMadeOneAtATimeAreThoseOfThePlan) {
    const struct {
        PagePoint a, b;
        int width, height;
    } cases[] = {
        {{5000, -1000}, {2000, -3000}, 1900, 2700},  // two across, centred in height
        {{0, 0}, {3000, 1200}, 1000, 1000},          // 3 x 2
        {{100, -600}, {1100, -100}, 1900, 2700},     // smaller than a page
        {{-2500, 700}, {2500, -4100}, 1000, 1000},   // corners upper-left, then lower-right
        {{5, 0}, {5, 100}, 1000, 1000},              // no area
        {{0, 0}, {100, 100}, 0, 1000},               // no printable size
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y);
        const std::vector<PrintPage> plan = PlanPrintPages(c.a, c.b, c.width, c.height);
        ASSERT_EQ(CountPrintPages(c.a, c.b, c.width, c.height), static_cast<std::int64_t>(plan.size()));
        for (std::size_t k = 0; k < plan.size(); ++k) {
            const PrintPage page = PrintPageAt(c.a, c.b, c.width, c.height, static_cast<std::int64_t>(k));
            EXPECT_EQ(page.row, plan[k].row) << k;
            EXPECT_EQ(page.column, plan[k].column) << k;
            EXPECT_EQ(page.part, plan[k].part) << k;
            EXPECT_EQ(page.windowOrigin, plan[k].windowOrigin) << k;
        }
    }
    // An area of more pages than the int range: counted, and its last page reached, without the others.
    const PagePoint a{-2000000000, -2000000000}, b{2000000000, 2000000000};
    const std::int64_t across = (4000000000LL + 1899) / 1900, down = (4000000000LL + 2769) / 2770;
    ASSERT_EQ(CountPrintPages(a, b, 1900, 2770), across * down);
    const PrintPage last = PrintPageAt(a, b, 1900, 2770, across * down - 1);
    EXPECT_EQ(last.row, down - 1);
    EXPECT_EQ(last.column, across - 1);
    EXPECT_EQ(last.part.right, 2000000000);
    EXPECT_EQ(last.part.top, 2000000000);
}

class PrintZoom : public PageFixture {};

TEST_F(PrintZoom, FitToPageGivesOnePageAndTheCurrentZoomItsCount) {
    PageSettings& s = ThePageSettings();
    s.mapping.zoom = 2.0f;
    ASSERT_EQ(UpdatePageMapping(s), 1);
    // A model rectangle whose page size at zoom 1 is 3000 by 1200.
    double x2 = 0, y2 = 0, x1 = 0, y1 = 0;
    PageToWorld(s.mapping, 0, -3000, x1, y1, 0);
    PageToWorld(s.mapping, 6000, -600, x2, y2, 0);
    double dx = 0, dy = 0;
    ASSERT_TRUE(PrintAreaSize(s.mapping, x1, y1, x2, y2, 1.0, dx, dy));
    EXPECT_NEAR(dx, 3000, 1);
    EXPECT_NEAR(dy, 1200, 1);
    ASSERT_TRUE(PrintAreaSize(s.mapping, x1, y1, x2, y2, s.mapping.zoom, dx, dy));
    EXPECT_EQ(PrintPageCount(dx, dy, 2000, 1000), 3 * 3);
    const double fit = FitPrintZoom(s.mapping, x1, y1, x2, y2, 2000, 1000);
    EXPECT_NEAR(fit, std::min(2000.0 / 3000, 1000.0 / 1200), 1e-3);
    ASSERT_TRUE(PrintAreaSize(s.mapping, x1, y1, x2, y2, fit, dx, dy));
    EXPECT_EQ(PrintPageCount(dx, dy, 2000, 1000), 1);
    EXPECT_EQ(FitPrintZoom(s.mapping, x1, y1, x1, y2, 2000, 1000), 0.0);
}

TEST(DrawingExport, BitmapSizesFollowTheAreaAndTheTypedWidth) {
    int x = 0, y = 0;
    BitmapNaturalSize(300, 200, x, y);
    EXPECT_EQ(x, 1000);
    EXPECT_EQ(y, 666);
    BitmapNaturalSize(0, 5000, x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1000);
    // 500 typed for X: row bytes 1500, (1500 x 333 + 84) / 1024 + 0.5 gives 488 KB.
    EXPECT_EQ(BitmapFileSizeKB(500, 333), 488);
    EXPECT_EQ(BitmapFileSizeKB(1, 1), 0);
}

class ExportedMetafiles : public PageFixture {};

TEST_F(ExportedMetafiles, HeadersGiveTheAreaAndPlayBackTheDrawing) {
    const ExportArea area{PagePoint{-40000, -2000}, PagePoint{40000, -500}};
    auto draw = [](pellora::DeviceContext& dc, const PageRect& r) {
        dc.MoveTo(r.left, r.top);
        dc.LineTo(r.right, r.bottom);
    };
    const PictureBytes wmfBytes = DrawingPlaceableMetafile(area, draw);
    PlaceableHeader h;
    ASSERT_TRUE(ReadPlaceableHeader(ByteView(wmfBytes), h));
    EXPECT_EQ(h.left, -32768);
    EXPECT_EQ(h.top, -2000);
    EXPECT_EQ(h.right, 32767);
    EXPECT_EQ(h.bottom, -500);
    EXPECT_EQ(h.unitsPerInch, 254);
    EXPECT_EQ(h.checksum, PlaceableChecksum(ByteView(wmfBytes)));

    const PictureBytes emfBytes = DrawingEnhancedMetafile(area, draw);
    EmfHeader e;
    ASSERT_TRUE(CheckEnhancedMetafile(ByteView(emfBytes), e));
    EXPECT_EQ(std::vector<int>(e.frame, e.frame + 4), (std::vector<int>{0, 0, 800000, 15000}));
    // Played onto the area again, both give the line from corner to corner.
    for (const PictureBytes* bytes : {&wmfBytes, &emfBytes}) {
        pellora::RecordingDeviceContext dc;
        const PageRect dest{area.lower.x, area.upper.y, area.upper.x, area.lower.y};
        ASSERT_TRUE(bytes == &wmfBytes ? PlayWindowsMetafile(dc, ByteView(*bytes), dest)
                                       : PlayEnhancedMetafile(dc, ByteView(*bytes), dest));
        ASSERT_EQ(dc.Calls().size(), 1u);
        EXPECT_NEAR(dc.Calls()[0].points[0].x, -40000, 3);
        EXPECT_NEAR(dc.Calls()[0].points[0].y, -2000, 3);
        EXPECT_NEAR(dc.Calls()[0].points[1].x, 40000, 3);
        EXPECT_NEAR(dc.Calls()[0].points[1].y, -500, 3);
    }
}

// A metafile pass sets the modes of the program's drawing state while it draws (an old-style metafile
// also its rendering mode) and puts them back after it; the defaults' stay as they were.
TEST_F(ExportedMetafiles, APassSetsTheModesOfTheInstalledDrawingStateWhileItDraws) {
    DrawingState program;
    DrawingState* const previous = InstallDrawingState(&program);
    const ExportArea area{PagePoint{0, -1000}, PagePoint{1000, 0}};
    std::vector<std::pair<int, int>> seen;
    auto draw = [&](pellora::DeviceContext&, const PageRect&) {
        seen.emplace_back(TheDrawingState().toMetafile, TheDrawingState().metafileRendering);
    };
    DrawingPlaceableMetafile(area, draw);
    DrawingEnhancedMetafile(area, draw);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 1}, {1, 0}}));
    EXPECT_EQ(program.toMetafile, 0);
    EXPECT_EQ(program.metafileRendering, 0);
    EXPECT_EQ(InstallDrawingState(previous), &program);
    EXPECT_EQ(TheDrawingState().toMetafile, 0);
    EXPECT_EQ(TheDrawingState().metafileRendering, 0);
}

TEST_F(ExportedMetafiles, AFileThatCannotBeMadeIsNamedAndLeftAsItWas) {
    EXPECT_EQ(WritePictureFile(folder_.File("no/such/folder/x.wmf"), PictureBytes{1, 2}), 0);
    ASSERT_EQ(Sink().Count(), 1u);
    EXPECT_EQ(Sink().Texts()[0], "Cannot open file." + folder_.File("no/such/folder/x.wmf"));
    folder_.Write("kept.emf", "before");
    EXPECT_EQ(WritePictureFile(folder_.File("kept.emf"), PictureBytes{'a', 'b'}), 1);
    EXPECT_EQ(folder_.Read("kept.emf"), "ab");
}

}  // namespace
