// Pictures drawn on the page, the drawing printed over pages into a PDF, copied to the clipboard and
// exported, each checked in its pixels or read back by a reader of its own (Qt for bitmaps, pdftoppm
// for PDF, wmf2svg and emf2svg-conv for metafiles; tests needing a missing tool are skipped).

#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "MillimetrePage.h"
#include "drawing/DrawingExport.h"
#include "drawing/EnhancedMetafile.h"
#include "drawing/MetafileRecorder.h"
#include "drawing/MetafileRecords.h"
#include "drawing/PictureDrawing.h"
#include "drawing/PictureTestSupport.h"
#include "drawing/Pictures.h"
#include "drawing/ui/DrawingClipboard.h"
#include "drawing/ui/DrawingPrinter.h"
#include "platform/qt/DrawingTargets.h"
#include "support/PageTestSupport.h"

using namespace pellora::test;
using pellora::PagePoint;
using pellora::PageRect;

#if defined(__SANITIZE_ADDRESS__)
// A failed allocation returns null, as it does without the sanitiser, instead of ending the tests: the
// export is tried with memory that runs out.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
    return "allocator_may_return_null=1";
}
#endif

namespace {

// The process's virtual size (first) or resident memory in bytes; 0 where the system does not say.
std::int64_t ProcessBytes(bool resident) {
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0, rss = 0;
    if (!(statm >> size >> rss)) return 0;
    return (resident ? rss : size) * static_cast<std::int64_t>(::sysconf(_SC_PAGESIZE));
}

// While it lives, the process gets at most `bytes` more address space than it has: a larger allocation
// fails. Set() tells whether the limit took.
class ScopedAddressSpaceRoom {
public:
    explicit ScopedAddressSpaceRoom(std::int64_t bytes) {
        const std::int64_t now = ProcessBytes(false);
        if (now == 0 || ::getrlimit(RLIMIT_AS, &previous_) != 0) return;
        struct rlimit limit = previous_;
        limit.rlim_cur = static_cast<rlim_t>(now + bytes);
        if (previous_.rlim_max != RLIM_INFINITY && limit.rlim_cur > previous_.rlim_max) return;
        set_ = ::setrlimit(RLIMIT_AS, &limit) == 0;
    }
    ~ScopedAddressSpaceRoom() {
        if (set_) ::setrlimit(RLIMIT_AS, &previous_);
    }
    ScopedAddressSpaceRoom(const ScopedAddressSpaceRoom&) = delete;
    ScopedAddressSpaceRoom& operator=(const ScopedAddressSpaceRoom&) = delete;

