/*
 * Checks, loads and writes enhanced metafiles. CheckEnhancedMetafile reads the header and steps
 * from record to record, and LoadEnhancedMetafile uses it to tell a damaged file from one of
 * another kind. EncodeEnhancedMetafile goes the other way: EmfWriter collects the records in a
 * buffer, creating and selecting drawing objects as the calls need them. The header is put in
 * front last, because it states the total length, the record count and the handle count, which are
 * known once the body is finished.
 */
#include "drawing/EnhancedMetafile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "drawing/MetafileRecords.h"
#include "platform/core/CodePage437.h"

using namespace emf;

namespace {
constexpr std::size_t kHeaderSize = 108;  // with the pixel format and micrometre fields
// Reaches just past the device size in millimetres, whose second value is at byte 84.
constexpr std::size_t kSmallestHeader = 88;
}  // namespace

// The visitor sees a record before the later ones are checked, so it may have been called several
// times when the result is false. A caller that must not act on a broken file checks once without
// a visitor first.
bool CheckEnhancedMetafile(ByteView bytes, EmfHeader& header,
                           const std::function<void(const EmfRecord&)>& visit) {
    // Clears what an earlier call left. After a false result the fields may be zero or partly
    // filled.
    header = EmfHeader{};
    if (!bytes.Holds(0, kSmallestHeader) || bytes.U32At(0) != kHeader) return false;
    const std::uint32_t headerSize = bytes.U32At(4);
    if (headerSize < kSmallestHeader || headerSize % 4 || !bytes.Holds(0, headerSize) ||
        bytes.U32At(40) != kSignature)
        return false;
    for (int i = 0; i < 4; ++i) {
        header.bounds[i] = bytes.I32At(8 + 4 * i);
        header.frame[i] = bytes.I32At(24 + 4 * i);
    }
    header.bytes = bytes.U32At(48);
    // Passed on as read; the walk below stops at the end record or the end of the bytes, not at
    // this count.
    header.records = bytes.U32At(52);
    header.handles = bytes.U16At(56);
    header.devicePixels[0] = bytes.I32At(72);
    header.devicePixels[1] = bytes.I32At(76);
    header.deviceMillimetres[0] = bytes.I32At(80);
    header.deviceMillimetres[1] = bytes.I32At(84);
    // EmfPlayer divides by the pixel counts, so zero must not get through.
    if (header.devicePixels[0] <= 0 || header.devicePixels[1] <= 0 || header.deviceMillimetres[0] <= 0 ||
        header.deviceMillimetres[1] <= 0)
        return false;
    // The length the header gives bounds the records; a file may carry bytes after it, never fewer.
    if (header.bytes < headerSize || header.bytes > bytes.Size()) return false;
    // If the header says 900 and the file has 1000 bytes, the walk sees 900.
    const ByteView m = bytes.Sub(0, header.bytes);
    std::size_t at = 0;
    bool ended = false;
    // Starts at 0, so the header is itself the first record visited. Running out of bytes exactly
    // at a record's end also passes, with or without an end record.
    while (at < m.Size() && !ended) {
        const std::uint32_t type = m.U32At(at), size = m.U32At(at + 4);
        // A length of 0 would leave `at` where it is and the loop would not finish, so anything
        // below the 8 bytes of type and length is refused.
        if (!m.Holds(at, 8) || size < 8 || size % 4 || !m.Holds(at, size)) return false;
        if (visit) visit(EmfRecord{type, m.Sub(at, size)});
        at += size;
        ended = type == kEof;
    }
    return true;
}

PictureFileStatus LoadEnhancedMetafile(const std::string& path, PictureBytes& bytes) {
    if (!ReadPictureFile(path, bytes, kPictureFileLimit)) return PictureFileStatus::CannotOpen;
    const ByteView view(bytes);
    EmfHeader header;
    PictureFileStatus status = PictureFileStatus::Loaded;
    // 44 bytes are enough for both marks. A 60-byte file that carries them is an enhanced metafile
    // cut short, hence Damaged and not WrongKind.
    if (!view.Holds(0, 44) || view.U32At(0) != kHeader || view.U32At(40) != kSignature)
        status = PictureFileStatus::WrongKind;
    else if (!CheckEnhancedMetafile(view, header))
        status = PictureFileStatus::Damaged;
    // The caller gets no bytes of a file that was turned down.
    if (status != PictureFileStatus::Loaded) bytes.clear();
    return status;
}

