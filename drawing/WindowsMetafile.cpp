/*
 * Reads, checks and writes placeable Windows metafiles. Checking walks the records from the
 * metafile header to the end record and can hand each one to a visitor; the file loader keeps only
 * bytes that pass. Writing runs a list of recorded draw calls through a writer that appends to one
 * buffer, puts out pen, brush, font and text state only when it changes, and tracks the object
 * slots and the longest record. Those figures and the total length go into the header, so the
 * header is built after the last record.
 */
#include "drawing/WindowsMetafile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "drawing/MetafileRecords.h"

using namespace wmf;

std::uint16_t PlaceableChecksum(ByteView header) {
    std::uint16_t sum = 0;
    // Stops before offset 20, where the checksum itself is stored, so the same call serves a
    // header being built and a finished one.
    for (std::size_t i = 0; i < 20; i += 2) sum ^= header.U16At(i);
    return sum;
}

PictureBytes MakePlaceableHeader(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                                 std::uint16_t unitsPerInch) {
    auto clamp16 = [](std::int64_t v) {
        return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, INT16_MIN, INT16_MAX));
    };
    PictureBytes out;
    PutU32(out, kPlaceableKey);
    PutU16(out, 0);
    PutI16(out, clamp16(left));
    PutI16(out, clamp16(top));
    PutI16(out, clamp16(right));
    PutI16(out, clamp16(bottom));
    PutU16(out, unitsPerInch);
    PutU32(out, 0);
    // The fields so far make exactly the 20 bytes that the checksum covers, so it has to be
    // computed and appended last.
    PutU16(out, PlaceableChecksum(ByteView(out)));
    return out;
}

bool ReadPlaceableHeader(ByteView file, PlaceableHeader& header) {
    if (!file.Holds(0, kPlaceableHeaderSize) || file.U32At(0) != kPlaceableKey) return false;
    header.left = file.I16At(6);
    header.top = file.I16At(8);
    header.right = file.I16At(10);
    header.bottom = file.I16At(12);
    header.unitsPerInch = file.U16At(14);
    header.checksum = file.U16At(20);
    return true;
}

// `objects` is filled in as soon as the header has passed, but `metafile` only when all records
// have; after a false result neither should be used.
bool CheckWindowsMetafile(ByteView bytes, ByteView& metafile, std::uint16_t& objects,
                          const std::function<void(const WmfRecord&)>& visit) {
    ByteView m = bytes.U32At(0) == kPlaceableKey
                     ? bytes.Sub(kPlaceableHeaderSize, bytes.Size() - kPlaceableHeaderSize)
                     : bytes;
    if (!bytes.Holds(0, 4) || !m.Holds(0, kMetafileHeaderSize)) return false;
    const std::uint16_t type = m.U16At(0), headerWords = m.U16At(2);
    if ((type != 1 && type != 2) || headerWords != 9) return false;
    // The size in words; a file may carry bytes after it, never fewer.
    const std::uint64_t size = static_cast<std::uint64_t>(m.U32At(6)) * 2;
    if (size < kMetafileHeaderSize || size > m.Size()) return false;
    m = m.Sub(0, static_cast<std::size_t>(size));
    objects = m.U16At(10);
    std::size_t at = kMetafileHeaderSize;
    while (at < m.Size()) {
        std::uint32_t words = 0;
        // Three words hold the length and the function, so a smaller count would be malformed, and
        // a count of 0 would keep the loop in place for good. The doubling is done in 64 bits
        // because a 32-bit word count times two can overflow, and the subtraction cannot wrap
        // since `at` is below the size.
        if (!m.U32(at, words) || words < 3 || static_cast<std::uint64_t>(words) * 2 > m.Size() - at)
            return false;
        const std::size_t length = static_cast<std::size_t>(words) * 2;
        const std::uint16_t function = m.U16At(at + 4);
        // The visitor gets this record before the later ones are checked, so a caller that must
        // not act on a damaged metafile runs the check once without a visitor first.
        if (visit) visit(WmfRecord{function, m.Sub(at + 6, length - 6)});
        at += length;
        // Anything between the end record and the stated size is not looked at.
        if (function == kEof) break;
    }
    metafile = m;
    return true;
}

