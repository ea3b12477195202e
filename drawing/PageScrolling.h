#pragma once
// Scrolling the page in a view. The scroll origin (PageMapping::scrollX, scrollY) is where the page's
// lower-left corner lies in view coordinates; the view shows x from 0 to the client width and y from
// -page height to client height - page height. Scroll bars work in a 16-bit range however large the
// page is, so each bar keeps a map between its range and the page's.

#include <cstdint>

#include "drawing/PageMapping.h"

struct ScrollRangeMap {
    int minimum = 0;  // page units
    std::int16_t barMinimum = 0;
    int maximum = 0;              // the page extent less the client extent, at least 0
    std::int16_t barMaximum = 0;  // 0 when nothing scrolls
    int position = 0;             // page units
    std::int16_t thumb = 0;
};

constexpr std::int16_t kScrollBarRange = 32767;

// A bar position to page units, and page units to a bar position.
int ScrollThumbPosition(const ScrollRangeMap& map, int barPosition);
int ScrollBarPosition(const ScrollRangeMap& map, int position);

// The window system's scroll requests; Move moves by an amount without a repaint (the caller paints).
enum class ScrollRequest : int {
    LineBack = 0,     // up, or left
    LineForward = 1,  // down, or right
    PageBack = 2,
    PageForward = 3,
    ThumbPosition = 4,
    ThumbTrack = 5,
    Start = 6,  // top, or left end
    End = 7,    // bottom, or right end
    Move = 999,
};

// How far a line and a page step leave the view, in page units.
constexpr int kScrollLineStep = 100;

// The outcome of a scroll request.
enum class ScrollOutcome {
    None,    // nothing changed (the page fits, or an unknown request)
    Moved,   // the origin moved; the view repaints what it uncovered
    Silent,  // Move: the origin moved and the caller repaints
};

// Applies a request to the vertical or horizontal scroll origin of `mapping`, with the bar's map for
// thumb positions. `amount` is used by Move only.
ScrollOutcome ScrollVertically(PageMapping& mapping, ScrollRangeMap& bar, ScrollRequest request, int thumb,
                               int amount);
ScrollOutcome ScrollHorizontally(PageMapping& mapping, ScrollRangeMap& bar, ScrollRequest request, int thumb,
                                 int amount);