namespace {

// Builds the record stream after the header. One record is open at a time, between Begin and End,
// and the writer remembers what is selected so that unchanged state is not written again.
class EmfWriter {
public:
    void Begin(std::uint32_t type) {
        start_ = out.size();
        PutU32(out, type);
        // Holds the place of the length, which End fills in.
        PutU32(out, 0);
    }
    // Pads to whole words before the length is taken: a text record of 76 bytes with five
    // characters makes 86 and is closed at 88.
    void End() {
        while ((out.size() - start_) % 4) out.push_back(0);
        SetU32(out, start_ + 4, static_cast<std::uint32_t>(out.size() - start_));
        ++records;
    }
    void Simple(std::uint32_t type, std::initializer_list<std::int32_t> values) {
        Begin(type);
        for (std::int32_t v : values) PutI32(out, v);
        End();
    }

    // Creates and selects the objects a call is drawn with, deleting those it replaces.
    void Use(const pellora::DrawCall& call) {
        // The flag matters for the first call, whose pen could equal the default pen_ and would
        // then not be written.
        if (!havePen_ || !(call.pen == pen_)) {
            pen_ = call.pen;
            havePen_ = true;
            Replace(penSlot_, [&](std::uint32_t slot) {
                // The fields are slot, style, width, an unused y width and colour, in the places
                // Play reads them. A negative width is written as 0.
                Simple(kCreatePen, {static_cast<std::int32_t>(slot),
                                    static_cast<std::int32_t>(call.pen.style), std::max(0, call.pen.width), 0,
                                    static_cast<std::int32_t>(call.pen.colour & 0xFFFFFF)});
            });
        }
        if (!haveBrush_ || !(call.brush == brush_)) {
            brush_ = call.brush;
            haveBrush_ = true;
            Replace(brushSlot_, [&](std::uint32_t slot) {
                Simple(kCreateBrushIndirect,
                       {static_cast<std::int32_t>(slot), static_cast<std::int32_t>(call.brush.style),
                        static_cast<std::int32_t>(call.brush.colour & 0xFFFFFF),
                        static_cast<std::int32_t>(call.brush.hatch)});
            });
        }
        // Fonts, text colour and alignment are written for text calls alone, so a drawing without
        // text carries none.
        if (call.kind == pellora::DrawCallKind::Text) {
            // Compares raw bytes, so fonts that differ just behind the end of the face name count
            // as different; that costs an extra record and leaves the picture the same.
            if (!haveFont_ || std::memcmp(&font_, &call.font, sizeof font_) != 0) {
                font_ = call.font;
                haveFont_ = true;
                Replace(fontSlot_, [&](std::uint32_t slot) {
                    Begin(kExtCreateFontIndirectW);
                    PutU32(out, slot);
                    const pellora::LogFont& f = call.font;
                    for (std::int32_t v : {f.height, f.width, f.escapement, f.orientation, f.weight})
                        PutI32(out, v);
                    for (std::uint8_t v : {f.italic, f.underline, f.strikeOut, f.charSet, f.outPrecision,
                                           f.clipPrecision, f.quality, f.pitchAndFamily})
                        out.push_back(v);
                    // Each byte of the name becomes one unit; the cast keeps bytes above 127 from
                    // being sign-extended. The 32nd unit is always the terminator.
                    for (int i = 0; i < 32; ++i)
                        PutU16(out, i < 31 ? static_cast<std::uint8_t>(f.faceName[i]) : 0);
                    End();
                });
            }
            Set(textColour_, call.colour & 0xFFFFFF, kSetTextColor);
            Set(align_, call.textAlign, kSetTextAlign);
        }
        Set(background_, static_cast<unsigned>(call.background), kSetBkMode);
        Set(rop_, call.rasterOp == pellora::RasterOp::Invert ? 6u : 13u, kSetRop2);
    }

    PictureBytes out;
    // Counts the records in `out`; the header is not among them and is added at the end.
    std::uint32_t records = 0;
    std::uint32_t handles = 1;  // slot 0 stands for the metafile itself

private:
    // The new object goes in a free slot and is selected before the old one is deleted, whose slot
    // is then free again: the table stays as small as the objects in use.
    template <typename Create>
    void Replace(std::uint32_t& slot, Create create) {
        const std::uint32_t old = slot;
        // With pen in slot 1 and brush in slot 2, a new pen takes slot 3 and frees 1; the next new
        // object reuses 1, and `handles` stays at 4.
        if (free_.empty()) {
            slot = handles++;
        } else {
            slot = free_.back();
            free_.pop_back();
        }
        create(slot);
        Simple(kSelectObject, {static_cast<std::int32_t>(slot)});
        // Slot 0 means that nothing of this kind was created before, so there is nothing to
        // delete.
        if (old) {
            Simple(kDeleteObject, {static_cast<std::int32_t>(old)});
            free_.push_back(old);
        }
    }
    // Writes a setting just when it differs from the last one written.
    void Set(long& current, unsigned value, std::uint32_t type) {
        if (current == static_cast<long>(value)) return;
        current = value;
        Simple(type, {static_cast<std::int32_t>(value)});
    }

