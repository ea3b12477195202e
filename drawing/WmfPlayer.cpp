/*
 * Plays a Windows metafile into a device context, scaled to a destination rectangle. The metafile
 * is checked as a whole, the first window is set, and a second walk hands each record to the
 * player. The player maps record coordinates through a transform that window records may change on
 * the way, keeps created objects in a slot table, and turns drawing records into device context
 * calls. A record with too few parameters draws nothing, but one that creates an object still
 * takes a slot, since later records refer to objects by number.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "drawing/BitmapPicture.h"
#include "drawing/MetafilePlayback.h"
#include "drawing/MetafilePlayer.h"
#include "drawing/MetafileRecords.h"
#include "drawing/WindowsMetafile.h"

using namespace wmf;

namespace {

// The parameters of one record, read with their count checked against the record.
class Params {
public:
    explicit Params(ByteView p) : p_(p) {}
    std::size_t Words() const { return p_.Size() / 2; }
    // I(), U() and Colour() take a word index and test nothing themselves, so the record's need is
    // asked for here first.
    bool Has(std::size_t words) const { return Words() >= words; }
    double I(std::size_t word) const { return p_.I16At(2 * word); }
    std::uint16_t U(std::size_t word) const { return p_.U16At(2 * word); }
    std::uint32_t Colour(std::size_t word) const { return p_.U32At(2 * word); }
    ByteView Bytes(std::size_t word) const {
        // A start beyond the end gives a length of 0 instead of a wrapped, huge one.
        return p_.Sub(2 * word, p_.Size() - std::min(p_.Size(), 2 * word));
    }

private:
    ByteView p_;
};

// An object we do not draw with, which still takes its slot.
MetafileObject OtherObject() {
    MetafileObject o;
    o.kind = MetafileObjectKind::Other;
    return o;
}

class WmfPlayer {
public:
    WmfPlayer(pellora::DeviceContext& dc, const pellora::PageRect& dest, const pellora::PageRect* clip,
              std::uint16_t slots)
        : play_(dc, clip), dest_(dest), slots_(slots) {}

    // Sets origin and extent together and derives the scale from the destination. A destination
    // 200 wide and an extent of 50 give a factor of 4. An extent of 0 gives the factor 0 rather
    // than a division by zero. Opposite signs of extent and destination side give a negative
    // factor, which mirrors that axis.
    void Window(double ox, double oy, double ex, double ey) {
        ox_ = ox, oy_ = oy, ex_ = ex, ey_ = ey;
        MetafileTransform& t = play_.transform;
        t.ox = ox;
        t.oy = oy;
        t.tx = dest_.left;
        t.ty = dest_.top;
        t.sx = ex != 0.0 ? (dest_.right - dest_.left) / ex : 0.0;
        t.sy = ey != 0.0 ? (dest_.bottom - dest_.top) / ey : 0.0;
        play_.Rescale();
    }

    void Play(const WmfRecord& r);

private:
    pellora::PagePoint P(const Params& p, std::size_t xWord) const {
        return play_.transform.Point(p.I(xWord), p.I(xWord + 1));
    }
    // Points stored y first (most records keep their parameters reversed).
    pellora::PagePoint Q(const Params& p, std::size_t yWord) const {
        return play_.transform.Point(p.I(yWord + 1), p.I(yWord));
    }
    // The bottom right corner is stored ahead of the top left one, each with y first, so the box
    // takes four words from `bottomWord` on.
    pellora::PageRect Box(const Params& p, std::size_t bottomWord) const {
        const pellora::PagePoint br = Q(p, bottomWord), tl = Q(p, bottomWord + 2);
        return pellora::PageRect{tl.x, tl.y, br.x, br.y};
    }
    std::vector<pellora::PagePoint> Points(const Params& p, std::size_t firstWord, std::size_t count) const {
        std::vector<pellora::PagePoint> points;
        points.reserve(count);
        // Room for all the points is the caller's check; `count` comes straight from the record.
        for (std::size_t i = 0; i < count; ++i) points.push_back(P(p, firstWord + 2 * i));
        return points;
    }
    void Text(const Params& p, std::size_t count, std::size_t stringWord, pellora::PagePoint at) {
        const ByteView text = p.Bytes(stringWord);
        // The string is counted in bytes, so it is tested once more against the bytes that are
        // left.
        if (!text.Holds(0, count)) return;
        play_.Dc().TextOut(at.x, at.y, MetafileTextFromBytes(text.Data(), count));
    }

    MetafilePlayback play_;
    pellora::PageRect dest_;
    std::uint16_t slots_;
    double ox_ = 0.0, oy_ = 0.0, ex_ = 1.0, ey_ = 1.0;
};

void WmfPlayer::Play(const WmfRecord& r) {
    const Params p(r.params);
    pellora::DeviceContext& dc = play_.Dc();
    switch (r.function) {
        case kSetWindowOrg:
            // Origin and extent arrive in separate records. Each passes the other's remembered
            // value along, so they may come in either order or alone.
            if (p.Has(2)) Window(p.I(1), p.I(0), ex_, ey_);
            break;
        case kSetWindowExt:
            if (p.Has(2)) Window(ox_, oy_, p.I(1), p.I(0));
            break;
        case kSetBkMode:
            if (p.Has(1))
                dc.SetBackgroundMode(p.U(0) == 1 ? pellora::BackgroundMode::Transparent
                                                 : pellora::BackgroundMode::Opaque);
            break;
        case kSetRop2:
            if (p.Has(1)) dc.SetRasterOp(p.U(0) == 6 ? pellora::RasterOp::Invert : pellora::RasterOp::Copy);
            break;
        case kSetTextAlign:
            // Bits outside the horizontal and vertical masks are dropped before the context sees
            // them.
            if (p.Has(1))
                dc.SetTextAlign(p.U(0) &
                                (pellora::kTextAlignHorizontalMask | pellora::kTextAlignVerticalMask));
            break;
        case kSetTextColor:
            if (p.Has(2)) dc.SetTextColour(MetafileColour(p.Colour(0)));
            break;
        case kSetBkColor:
            if (p.Has(2)) dc.SetBackgroundColour(MetafileColour(p.Colour(0)));
            break;
        case kSelectObject:
            if (p.Has(1)) play_.Select(p.U(0));
            break;
        case kDeleteObject:
            if (p.Has(1)) play_.Delete(p.U(0));
            break;
        case kCreatePenIndirect:
            if (p.Has(5)) {
                MetafileObject o;
                o.kind = MetafileObjectKind::Pen;
                o.pen.style = MetafilePenStyle(p.U(0));
                o.pen.colour = MetafileColour(p.Colour(3));
                // The width is kept in record units and without its sign; word 2, the other half
                // of the stored width pair, is not used.
                o.penWidth = std::fabs(p.I(1));
                play_.AddToTable(slots_, o);
            } else {
                // Leaving the slot out would shift the number of every object created after this
                // one, and later selections would pick the wrong one.
                play_.AddToTable(slots_, OtherObject());
            }
            break;
        case kCreateBrushIndirect:
            if (p.Has(4)) {
                MetafileObject o;
                o.kind = MetafileObjectKind::Brush;
                o.brush = MetafileBrush(p.U(0), p.Colour(1), p.U(3));
                play_.AddToTable(slots_, o);
            } else {
                play_.AddToTable(slots_, OtherObject());
            }
            break;
        case kCreateFontIndirect:
            if (p.Has(9)) {
                MetafileObject o;
                o.kind = MetafileObjectKind::Font;
                o.fontHeight = p.I(0);
                o.fontWidth = p.I(1);
                // These words are signed, so they are narrowed to 16 bits with a sign before
                // widening; 0xFFFF means -1, not 65535.
                o.font.escapement = static_cast<std::int16_t>(p.U(2));
                o.font.orientation = static_cast<std::int16_t>(p.U(3));
                o.font.weight = static_cast<std::int16_t>(p.U(4));
                o.font.italic = p.U(5) & 0xFF;
                o.font.underline = p.U(5) >> 8;
                o.font.strikeOut = p.U(6) & 0xFF;
                o.font.charSet = p.U(6) >> 8;
                o.font.quality = p.U(8) & 0xFF;
                o.font.pitchAndFamily = p.U(8) >> 8;
                const ByteView face = p.Bytes(9);
                // The name ends at its first zero byte, at the end of the record or after 31
                // characters, whichever comes first.
                for (std::size_t i = 0; i < 31 && i < face.Size() && face.Data()[i]; ++i)
                    o.font.faceName[i] = static_cast<char>(face.Data()[i]);
                play_.AddToTable(slots_, o);
            } else {
                play_.AddToTable(slots_, OtherObject());
            }
            break;
        case kCreatePalette:
        case kCreatePatternBrush:
        case kDibCreatePatternBrush:
        case kCreateRegion:
            // Objects we do not draw with still take their slot.
            play_.AddToTable(slots_, OtherObject());
            break;
        case kMoveTo:
            if (p.Has(2)) {
                const pellora::PagePoint q = Q(p, 0);
                dc.MoveTo(q.x, q.y);
            }
            break;
        case kLineTo:
            if (p.Has(2)) {
                const pellora::PagePoint q = Q(p, 0);
                dc.LineTo(q.x, q.y);
            }
            break;
        case kSetPixel:
            if (p.Has(4)) {
                const pellora::PagePoint q = Q(p, 2);
                dc.SetPixel(q.x, q.y, MetafileColour(p.Colour(0)));
            }
            break;
        case kPolygon:
        case kPolyline:
            // The first word has to be there before it can be used as the count for the second
            // test.
            if (p.Has(1) && p.Has(1 + 2 * static_cast<std::size_t>(p.U(0)))) {
                const auto points = Points(p, 1, p.U(0));
                if (r.function == kPolygon)
                    dc.Polygon(points);
                else
                    dc.Polyline(points);
            }
            break;
        case kPolyPolygon: {
            if (!p.Has(1)) break;
            const std::size_t polygons = p.U(0);
            if (!p.Has(1 + polygons)) break;
            // All counts are added up and tested before the first polygon is drawn, so a short
            // record draws none of them. Polygons of 3 and 4 points need 1 + 2 + 14 = 17 words:
            // the counts are words 1 and 2, the first polygon starts at word 3 and the second at
            // word 9.
            std::size_t total = 0;
            for (std::size_t i = 0; i < polygons; ++i) total += p.U(1 + i);
            if (!p.Has(1 + polygons + 2 * total)) break;
            std::size_t at = 1 + polygons;
            for (std::size_t i = 0; i < polygons; ++i) {
                const std::size_t n = p.U(1 + i);
                dc.Polygon(Points(p, at, n));
                at += 2 * n;
            }
            break;
        }
        case kRectangle:
        case kRoundRect:
            // A rounded rectangle is drawn square-cornered; its corner sizes come first.
            if (p.Has(r.function == kRoundRect ? 6 : 4))
                dc.Rectangle(Box(p, r.function == kRoundRect ? 2 : 0));
            break;
        case kEllipse:
            if (p.Has(4)) dc.Ellipse(Box(p, 0));
            break;
        case kArc:
        case kPie:
        case kChord:
            // The words are reversed: the second radial point, then the first, then the box. A
            // chord passes false here and is drawn the way an arc is.
            if (p.Has(8)) play_.ArcOrPie(r.function == kPie, Box(p, 4), Q(p, 2), Q(p, 0));
            break;
        case kTextOut:
            if (p.Has(1)) {
                const std::size_t count = p.U(0);
                // The position follows the string, which is padded to whole words. With 5
                // characters the string fills words 1 to 3, y is word 4 and x word 5, so 6 words
                // are needed.
                const std::size_t stringWords = (count + 1) / 2;
                if (p.Has(1 + stringWords + 2)) Text(p, count, 1, Q(p, 1 + stringWords));
            }
            break;
        case kExtTextOut:
            if (p.Has(4)) {
                const std::size_t count = p.U(2);
                const std::size_t options = p.U(3);
                // With either of these option bits set, a rectangle of four words sits before the
                // string, which then starts at word 8 instead of 4. What follows the string is not
                // read.
                const std::size_t stringWord = 4 + ((options & 0x0006) ? 4 : 0);
                if (p.Has(stringWord + (count + 1) / 2)) Text(p, count, stringWord, Q(p, 0));
            }
            break;
        case kStretchDib:
            if (p.Has(11)) {
                const ByteView dib = p.Bytes(11);
                DibLayout layout;
                // A bitmap whose layout cannot be described is skipped, and playing goes on with
                // the next record.
                if (!DescribeDib(dib, layout)) break;
                const pellora::PagePoint a = Q(p, 9);
                // The size is added in record units before mapping, so a negative height, as the
                // metafile writer stores it, leads to the right opposite corner. Taking the
                // smaller and larger values then puts the corners in order, with the top at the
                // larger y.
                const pellora::PagePoint b = play_.transform.Point(p.I(10) + p.I(8), p.I(9) + p.I(7));
                dc.StretchImage(pellora::PageRect{std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x),
                                                  std::min(a.y, b.y)},
                                DecodeDib(dib, layout));
            }
            break;
        default:
            break;  // mapping modes, viewports, palettes, fill modes and the rest change nothing here
    }
}

}  // namespace

bool PlayWindowsMetafile(pellora::DeviceContext& dc, ByteView metafile, const pellora::PageRect& destination,
                         const pellora::PageRect* clip) {
    ByteView body;
    std::uint16_t slots = 0;
    // Checked whole before anything is drawn, then played record by record.
    if (!CheckWindowsMetafile(metafile, body, slots)) return false;
    WmfPlayer player(dc, destination, clip, slots);
    // This first window holds until the metafile sets its own. Without a placeable header the
    // extent equals the destination's size, so one record unit is one destination unit.
    PlaceableHeader header;
    if (ReadPlaceableHeader(metafile, header))
        player.Window(header.left, header.top, header.right - header.left, header.bottom - header.top);
    else
        player.Window(0, 0, destination.right - destination.left, destination.bottom - destination.top);
    // The same bytes have just passed the same check, so this walk reaches the end and its result
    // needs no test.
    CheckWindowsMetafile(metafile, body, slots, [&](const WmfRecord& r) { player.Play(r); });
    return true;
}
