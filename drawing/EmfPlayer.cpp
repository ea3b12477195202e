/*
 * Replays a checked enhanced metafile on a device context. PlayEnhancedMetafile walks the bytes
 * twice: once to judge them, once to hand each record to EmfPlayer::Play. The player keeps the
 * mapping mode and the window and viewport settings; a record that changes one of them recomputes
 * the transform held in play_, and the points of later records go through it. Pens, brushes and
 * fonts are stored in play_ by slot number and take effect when a later record selects them, so
 * records must be played in file order. A record too short for its fields is passed over and
 * playback goes on.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "drawing/BitmapPicture.h"
#include "drawing/EnhancedMetafile.h"
#include "drawing/MetafilePlayback.h"
#include "drawing/MetafilePlayer.h"
#include "drawing/MetafileRecords.h"

using namespace emf;

namespace {

// Logical units through the mapping mode to hundredths of a millimetre of the reference device, and
// from there onto the destination.
class EmfPlayer {
public:
    EmfPlayer(pellora::DeviceContext& dc, const EmfHeader& header, const pellora::PageRect& dest,
              const pellora::PageRect* clip)
        : play_(dc, clip), header_(header), dest_(dest) {
        // One reference pixel in hundredths of a millimetre: 320 mm over 1280 pixels gives 25. The
        // header check has refused sizes of zero or less, so the division holds.
        pixelX_ = 100.0 * header.deviceMillimetres[0] / header.devicePixels[0];
        pixelY_ = 100.0 * header.deviceMillimetres[1] / header.devicePixels[1];
        // A metafile may draw before it sets any mapping, so the transform must be valid from the
        // start.
        Update();
    }

    void Play(const EmfRecord& r);

private:
    // Hundredths of a millimetre per logical unit, and whether y grows upwards, in the current mode.
    void Update() {
        double kx = pixelX_, ky = pixelY_;  // MM_TEXT: one logical unit is one device pixel
        switch (mapMode_) {
            // A unit of 0.1 mm is 10 hundredths. The metric, English and twip modes have y growing
            // upwards while the frame is measured downwards, hence the negative ky.
            case kMapLoMetric:
                kx = 10.0, ky = -10.0;
                break;
            case kMapHiMetric:
                kx = 1.0, ky = -1.0;
                break;
            // 0.01 inch is 0.254 mm, or 25.4 hundredths.
            case kMapLoEnglish:
                kx = 25.4, ky = -25.4;
                break;
            case kMapHiEnglish:
                kx = 2.54, ky = -2.54;
                break;
            // A twip is 1/1440 inch and an inch is 2540 hundredths, about 1.76 per unit.
            case kMapTwips:
                kx = 2540.0 / 1440.0, ky = -kx;
                break;
            case kMapIsotropic:
            case kMapAnisotropic:
                // The extents give pixels per logical unit: with pixelX_ 1, a viewport of 2000
                // over a window of 1000 makes kx 2. A window extent of 0 flattens the axis instead
                // of dividing by zero.
                kx = windowExt_[0] != 0 ? pixelX_ * viewportExt_[0] / windowExt_[0] : 0.0;
                ky = windowExt_[1] != 0 ? pixelY_ * viewportExt_[1] / windowExt_[1] : 0.0;
                break;
            default:
                break;
        }
        // The frame fills the destination.
        const double fw = static_cast<double>(header_.frame[2]) - header_.frame[0];
        const double fh = static_cast<double>(header_.frame[3]) - header_.frame[1];
        // Destination units per hundredth of a millimetre. A frame 29700 high on a destination
        // running from top 0 down to bottom -2970 gives uy -0.1; with ky -10 the product sy is +1,
        // so a picture with y upwards stays upright on such a page. An empty frame gives scale 0.
        const double ux = fw != 0.0 ? (dest_.right - dest_.left) / fw : 0.0;
        const double uy = fh != 0.0 ? (dest_.bottom - dest_.top) / fh : 0.0;
        MetafileTransform& t = play_.transform;
        t.ox = windowOrg_[0];
        t.oy = windowOrg_[1];
        t.sx = kx * ux;
        t.sy = ky * uy;
        // The viewport origin is in pixels, so it becomes hundredths of a millimetre before the
        // frame's corner is taken off. With viewport origin 0, frame left 1000, ux 0.1 and
        // destination left 0, tx is -100.
        t.tx = dest_.left + (viewportOrg_[0] * pixelX_ - header_.frame[0]) * ux;
        t.ty = dest_.top + (viewportOrg_[1] * pixelY_ - header_.frame[1]) * uy;
        // Must follow the assignments above, since it works from the finished transform.
        play_.Rescale();
    }

    // Two 32-bit coordinates starting at byte `at` of the record; callers check the length first.
    pellora::PagePoint P(const ByteView& d, std::size_t at) const {
        return play_.transform.Point(d.I32At(at), d.I32At(at + 4));
    }
    pellora::PagePoint P16(const ByteView& d, std::size_t at) const {
        return play_.transform.Point(d.I16At(at), d.I16At(at + 2));
    }
    // The corners keep their recorded order and are not sorted, so a mirrored axis can give a box
    // whose left lies beyond its right.
    pellora::PageRect Box(const ByteView& d, std::size_t at) const {
        const pellora::PagePoint a = P(d, at), b = P(d, at + 8);
        return pellora::PageRect{a.x, a.y, b.x, b.y};
    }
    // The points of a polyline record: 32- or 16-bit, their count checked against the record.
    bool Points(const ByteView& d, bool small, std::size_t count, std::size_t firstAt,
                std::vector<pellora::PagePoint>& points) const {
        const std::size_t each = small ? 4 : 8;
        // Comparing by division first keeps count * each from wrapping where sizes are 32 bits:
        // 0x20000001 points of 8 bytes would come out as 8 bytes and seem to fit.
        if (count > d.Size() / each || !d.Holds(firstAt, count * each)) return false;
        points.clear();
        points.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            points.push_back(small ? P16(d, firstAt + 4 * i) : P(d, firstAt + 8 * i));
        return true;
    }

    // Holds the transform, the object table and the device context that the records act on.
    MetafilePlayback play_;
    EmfHeader header_;
    pellora::PageRect dest_;
    double pixelX_ = 1.0, pixelY_ = 1.0;
    std::uint32_t mapMode_ = kMapText;
    // Extents of 1 make an isotropic or anisotropic mode that is chosen before its extents behave
    // as one pixel per unit.
    double windowOrg_[2] = {0, 0}, windowExt_[2] = {1, 1};
    double viewportOrg_[2] = {0, 0}, viewportExt_[2] = {1, 1};
};

// Offsets count from the start of the record, so its first field after type and length is at byte
// 8. Each case tests the length before it reads.
void EmfPlayer::Play(const EmfRecord& r) {
    const ByteView& d = r.data;
    pellora::DeviceContext& dc = play_.Dc();
    const std::size_t size = d.Size();
    auto has = [&](std::size_t bytes) { return size >= bytes; };
    switch (r.type) {
        case kSetMapMode:
            if (has(12)) {
                mapMode_ = d.U32At(8);
                Update();
            }
            break;
        case kSetWindowOrgEx:
        case kSetWindowExtEx:
        case kSetViewportOrgEx:
        case kSetViewportExtEx:
            if (has(16)) {
                // The four records share one layout. Extents are kept in every mode but enter the
                // scale just in the isotropic and anisotropic ones, so they may come before or
                // after the mode record.
                double* target = r.type == kSetWindowOrgEx     ? windowOrg_
                                 : r.type == kSetWindowExtEx   ? windowExt_
                                 : r.type == kSetViewportOrgEx ? viewportOrg_
                                                               : viewportExt_;
                target[0] = d.I32At(8);
                target[1] = d.I32At(12);
                Update();
            }
            break;
        case kSetBkMode:
            if (has(12))
                dc.SetBackgroundMode(d.U32At(8) == 1 ? pellora::BackgroundMode::Transparent
                                                     : pellora::BackgroundMode::Opaque);
            break;
        case kSetRop2:
            // Code 6 inverts and any other code copies; the 13 that EncodeEnhancedMetafile writes
            // therefore comes back as a copy.
            if (has(12))
                dc.SetRasterOp(d.U32At(8) == 6 ? pellora::RasterOp::Invert : pellora::RasterOp::Copy);
            break;
        case kSetTextAlign:
            if (has(12))
                dc.SetTextAlign(d.U32At(8) &
                                (pellora::kTextAlignHorizontalMask | pellora::kTextAlignVerticalMask));
            break;
        case kSetTextColor:
            if (has(12)) dc.SetTextColour(MetafileColour(d.U32At(8)));
            break;
        case kSetBkColor:
            if (has(12)) dc.SetBackgroundColour(MetafileColour(d.U32At(8)));
            break;
        case kSelectObject:
            if (has(12)) {
                const std::uint32_t index = d.U32At(8);
                // With the flag set, the remaining bits number a stock object; otherwise the value
                // is a slot filled earlier by one of the create records.
                if (index & kStockObject)
                    play_.SelectStock(index & ~kStockObject);
                else
                    play_.Select(index);
            }
            break;
        case kDeleteObject:
            if (has(12)) play_.Delete(d.U32At(8));
            break;
        case kCreatePen:
            if (has(28)) {
                MetafileObject o;
                o.kind = MetafileObjectKind::Pen;
                o.pen.style = MetafilePenStyle(d.U32At(12));
                // The width stays in logical units apart from the pen itself. The y part of the
                // width, at byte 20, is not used.
                o.penWidth = std::fabs(static_cast<double>(d.I32At(16)));
                o.pen.colour = MetafileColour(d.U32At(24));
                play_.Store(d.U32At(8), o);
            }
            break;
        case kExtCreatePen:
            // Style, width and colour sit further in than in the plain pen record, behind the four
            // words at 12 to 27 that locate a pattern bitmap.
            if (has(48)) {
                MetafileObject o;
                o.kind = MetafileObjectKind::Pen;
                o.pen.style = MetafilePenStyle(d.U32At(28));
                o.penWidth = std::fabs(static_cast<double>(d.I32At(32)));
                o.pen.colour = MetafileColour(d.U32At(40));
                play_.Store(d.U32At(8), o);
            }
            break;
        case kCreateBrushIndirect:
            if (has(24)) {
                MetafileObject o;
                o.kind = MetafileObjectKind::Brush;
                o.brush = MetafileBrush(d.U32At(12), d.U32At(16), d.U32At(20));
                play_.Store(d.U32At(8), o);
            }
            break;
        case kExtCreateFontIndirectW:
            // The font block is five 32-bit values, eight single bytes and 32 UTF-16 units of face
            // name: 20 + 8 + 64 = 92 bytes after the slot number.
            if (has(12 + 92)) {
                MetafileObject o;
                o.kind = MetafileObjectKind::Font;
                o.fontHeight = d.I32At(12);
                o.fontWidth = d.I32At(16);
                o.font.escapement = d.I32At(20);
                o.font.orientation = d.I32At(24);
                o.font.weight = d.I32At(28);
                d.U8(32, o.font.italic);
                d.U8(33, o.font.underline);
                d.U8(34, o.font.strikeOut);
                d.U8(35, o.font.charSet);
                d.U8(38, o.font.quality);
                d.U8(39, o.font.pitchAndFamily);
                const std::string face = MetafileTextFromUtf16(d.Data() + 40, 32);
                // Copying at most 31 bytes leaves the 32nd place for the terminator.
                std::copy_n(face.begin(), std::min<std::size_t>(face.size(), 31), o.font.faceName);
                play_.Store(d.U32At(8), o);
            }
            break;
        case kMoveToEx:
            if (has(16)) {
                const pellora::PagePoint q = P(d, 8);
                dc.MoveTo(q.x, q.y);
            }
            break;
        case kLineTo:
            if (has(16)) {
                const pellora::PagePoint q = P(d, 8);
                dc.LineTo(q.x, q.y);
            }
            break;
        case kSetPixelV:
            if (has(20)) {
                const pellora::PagePoint q = P(d, 8);
                dc.SetPixel(q.x, q.y, MetafileColour(d.U32At(16)));
            }
            break;
        case kPolygon:
        case kPolyline:
        case kPolygon16:
        case kPolyline16: {
            std::vector<pellora::PagePoint> points;
            const bool small = r.type == kPolygon16 || r.type == kPolyline16;
            // Bytes 8 to 23 hold the record's bounds, which playback does not need; the count
            // follows at 24 and the points at 28.
            if (!has(28) || !Points(d, small, d.U32At(24), 28, points)) break;
            if (r.type == kPolygon || r.type == kPolygon16)
                dc.Polygon(points);
            else
                dc.Polyline(points);
            break;
        }
        case kPolyPolygon:
        case kPolyPolygon16: {
            if (!has(32)) break;
            const bool small = r.type == kPolyPolygon16;
            const std::size_t polygons = d.U32At(24), total = d.U32At(28);
            // The table of point counts starts at 32, one word per polygon, and must fit before it
            // is read.
            if (polygons > size / 4 || !d.Holds(32, polygons * 4)) break;
            std::size_t sum = 0;
            for (std::size_t i = 0; i < polygons; ++i) sum += d.U32At(32 + 4 * i);
            // The table is used to cut slices out of `all`, so it must add up to the total: counts
            // 3 and 4 with total 7 give points 0 to 2 and 3 to 6.
            if (sum != total) break;
            std::vector<pellora::PagePoint> all;
            if (!Points(d, small, total, 32 + polygons * 4, all)) break;
            std::size_t at = 0;
            for (std::size_t i = 0; i < polygons; ++i) {
                const std::size_t n = d.U32At(32 + 4 * i);
                dc.Polygon(std::vector<pellora::PagePoint>(all.begin() + static_cast<long>(at),
                                                           all.begin() + static_cast<long>(at + n)));
                at += n;
            }
            break;
        }
        // Rounded rectangles are drawn with square corners; the corner size after the box is not
        // read.
        case kRectangle:
        case kRoundRect:
            if (has(24)) dc.Rectangle(Box(d, 8));
            break;
        case kEllipse:
            if (has(24)) dc.Ellipse(Box(d, 8));
            break;
        case kArc:
        case kPie:
        case kChord:
            // The box is followed by the start point at 24 and the end point at 32. A chord takes
            // the same way as an arc.
            if (has(40)) play_.ArcOrPie(r.type == kPie, Box(d, 8), P(d, 24), P(d, 32));
            break;
        case kExtTextOutW:
            if (has(76)) {
                const std::size_t count = d.U32At(44), offset = d.U32At(48);
                // The offset counts from the start of the record. Five characters at offset 76
                // need bytes 76 to 85.
                if (count > size / 2 || !d.Holds(offset, count * 2)) break;
                const pellora::PagePoint q = P(d, 36);
                dc.TextOut(q.x, q.y, MetafileTextFromUtf16(d.Data() + offset, count));
            }
            break;
        case kStretchDiBits:
            if (has(80)) {
                const std::size_t bmiAt = d.U32At(48), bmiSize = d.U32At(52);
                const std::size_t bitsAt = d.U32At(56), bitsSize = d.U32At(60);
                // The bits must come after the header and table, because the two pieces are joined
                // in that order below; a gap between them is dropped.
                if (!d.Holds(bmiAt, bmiSize) || !d.Holds(bitsAt, bitsSize) || bitsAt < bmiAt + bmiSize) break;
                // Header, table and bits as one packed bitmap.
                PictureBytes packed(d.Data() + bmiAt, d.Data() + bmiAt + bmiSize);
                packed.insert(packed.end(), d.Data() + bitsAt, d.Data() + bitsAt + bitsSize);
                DibLayout layout;
                if (!DescribeDib(ByteView(packed), layout)) break;
                const double x = d.I32At(24), y = d.I32At(28), w = d.I32At(72), h = d.I32At(76);
                // Width and height may be negative: y 500 with height -300 spans 500 to 200.
                // Sorting the mapped corners, with the larger y as top, gives the same rectangle
                // whichever signs were recorded.
                const pellora::PagePoint a = play_.transform.Point(x, y),
                                         b = play_.transform.Point(x + w, y + h);
                dc.StretchImage(pellora::PageRect{std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x),
                                                  std::min(a.y, b.y)},
                                DecodeDib(ByteView(packed), layout));
            }
            break;
        // The header and end records arrive here too, since the walk passes them on like the rest.
        default:
            break;
    }
}

}  // namespace

// False leaves the device context untouched. True means the metafile held together, even if some
// of its records were passed over.
bool PlayEnhancedMetafile(pellora::DeviceContext& dc, ByteView metafile, const pellora::PageRect& destination,
                          const pellora::PageRect* clip) {
    EmfHeader header;
    // Checked whole before anything is drawn, then played record by record.
    if (!CheckEnhancedMetafile(metafile, header)) return false;
    EmfPlayer player(dc, header, destination, clip);
    // This call clears and refills `header`, which does no harm as the player holds its own copy.
    // The result is not needed: the same bytes have just passed.
    CheckEnhancedMetafile(metafile, header, [&](const EmfRecord& r) { player.Play(r); });
    return true;
}
