/*
 * Decodes metafile text to UTF-8 and keeps the state of one playback on a device context. The
 * constructor saves the context's selections and the destructor puts them back, so a playback
 * lasts as long as its object. In between, created objects go into a numbered table; selecting one
 * hands a brush straight to the context, while pen and font are kept in metafile units and scaled
 * by Rescale through the public transform. Whoever changes that transform has to call Rescale, or
 * the old widths and heights stay selected.
 */
#include "drawing/MetafilePlayback.h"

#include <algorithm>
#include <cstring>

#include "platform/core/CodePage437.h"

using pellora::AppendUtf8;

std::string MetafileTextFromBytes(const std::uint8_t* bytes, std::size_t count) {
    std::string out;
    // Ends at the first zero byte or after `count` bytes, whichever comes first, so the text needs
    // no terminator.
    for (std::size_t i = 0; i < count && bytes[i] != 0; ++i) AppendUtf8(out, bytes[i]);
    return out;
}

std::string MetafileTextFromUtf16(const std::uint8_t* units, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        // Units are put together from bytes, low byte first, which needs neither an aligned buffer
        // nor a particular byte order of the machine.
        std::uint32_t c = static_cast<std::uint32_t>(units[2 * i] | units[2 * i + 1] << 8);
        if (c == 0) break;
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < count) {
            const std::uint32_t low = static_cast<std::uint32_t>(units[2 * i + 2] | units[2 * i + 3] << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; the extra step of
                // `i` passes over its second half.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            } else {
                // Only the lone high half is replaced; the unit after it is decoded by itself in
                // the next round.
                c = 0xFFFD;
            }
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

MetafilePlayback::MetafilePlayback(pellora::DeviceContext& dc, const pellora::PageRect* clip)
    : dc_(dc),
      savedPen_(dc.CurrentPen()),
      savedBrush_(dc.CurrentBrush()),
      savedFont_(dc.CurrentFont()),
      savedTextColour_(dc.TextColour()),
      savedBackgroundColour_(dc.BackgroundColour()),
      savedAlign_(dc.TextAlign()),
      savedBackground_(dc.Background()),
      savedRasterOp_(dc.CurrentRasterOp()),
      clipped_(dc.HasClipBox()),
      savedClip_(dc.ClipBox()) {
    // A metafile starts with a black pen, a white brush and the default font.
    dc_.SelectPen(pellora::Pen{});
    dc_.SelectBrush(pellora::Brush{pellora::BrushStyle::Solid, pellora::PaletteRgb(255, 255, 255),
                                   pellora::HatchStyle::Horizontal});
    dc_.SetTextColour(pellora::PaletteRgb(0, 0, 0));
    dc_.SetTextAlign(pellora::kTextAlignLeft | pellora::kTextAlignTop);
    dc_.SetBackgroundMode(pellora::BackgroundMode::Opaque);
    dc_.SetRasterOp(pellora::RasterOp::Copy);
    pen_.kind = MetafileObjectKind::Pen;
    font_.kind = MetafileObjectKind::Font;
    if (clip) {
        // Corners may come in either order, so min and max sort them: a clip from 0 to 100 across
        // a box from 200 to 60 leaves 60 to 100.
        pellora::PageRect box = *clip;
        if (clipped_) {
            // Inside the clip box already in effect; an empty meeting clips everything away.
            const int l =
                std::max(std::min(box.left, box.right), std::min(savedClip_.left, savedClip_.right));
            const int r =
                std::min(std::max(box.left, box.right), std::max(savedClip_.left, savedClip_.right));
            const int lo =
                std::max(std::min(box.top, box.bottom), std::min(savedClip_.top, savedClip_.bottom));
            const int hi =
                std::min(std::max(box.top, box.bottom), std::max(savedClip_.top, savedClip_.bottom));
            box = r < l || hi < lo ? pellora::PageRect{l, lo, l, lo} : pellora::PageRect{l, hi, r, lo};
        }
        dc_.SetClipBox(box);
    }
}

MetafilePlayback::~MetafilePlayback() {
    // A box saved while none was in effect has no meaning, so clipping is switched off instead.
    if (clipped_)
        dc_.SetClipBox(savedClip_);
    else
        dc_.ClearClipBox();
    dc_.SelectPen(savedPen_);
    dc_.SelectBrush(savedBrush_);
    dc_.SelectFont(savedFont_);
    dc_.SetTextColour(savedTextColour_);
    dc_.SetBackgroundColour(savedBackgroundColour_);
    dc_.SetTextAlign(savedAlign_);
    dc_.SetBackgroundMode(savedBackground_);
    dc_.SetRasterOp(savedRasterOp_);
}

// Searches from 0 each time, so a deleted slot is filled again first: with 0, 1 and 2 taken and 1
// deleted, the next object becomes 1.
bool MetafilePlayback::AddToTable(std::size_t slots, MetafileObject object) {
    for (std::uint32_t i = 0; i < slots; ++i) {
        if (objects_.find(i) == objects_.end()) {
            objects_[i] = std::move(object);
            return true;
        }
    }
    return false;
}

// An index with nothing stored is ignored. Pen and font are copied, so deleting the table entry
// afterwards does not disturb the selection.
void MetafilePlayback::Select(std::uint32_t index) {
    const auto found = objects_.find(index);
    if (found == objects_.end()) return;
    const MetafileObject& o = found->second;
    switch (o.kind) {
        case MetafileObjectKind::Pen:
            pen_ = o;
            break;
        case MetafileObjectKind::Brush:
            dc_.SelectBrush(o.brush);
            break;
        case MetafileObjectKind::Font:
            font_ = o;
            break;
        // Placeholders occupy a table number but change nothing when selected.
        default:
            return;
    }
    Rescale();
}

void MetafilePlayback::SelectStock(std::uint32_t stock) {
    using pellora::Brush;
    using pellora::BrushStyle;
    const auto grey = [](int v) { return pellora::PaletteRgb(v, v, v); };
    switch (stock) {
        case 0:    // white brush
        case 1:    // light grey
        case 2:    // grey
        case 3:    // dark grey
        case 4: {  // black
            // Indexed by the stock number itself, which the case labels keep within 0 to 4.
            static const int kGreys[] = {255, 192, 128, 64, 0};
            dc_.SelectBrush(Brush{BrushStyle::Solid, grey(kGreys[stock]), pellora::HatchStyle::Horizontal});
            return;
        }
        case 5:  // hollow brush
            dc_.SelectBrush(Brush{BrushStyle::Hollow, 0, pellora::HatchStyle::Horizontal});
            return;
        case 6:  // white pen
        case 7:  // black pen
        case 8:  // no pen
            // A fresh object has width 0, which Rescale raises to one page unit at any scale.
            pen_ = MetafileObject{};
            pen_.kind = MetafileObjectKind::Pen;
            pen_.pen.style = stock == 8 ? pellora::PenStyle::Null : pellora::PenStyle::Solid;
            pen_.pen.colour = stock == 6 ? grey(255) : grey(0);
            Rescale();
            return;
        default:
            return;  // fonts and palettes of the system: keep what is selected
    }
}

void MetafilePlayback::Rescale() {
    // Pens and fonts beyond a hundred metres on the page are no drawing's; they are held there so that
    // no surface has to measure or stroke them.
    constexpr int kLargest = 1000000;
    // Starts from the unscaled selection each time, so repeated calls do not compound the scale or
    // the rounding.
    pellora::Pen pen = pen_.pen;
    pen.width = std::clamp(transform.LengthX(pen_.penWidth), 1, kLargest);
    dc_.SelectPen(pen);
    pellora::LogFont font = font_.font;
    const int h = std::min(transform.LengthY(font_.fontHeight), kLargest);
    // LengthY returns a magnitude, so the sign is put back here: height -200 at a scale of 0.5
    // gives 100, then -100.
    font.height = font_.fontHeight < 0 ? -h : h;
    font.width = std::min(transform.LengthX(font_.fontWidth), kLargest);
    dc_.SelectFont(font);
}

void MetafilePlayback::ArcOrPie(bool pie, pellora::PageRect box, pellora::PagePoint a, pellora::PagePoint b) {
    if (pie)
        dc_.Pie(box, a, b);
    else
        dc_.Arc(box, a, b);
}
