// The picture loaders: bitmaps of every depth we read, placeable and enhanced metafiles, each with its
// headers and lengths checked against its bytes; natural sizes; and the messages of refused files.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "drawing/PictureDrawing.h"
#include "framework/CurrentDataFile.h"

#include "drawing/BitmapPicture.h"
#include "drawing/EnhancedMetafile.h"
#include "drawing/MetafileRecorder.h"
#include "drawing/MetafileRecords.h"
#include "drawing/PageMapping.h"
#include "drawing/PictureTestSupport.h"
#include "drawing/Pictures.h"
#include "drawing/WindowsMetafile.h"
#include "support/PageTestSupport.h"

using namespace pellora::test;
using pellora::PagePoint;
using pellora::PageRect;
using pellora::PixelImage;

namespace {

// Built from a range, so zero bytes inside the file are kept.
std::string Text(const PictureBytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Neighbouring pixels differ along both axes, so swapped rows, columns or colour channels show up
// in a comparison. Widths up to 7 and heights up to 6 keep each part within its byte: 6 x 40 = 240
// and 5 x 50 = 250.
PixelImage Gradient(int w, int h) {
    return MakeImage(
        w, h, [](int x, int y) { return static_cast<std::uint32_t>((x * 40) << 16 | (y * 50) << 8 | 0x33); });
}

// A packed 8-bit bitmap file with a grey palette, pixels given by their indices.
PictureBytes EightBitFile(int w, int h, const std::vector<std::uint8_t>& indices, std::uint32_t colours) {
    // Rows of a bitmap are padded to four bytes: 3 pixels take 4 bytes, 5 pixels take 8.
    const std::size_t stride = (static_cast<std::size_t>(w) + 3) / 4 * 4;
    PictureBytes out;
    PutU16(out, 0x4D42);
    // The file size field stays 0, and the loader accepts such a file, so it must not depend on
    // that field.
    PutU32(out, 0);
    PutU32(out, 0);
    // The pixels follow 14 bytes of file header, 40 of bitmap header and four for each colour:
    // with 5 colours they begin at 74.
    PutU32(out, 54 + 4 * colours);
    PutU32(out, 40);
    PutI32(out, w);
    PutI32(out, -h);  // top-down
    PutU16(out, 1);
    PutU16(out, 8);
    // Compression, image size and horizontal resolution; the vertical resolution follows. All are
    // 0, meaning uncompressed and without a stated resolution.
    for (int i = 0; i < 3; ++i) PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, colours);
    PutU32(out, 0);
    // Entry c is the grey with c in each channel, so a decoded pixel shows directly which index it
    // came from.
    for (std::uint32_t c = 0; c < colours; ++c) PutU32(out, c * 0x010101u);
    for (int y = 0; y < h; ++y) {
        // The indices must hold at least w x h values, row by row from the top, matching the
        // negative height above.
        for (int x = 0; x < w; ++x) out.push_back(indices[static_cast<std::size_t>(y * w + x)]);
        out.resize(out.size() + stride - w, 0);
    }
    return out;
}

TEST(PictureLoaders, BitmapsOfEachFormDecodeToTheirPixels) {
    // Five pixels of 24 bits take 15 bytes, so each row has one byte of padding that a decoder
    // must skip.
    const PixelImage image = Gradient(5, 3);
    struct Case {
        const char* name;
        PictureBytes file;
    } cases[] = {
        {"24-bit bottom-up", MakeBitmapFile(image)},
        {"24-bit top-down", MakeBitmapFile(image, 0, 0, true)},
        {"32-bit", MakeBitmapFile(image, 0, 0, false, 32)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureBytes packed;
        ASSERT_EQ(PackBitmapFile(ByteView(c.file), packed), PictureFileStatus::Loaded);
        DibLayout layout;
        ASSERT_TRUE(DescribeDib(ByteView(packed), layout));
        EXPECT_EQ(DecodeDib(ByteView(packed), layout).pixels, image.pixels);
    }
    // A palette bitmap takes its colours from the table; an index past a short table is black.
    const PictureBytes eight = EightBitFile(3, 2, {0, 1, 2, 3, 4, 200}, 5);
    PictureBytes packed;
    ASSERT_EQ(PackBitmapFile(ByteView(eight), packed), PictureFileStatus::Loaded);
    DibLayout layout;
    ASSERT_TRUE(DescribeDib(ByteView(packed), layout));
    // Index 200 lies past the five table entries and gives 0, while indices 0 to 4 give their
    // greys.
    EXPECT_EQ(DecodeDib(ByteView(packed), layout).pixels,
              (std::vector<std::uint32_t>{0, 0x010101, 0x020202, 0x030303, 0x040404, 0}));
    // Bits placed apart from the table (the file header's offset beyond it) are found there.
    PictureBytes gap = MakeBitmapFile(image);
    // Six filler bytes go in behind the 54 bytes of headers, so the pixels move to 60, and the
    // offset at byte 10 is set to match. Reading from 54 would give pixels of 0xEE.
    gap.insert(gap.begin() + 54, 6, 0xEE);
    SetU32(gap, 10, 60);
    // Both packed and layout still hold the palette picture, so the loader has to replace their
    // contents, not add to them.
    ASSERT_EQ(PackBitmapFile(ByteView(gap), packed), PictureFileStatus::Loaded);
    ASSERT_TRUE(DescribeDib(ByteView(packed), layout));
    EXPECT_EQ(DecodeDib(ByteView(packed), layout).pixels, image.pixels);
}

TEST(PictureLoaders, BitmapsWhoseHeadersDoNotFitTheirBytesAreRefused) {
    const PictureBytes good = MakeBitmapFile(Gradient(5, 3));
    // Each case starts from a fresh copy of the good file and changes one field, so a refusal can
    // be traced to that field. Widths of 2 are for the 16-bit fields, where a 32-bit write would
    // spoil the neighbour.
    auto with = [&](std::size_t offset, std::uint32_t value, int bytes = 4) {
        PictureBytes b = good;
        if (bytes == 4)
            SetU32(b, offset, value);
        else
            SetU16(b, offset, static_cast<std::uint16_t>(value));
        return b;
    };
    // A file that lacks the two signature bytes or cannot hold the file header is of another kind;
    // once it is recognised as a bitmap, a misfit counts as damage. The smallest height,
    // -2147483648, has no positive counterpart in 32 bits and so cannot simply be negated as a
    // top-down height. The good file is 54 + 3 x 16 = 102 bytes, so cutting 7 removes pixels and
    // not just padding.
    struct Case {
        const char* name;
        PictureBytes file;
        PictureFileStatus expected;
    } cases[] = {
        {"no BM", with(0, 0x4D43, 2), PictureFileStatus::WrongKind},
        {"shorter than the file header", PictureBytes(good.begin(), good.begin() + 10),
         PictureFileStatus::WrongKind},
        {"rows cut short", PictureBytes(good.begin(), good.end() - 7), PictureFileStatus::Damaged},
        {"header longer than the file", with(14, 0x7FFFFFF0), PictureFileStatus::Damaged},
        {"header size of no header", with(14, 20), PictureFileStatus::Damaged},
        {"huge width", with(18, 0x7FFFFFFF), PictureFileStatus::Damaged},
        {"height of the smallest integer", with(22, 0x80000000u), PictureFileStatus::Damaged},
        {"zero width", with(18, 0), PictureFileStatus::Damaged},
        {"two planes", with(26, 2, 2), PictureFileStatus::Damaged},
        {"7 bits a pixel", with(28, 7, 2), PictureFileStatus::Damaged},
        {"run-length compressed", with(30, 1), PictureFileStatus::Damaged},
        {"more colours than 24 bits use", with(46, 100000), PictureFileStatus::Damaged},
        {"bits offset past the end", with(10, 0xFFFFFF00u), PictureFileStatus::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureBytes packed;
        EXPECT_EQ(PackBitmapFile(ByteView(c.file), packed), c.expected);
        // A refused file leaves no partial picture in the output.
        EXPECT_TRUE(packed.empty());
    }
    // A palette larger than the bits allow, or reaching past the end.
    PictureBytes packed;
    // The table of 257 entries is really in the file; it is refused because 8 bits can address 256
    // colours at most.
    EXPECT_EQ(PackBitmapFile(ByteView(EightBitFile(3, 2, {0, 1, 2, 3, 4, 5}, 257)), packed),
              PictureFileStatus::Damaged);
    PictureBytes shortTable = EightBitFile(3, 2, {0, 1, 2, 3, 4, 5}, 5);
    // Here the count is allowed but the file is too short: 250 entries would end at 54 + 1000 =
    // 1054, and the file has 54 + 20 + 8 = 82 bytes.
    SetU32(shortTable, 46, 250);
    EXPECT_EQ(PackBitmapFile(ByteView(shortTable), packed), PictureFileStatus::Damaged);
}

TEST(PictureLoaders, PlaceableHeaderCarriesTheChecksumOfItsWords) {
    // The bounds are stored as signed 16-bit words, so -40000 and 40000 are clamped to -32768 and
    // 32767. Plain truncation would give 25536 and -25536 and turn the box around.
    const PictureBytes h = MakePlaceableHeader(-40000, -1200, 40000, 300, 254);
    ASSERT_EQ(h.size(), kPlaceableHeaderSize);
    const ByteView v(h);
    EXPECT_EQ(v.U32At(0), kPlaceableKey);
    EXPECT_EQ(v.I16At(6), -32768);
    EXPECT_EQ(v.I16At(8), -1200);
    EXPECT_EQ(v.I16At(10), 32767);
    EXPECT_EQ(v.I16At(12), 300);
    EXPECT_EQ(v.U16At(14), 254);
    // The key gives the words 0xCDD7 and 0x9AC6, the units per inch 0x00FE.
    const std::uint16_t expected = 0xCDD7 ^ 0x9AC6 ^ 0 ^ static_cast<std::uint16_t>(-32768) ^
                                   static_cast<std::uint16_t>(-1200) ^ 32767 ^ 300 ^ 0x00FE;
    // The handle and the reserved words are 0 and drop out of the XOR, which gives 0x526C.
    EXPECT_EQ(v.U16At(20), expected);
    // Computed over the finished header, the sum must leave out the checksum word itself; with it
    // included the result would be 0.
    EXPECT_EQ(PlaceableChecksum(v), expected);
}

TEST(PictureLoaders, MetafilesWhoseLengthsDoNotFitAreRefused) {
    WmfBuilder b;
    b.Add(wmf::kMoveTo, {10, 10}).Add(wmf::kLineTo, {20, 20});
    const PictureBytes good = b.Bytes(0, 0, 100, 100, 1440);
    EXPECT_EQ(CheckPlaceableMetafile(ByteView(good)), PictureFileStatus::Loaded);
    // Offsets count from the start of the file: the 22 bytes of the placeable header, then the 18
    // of the metafile header, whose size field is at 22 + 6. The first record therefore begins at
    // 22 + 18.
    auto with = [&](std::size_t offset, std::uint32_t value) {
        PictureBytes m = good;
        SetU32(m, offset, value);
        return m;
    };
    // Sizes in the metafile count 16-bit words. A record's size and function alone take three, so
    // a size of 2 cannot be right, and a reader that advanced by it would land inside the record.
    // The last case keeps 8 of the 18 header bytes.
    struct Case {
        const char* name;
        PictureBytes file;
        PictureFileStatus expected;
    } cases[] = {
        {"no key", with(0, 0x12345678), PictureFileStatus::WrongKind},
        {"size beyond the file", with(22 + 6, 0x7FFFFFFF), PictureFileStatus::Damaged},
        {"record longer than the metafile", with(22 + 18, 0x7FFFFFFF), PictureFileStatus::Damaged},
        {"record shorter than its own fields", with(22 + 18, 2), PictureFileStatus::Damaged},
        {"cut short", PictureBytes(good.begin(), good.end() - 4), PictureFileStatus::Damaged},
        {"header only half there", PictureBytes(good.begin(), good.begin() + 30), PictureFileStatus::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckPlaceableMetafile(ByteView(c.file)), c.expected);
    }

    // Enhanced metafiles: a frame and one line, then the same checks.
    pellora::RecordingDeviceContext dc;
    dc.MoveTo(0, 0);
    dc.LineTo(100, 100);
    EmfLayout layout;
    layout.frame[2] = layout.frame[3] = 1000;
    const PictureBytes emf = EncodeEnhancedMetafile(dc.Calls(), layout);
    EmfHeader header;
    ASSERT_TRUE(CheckEnhancedMetafile(ByteView(emf), header));
    EXPECT_EQ(header.frame[2], 1000);
    auto emfWith = [&](std::size_t offset, std::uint32_t value) {
        PictureBytes m = emf;
        SetU32(m, offset, value);
        return m;
    };
    // Bytes 4 to 7 of the file are the length of the header record, so this is where the record
    // after it begins.
    const std::size_t firstRecord = ByteView(emf).U32At(4);
    // The changes are, in order: the header record too long and too short, the signature at 40,
    // the total size at 48, a device width of 0 at 72, then the next record's length too large,
    // below the 8 bytes of its type and length, and not a multiple of four, and last a file cut by
    // 8 bytes.
    for (const PictureBytes& bad :
         {emfWith(4, 0x7FFFFFF0), emfWith(4, 20), emfWith(40, 0), emfWith(48, 0x7FFFFFF0), emfWith(72, 0),
          emfWith(firstRecord + 4, 0x7FFFFFF0), emfWith(firstRecord + 4, 6), emfWith(firstRecord + 4, 13),
          PictureBytes(emf.begin(), emf.end() - 8)})
        EXPECT_FALSE(CheckEnhancedMetafile(ByteView(bad), header));
}

class PictureFiles : public PageFixture {
protected:
    PageMapping Mapping(EngineeringUnit unit, float scale) {
        PageMapping m;
        m.unit = unit;
        m.horizontalScale = m.verticalScale = scale;
        return m;
    }
    // Writes the file into the test folder and loads it from there, so the extension in the name
    // takes part in choosing the loader. The check is an EXPECT because an ASSERT cannot be used
    // in a function that returns a value; after a failure the caller still gets the node.
    PictureNode Load(const std::string& name, const PictureBytes& bytes) {
        folder_.Write(name, Text(bytes));
        PictureNode node;
        node.path = folder_.File(name);
        EXPECT_EQ(LoadPictureFile(node, DxfFitPage{}), 1) << name;
        return node;
    }
};

TEST_F(PictureFiles, NaturalSizesFollowTheHeadersAndTheEngineeringScale) {
    // The mixed-case names show that the extension is matched without regard to case. In the dense
    // bitmap both sides come to 0.025 m on paper, 5 m at 1:200, 500 cm, although it has twice as
    // many pixels across as down. The last metafile has its top at 700 and its bottom at -20, so
    // its height is the distance 720, whichever bound is larger.
    struct Case {
        const char* name;
        PictureBytes bytes;
        EngineeringUnit unit;
        double width;
        double height;
    } cases[] = {
        // 1000 pixels without a resolution at 1:200: 0.0003058104 m a pixel on the ground.
        {"plain.bmp", MakeBitmapFile(MakeImage(1000, 10, [](int, int) { return 0u; })),
         EngineeringUnit::Metres, 61.16208, 0.6116208},
        {"dense.BMP", MakeBitmapFile(MakeImage(100, 50, [](int, int) { return 0u; }), 4000, 2000),
         EngineeringUnit::Centimetres, 100.0 / 4000 * 200 * 100, 50.0 / 2000 * 200 * 100},
        // 1440 by 720 units at 1440 an inch: 0.0254 by 0.0127 m on paper.
        {"inch.wmf", WmfBuilder().Bytes(0, 0, 1440, 720, 1440), EngineeringUnit::Metres, 0.0254 * 200,
         0.0127 * 200},
        {"inch.Wmf", WmfBuilder().Bytes(100, 700, 1540, -20, 1440), EngineeringUnit::Feet,
         0.0254 * 200 * 3.28084, 0.0127 * 200 * 3.28084},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureNode node = Load(c.name, c.bytes);
        double w = 0, h = 0;
        ASSERT_TRUE(GetPictureNaturalSize(node, Mapping(c.unit, 200.0f), w, h));
        // The tolerance is relative, since the expected sizes range from below 1 to 500.
        EXPECT_NEAR(w, c.width, 1e-6 * c.width);
        EXPECT_NEAR(h, c.height, 1e-6 * c.height);
    }
    // An enhanced metafile is as large as its frame (hundredths of a millimetre) at the scale.
    pellora::RecordingDeviceContext dc;
    EmfLayout layout;
    // The frame does not start at 0, so the width must be the difference: 3000 - 1000 = 2000
    // hundredths, 20 mm on paper and 2000 mm at 1:100.
    layout.frame[0] = 1000, layout.frame[1] = 0, layout.frame[2] = 3000, layout.frame[3] = 500;
    const PictureNode emf = Load("frame.emf", EncodeEnhancedMetafile(dc.Calls(), layout));
    double w = 0, h = 0;
    ASSERT_TRUE(GetPictureNaturalSize(emf, Mapping(EngineeringUnit::Millimetres, 100.0f), w, h));
    EXPECT_NEAR(w, 2000 * 100 * 0.00001 * 1000, 1e-6);
    EXPECT_NEAR(h, 500 * 100 * 0.00001 * 1000, 1e-6);
}

TEST_F(PictureFiles, RefusedFilesNameThemselvesAndLeaveTheListAsItWas) {
    const PictureBytes bmp = MakeBitmapFile(Gradient(4, 4));
    // An expected message that ends in a blank is one that continues with the file's path; the
    // check at the end of the loop relies on this. The bitmap keeps 6 of its pixel bytes, and the
    // enhanced metafile is cut within its header record.
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"notes.txt", "text", "Image type not supported"},
        {"old.wmf", "\x01\x00\x09\x00 plain metafile", "Bad metafile format. Please check file version."},
        {"cut.bmp", Text(PictureBytes(bmp.begin(), bmp.begin() + 60)), "The picture file is damaged: "},
        {"hostile.emf", Text(EncodeEnhancedMetafile({}, EmfLayout{})).substr(0, 60),
         "The picture file is damaged: "},
        {"empty.dxf", "0\nSECTION\n2\nHEADER\n", "The picture file is damaged: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sink collects over the whole test, so it is emptied before each file to show that a
        // refusal gives exactly one message.
        Sink().Clear();
        folder_.Write(c.name, c.bytes);
        PictureNode node;
        node.path = folder_.File(c.name);
        EXPECT_EQ(LoadPictureFile(node, DxfFitPage{}), 0);
        EXPECT_FALSE(node.image);
        ASSERT_EQ(Sink().Count(), 1u);
        // rfind with position 0 tests whether the message begins with the expected text.
        EXPECT_EQ(Sink().Texts()[0].rfind(c.message, 0), 0u) << Sink().Texts()[0];
        if (c.message.back() == ' ') {
            EXPECT_NE(Sink().Texts()[0].find(node.path), std::string::npos);
        }
    }
    // A missing file says it cannot be opened, with its path.
    Sink().Clear();
    PictureNode missing;
    missing.path = folder_.File("gone.bmp");
    EXPECT_EQ(LoadPictureFile(missing, DxfFitPage{}), 0);
    ASSERT_EQ(Sink().Count(), 1u);
    EXPECT_EQ(Sink().Texts()[0], "Cannot open file." + missing.path);
}

TEST_F(PictureFiles, APageFileKeepsAPictureItCannotLoadWithoutDrawingIt) {
    folder_.Write("cut.bmp", "BM and nothing");
    folder_.Write("Site.BMP", Text(MakeBitmapFile(Gradient(2, 2))));
    // Has to come before the page file is read, as the pictures are loaded during reading.
    InstallPictureLoading();
    // Each picture takes three lines: its full path, its path from the data file's folder, and its
    // numbers. The damaged picture comes first, so the test also shows that the reader goes on to
    // the one behind it.
    const std::string file = Lines({"IMAGE 2", folder_.File("cut.bmp"), "cut.bmp", "1 2 3 4 1",
                                    folder_.File("Site.BMP"), "Site.BMP", "5 6 7 8 1"});
    ASSERT_EQ(ReadBytes(file,
                        [](int fd) {
                            return ReadPageFileSettings(fd, PageFileReadMode::Full, ThePageSettings(),
                                                        TheObjectSections());
                        }),
              1);
    const auto& list = TheSketchObjects().pictures;
    // The two pictures and the objects layer, which the loop below skips because it has no image
    // and would count as kept.
    ASSERT_EQ(list.size(), 3u);
    int loaded = 0, kept = 0;
    for (const PictureNode& p : list) {
        if (p.kind == PictureKind::ObjectsLayer) continue;
        (p.image ? loaded : kept) += 1;
        if (p.image) {
            EXPECT_EQ(p.path, folder_.File("Site.BMP"));
        }
    }
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(kept, 1);
    // The one message is for cut.bmp; keeping the entry does not silence the refusal.
    EXPECT_EQ(Sink().Count(), 1u);
}

TEST_F(PictureFiles, APicturePathWithBackslashesIsFoundAndWrittenInItsOwnCase) {
    std::filesystem::create_directories(folder_.File("Pics"));
    folder_.Write("Pics/Site.BMP", Text(MakeBitmapFile(Gradient(2, 2))));
    folder_.Write("dam.qnd", "");
    const std::string dataFile = folder_.File("dam.qnd");
    // The data file's folder is the base for the second path of each picture. The lambda holds its
    // own copy of the name, and the previous function is put back at the end, since the setting
    // outlives this test.
    const auto previous = InstallCurrentDataFilePath([dataFile] { return dataFile; });
    InstallPictureLoading();
    // The first path does not lead to the file written above, so the second has to: its
    // backslashes become slashes and it is joined to the folder of dam.qnd.
    ASSERT_EQ(ReadPageFile(Lines({"IMAGE 1", "C:\\old\\Pics\\Site.BMP", "Pics\\Site.BMP", "1 2 3 4 1"})), 1);
    ASSERT_EQ(TheSketchObjects().pictures.size(), 2u);
    const PictureNode& p = TheSketchObjects().pictures[0];
    EXPECT_EQ(p.path, folder_.File("Pics/Site.BMP"));
    EXPECT_TRUE(p.image);
    EXPECT_EQ(p.kind, PictureKind::Bitmap);
    // Written back, the first path is the place where the picture was found, and the second is
    // relative with forward slashes.
    EXPECT_NE(WriteToBytes().find(Lines({folder_.File("Pics/Site.BMP"), "Pics/Site.BMP"})),
              std::string::npos);
    InstallCurrentDataFilePath(previous);
}

// A picture whose file could not be loaded still shows where it was placed: a crossed grey frame over
// its box, clipped to the update rectangle.
TEST_F(PictureFiles, APlacedPictureWithoutItsFileShowsACrossedFrame) {
    PageSettings& s = ThePageSettings();
    // The mapping has to be brought up to date first; both the drawing and the expected points are
    // computed from it.
    ASSERT_EQ(UpdatePageMapping(s), 1);
    SketchObjects o;
    PictureNode missing;
    missing.path = folder_.File("gone.bmp");
    missing.kind = PictureKind::Bitmap;
    missing.placed = 1;
    missing.x1 = missing.y1 = 1;
    missing.x2 = missing.y2 = 2;
    // The new list already holds the objects layer. Inserting before it puts the picture behind
    // the layer, where DrawPicturesBehind looks for it.
    o.pictures.insert(o.pictures.begin(), missing);
    PictureDrawPass pass;
    pass.mapping = &s.mapping;
    pass.update = PageRect{-100000, 100000, 100000, -100000};
    pellora::RecordingDeviceContext dc;
    DrawPicturesBehind(dc, o, pass);
    ASSERT_EQ(dc.Calls().size(), 3u);
    // World corner (1, 1) gives a and (2, 2) gives b. The closed outline repeats its first point,
    // and the two diagonals follow as separate lines.
    const PagePoint a = WorldToPage(s.mapping, 1, 1, 0), b = WorldToPage(s.mapping, 2, 2, 0);
    const PagePoint topLeft{a.x, b.y}, topRight{b.x, b.y}, bottomRight{b.x, a.y}, bottomLeft{a.x, a.y};
    const std::vector<PagePoint> expected[] = {{topLeft, topRight, bottomRight, bottomLeft, topLeft},
                                               {topLeft, bottomRight},
                                               {bottomLeft, topRight}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(dc.Calls()[i].kind, pellora::DrawCallKind::Polyline);
        EXPECT_EQ(dc.Calls()[i].points, expected[i]) << i;
        EXPECT_TRUE(pellora::SameRgb(dc.Calls()[i].pen.colour, pellora::PaletteRgb(128, 128, 128)));
        EXPECT_TRUE(dc.Calls()[i].clipped);
    }
    // The clip box is set for the picture and must be removed again, or later drawing on the same
    // context would be cut off.
    EXPECT_FALSE(dc.HasClipBox());
    o.pictures[0].placed = 0;
    dc.ClearCalls();
    DrawPicturesBehind(dc, o, pass);
    EXPECT_TRUE(dc.Calls().empty()) << "not placed yet";
}

TEST_F(PictureFiles, OnlyPlacedPicturesAreDrawnAndSelectedOnesFramed) {
    PageSettings& s = ThePageSettings();
    ASSERT_EQ(UpdatePageMapping(s), 1);
    SketchObjects o;
    const PictureNode bitmap = Load("a.bmp", MakeBitmapFile(Gradient(2, 2)));
    // Index 0 is the layer, so the bitmaps are 1, 2 and 3, all in front of it.
    for (int i = 0; i < 3; ++i) o.pictures.push_back(bitmap);
    o.pictures[1].placed = 0;                    // chosen, not yet placed
    o.pictures[2].owner = ObjectOwner::Contour;  // the results program's
    for (PictureNode& p : o.pictures) p.x1 = 1, p.y1 = 1, p.x2 = 2, p.y2 = 2;
    o.pictures[0].x1 = o.pictures[0].y1 = 0;
    o.pictures[3].selected = 2;
    PictureDrawPass pass;
    pass.mapping = &s.mapping;
    pass.update = PageRect{-100000, 100000, 100000, -100000};
    pass.contourPictures = false;
    pellora::RecordingDeviceContext dc;
    // Nothing lies before the layer, so this call adds no image. Of the three in front, 1 is not
    // placed and 2 is left out by contourPictures, which leaves one call for index 3.
    DrawPicturesBehind(dc, o, pass);
    DrawPicturesInFront(dc, o, pass);
    ASSERT_EQ(dc.Calls().size(), 1u);
    EXPECT_EQ(dc.Calls()[0].kind, pellora::DrawCallKind::Image);
    const PagePoint a = WorldToPage(s.mapping, 1, 1, 0), b = WorldToPage(s.mapping, 2, 2, 0);
    EXPECT_EQ(dc.Calls()[0].points, (std::vector<PagePoint>{{a.x, b.y}, {b.x, a.y}}));
    EXPECT_FALSE(dc.HasClipBox());
    pass.contourPictures = true;
    dc.ClearCalls();
    DrawPicturesInFront(dc, o, pass);
    // The results program's picture is drawn now; the unplaced one still is not.
    EXPECT_EQ(dc.Calls().size(), 2u);
    // An update rectangle away from the pictures draws none of them.
    pass.update = PageRect{b.x + 10, b.y + 100, b.x + 100, b.y + 10};
    dc.ClearCalls();
    DrawPicturesInFront(dc, o, pass);
    EXPECT_TRUE(dc.Calls().empty());
    // The frame of the selected picture: inverting, zoom x 12 wide (at least 3), a quarter of it outside.
    dc.ClearCalls();
    DrawPictureSelectionFrames(dc, o, pass, pellora::PaletteRgb(255, 0, 0));
    ASSERT_EQ(dc.Calls().size(), 1u);
    const pellora::DrawCall& frame = dc.Calls()[0];
    // At zoom 1 the pen is 12 wide and the frame runs 3 outside the corner. Half the pen lies
    // beyond that line, so the frame reaches 9 units outside the picture.
    const int width = std::max(3, static_cast<int>(s.mapping.zoom * 12.0f));
    EXPECT_EQ(frame.rasterOp, pellora::RasterOp::Invert);
    EXPECT_EQ(frame.pen.width, width);
    // The last argument is 1 here, while the points of the drawn image above were computed with 0;
    // the selection frame and the invalidated areas go by this one.
    const PagePoint va = WorldToPage(s.mapping, 1, 1, 1), vb = WorldToPage(s.mapping, 2, 2, 1);
    EXPECT_EQ(frame.points[0], (PagePoint{va.x - width / 4, va.y - width / 4}));
    // What the view invalidates: the rectangle, or the strips along the frame that cover its pen.
    EXPECT_EQ(PictureViewArea(o.pictures[3], s.mapping), (PageRect{va.x, va.y, vb.x, vb.y}));
    // Unlike the pen width this has no lower limit of 3. At zoom 1 the strips extend 12 units to
    // each side of the edge, which covers the 9 that the frame needs.
    const int f = static_cast<int>(s.mapping.zoom * 12.0f);
    const auto strips = PictureFrameStrips(o.pictures[3], s.mapping);
    EXPECT_EQ(strips[0], (PageRect{va.x - f, va.y + f, vb.x + f, va.y - f}));
    EXPECT_EQ(strips[3], (PageRect{va.x - f, vb.y + f, vb.x + f, vb.y - f}));
    EXPECT_LE(strips[1].left, frame.points[0].x - width / 2);  // the left strip holds the pen's outer edge
}

TEST(PictureList, FindPictureAtTakesTheFrontMostOwnPictureBoundsIncluded) {
    SketchObjects o;
    // Pictures belong to this program unless the last argument says otherwise.
    auto picture = [](float x1, float y1, float x2, float y2, ObjectOwner owner = ObjectOwner::Define) {
        PictureNode p;
        p.kind = PictureKind::Bitmap;
        p.owner = owner;
        p.x1 = x1, p.y1 = y1, p.x2 = x2, p.y2 = y2;
        return p;
    };
    o.pictures.insert(o.pictures.begin(), picture(0, 0, 10, 10));         // 0, behind the layer
    o.pictures.push_back(picture(15, 15, 5, 5));                          // 2, corners the other way
    o.pictures.push_back(picture(0, 0, 100, 100, ObjectOwner::Contour));  // 3, the other program's
    o.pictures.push_back(picture(7, 0, 7, 50));                           // 4, no width
    // At (10, 10) both 0 and 2 are hit, as bounds count, and the higher index is nearer the front.
    // At (50, 50) just the other program's picture is there, which is passed over. At (7, 20) the
    // point lies on picture 4, but a picture without width cannot be hit.
    struct Case {
        double x, y;
        int expected;
    } cases[] = {{1, 1, 0}, {10, 10, 2}, {5, 5, 2}, {0, 0, 0}, {10.01, 0, -1}, {50, 50, -1}, {7, 20, -1}};
    for (const Case& c : cases) EXPECT_EQ(FindPictureAt(o, c.x, c.y), c.expected) << c.x << " " << c.y;
}

}  // namespace