    bool Set() const { return set_; }

private:
    struct rlimit previous_ {};
    bool set_ = false;
};

bool HaveTool(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

int RunTool(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

// Whether a pixel is near a colour (anti-aliasing aside).
bool Near(QRgb p, int r, int g, int b, int tolerance = 40) {
    return std::abs(qRed(p) - r) <= tolerance && std::abs(qGreen(p) - g) <= tolerance &&
           std::abs(qBlue(p) - b) <= tolerance;
}

class PictureOutput : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        UseMillimetrePage(ThePageSettings());
    }
    const PageMapping& Mapping() const { return ThePageSettings().mapping; }

    std::string Write(const std::string& name, const PictureBytes& bytes) {
        folder_.Write(name, std::string(bytes.begin(), bytes.end()));
        return folder_.File(name);
    }
    // The whole page at 1 pixel a unit; page point (x, y) is pixel (x, -y).
    QImage RenderPage(const SketchObjects& objects) {
        PictureDrawPass pass;
        pass.mapping = &Mapping();
        pass.update = PageRect{0, 0, Mapping().pageWidth, -Mapping().pageHeight};
        return pellora::RenderDrawingImage(
                   pellora::DrawingArea{PagePoint{0, 0}, Mapping().pageWidth, Mapping().pageHeight}, 254.0,
                   [&](pellora::DeviceContext& dc) {
                       DrawPicturesBehind(dc, objects, pass);
                       DrawPicturesInFront(dc, objects, pass);
                   })
            .convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(PictureOutput, EachKindOfPictureDrawsAtThePlaceAndSizeAsked) {
    // A solid block of each kind, in colours of their own.
    const std::string bmp =
        Write("block.BMP", MakeBitmapFile(MakeImage(4, 4, [](int, int) { return 0xFF0000u; })));
    WmfBuilder w;
    w.Add(0x02FC, {0, 0xA000, 0, 0})  // a green brush
        .Add(0x012D, {0})
        .Add(0x02FA, {5, 0, 0, 0, 0})  // no pen
        .Add(0x012D, {1})
        .Add(0x041B, {100, 100, 0, 0});
    const std::string wmf = Write("block.wmf", w.Bytes(0, 0, 100, 100, 1000));
    MetafileRecorder recorder(std::make_unique<pellora::RecordingDeviceContext>());
    recorder.SelectPen(pellora::Pen{pellora::PenStyle::Null, 1, 0});
    recorder.SelectBrush(pellora::Brush{pellora::BrushStyle::Solid, pellora::PaletteRgb(0, 0, 200), {}});
    recorder.Polygon({{0, 0}, {1000, 0}, {1000, -1000}, {0, -1000}});
    EmfLayout layout;
    layout.windowOrigin = PagePoint{0, 0};
    layout.frame[2] = layout.frame[3] = 10000;
    const std::string emf = Write("block.emf", EncodeEnhancedMetafile(recorder.Calls(), layout));
    const std::string dxf = folder_.File("block.dxf");
    folder_.Write("block.dxf",
                  MakeDxf(0, 0, 10, 10, {},
                          {"0\nSOLID\n62\n6\n10\n0\n20\n0\n11\n10\n21\n0\n12\n0\n22\n10\n13\n10\n23\n10\n"}));

    struct Case {
        std::string path;
        float x1, y1, x2, y2;  // metres; page x = 100 x, y = 100 y - 2100
        int r, g, b;
    } cases[] = {
        {bmp, 1, 1, 4, 3, 255, 0, 0},
        {wmf, 5, 1, 8, 5, 0, 160, 0},
        {emf, 10, 2, 14, 4, 0, 0, 200},
        {dxf, 16, 1, 20, 6, 255, 0, 255},
    };
    SketchObjects objects;
    for (const Case& c : cases) {
        PictureNode node;
        node.path = c.path;
        ASSERT_EQ(LoadPictureFile(node, DxfFitPageOf(ThePageSettings().page)), 1) << c.path;
        objects.pictures.push_back(node);
        ASSERT_TRUE(PlacePicture(objects, objects.pictures.size() - 1, c.x1, c.y1, Mapping()));
        PictureNode& placed = objects.pictures.back();
        placed.x2 = c.x2;
        placed.y2 = c.y2;
    }
    const QImage image = RenderPage(objects);
    ASSERT_FALSE(image.isNull());
    // For a person to look at: PELLORA_SCREENS names a folder to keep the page in.
    if (qEnvironmentVariableIsSet("PELLORA_SCREENS"))
        image.save(qEnvironmentVariable("PELLORA_SCREENS") + "/pictures.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const PagePoint lo = WorldToPage(Mapping(), c.x1, c.y1, 0),
                        hi = WorldToPage(Mapping(), c.x2, c.y2, 0);
        // Inside, a few pixels from each edge: the picture's colour; just outside: the white page.
        for (const QPoint p : {QPoint(lo.x + 4, -lo.y - 4), QPoint(hi.x - 4, -hi.y + 4),
                               QPoint((lo.x + hi.x) / 2, -(lo.y + hi.y) / 2)})
            EXPECT_TRUE(Near(image.pixel(p), c.r, c.g, c.b))
                << p.x() << "," << p.y() << " " << std::hex << image.pixel(p);
        for (const QPoint p : {QPoint(lo.x - 4, -lo.y + 4), QPoint(hi.x + 4, -hi.y - 4)})
            EXPECT_TRUE(Near(image.pixel(p), 255, 255, 255, 10)) << p.x() << "," << p.y();
    }
}

// A drawing that fills whatever it is given grey: the clip of each page shows its part of the area.
void DrawAreaMarks(pellora::DeviceContext& dc, const PageRect& part) {
    (void)part;
    dc.SelectPen(pellora::Pen{pellora::PenStyle::Null, 1, 0});
    dc.SelectBrush(pellora::Brush{pellora::BrushStyle::Solid, pellora::PaletteRgb(128, 128, 128), {}});
    dc.Rectangle(PageRect{-100000, 100000, 100000, -100000});  // clipped to the area's part
}

TEST_F(PictureOutput, PrintingTilesTheAreaOverPdfPagesAndLeavesTheScreenAsItWas) {
    if (!HaveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
    PageSettings& s = ThePageSettings();
    s.mapping.zoom = 0.5f;
    ASSERT_EQ(UpdatePageMapping(s), 1);
    s.mapping.scrollX = 123;
    s.mapping.scrollY = -456;
    const PageMapping before = s.mapping;
    // At zoom 1, 1 m is 10 mm: an area of 30 by 20 m is 300 by 200 mm; A4 upright with 10 mm margins
    // prints 190 by 277 mm: two pages across, centred in height.
    const std::string pdf = folder_.File("drawing.pdf");
    {
        QPdfWriter writer(QString::fromStdString(pdf));
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        std::vector<int> progress;
        EXPECT_EQ(PrintDrawingPages(writer, s, PrintRequest{0, 0, 30, 20, 1.0f}, DrawAreaMarks,
                                    [&](int page, int count) {
                                        progress.push_back(page * 10 + count);
                                        return true;
                                    }),
                  2);
        EXPECT_EQ(progress, (std::vector<int>{12, 22}));
    }
    EXPECT_EQ(s.mapping.zoom, before.zoom);
    EXPECT_EQ(s.mapping.scrollX, 123);
    EXPECT_EQ(s.mapping.scrollY, -456);
    EXPECT_EQ(s.mapping.pageWidth, before.pageWidth);

    // Pages at 10 dots a millimetre (254 dpi): pixel (x, y) is x / 10 mm from the left, y / 10 from the top.
    ASSERT_EQ(RunTool("pdftoppm -r 254 -png " + pdf + " " + folder_.File("page")), 0);
    const QImage one(QString::fromStdString(folder_.File("page-1.png")));
    const QImage two(QString::fromStdString(folder_.File("page-2.png")));
    ASSERT_FALSE(one.isNull());
    ASSERT_FALSE(two.isNull());
    EXPECT_FALSE(std::filesystem::exists(folder_.File("page-3.png")));
    // Page 1: x from 10 to 200 mm; the 200 mm of height centred in 277: 48.5 to 248.5 mm from the top.
    const int top = 485, bottom = 2485;
    auto grey = [](const QImage& im, int x, int y) { return Near(im.pixel(x, y), 128, 128, 128, 20); };
    EXPECT_TRUE(grey(one, 110, top + 20));
    EXPECT_TRUE(grey(one, 1990, bottom - 20));
    EXPECT_FALSE(grey(one, 110, top - 20));
    EXPECT_FALSE(grey(one, 110, bottom + 20));
    EXPECT_FALSE(grey(one, 80, 1500));
    // Page 2: the remaining 110 mm from the left margin.
    EXPECT_TRUE(grey(two, 110, 1500));
    EXPECT_TRUE(grey(two, 1180, 1500));
    EXPECT_FALSE(grey(two, 1220, 1500));

    // An area of one page is centred on it: 100 by 50 mm on 190 by 277.
    const std::string small = folder_.File("small.pdf");
    {
        QPdfWriter writer(QString::fromStdString(small));
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        EXPECT_EQ(PrintDrawingPages(writer, s, PrintRequest{2, 3, 12, 8, 1.0f}, DrawAreaMarks), 1);
    }
    ASSERT_EQ(RunTool("pdftoppm -r 254 -png " + small + " " + folder_.File("small")), 0);
    const QImage centred(QString::fromStdString(folder_.File("small-1.png")));
    ASSERT_FALSE(centred.isNull());
    // x: 10 + 45 = 55 mm to 155 mm; y: 10 + 113.5 = 123.5 mm to 173.5 mm from the top.
    EXPECT_TRUE(grey(centred, 570, 1250));
    EXPECT_TRUE(grey(centred, 1530, 1720));
    EXPECT_FALSE(grey(centred, 530, 1480));
    EXPECT_FALSE(grey(centred, 1570, 1480));
    EXPECT_FALSE(grey(centred, 1050, 1215));
    EXPECT_FALSE(grey(centred, 1050, 1755));
    // An area without height prints nothing.
    QPdfWriter none(QString::fromStdString(folder_.File("none.pdf")));
    EXPECT_EQ(PrintDrawingPages(none, s, PrintRequest{2, 3, 12, 3, 1.0f}, DrawAreaMarks), 0);
}

// 100 by 200 km at zoom 1 on A4 is some 38 million pages: they are made one at a time as they print, and
// Cancel after the second ends the job there.
TEST_F(PictureOutput, PrintingAHugeAreaMakesEachPageAsItPrintsAndStopsAtCancel) {
    const std::int64_t before = ProcessBytes(true);
    if (before == 0) GTEST_SKIP() << "the resident memory is not known";
    QPdfWriter writer(QString::fromStdString(folder_.File("huge.pdf")));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    std::int64_t grown = -1;
    std::vector<std::pair<int, int>> progress;
    const int printed = PrintDrawingPages(
        writer, ThePageSettings(), PrintRequest{0, 0, 100000, 200000, 1.0f},
        [&](pellora::DeviceContext& dc, const PageRect& part) {
            if (grown < 0) grown = ProcessBytes(true) - before;
            DrawAreaMarks(dc, part);
        },
        [&](int page, int count) {
            progress.emplace_back(page, count);
            return page < 2;
        });
    EXPECT_EQ(printed, 2);
    // 1e7 by 2e7 units on 1900 by 2770: 5264 pages across, 7221 down.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 5264 * 7221}, {2, 5264 * 7221}}));
    // The pages of the whole area would be over a gigabyte before the first is drawn.
    EXPECT_LT(grown, std::int64_t{256} << 20);
}

// A drawing of a red diagonal band and a blue box in the area, for the copies and exports.
void DrawSample(pellora::DeviceContext& dc, const PageRect& area) {
    const PageRect r{std::min(area.left, area.right), std::max(area.top, area.bottom),
                     std::max(area.left, area.right), std::min(area.top, area.bottom)};
    dc.SelectPen(pellora::Pen{pellora::PenStyle::Solid, 20, pellora::PaletteRgb(255, 0, 0)});
    dc.MoveTo(r.left, r.bottom);
    dc.LineTo(r.right, r.top);
    dc.SelectPen(pellora::Pen{pellora::PenStyle::Null, 1, 0});
    dc.SelectBrush(pellora::Brush{pellora::BrushStyle::Solid, pellora::PaletteRgb(0, 0, 255), {}});
    const int w = r.right - r.left, h = r.top - r.bottom;
    dc.Rectangle(PageRect{r.left + w / 10, r.top - h / 10, r.left + w / 3, r.top - h / 3});
    pellora::LogFont font{};
    font.height = -h / 12;
    std::strcpy(font.faceName, "DejaVu Sans");
    dc.SelectFont(font);
    dc.SetBackgroundMode(pellora::BackgroundMode::Transparent);
    dc.TextOut(r.left + w / 2, r.top - h / 2 - h / 5, "Site");
}

TEST_F(PictureOutput, CopyPutsTheFormatsInOrderAndEachReadsBack) {
    const ExportArea area{PagePoint{100, -1600}, PagePoint{1600, -600}};
    std::unique_ptr<QMimeData> data(MakeDrawingClipboardData(area, DrawSample));
    ASSERT_TRUE(data);
    const QStringList formats = data->formats();
    ASSERT_GE(formats.size(), 4);
    EXPECT_EQ(formats.mid(0, 3),
              (QStringList{kClipboardEnhancedMetafile, kClipboardMetafile, kClipboardBitmap}));
    EXPECT_TRUE(formats.contains(kClipboardSvg));
    EXPECT_FALSE(MakeDrawingClipboardData(ExportArea{PagePoint{5, 0}, PagePoint{5, 10}}, DrawSample));
    // The bitmap: 1000 by 666 pixels, the box blue at a fifth of the way in from the top-left.
    const QByteArray bmp = data->data(kClipboardBitmap);
    const QImage image = QImage::fromData(bmp, "BMP");
    ASSERT_EQ(image.size(), QSize(1000, 666));
    EXPECT_TRUE(Near(image.pixel(200, 150), 0, 0, 255));
    EXPECT_TRUE(Near(image.pixel(900, 600), 255, 255, 255, 10));
    EXPECT_TRUE(Near(image.pixel(500, 333), 255, 0, 0));
    EXPECT_TRUE(data->data(kClipboardSvg).contains("<svg"));
    // The metafiles, read by readers of their own.
    const std::string wmfPath = folder_.File("copy.wmf"), emfPath = folder_.File("copy.emf");
    folder_.Write("copy.wmf", data->data(kClipboardMetafile).toStdString());
    folder_.Write("copy.emf", data->data(kClipboardEnhancedMetafile).toStdString());
    if (HaveTool("wmf2svg")) {
        ASSERT_EQ(RunTool("wmf2svg -o " + folder_.File("wmf.svg") + " " + wmfPath), 0);
        const std::string svg = folder_.Read("wmf.svg");
        EXPECT_NE(svg.find("<svg"), std::string::npos);
        // The line from the lower-left corner to the upper-right, the box near the top-left.
        EXPECT_NE(svg.find("<line x1=\"5"), std::string::npos) << svg;
        EXPECT_NE(svg.find("fill:blue"), std::string::npos) << svg;
        EXPECT_NE(svg.find("Site"), std::string::npos) << svg;
    }
    if (HaveTool("emf2svg-conv")) {
        ASSERT_EQ(RunTool("emf2svg-conv -i " + emfPath + " -o " + folder_.File("emf.svg")), 0);
        const std::string svg = folder_.Read("emf.svg");
        EXPECT_NE(svg.find("<svg"), std::string::npos);
        // In hundredths of a millimetre from the area's top-left corner: the line from the lower-left
        // corner to the upper-right, the box a tenth of the way in, the text at the middle.
        EXPECT_NE(svg.find("M 0.0000,10000.0000 L 15000.0000,0.0000"), std::string::npos) << svg;
        EXPECT_NE(svg.find("x=\"1500.0000\" y=\"1000.0000\" width=\"3500.0000\""), std::string::npos) << svg;
        EXPECT_NE(svg.find("fill=\"#0000FF\""), std::string::npos) << svg;
        EXPECT_NE(svg.find("x=\"7500.0000\""), std::string::npos) << svg;
        EXPECT_NE(svg.find("[Site]"), std::string::npos) << svg;
    }
}

TEST_F(PictureOutput, ExportWritesEachTypeAndKeepsAFileItCannotReplace) {
    const ExportArea area{PagePoint{0, -1000}, PagePoint{3000, 0}};
    struct Case {
        ExportFileType type;
        const char* name;
    } cases[] = {{ExportFileType::Bitmap, "x.bmp"},
                 {ExportFileType::PlaceableMetafile, "x.wmf"},
                 {ExportFileType::EnhancedMetafile, "x.emf"},
                 {ExportFileType::Dxf, "x.dxf"}};
    std::string dxfPath;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExportDrawingFile(c.type, folder_.File(c.name), area, DrawSample, 0.5,
                                    [&](const std::string& path) {
                                        dxfPath = path;
                                        return 1;
                                    }),
                  1);
    }
    EXPECT_EQ(dxfPath, folder_.File("x.dxf"));
    // Half the natural 1000 by 333 pixels.
    const QImage bmp(QString::fromStdString(folder_.File("x.bmp")));
    ASSERT_EQ(bmp.size(), QSize(500, 166));
    EXPECT_TRUE(Near(bmp.pixel(100, 35), 0, 0, 255));
    const std::string wmfBytes = folder_.Read("x.wmf"), emfBytes = folder_.Read("x.emf");
    EXPECT_EQ(CheckPlaceableMetafile(
                  ByteView(reinterpret_cast<const std::uint8_t*>(wmfBytes.data()), wmfBytes.size())),
              PictureFileStatus::Loaded);
    EmfHeader header;
    EXPECT_TRUE(CheckEnhancedMetafile(
        ByteView(reinterpret_cast<const std::uint8_t*>(emfBytes.data()), emfBytes.size()), header));
    EXPECT_EQ(header.frame[2], 30000);
    EXPECT_EQ(header.frame[3], 10000);
    // A file in a folder that does not exist is named in a message; an existing one stays as it was
    // when the folder takes no new file.
    Sink().Clear();
    EXPECT_EQ(ExportDrawingFile(ExportFileType::EnhancedMetafile, folder_.File("none/x.emf"), area,
                                DrawSample, 1, nullptr),
              0);
    ASSERT_EQ(Sink().Count(), 1u);
    EXPECT_NE(Sink().Texts()[0].find(folder_.File("none/x.emf")), std::string::npos);
}

TEST_F(PictureOutput, AnOversizeBitmapIsMadeSmallerByOneFactorOnBothSides) {
    const ExportArea area{PagePoint{0, -1000}, PagePoint{3000, 0}};
    const struct {
        int x, y;
        QSize made;
    } cases[] = {
        {65536, 4, QSize(32768, 2)},
        {6, 98304, QSize(2, 32768)},
        {1000, 10, QSize(1000, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " x " << c.y);
        EXPECT_EQ(RenderDrawingBitmap(area, c.x, c.y, DrawSample).size(), c.made);
    }
}

// Without memory for the image, a bitmap export says the file cannot be written and leaves an earlier
// file as it was.
TEST_F(PictureOutput, ABitmapWithoutMemoryForItsImageKeepsTheFileThatWasThere) {
    const ExportArea area{PagePoint{0, -1000}, PagePoint{3000, 0}};
    const std::string keep = "the bitmap of before";
    folder_.Write("kept.bmp", keep);
    Sink().Clear();
    int result = -1;
    {
        // The image asked for, 100 times the natural 1000 by 333 pixels, is over a gigabyte.
        ScopedAddressSpaceRoom room(std::int64_t{256} << 20);
        if (!room.Set()) GTEST_SKIP() << "the address space cannot be limited";
        result = ExportDrawingFile(ExportFileType::Bitmap, folder_.File("kept.bmp"), area, DrawSample, 100,
                                   nullptr);
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(folder_.Read("kept.bmp"), keep);
    ASSERT_EQ(Sink().Count(), 1u);
    EXPECT_EQ(Sink().Texts()[0].rfind("Cannot write to disk.", 0), 0u) << Sink().Texts()[0];
    EXPECT_NE(Sink().Texts()[0].find(folder_.File("kept.bmp")), std::string::npos);
}

TEST_F(PictureOutput, ExportWritesPngPdfAndSvgThatReadBackWithTheDrawing) {
    // 300 by 100 mm at the zoom; the blue box runs from a tenth to a third of the way in from the
    // top-left corner: 30 to 100 mm across, 10 to 33 mm down.
    const ExportArea area{PagePoint{0, -1000}, PagePoint{3000, 0}};
    for (auto [type, name] : {std::pair{ExportFileType::Png, "x.png"}, std::pair{ExportFileType::Pdf, "x.pdf"},
                              std::pair{ExportFileType::Svg, "x.svg"}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ExportDrawingFile(type, folder_.File(name), area, DrawSample, 0.5, nullptr), 1);
    }
    // The PNG image at half the natural 1000 by 333 pixels.
    const QImage png(QString::fromStdString(folder_.File("x.png")), "PNG");
    ASSERT_EQ(png.size(), QSize(500, 166));
    EXPECT_TRUE(Near(png.pixel(100, 35), 0, 0, 255));
    EXPECT_TRUE(Near(png.pixel(450, 120), 255, 255, 255, 10));
    // The SVG drawing at one millimetre a pixel.
    QSvgRenderer svg(QString::fromStdString(folder_.File("x.svg")));
    ASSERT_TRUE(svg.isValid());
    QImage drawn(300, 100, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter painter(&drawn);
        svg.render(&painter);
    }
    EXPECT_TRUE(Near(drawn.pixel(60, 20), 0, 0, 255));
    EXPECT_TRUE(Near(drawn.pixel(280, 60), 255, 255, 255, 10));
    EXPECT_TRUE(Near(drawn.pixel(150, 50), 255, 0, 0, 60));
    // The PDF page is the area's real size; rendered at 25.4 dpi a pixel is a millimetre.
    if (!HaveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
    ASSERT_EQ(RunTool("pdftoppm -r 25.4 -png -singlefile " + folder_.File("x.pdf") + " " + folder_.File("pdf")),
              0);
    const QImage page(QString::fromStdString(folder_.File("pdf.png")));
    ASSERT_EQ(page.size(), QSize(300, 100));
    EXPECT_TRUE(Near(page.pixel(60, 20), 0, 0, 255));
    EXPECT_TRUE(Near(page.pixel(280, 60), 255, 255, 255, 10));
}

TEST_F(PictureOutput, AnExportThatCannotBeWrittenSaysSoAndLeavesNoFile) {
    const ExportArea area{PagePoint{0, -1000}, PagePoint{3000, 0}};
    folder_.Write("plain", "not a folder");
    std::filesystem::create_directory(folder_.File("pictures"));
    const std::string keep = "the picture of before";
    folder_.Write("kept.png", keep);
    struct Case {
        const char* why;
        std::string path;
    } cases[] = {{"a name that is a folder", folder_.File("pictures")},
                 {"a folder that does not exist", folder_.File("none/x")},
                 {"a folder that is a file", folder_.File("plain/x")}};
    for (const Case& c : cases) {
        for (ExportFileType type : {ExportFileType::Bitmap, ExportFileType::EnhancedMetafile, ExportFileType::Png,
                                    ExportFileType::Pdf, ExportFileType::Svg}) {
            SCOPED_TRACE(std::string(c.why) + " " + std::to_string(static_cast<int>(type)));
            Sink().Clear();
            EXPECT_EQ(ExportDrawingFile(type, c.path, area, DrawSample, 1, nullptr), 0);
            ASSERT_EQ(Sink().Count(), 1u);
            EXPECT_NE(Sink().Texts()[0].find(c.path), std::string::npos);
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder_.File("pictures")));
    EXPECT_TRUE(std::filesystem::is_empty(folder_.File("pictures")));
    EXPECT_EQ(folder_.Read("plain"), "not a folder");
    // What the export writes takes the place of a file only when it is whole: nothing is left beside it.
    EXPECT_EQ(ExportDrawingFile(ExportFileType::Png, folder_.File("kept.png"), area, DrawSample, 0.1, nullptr), 1);
    EXPECT_FALSE(QImage(QString::fromStdString(folder_.File("kept.png"))).isNull());
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 3);  // plain, pictures, kept.png
}

}  // namespace