PictureFileStatus CheckPlaceableMetafile(ByteView bytes) {
    // Fewer than four bytes cannot hold the key and count as the wrong kind; once the key is
    // there, every later failure counts as damage.
    if (!bytes.Holds(0, 4) || bytes.U32At(0) != kPlaceableKey) return PictureFileStatus::WrongKind;
    PlaceableHeader header;
    ByteView metafile;
    std::uint16_t objects = 0;
    if (!ReadPlaceableHeader(bytes, header) || !CheckWindowsMetafile(bytes, metafile, objects))
        return PictureFileStatus::Damaged;
    return PictureFileStatus::Loaded;
}

PictureFileStatus LoadPlaceableMetafile(const std::string& path, PictureBytes& bytes) {
    if (!ReadPictureFile(path, bytes, kPictureFileLimit)) return PictureFileStatus::CannotOpen;
    const PictureFileStatus status = CheckPlaceableMetafile(ByteView(bytes));
    // A caller that gets a failed check back never holds the rejected bytes.
    if (status != PictureFileStatus::Loaded) bytes.clear();
    return status;
}

namespace {

// Writes records, keeping the objects the calls need selected.
class WmfWriter {
public:
    WmfWriter(pellora::PagePoint origin, double divisor) : origin_(origin), divisor_(divisor) {}

    // Appends one record and pads an odd tail with a zero byte, so `out` stays a whole number of
    // words. One parameter and a tail of 8 bytes give 3 + 1 + 4 = 8 words. `largest` follows every
    // record because the metafile header states the longest one.
    void Record(std::uint16_t function, const std::vector<std::uint16_t>& params,
                const PictureBytes& tail = {}) {
        const std::size_t words = 3 + params.size() + (tail.size() + 1) / 2;
        PutU32(out, static_cast<std::uint32_t>(words));
        PutU16(out, function);
        for (std::uint16_t p : params) PutU16(out, p);
        out.insert(out.end(), tail.begin(), tail.end());
        if (tail.size() % 2) out.push_back(0);
        largest = std::max(largest, words);
    }
    // Positions are taken from the origin before dividing, while lengths are only divided. With
    // the origin at x 100 and a divisor of 4, x 500 becomes 100, but a length of 500 becomes 125.
    std::uint16_t X(int x) const { return Coordinate(x - origin_.x); }
    std::uint16_t Y(int y) const { return Coordinate(y - origin_.y); }
    std::uint16_t Length(int v) const { return Coordinate(v); }

