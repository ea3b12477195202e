// The picture loaders and players against mutated copies of good files: bytes flipped, inserted and
// cut, fields overwritten with extreme values, parts doubled, files cut short; DXF text with lines
// dropped, doubled and numbers replaced. A loader never crashes or reads outside the file (the test
// build runs under the sanitizers); what it accepts plays without fault. The number of cases per
// format is PELLORA_FUZZ_CASES (300 by default); scripts/fuzz-pictures runs many more.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>

#include "drawing/BitmapPicture.h"
#include "drawing/DxfPictureImport.h"
#include "drawing/EnhancedMetafile.h"
#include "drawing/MetafilePlayer.h"
#include "drawing/MetafileRecorder.h"
#include "drawing/MetafileRecords.h"
#include "drawing/PictureTestSupport.h"
#include "drawing/Pictures.h"
#include "drawing/WindowsMetafile.h"
#include "platform/core/RecordingDeviceContext.h"
#include "support/FuzzCases.h"

using namespace pellora::test;

namespace {

int CasesPerFormat() {
    return FuzzCaseCount();
}

// The three tests add 0, 1 and 2 to this value, so each draws its own random stream and a change
// to the case count of one does not shift another. A run repeats for the same seed, but
// uniform_int_distribution differs between standard libraries, so a failing case number holds just
// for the library it was found with.
std::uint32_t Seed() {
    return FuzzSeed(20261212u);
}

// One to four mutations of binary bytes.
PictureBytes MutateBytes(PictureBytes bytes, std::mt19937& random) {
    // The larger values lie on the edges of signed and unsigned 8-, 16- and 32-bit numbers, where
    // sizes and offsets tend to wrap or change sign.
    static const std::uint32_t kValues[] = {0,           1,      2,      3,      0x7F,       0x80,
                                            0xFF,        0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF, 0x80000000u,
                                            0xFFFFFFFFu, 40,     12,     9,      0x10000};
    const int count = std::uniform_int_distribution<int>(1, 4)(random);
    for (int n = 0; n < count; ++n) {
        // An earlier round may have erased or cut the whole file, and size() - 1 below would then
        // wrap. After the last round nothing is put back, so a loader can also be handed an empty
        // file.
        if (bytes.empty()) bytes.push_back(0);
        // The range belongs to the size before this round's change. Each draw names an existing
        // byte, so an insertion lands before some byte and never after the last one.
        std::uniform_int_distribution<std::size_t> at(0, bytes.size() - 1);
        switch (std::uniform_int_distribution<int>(0, 6)(random)) {
            case 0:
                bytes[at(random)] ^=
                    static_cast<std::uint8_t>(1u << std::uniform_int_distribution<int>(0, 7)(random));
                break;
            case 1:
                bytes.insert(bytes.begin() + static_cast<long>(at(random)),
                             static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 255)(random)));
                break;
            case 2: {
                const std::size_t from = at(random);
                // Clamped to the bytes that are left: in a file of 100 bytes with from = 90, a
                // draw of 64 erases 10. Since from is at most size() - 1, at least one byte goes.
                const std::size_t n2 =
                    std::min(bytes.size() - from, std::uniform_int_distribution<std::size_t>(1, 64)(random));
                bytes.erase(bytes.begin() + static_cast<long>(from),
                            bytes.begin() + static_cast<long>(from + n2));
                break;
            }
            // Two of the seven choices lead here, which makes overwritten fields twice as likely
            // as each other kind of change.
            case 3:
            case 4: {
                // A 16- or 32-bit field overwritten, aligned as the formats align theirs.
                const std::size_t width = std::uniform_int_distribution<int>(0, 1)(random) ? 4 : 2;
                // Rounds down to a multiple of the width: position 7 becomes 4 for a 32-bit field
                // and 6 for a 16-bit one.
                std::size_t pos = at(random) & ~(width - 1);
                const std::uint32_t v =
                    kValues[std::uniform_int_distribution<std::size_t>(0, std::size(kValues) - 1)(random)];
                // Low byte first, as both file families store their numbers. A field that would
                // run past the end is written as far as the file goes. With width 2 the upper half
                // of the value is lost, so 0x10000 is written as 0 and 0x7FFFFFFF as 0xFFFF.
                for (std::size_t k = 0; k < width && pos + k < bytes.size(); ++k)
                    bytes[pos + k] = static_cast<std::uint8_t>(v >> (8 * k));
                break;
            }
            case 5:
                // The new length is at most size() - 1, so the file loses at least its last byte
                // and may lose everything.
                bytes.resize(at(random));
                break;
            default: {
                const std::size_t from = at(random);
                const std::size_t n2 =
                    std::min(bytes.size() - from, std::uniform_int_distribution<std::size_t>(1, 48)(random));
                // The part is copied out first because a vector must not insert a range of its own
                // elements: growing would invalidate the iterators it reads from.
                PictureBytes part(bytes.begin() + static_cast<long>(from),
                                  bytes.begin() + static_cast<long>(from + n2));
                // The copy goes to a freshly drawn place, not necessarily beside its original, so
                // whatever follows it moves by up to 48 bytes.
                bytes.insert(bytes.begin() + static_cast<long>(at(random)), part.begin(), part.end());
            }
        }
    }
    return bytes;
}

