// The texts of display segments: their font, their measuring in drawing units, and labels placed
// beside another segment's box.

#include <algorithm>
#include <cmath>

#include "drawing/DrawingState.h"
#include "drawing/PageSettings.h"
#include "drawing/SegmentStore.h"
#include "drawing/TextMeasure.h"
#include "framework/Rounding.h"

namespace {

// The one weight goes to SelectSegmentFont while measuring; AddSegmentLabel draws with the weight
// its caller gives.
constexpr int kItemTextWeight = 400;  // items are drawn and measured in this weight
constexpr float kVerticalAngle = 90.0f;

// The label's extent across a side and along it, as (low, high) pairs.
struct Span {
    // The pair is an interval along one axis of the drawing, x or y depending on the side the
    // label goes to.
    float low;
    float high;
};

// Along the side: `mid` the centre of the reference span, `length` the text's extent along the side.
Span AlongSide(LabelAlignment alignment, bool belowOrRight, Span reference, float length, float gap) {
    // For a reference span 10 to 30, a length of 6 and a gap of 1, mid is 20 and full is 8.
    // Centred gives 16 to 24, CentredCovering widens that to 10 to 30, and the two end alignments
    // give 10 to 18 or 22 to 30.
    const float mid = reference.low + (reference.high - reference.low) / 2.0f;
    const float full = length + 2.0f * gap;
    switch (alignment) {
        case LabelAlignment::CentredCovering: {
            const float low = mid - length / 2.0f - gap;
            return Span{std::min(low, reference.low), std::max(low + full, reference.high)};
        }
        case LabelAlignment::Trailing:
            // The ends swap with the side, as if the box were walked counter-clockwise: trailing
            // means the high end below and on the right, but the low end above and on the left.
            return belowOrRight ? Span{reference.high - full, reference.high}
                                : Span{reference.low, reference.low + full};
        case LabelAlignment::Leading:
            return belowOrRight ? Span{reference.low, reference.low + full}
                                : Span{reference.high - full, reference.high};
        case LabelAlignment::Centred:
            break;
    }
    const float low = mid - length / 2.0f - gap;
    return Span{low, low + full};
}

}  // namespace

// On entry height is the text size, on return it is the measured height, so a caller that still
// needs the size must keep its own copy. A size of 0 returns early and leaves both values as they
// came in.
void MeasureSegmentText(pellora::DeviceContext& dc, const std::string& text, float& width, float& height,
                        int orientation) {
    const float size = height;
    if (size == 0.0f) return;
    const float angle = orientation == 1 ? kVerticalAngle : 0.0f;
    const pellora::LogFont before = SelectSegmentFont(dc, size, angle, kItemTextWeight, 1);
    TextExtent extent;
    // The measuring angle is in tenths of a degree with its sign turned, so vertical text passes
    // -900.
    MeasureMultilineText(dc, text, extent, static_cast<int>(-10.0f * angle));
    const SegmentStore& store = TheSegmentStore();
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    // Mapping the origin as well and subtracting it removes the offset of the page from the
    // extent. The absolute values below make the result independent of the directions of the axes.
    store.toWorld(0, 0, x0, y0, 1);
    store.toWorld(extent.cx, extent.cy, x1, y1, 1);
    width = static_cast<float>(std::fabs(x1 - x0));
    height = static_cast<float>(std::fabs(y1 - y0));
    dc.SelectFont(before);
}