    // Brings the metafile's state in line with the call before its shape is recorded. The font,
    // text colour and alignment are looked at for text calls only, so other calls do not cause
    // records for them.
    void Use(const pellora::DrawCall& call) {
        if (!havePen_ || !(call.pen == pen_)) {
            pen_ = call.pen;
            Replace(penSlot_, kCreatePenIndirect,
                    {static_cast<std::uint16_t>(call.pen.style), Length(std::max(0, call.pen.width)), 0,
                     Low(call.pen.colour), High(call.pen.colour)});
            havePen_ = true;
        }
        if (!haveBrush_ || !(call.brush == brush_)) {
            brush_ = call.brush;
            Replace(brushSlot_, kCreateBrushIndirect,
                    {static_cast<std::uint16_t>(call.brush.style), Low(call.brush.colour),
                     High(call.brush.colour), static_cast<std::uint16_t>(call.brush.hatch)});
            haveBrush_ = true;
        }
        if (call.kind == pellora::DrawCallKind::Text) {
            // The whole structure is compared, so a change in any field, the face name included,
            // creates a new font.
            if (!haveFont_ || std::memcmp(&font_, &call.font, sizeof font_) != 0) {
                font_ = call.font;
                std::vector<std::uint16_t> p = {
                    static_cast<std::uint16_t>(Signed(call.font.height)),
                    Length(std::abs(call.font.width)),
                    static_cast<std::uint16_t>(call.font.escapement),
                    static_cast<std::uint16_t>(call.font.orientation),
                    static_cast<std::uint16_t>(call.font.weight),
                    static_cast<std::uint16_t>(call.font.italic | call.font.underline << 8),
                    static_cast<std::uint16_t>(call.font.strikeOut | call.font.charSet << 8),
                    static_cast<std::uint16_t>(call.font.outPrecision | call.font.clipPrecision << 8),
                    static_cast<std::uint16_t>(call.font.quality | call.font.pitchAndFamily << 8)};
                // Two characters go into each word, the first in the low byte, which gives 16
                // words for the 32 bytes of the name.
                for (int i = 0; i < 32; i += 2)
                    p.push_back(static_cast<std::uint16_t>(
                        static_cast<std::uint8_t>(call.font.faceName[i]) |
                        static_cast<std::uint8_t>(call.font.faceName[i + 1]) << 8));
                p.back() &= 0x00FF;  // the face name stays terminated
                Replace(fontSlot_, kCreateFontIndirect, p);
                haveFont_ = true;
            }
            Set(textColour_, call.colour, kSetTextColor, {Low(call.colour), High(call.colour)});
            Set(align_, call.textAlign, kSetTextAlign, {static_cast<std::uint16_t>(call.textAlign), 0});
        }
        Set(background_, static_cast<unsigned>(call.background), kSetBkMode,
            {static_cast<std::uint16_t>(call.background), 0});
        // The player in turn takes 6 for inverting and any other value for copying.
        Set(rop_, call.rasterOp == pellora::RasterOp::Invert ? 6u : 13u, kSetRop2,
            {static_cast<std::uint16_t>(call.rasterOp == pellora::RasterOp::Invert ? 6 : 13), 0});
    }

    PictureBytes out;
    std::size_t largest = 0;
    std::uint16_t slots = 0;

private:
    static std::uint16_t Low(std::uint32_t c) { return static_cast<std::uint16_t>(c & 0xFFFF); }
    static std::uint16_t High(std::uint32_t c) { return static_cast<std::uint16_t>((c >> 16) & 0xFF); }
    // Rounds to the nearest unit and holds the result inside 16 bits, so a point far outside the
    // area lands on the limit instead of wrapping round to the other side.
    std::int16_t Signed(int v) const {
        return static_cast<std::int16_t>(std::clamp<long>(std::lround(v / divisor_), INT16_MIN, INT16_MAX));
    }
    std::uint16_t Coordinate(int v) const { return static_cast<std::uint16_t>(Signed(v)); }

    // Creates the object in the slot it had (the slot is freed first), then selects it.
    void Replace(int& slot, std::uint16_t function, const std::vector<std::uint16_t>& params) {
        // A created object takes the lowest free slot when the metafile is played. Pen, brush and
        // font hold the slots from 0 up without gaps, so deleting the old one leaves its slot as
        // the only gap and the new object falls into it. Creating before deleting would make the
        // remembered number wrong.
        if (slot >= 0)
            Record(kDeleteObject, {static_cast<std::uint16_t>(slot)});
        else
            slot = slots++;
        Record(function, params);
        Record(kSelectObject, {static_cast<std::uint16_t>(slot)});
    }
    void Set(long& current, unsigned value, std::uint16_t function,
             const std::vector<std::uint16_t>& params) {
        // The fields start at -1, which stands for nothing written yet, so the first value of each
        // setting goes out even when it is 0.
        if (current == static_cast<long>(value)) return;
        current = value;
        Record(function, params);
    }

    pellora::PagePoint origin_;
    double divisor_;
    pellora::Pen pen_;
    pellora::Brush brush_;
    pellora::LogFont font_{};
    bool havePen_ = false, haveBrush_ = false, haveFont_ = false;
    int penSlot_ = -1, brushSlot_ = -1, fontSlot_ = -1;
    long textColour_ = -1, align_ = -1, background_ = -1, rop_ = -1;
};

}  // namespace

