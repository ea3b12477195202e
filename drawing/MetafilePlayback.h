#pragma once
// What the two metafile players share: the table of objects a metafile creates (pens, brushes,
// fonts, and placeholders for the kinds we do not draw with), the mapping of its coordinates onto
// the destination in floating point, and the drawing of one figure with the selected objects. Used
// by WmfPlayer.cpp and EmfPlayer.cpp only.

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/DeviceContext.h"

// x' = tx + (x - ox) * sx, the same in y; computed in double and rounded once, so that no scaled value
// is ever squeezed into a 16-bit field.
struct MetafileTransform {
    double ox = 0.0, oy = 0.0;
    double sx = 1.0, sy = 1.0;
    double tx = 0.0, ty = 0.0;

    double X(double x) const { return tx + (x - ox) * sx; }
    double Y(double y) const { return ty + (y - oy) * sy; }
    pellora::PagePoint Point(double x, double y) const { return {Clamp(X(x)), Clamp(Y(y))}; }
    // A length along x or y (a pen width, a font height), always positive.
    int LengthX(double w) const { return Clamp(std::fabs(w * sx)); }
    int LengthY(double h) const { return Clamp(std::fabs(h * sy)); }

    static std::int32_t Clamp(double v) {
        constexpr double kLimit = 1.0e9;  // far beyond any page, well inside 32 bits
        if (!(v == v)) return 0;
        return static_cast<std::int32_t>(std::lround(std::fmax(-kLimit, std::fmin(kLimit, v))));
    }
};

enum class MetafileObjectKind { Empty, Pen, Brush, Font, Other };

struct MetafileObject {
    MetafileObjectKind kind = MetafileObjectKind::Empty;
    pellora::Pen pen;
    pellora::Brush brush;
    pellora::LogFont font{};
    double penWidth = 0.0;    // metafile units, scaled when selected
    double fontHeight = 0.0;  // metafile units
    double fontWidth = 0.0;
};

// The colour of a metafile colour reference (0x00bbggrr) as the drawing code passes it.
inline pellora::ColourRef MetafileColour(std::uint32_t value) {
    return pellora::PaletteRgb(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                               static_cast<int>((value >> 16) & 0xFF));
}

// Pen styles of metafiles to ours: 0 solid, 1 dash, 2 dot, 3 and 4 dash-dot (drawn dashed), 5 none.
inline pellora::PenStyle MetafilePenStyle(std::uint32_t style) {
    switch (style & 0x0F) {
        case 1:
        case 3:
        case 4:
            return pellora::PenStyle::Dash;
        case 2:
            return pellora::PenStyle::Dot;
        case 5:
            return pellora::PenStyle::Null;
        default:
            return pellora::PenStyle::Solid;
    }
}

// Brush styles: 0 solid, 1 hollow, 2 hatched (hatch 0..5); patterns are drawn solid in their colour.
inline pellora::Brush MetafileBrush(std::uint32_t style, std::uint32_t colour, std::uint32_t hatch) {
    pellora::Brush b;
    b.colour = MetafileColour(colour);
    if (style == 1) {
        b.style = pellora::BrushStyle::Hollow;
    } else if (style == 2 && hatch <= 5) {
        b.style = pellora::BrushStyle::Hatched;
        b.hatch = static_cast<pellora::HatchStyle>(hatch);
    }
    return b;
}

// Text of 8-bit characters (Latin-1) or UTF-16 code units as UTF-8.
std::string MetafileTextFromBytes(const std::uint8_t* bytes, std::size_t count);
std::string MetafileTextFromUtf16(const std::uint8_t* units, std::size_t count);

// The drawing state of one playback: the objects and what is selected, with the drawing context's own
// selections put back when the playback ends.
class MetafilePlayback {
public:
    MetafilePlayback(pellora::DeviceContext& dc, const pellora::PageRect* clip);
    ~MetafilePlayback();

    pellora::DeviceContext& Dc() { return dc_; }
    MetafileTransform transform;

    // Puts an object in slot `index` (any number for enhanced metafiles, the lowest empty slot of a
    // table of `slots` for Windows metafiles via AddToTable).
    void Store(std::uint32_t index, MetafileObject object) { objects_[index] = std::move(object); }
    // The lowest empty slot below `slots`; false when the table is full (the object is then dropped).
    bool AddToTable(std::size_t slots, MetafileObject object);
    void Select(std::uint32_t index);
    void Delete(std::uint32_t index) { objects_.erase(index); }
    // Stock objects of enhanced metafiles.
    void SelectStock(std::uint32_t stock);
    // Brings the pen and the font to the current scale (after the mapping changed).
    void Rescale();

    // Arc, pie: the corners and the rays' points already mapped. Arcs run counter-clockwise as they
    // are seen, on the page as in the metafile's picture.
    void ArcOrPie(bool pie, pellora::PageRect box, pellora::PagePoint a, pellora::PagePoint b);

private:
    pellora::DeviceContext& dc_;
    std::map<std::uint32_t, MetafileObject> objects_;
    MetafileObject pen_, font_;
    pellora::Pen savedPen_;
    pellora::Brush savedBrush_;
    pellora::LogFont savedFont_;
    pellora::ColourRef savedTextColour_;
    pellora::ColourRef savedBackgroundColour_;
    unsigned savedAlign_;
    pellora::BackgroundMode savedBackground_;
    pellora::RasterOp savedRasterOp_;
    bool clipped_;
    pellora::PageRect savedClip_;
};