// Builds the font from the page's font, replacing height, angle and weight, and selects it. The
// font that was selected before is returned, and the caller has to select it again when done.
pellora::LogFont SelectSegmentFont(pellora::DeviceContext& dc, float size, float angle, int weight,
                                   int scroll) {
    const SegmentStore& store = TheSegmentStore();
    pellora::LogFont font = ThePageSettings().font.font;
    // Mode 0 takes the height from the vertical distance alone. The other modes take the shorter
    // of the horizontal and vertical distances, so text does not outgrow the more compressed
    // direction.
    if (store.sizeMode == 0) {
        const PageMapping& m = ThePageSettings().mapping;
        const PagePoint a = store.toPage(-m.offsetX, -m.offsetY, scroll);
        const PagePoint b = store.toPage(size - m.offsetX, size - m.offsetY, scroll);
        font.height = std::abs(b.y - a.y);
    } else {
        const PagePoint a = store.toPage(0.0f, 0.0f, scroll);
        const PagePoint b = store.toPage(size, size, scroll);
        font.height = std::min(std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
    // Angles run counter-clockwise on the page, so vertical items read upwards.
    font.escapement = font.orientation = 10 * RoundToInt(angle);
    font.weight = weight;
    // HasAbcWidths sees only the context, so the font must be selected before the question is
    // asked. The second selection below ignores its result, because `before` already holds the
    // caller's font.
    const pellora::LogFont before = dc.SelectFont(font);
    if (TheDrawingState().textEscapementSign != 1 && HasAbcWidths(dc)) {
        font.escapement *= TheDrawingState().textEscapementSign;
        font.orientation *= TheDrawingState().textEscapementSign;
        dc.SelectFont(font);
    }
    // Both signs are tested since the step above may have turned 900 into -900.
    const int e = font.escapement;
    const bool vertical = e == -900 || e == 900 || e == -2700 || e == 2700;
    dc.SetTextAlign(vertical ? pellora::kTextAlignRight | pellora::kTextAlignTop
                             : pellora::kTextAlignLeft | pellora::kTextAlignBottom);
    return before;
}

void AddSegmentLabel(const std::string& text, int orientation, float size, int weight, int referenceId,
                     LabelSide side, LabelAlignment alignment, float gapFactor) {
    SegmentStore& store = TheSegmentStore();
    // Segment ids start at 1 and index the table directly; without an open segment or a valid
    // reference nothing is added.
    if (store.open <= 0 || store.open > store.count || referenceId <= 0 || referenceId > store.count) return;
    const DisplaySegment& reference = store.segments[static_cast<std::size_t>(referenceId)];
    if (reference.id != referenceId || IsEmptyExtents(reference.box)) return;
    const SegmentBox r = reference.box;

    // With size 0 the measuring returns early, so w and h both stay 0 and the gap becomes 0 too.
    float w = 0.0f, h = size;
    {
        std::unique_ptr<pellora::DeviceContext> dc = ViewMeasuringContext();
        MeasureSegmentText(*dc, text, w, h, orientation);
    }
    // With w 6, h 2 and a factor of 0.5 the gap is 1 on each side of the text. Below a box whose
    // yMinimum is 10 the label then spans y from 6 to 10.
    const float gap = gapFactor * std::min(w, h);
    const float across = 2.0f * gap;
    SegmentBox label;
    const bool horizontalSide = side == LabelSide::Below || side == LabelSide::Above;
    if (horizontalSide) {
        label.yMinimum = side == LabelSide::Below ? r.yMinimum - across - h : r.yMaximum;
        label.yMaximum = side == LabelSide::Below ? r.yMinimum : r.yMaximum + h + across;
        const Span x = AlongSide(alignment, side == LabelSide::Below, Span{r.xMinimum, r.xMaximum}, w, gap);
        label.xMinimum = x.low;
        label.xMaximum = x.high;
    } else {
        label.xMinimum = side == LabelSide::Left ? r.xMinimum - across - w : r.xMaximum;
        label.xMaximum = side == LabelSide::Left ? r.xMinimum : r.xMaximum + w + across;
        const Span y = AlongSide(alignment, side == LabelSide::Right, Span{r.yMinimum, r.yMaximum}, h, gap);
        label.yMinimum = y.low;
        label.yMaximum = y.high;
    }
    const bool vertical = orientation == 1;
    // The text is centred in the label box, and its anchor follows the alignment SelectSegmentFont
    // sets. Horizontal text is anchored at its lower left corner; vertical text, aligned right and
    // top and reading upwards, at its upper left corner.
    const float x = label.xMinimum + (label.xMaximum - label.xMinimum) / 2.0f - w / 2.0f;
    const float midY = label.yMinimum + (label.yMaximum - label.yMinimum) / 2.0f;
    const float y = vertical ? midY + h / 2.0f : midY - h / 2.0f;

    DisplaySegment& open = store.segments[static_cast<std::size_t>(store.open)];
    // The open segment's box takes in the whole label box with its gaps, not just the text.
    UnionExtents(open.box, label);
    AddSegmentText(x, y, vertical ? kVerticalAngle : 0.0f, size, weight, text);
}