    std::size_t start_ = 0;
    pellora::Pen pen_;
    pellora::Brush brush_;
    pellora::LogFont font_{};
    bool havePen_ = false, haveBrush_ = false, haveFont_ = false;
    std::uint32_t penSlot_ = 0, brushSlot_ = 0, fontSlot_ = 0;
    std::vector<std::uint32_t> free_;
    // -1 stands for not yet written. Colours are cut to 24 bits and cannot equal it, so the first
    // value is always recorded.
    long textColour_ = -1, align_ = -1, background_ = -1, rop_ = -1;
};

void PutBounds(PictureBytes& out, const std::vector<pellora::PagePoint>& points) {
    std::int32_t l = INT32_MAX, t = INT32_MAX, r = INT32_MIN, b = INT32_MIN;
    for (const pellora::PagePoint& p : points) {
        l = std::min(l, p.x);
        r = std::max(r, p.x);
        t = std::min(t, p.y);
        b = std::max(b, p.y);
    }
    // Without points the extremes would remain at their starting values; four zeros are written
    // instead.
    if (points.empty()) l = t = r = b = 0;
    for (std::int32_t v : {l, t, r, b}) PutI32(out, v);
}

std::vector<std::uint16_t> Utf16Of(const std::string& text) {
    std::vector<std::uint16_t> units;
    for (char32_t code : pellora::DecodeUtf8(text)) {
        if (code >= 0x10000) {
            // Codes beyond 16 bits become a surrogate pair: U+1F600 less 0x10000 is 0xF600, giving
            // 0xD83D and 0xDE00.
            code -= 0x10000;
            units.push_back(static_cast<std::uint16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<std::uint16_t>(code));
        }
    }
    return units;
}

}  // namespace

