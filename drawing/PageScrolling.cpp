/*
 * Moves the scroll origin of a page mapping in answer to scroll bar requests and converts between
 * bar positions and page units. Each scroll function leaves at once when the page fits the client
 * area; otherwise it works out the next origin and clamps it to the two ends of the page. The
 * thumb requests go through the bar's range map, which must therefore match the present page and
 * client extents.
 */
#include "drawing/PageScrolling.h"

#include <algorithm>

namespace {

// Takes long long so that sums of page extents are limited before they are narrowed to int. `low`
// must not exceed `high`; the early return for a page that fits ensures this for both callers.
int Clamp(long long value, long long low, long long high) {
    return static_cast<int>(std::clamp(value, low, high));
}

}  // namespace

// Scales linearly and drops the fraction. With a page range of 0 to 400 on a bar of 0 to 100,
// position 50 gives 200. Equal ranges need no scaling, and an empty bar range is caught before the
// division.
int ScrollThumbPosition(const ScrollRangeMap& map, int barPosition) {
    const int barRange = map.barMaximum - map.barMinimum;
    const long long range = static_cast<long long>(map.maximum) - map.minimum;
    if (barRange == range) return barPosition;
    if (barRange == 0) return map.minimum;
    return map.minimum + static_cast<int>(static_cast<double>(barPosition - map.barMinimum) / barRange *
                                          static_cast<double>(range));
}

// The inverse mapping: in the same example 200 gives 50. A position past the maximum goes to the
// end of the bar.
int ScrollBarPosition(const ScrollRangeMap& map, int position) {
    if (position > map.maximum) return map.barMaximum;
    const int barRange = map.barMaximum - map.barMinimum;
    const long long range = static_cast<long long>(map.maximum) - map.minimum;
    if (barRange == range) return position;
    if (range == 0) return 0;
    return map.barMinimum + static_cast<int>(static_cast<double>(position - map.minimum) /
                                             static_cast<double>(range) * barRange);
}

ScrollOutcome ScrollVertically(PageMapping& m, ScrollRangeMap& bar, ScrollRequest request, int thumb,
                               int amount) {
    const long long c = m.clientHeight, h = m.pageHeight, y = m.scrollY;
    if (c >= h) return ScrollOutcome::None;
    // The origin is lowest at the top of the page. With a client height of 600 and a page height
    // of 1000 it runs from -1400 to -1000; a page forward from the top adds 500, and the clamp
    // turns -900 into -1000.
    const long long top = c - 2 * h, bottom = -h;
    long long next;
    switch (request) {
        case ScrollRequest::LineBack:
            next = y - kScrollLineStep;
            break;
        case ScrollRequest::LineForward:
            next = y + kScrollLineStep;
            break;
        case ScrollRequest::PageBack:
            next = y - c + kScrollLineStep;
            break;
        case ScrollRequest::PageForward:
            next = y + c - kScrollLineStep;
            break;
        case ScrollRequest::Start:
            next = top;
            break;
        case ScrollRequest::End:
            next = bottom;
            break;
        case ScrollRequest::ThumbPosition:
        case ScrollRequest::ThumbTrack:
            bar.thumb = static_cast<std::int16_t>(thumb);
            next = ScrollThumbPosition(bar, thumb) + c - 2 * h;
            break;
        case ScrollRequest::Move:
            m.scrollY = Clamp(y - amount, top, bottom);
            return ScrollOutcome::Silent;
        default:
            return ScrollOutcome::None;
    }
    m.scrollY = Clamp(next, top, bottom);
    return ScrollOutcome::Moved;
}

ScrollOutcome ScrollHorizontally(PageMapping& m, ScrollRangeMap& bar, ScrollRequest request, int thumb,
                                 int amount) {
    const long long c = m.clientWidth, w = m.pageWidth, x = m.scrollX;
    if (c >= w) return ScrollOutcome::None;
    // Going right makes the origin smaller, so the signs are the reverse of the vertical case.
    // With a client width of 800 and a page width of 1000 the origin runs from 0 down to -200.
    const long long right = c - w, left = 0;
    long long next;
    switch (request) {
        case ScrollRequest::LineBack:
            next = x + kScrollLineStep;
            break;
        case ScrollRequest::LineForward:
            next = x - kScrollLineStep;
            break;
        case ScrollRequest::PageBack:
            next = x + c - kScrollLineStep;
            break;
        case ScrollRequest::PageForward:
            next = x + kScrollLineStep - c;
            break;
        case ScrollRequest::Start:
            next = left;
            break;
        case ScrollRequest::End:
            next = right;
            break;
        case ScrollRequest::ThumbPosition:
        case ScrollRequest::ThumbTrack:
            bar.thumb = static_cast<std::int16_t>(thumb);
            next = -static_cast<long long>(ScrollThumbPosition(bar, thumb));
            break;
        case ScrollRequest::Move:
            m.scrollX = Clamp(x - amount, right, left);
            return ScrollOutcome::Silent;
        default:
            return ScrollOutcome::None;
    }
    m.scrollX = Clamp(next, right, left);
    return ScrollOutcome::Moved;
}