PictureBytes EncodePlaceableMetafile(const std::vector<pellora::DrawCall>& calls,
                                     pellora::PagePoint lowerLeft, pellora::PagePoint upperRight,
                                     std::uint16_t unitsPerInch) {
    // Widened before subtracting, since the difference of two int coordinates can exceed an int.
    const std::int64_t w = static_cast<std::int64_t>(upperRight.x) - lowerLeft.x;
    const std::int64_t h = static_cast<std::int64_t>(upperRight.y) - lowerLeft.y;
    // Records are relative to the area's top-left corner and divided down until the area fits.
    const double divisor =
        std::max(1.0, std::ceil(static_cast<double>(std::max(std::llabs(w), std::llabs(h))) / 32767.0));
    // For an area 100000 wide the quotient is a little over 3, so the divisor is 4 and the width
    // becomes 25000. An empty area keeps the divisor 1, which avoids dividing by zero.
    WmfWriter writer(pellora::PagePoint{lowerLeft.x, upperRight.y}, divisor);
    writer.Record(kSetWindowOrg, {0, 0});
    // Page y grows upwards and the origin is the top edge, so the vertical extent comes out
    // negative. An area from (100, 200) to (1100, 900) gets the extent 1000 by -700, and its point
    // (600, 800) is written as (500, -100).
    writer.Record(kSetWindowExt, {writer.Y(lowerLeft.y), writer.Length(static_cast<int>(w))});
    for (const pellora::DrawCall& call : calls) {
        const auto& p = call.points;
        auto xy = [&](std::vector<std::uint16_t>& v, const pellora::PagePoint& q) {
            v.push_back(writer.X(q.x));
            v.push_back(writer.Y(q.y));
        };
        // An image record names no pen, brush, font or mode, so no state is written for it.
        if (call.kind != pellora::DrawCallKind::Image) writer.Use(call);
        switch (call.kind) {
            case pellora::DrawCallKind::Line:
                writer.Record(kMoveTo, {writer.Y(p[0].y), writer.X(p[0].x)});
                writer.Record(kLineTo, {writer.Y(p[1].y), writer.X(p[1].x)});
                break;
            case pellora::DrawCallKind::Polyline:
                // Each piece after the first begins with the last point of the one before, or a
                // segment would be missing at the seam. Of 10000 points the first record takes 0
                // to 7999 and the second 7999 to 9999.
                for (std::size_t start = 0; start < p.size(); start += 8000) {
                    // A record holds at most 8000 points; a longer line goes on in the next one.
                    const std::size_t from = start == 0 ? 0 : start - 1;
                    const std::size_t to = std::min(p.size(), start + 8000);
                    std::vector<std::uint16_t> v = {static_cast<std::uint16_t>(to - from)};
                    for (std::size_t i = from; i < to; ++i) xy(v, p[i]);
                    writer.Record(kPolyline, v);
                }
                break;
            case pellora::DrawCallKind::Polygon: {
                // The point count is a signed 16-bit word. A longer outline goes out as a fan of
                // polygons from its first point, each going on from where the last one ended.
                constexpr std::size_t kMostPoints = 32767;
                if (p.empty()) break;
                std::size_t from = 1, to = 1;
                do {
                    // One place in each record is kept for the first point. With 40000 points the
                    // first polygon has points 0 to 32766, and the second has point 0 followed by
                    // 32766 to 39999, which is 7235 points.
                    to = std::min(p.size(), from + kMostPoints - 1);
                    std::vector<std::uint16_t> v = {static_cast<std::uint16_t>(1 + to - from)};
                    xy(v, p[0]);
                    for (std::size_t i = from; i < to; ++i) xy(v, p[i]);
                    writer.Record(kPolygon, v);
                    from = to - 1;
                } while (to < p.size());
                break;
            }
            case pellora::DrawCallKind::Rectangle:
            case pellora::DrawCallKind::Ellipse:
                // Corners go out in reverse, bottom and right before top and left, the order in
                // which the player reads a box.
                writer.Record(call.kind == pellora::DrawCallKind::Rectangle ? kRectangle : kEllipse,
                              {writer.Y(p[1].y), writer.X(p[1].x), writer.Y(p[0].y), writer.X(p[0].x)});
                break;
            case pellora::DrawCallKind::Arc:
            case pellora::DrawCallKind::Pie:
                // All four points are reversed here: the last call point first, the box corners at
                // the end.
                writer.Record(call.kind == pellora::DrawCallKind::Arc ? kArc : kPie,
                              {writer.Y(p[3].y), writer.X(p[3].x), writer.Y(p[2].y), writer.X(p[2].x),
                               writer.Y(p[1].y), writer.X(p[1].x), writer.Y(p[0].y), writer.X(p[0].x)});
                break;
            case pellora::DrawCallKind::Pixel:
                writer.Record(kSetPixel, {static_cast<std::uint16_t>(call.colour & 0xFFFF),
                                          static_cast<std::uint16_t>((call.colour >> 16) & 0xFF),
                                          writer.Y(p[0].y), writer.X(p[0].x)});
                break;
            case pellora::DrawCallKind::Text: {
                // Latin-1 where the text allows, '?' for other characters.
                PictureBytes text;
                for (std::size_t i = 0; i < call.text.size(); ++i) {
                    const unsigned char c = static_cast<unsigned char>(call.text[i]);
                    if (c < 0x80) {
                        text.push_back(c);
                    } else if ((c & 0xE0) == 0xC0 && i + 1 < call.text.size()) {
                        // The bytes C3 A9 give 0xE9 and go out as one character; C5 82 give 0x142,
                        // which does not fit a byte and becomes '?'. A longer sequence yields one
                        // '?' at its lead byte, and its continuation bytes are passed over.
                        const unsigned v =
                            (c & 0x1Fu) << 6 | (static_cast<unsigned char>(call.text[i + 1]) & 0x3Fu);
                        text.push_back(static_cast<std::uint8_t>(v < 0x100 ? v : '?'));
                        ++i;
                    } else if ((c & 0xC0) != 0x80) {
                        text.push_back('?');
                    }
                }
                // The length parameter is a 16-bit word, and the cut keeps it well inside the
                // range.
                if (text.size() > 30000) text.resize(30000);
                PictureBytes tail = text;
                // The position after the string is made of words, so it must start on a word
                // boundary. The length parameter still counts the characters without this filler
                // byte.
                if (tail.size() % 2) tail.push_back(0);
                PutU16(tail, writer.Y(p[0].y));
                PutU16(tail, writer.X(p[0].x));
                writer.Record(kTextOut, {static_cast<std::uint16_t>(text.size())}, tail);
                break;
            }
            case pellora::DrawCallKind::Image: {
                if (!call.image) break;
                const PictureBytes dib = EncodePackedBitmap(*call.image);
                // The corners may come in either order; the top is the larger y because page y
                // grows upwards.
                const int l = std::min(p[0].x, p[1].x), t = std::max(p[0].y, p[1].y);
                const int wd = std::abs(p[1].x - p[0].x), ht = std::abs(p[1].y - p[0].y);
                // The height is negated so that the image extends downwards from its top edge in
                // the y-up window. Length() gives at most 32767 here, so the negation stays in
                // range.
                writer.Record(kStretchDib,
                              {0x0020, 0x00CC, 0, static_cast<std::uint16_t>(call.image->height),
                               static_cast<std::uint16_t>(call.image->width), 0, 0,
                               static_cast<std::uint16_t>(-static_cast<std::int16_t>(writer.Length(ht))),
                               writer.Length(wd), writer.Y(t), writer.X(l)},
                              dib);
                break;
            }
        }
    }
    // Has to come before the header below, because its three words count towards both the total
    // size and the longest record.
    writer.Record(kEof, {});
    PictureBytes out =
        MakePlaceableHeader(lowerLeft.x, lowerLeft.y, upperRight.x, upperRight.y, unitsPerInch);
    PutU16(out, 1);  // in memory
    PutU16(out, 9);
    PutU16(out, 0x0300);
    // The size counts words from the metafile header on, without the placeable header in front.
    // Every record is padded to whole words, so the halving is exact.
    PutU32(out, static_cast<std::uint32_t>((kMetafileHeaderSize + writer.out.size()) / 2));
    PutU16(out, writer.slots);
    PutU32(out, static_cast<std::uint32_t>(writer.largest));
    PutU16(out, 0);
    out.insert(out.end(), writer.out.begin(), writer.out.end());
    return out;
}