std::string MutateText(const std::string& text, std::mt19937& random) {
    static const char* const kTokens[] = {
        "0",      "-1",    "2147483647",   "-2147483648", "1e308",  "-1e308",  "nan",     "inf",
        "1e-320", "70",    "ENDSEC",       "VERTEX",      "SEQEND", "ELLIPSE", "$EXTMIN", "TEXT",
        "%%",     "%%d%%", "999999999999", "42",          "LAYER",  "TABLE"};
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // For a last line without a newline find returns npos, and min turns that into the end of
        // the text. A final newline does not add an empty line: "a\n" gives one line.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const int count = std::uniform_int_distribution<int>(1, 4)(random);
    for (int n = 0; n < count && !lines.empty(); ++n) {
        std::uniform_int_distribution<std::size_t> at(0, lines.size() - 1);
        const std::size_t i = at(random);
        switch (std::uniform_int_distribution<int>(0, 4)(random)) {
            case 0:
                lines[i] =
                    kTokens[std::uniform_int_distribution<std::size_t>(0, std::size(kTokens) - 1)(random)];
                break;
            case 1:
                lines.erase(lines.begin() + static_cast<long>(i));
                break;
            case 2:
                // The doubled line is an element of the same vector. Inserting a single element by
                // const reference must work in that case, so no copy is taken first.
                lines.insert(lines.begin() + static_cast<long>(i), lines[at(random)]);
                break;
            case 3:
                lines.resize(i);
                break;
            default:
                // An empty line has no character to replace. The new byte is never 0 but can be
                // 10, a newline, which splits the line in two once the text is joined.
                if (!lines[i].empty())
                    lines[i][std::uniform_int_distribution<std::size_t>(0, lines[i].size() - 1)(random)] =
                        static_cast<char>(std::uniform_int_distribution<int>(1, 255)(random));
        }
    }
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

struct Tally {
    int cases = 0;
    int accepted = 0;
};

// Refused is derived as cases minus accepted. No test checks the counts; they are printed because
// a run that accepts almost nothing would hardly exercise decoding and playing.
void Report(const char* format, const Tally& t) {
    std::printf("picture fuzz %s: %d cases, %d accepted, %d refused\n", format, t.cases, t.accepted,
                t.cases - t.accepted);
}

const pellora::PageRect kDestination{-1000, 2000, 30000, -40000};

// A metafile of records our writer does not make.
PictureBytes HandMadeWmf() {
    // The polygon record holds two polygons of three points each, and the extended text has length
    // 3, so it fills two words, the last byte being padding. The font takes object slot 0, is
    // selected and then deleted while still selected, so the text record after it has to cope with
    // a font that is gone.
    WmfBuilder b;
    b.Add(wmf::kSetWindowOrg, {0, 0})
        .Add(wmf::kSetWindowExt, {10, 10})
        .Add(wmf::kPolyPolygon, {2, 3, 3, 0, 0, 5, 0, 5, 5, 1, 1, 4, 1, 4, 4})
        .Add(wmf::kExtTextOut, {4, 4, 3, 4, 0, 0, 9, 9, Chars('a', 'b'), Chars('c')})
        .Add(wmf::kRoundRect, {3, 3, 9, 9, 0, 0})
        .Add(wmf::kCreateFontIndirect, {Word(-12), 0, 0, 0, 400, 0, 0, 0, 0, Chars('A', 'r'), 0})
        .Add(wmf::kSelectObject, {0})
        .Add(wmf::kDeleteObject, {0})
        .Add(wmf::kTextOut, {2, Chars('h', 'i'), 3, 4})
        .Add(wmf::kSetPixel, {0xFF, 0, 2, 2})
        .Add(wmf::kPie, {0, 0, 9, 9, 9, 9, 0, 0});
    return b.Bytes(0, 0, 10, 10, 96);
}

TEST(PictureFuzz, BitmapLoaderRefusesOrDecodesEveryMutation) {
    std::mt19937 random(Seed());
    // The first seed has rows of 7 x 3 = 21 bytes padded to 24; the second is top-down with 32
    // bits a pixel, which needs no padding. The cases alternate between them.
    const std::vector<PictureBytes> seeds = {
        MakeBitmapFile(
            MakeImage(7, 5, [](int x, int y) { return static_cast<std::uint32_t>(x * 1000 + y); })),
        MakeBitmapFile(MakeImage(3, 9, [](int x, int y) { return static_cast<std::uint32_t>(x + y * 77); }),
                       3000, 3000, true, 32)};
    Tally t;
    for (int i = 0; i < CasesPerFormat(); ++i) {
        const PictureBytes file = MutateBytes(seeds[i % seeds.size()], random);
        PictureBytes packed;
        ++t.cases;
        // A refusal is a valid result and ends the case. What gets past this line must describe
        // and decode without fault.
        if (PackBitmapFile(ByteView(file), packed) != PictureFileStatus::Loaded) continue;
        ++t.accepted;
        DibLayout layout;
        // DecodeDib relies on this layout, so the test stops here instead of decoding with a
        // layout that was not filled.
        ASSERT_TRUE(DescribeDib(ByteView(packed), layout));
        const pellora::PixelImage image = DecodeDib(ByteView(packed), layout);
        // The cast applies before the product, so the count is formed in size_t and cannot
        // overflow int.
        EXPECT_EQ(image.pixels.size(), static_cast<std::size_t>(layout.width) * layout.height);
    }
    Report("BMP", t);
}

TEST(PictureFuzz, MetafilePlayersRefuseOrPlayEveryMutation) {
    std::mt19937 random(Seed() + 1);
    // The same recorded calls are encoded as both metafile kinds below, so the WMF and EMF seeds
    // carry one drawing.
    MetafileRecorder recorder(std::make_unique<pellora::RecordingDeviceContext>());
    recorder.Polyline({{0, 0}, {100, 10}, {50, 80}});
    recorder.Pie(pellora::PageRect{0, 0, 40, -40}, {40, 0}, {0, -40});
    recorder.TextOut(5, 5, "Bäume");
    recorder.StretchImage(pellora::PageRect{0, 0, 8, -8},
                          MakeImage(3, 2, [](int x, int y) { return x * 7u + y; }));
    EmfLayout layout;
    layout.frame[2] = 1000;
    layout.frame[3] = 1000;
    const std::vector<PictureBytes> wmfSeeds = {
        EncodePlaceableMetafile(recorder.Calls(), {0, -100}, {100, 0}, 254), HandMadeWmf()};
    const PictureBytes emfSeed = EncodeEnhancedMetafile(recorder.Calls(), layout);
    Tally wmfTally, emfTally;
    for (int i = 0; i < CasesPerFormat(); ++i) {
        const PictureBytes w = MutateBytes(wmfSeeds[i % wmfSeeds.size()], random);
        // One context per round takes the WMF and then the EMF, so the second player starts from
        // whatever state the first one left.
        pellora::RecordingDeviceContext dc;
        ++wmfTally.cases;
        if (CheckPlaceableMetafile(ByteView(w)) == PictureFileStatus::Loaded) {
            ++wmfTally.accepted;
            // The checker and the player must agree: what the check calls Loaded has to play to
            // the end and return true.
            EXPECT_TRUE(PlayWindowsMetafile(dc, ByteView(w), kDestination, &kDestination));
            PictureNode node;
            auto image = std::make_shared<PictureImage>();
            image->kind = PictureKind::PlaceableMetafile;
            image->bytes = w;
            node.image = image;
            double width = 0, height = 0;
            // The result is not examined, since a changed header may give any size; the call just
            // has to survive the values that passed the check.
            GetPictureNaturalSize(node, PageMapping{}, width, height);
        }
        const PictureBytes e = MutateBytes(emfSeed, random);
        EmfHeader header;
        ++emfTally.cases;
        if (CheckEnhancedMetafile(ByteView(e), header)) {
            ++emfTally.accepted;
            EXPECT_TRUE(PlayEnhancedMetafile(dc, ByteView(e), kDestination));
        }
    }
    Report("WMF", wmfTally);
    Report("EMF", emfTally);
}

TEST(PictureFuzz, DxfImporterConvertsOrRefusesEveryMutation) {
    std::mt19937 random(Seed() + 2);
    // DXF text is pairs of lines, a group code and its value. Dropping or doubling a single line
    // therefore shifts the meaning of everything behind it, which the importer must survive for
    // each entity kind listed here.
    const std::string seed =
        MakeDxf(-5, -5, 50, 40, {"A", "3", "B", "7"},
                {"0\nLINE\n8\nA\n10\n0\n20\n0\n11\n10\n21\n5\n", "0\nCIRCLE\n62\n4\n10\n5\n20\n5\n40\n3\n",
                 "0\nARC\n10\n5\n20\n5\n40\n3\n50\n10\n51\n200\n",
                 "0\nELLIPSE\n10\n0\n20\n0\n11\n4\n21\n1\n40\n0.5\n41\n0\n42\n3.1\n",
                 "0\nSOLID\n8\nB\n10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n13\n1\n23\n1\n",
                 "0\nPOLYLINE\n70\n1\n0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n3\n20\n4\n0\nSEQEND\n",
                 "0\nTEXT\n10\n1\n20\n1\n11\n9\n21\n1\n40\n2\n72\n3\n1\nHello %%d\n",
                 "0\nTEXT\n10\n1\n20\n1\n11\n9\n21\n4\n40\n2\n72\n4\n73\n2\n50\n30\n1\nMiddle\n"});
    Tally t;
    for (int i = 0; i < CasesPerFormat(); ++i) {
        const std::string text = MutateText(seed, random);
        PictureBytes emf;
        ++t.cases;
        if (ConvertDxfTextToMetafile(text, DxfFitPage{}, emf) != PictureFileStatus::Loaded) continue;
        ++t.accepted;
        EmfHeader header;
        // Whatever odd text was accepted, the metafile made from it has to pass the same check as
        // a file from outside.
        ASSERT_TRUE(CheckEnhancedMetafile(ByteView(emf), header));
        pellora::RecordingDeviceContext dc;
        EXPECT_TRUE(PlayEnhancedMetafile(dc, ByteView(emf), kDestination));
    }
    Report("DXF", t);
}

}  // namespace