PictureBytes EncodeEnhancedMetafile(const std::vector<pellora::DrawCall>& recorded, const EmfLayout& layout) {
    // Coordinates are written from the window origin, which is then (0, 0): the same picture, and
    // readers that pass over the window origin read it right too. A point too far from the origin for
    // 32 bits is held at the edge rather than wrapped round.
    auto from = [](std::int32_t v, std::int32_t origin) {
        return static_cast<std::int32_t>(
            std::clamp<std::int64_t>(static_cast<std::int64_t>(v) - origin, INT32_MIN, INT32_MAX));
    };
    // A copy, since the recorded calls are to stay as they are while the points are moved to the
    // new origin.
    std::vector<pellora::DrawCall> calls = recorded;
    for (pellora::DrawCall& call : calls) {
        for (pellora::PagePoint& p : call.points) {
            p.x = from(p.x, layout.windowOrigin.x);
            p.y = from(p.y, layout.windowOrigin.y);
        }
    }
    EmfWriter w;
    w.Simple(kSetMapMode, {static_cast<std::int32_t>(layout.mapMode)});
    w.Simple(kSetWindowOrgEx, {0, 0});
    for (const pellora::DrawCall& call : calls) {
        // Points are taken by index, so each call must bring enough: two for a line, rectangle,
        // ellipse or image, four for an arc or pie, one for a pixel or text.
        const auto& p = call.points;
        // Must come before the record is begun, as it writes records of its own. An image uses
        // neither pen nor brush.
        if (call.kind != pellora::DrawCallKind::Image) w.Use(call);
        switch (call.kind) {
            case pellora::DrawCallKind::Line:
                w.Simple(kMoveToEx, {p[0].x, p[0].y});
                w.Simple(kLineTo, {p[1].x, p[1].y});
                break;
            case pellora::DrawCallKind::Polyline:
            case pellora::DrawCallKind::Polygon:
                w.Begin(call.kind == pellora::DrawCallKind::Polygon ? kPolygon : kPolyline);
                PutBounds(w.out, p);
                PutU32(w.out, static_cast<std::uint32_t>(p.size()));
                for (const pellora::PagePoint& q : p) {
                    PutI32(w.out, q.x);
                    PutI32(w.out, q.y);
                }
                w.End();
                break;
            case pellora::DrawCallKind::Rectangle:
            case pellora::DrawCallKind::Ellipse:
                w.Simple(call.kind == pellora::DrawCallKind::Rectangle ? kRectangle : kEllipse,
                         {p[0].x, p[0].y, p[1].x, p[1].y});
                break;
            case pellora::DrawCallKind::Arc:
            case pellora::DrawCallKind::Pie:
                // Two box corners, then the start and end points.
                w.Simple(call.kind == pellora::DrawCallKind::Arc ? kArc : kPie,
                         {p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y});
                break;
            case pellora::DrawCallKind::Pixel:
                w.Simple(kSetPixelV, {p[0].x, p[0].y, static_cast<std::int32_t>(call.colour & 0xFFFFFF)});
                break;
            case pellora::DrawCallKind::Text: {
                const std::vector<std::uint16_t> units = Utf16Of(call.text);
                w.Begin(kExtTextOutW);
                // The fields from here to the spacing offset bring the record to 76 bytes, the
                // string offset written below; adding or removing one means changing that number.
                PutBounds(w.out, {});
                PutU32(w.out, 1);  // advanced graphics mode off
                PutU32(w.out, 0);  // scales (unused in that mode)
                PutU32(w.out, 0);
                PutI32(w.out, p[0].x);
                PutI32(w.out, p[0].y);
                PutU32(w.out, static_cast<std::uint32_t>(units.size()));
                PutU32(w.out, 76);  // the string follows this text block
                PutU32(w.out, 0);   // options
                PutBounds(w.out, {});
                PutU32(w.out, 0);  // no spacing array
                for (std::uint16_t u : units) PutU16(w.out, u);
                w.End();
                break;
            }
            case pellora::DrawCallKind::Image: {
                // Leaves before Begin, so a call without an image adds no half-written record.
                if (!call.image) break;
                const PictureBytes dib = EncodePackedBitmap(*call.image);
                // The top is the larger y, as the page grows upwards.
                const std::int32_t l = std::min(p[0].x, p[1].x), t = std::max(p[0].y, p[1].y);
                const std::int32_t wd = std::abs(p[1].x - p[0].x), ht = std::abs(p[1].y - p[0].y);
                w.Begin(kStretchDiBits);
                PutBounds(w.out, {p[0], p[1]});
                for (std::int32_t v : {l, t, 0, 0, call.image->width, call.image->height}) PutI32(w.out, v);
                PutU32(w.out, 80);  // the information header follows the record's fields
                // The sizes and offsets here require the packed bitmap to be a 40-byte header with
                // the pixels directly behind it and no colour table between.
                PutU32(w.out, 40);
                PutU32(w.out, 80 + 40);
                PutU32(w.out, static_cast<std::uint32_t>(dib.size() - 40));
                PutU32(w.out, 0);           // colours as RGB
                PutU32(w.out, 0x00CC0020);  // copy
                PutI32(w.out, wd);
                // Corners (100, 500) and (300, 200) give left 100, top 500, width 200 and height
                // -300, which Play turns back into y from 500 to 200.
                PutI32(w.out, -ht);  // downwards on a page whose y grows upwards
                w.out.insert(w.out.end(), dib.begin(), dib.end());
                w.End();
                break;
            }
        }
    }
    // No palette entries, then the offset where they would start, then the record's own length
    // again: 8 + 12 = 20.
    w.Simple(kEof, {0, 16, 20});
    // The header, with every size known.
    PictureBytes out;
    // Written field by field without EmfWriter. The fields must add up to kHeaderSize, because the
    // first body record is found by that length.
    PutU32(out, kHeader);
    PutU32(out, kHeaderSize);
    const std::int32_t* f = layout.frame;
    for (std::int32_t v : {f[0], f[1], f[2], f[3]}) PutI32(out, v);  // bounds: one pixel is 0.01 mm
    for (std::int32_t v : {f[0], f[1], f[2], f[3]}) PutI32(out, v);
    PutU32(out, kSignature);
    PutU32(out, 0x10000);
    PutU32(out, static_cast<std::uint32_t>(kHeaderSize + w.out.size()));
    // One more for the header record itself.
    PutU32(out, w.records + 1);
    // The field has 16 bits, so a larger count is held at 65535 instead of wrapping to a small
    // one.
    PutU16(out, static_cast<std::uint16_t>(std::min<std::uint32_t>(w.handles, 0xFFFF)));
    PutU16(out, 0);
    PutU32(out, 0);  // no description
    PutU32(out, 0);
    PutU32(out, 0);      // no palette
    // On reading, 100 * 210 / 21000 makes one pixel exactly one hundredth of a millimetre.
    PutI32(out, 21000);  // the reference device: an A4 sheet at one pixel per 0.01 mm
    PutI32(out, 29700);
    PutI32(out, 210);
    PutI32(out, 297);
    PutU32(out, 0);  // no pixel format
    PutU32(out, 0);
    PutU32(out, 0);  // not OpenGL
    // The same sheet in micrometres.
    PutI32(out, 210000);
    PutI32(out, 297000);
    out.insert(out.end(), w.out.begin(), w.out.end());
    return out;
}
