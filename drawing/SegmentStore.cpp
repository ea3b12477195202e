/*
 * Keeps a tree of drawing segments in one flat vector, linked by parent ids, and computes the
 * boxes that enclose them. The store is initialised first; a segment is then created, reopened,
 * filled with items, given its extents and closed. The functions that add items or set pen, owner
 * and extents act on whichever segment is open, so the open id is state they all share. Children
 * are found by scanning the records for a matching parent and recursing.
 */
#include "drawing/SegmentStore.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "drawing/DrawingPalette.h"
#include "drawing/DrawingState.h"
#include "framework/GlobalArray.h"
#include "framework/MessageBox.h"
#include "framework/RunningProgram.h"

namespace {

constexpr int kLargestPenIndex = 10;

// The DrawingColourTable slot of each pen index.
constexpr std::array<int, kLargestPenIndex + 1> kPenColourSlot = {
    kColourBlack,     kColourDarkGreen, kColourCyan, kColourBlue, kColourRed,   kColourBlack,
    kColourDarkGreen, kColourCyan,      kColourBlue, kColourRed,  kColourBlack,
};

SegmentStore& S() {
    return TheSegmentStore();
}

// A live record holds its own index as its id and a freed one holds -1, so one comparison rejects
// freed ids. The range test must come first, as it keeps the index inside the vector.
bool InUse(int id) {
    return id > 0 && id <= S().count && S().segments[static_cast<std::size_t>(id)].id == id;
}

DisplaySegment& Record(int id) {
    return S().segments[static_cast<std::size_t>(id)];
}

// The pointer goes into the vector, so it must not be kept across CreateSegment, whose resize may
// move the records.
DisplaySegment* OpenSegment() {
    return InUse(S().open) ? &Record(S().open) : nullptr;
}

// Adds an item of kind `kind` to the open segment; the returns of the Add functions.
int AddItem(SegmentKind kind, SegmentItem item) {
    DisplaySegment* open = OpenSegment();
    if (!open) return 0;
    // The capacity is a hard limit, so a segment with itemCapacity 0 refuses every item.
    if (open->kind != static_cast<int>(kind) || static_cast<int>(open->items.size()) >= open->itemCapacity)
        return 1;
    open->items.push_back(std::move(item));
    return 0;
}

// The union of the boxes of all descendants of `id`.
SegmentBox DescendantExtents(int id) {
    SegmentBox box;
    for (int j = 1; j <= S().count; ++j) {
        if (!InUse(j) || Record(j).parent != id || j == id) continue;
        UnionExtents(box, DescendantExtents(j));
        UnionExtents(box, Record(j).box);
    }
    return box;
}

// An arc counts with the box of its whole ellipse. Text falls through to the empty box, because
// its size is known only after the measuring done in UpdateSegmentExtents.
SegmentBox ItemExtents(const SegmentItem& item) {
    SegmentBox box;
    if (const auto* m = std::get_if<SegmentMarker>(&item)) return SegmentBox{m->x, m->x, m->y, m->y};
    if (const auto* l = std::get_if<SegmentLine>(&item)) {
        NormaliseExtents(box, SegmentBox{l->x1, l->x2, l->y1, l->y2});
        return box;
    }
    if (const auto* e = std::get_if<SegmentEllipse>(&item))
        return SegmentBox{e->cx - e->radiusX, e->cx + e->radiusX, e->cy - e->radiusY, e->cy + e->radiusY};
    if (const auto* a = std::get_if<SegmentArc>(&item))
        return SegmentBox{a->cx - a->radiusX, a->cx + a->radiusX, a->cy - a->radiusY, a->cy + a->radiusY};
    return box;
}

}  // namespace

SegmentStore& TheSegmentStore() {
    static SegmentStore store;
    return store;
}

AxisMapping& TheAxisMapping() {
    static AxisMapping mapping;
    return mapping;
}

void InitSegmentStore() {
    SegmentStore& s = S();
    if (!s.initialised) {
        s.count = 0;
        s.open = 0;
        s.initialised = 1;
    }
    // Set on every call, so calling again puts the page's converters back after others were
    // installed; sizeMode has to change together with them.
    s.toPage = [](float x, float y, int scroll) { return WorldToPage(x, y, scroll); };
    s.toWorld = [](std::int32_t px, std::int32_t py, double& x, double& y, int scroll) {
        PageToWorld(px, py, x, y, scroll);
    };
    s.sizeMode = 0;
}

// Clearing the flag leaves the records alone, but CreateSegment then fails until the flag is set
// again, and the next InitSegmentStore restarts the count at 0.
int SegmentStoreState(int request) {
    switch (request) {
        case 1:
            return S().initialised;
        case 2:
            S().initialised = 1;
            return 1;
        case 3:
            S().initialised = 0;
            return 0;
        default:
            return -1;
    }
}

int CreateSegment(int kind, SegmentCoordinateMode mode, int capacity) {
    SegmentStore& s = S();
    if (!s.initialised) return -1;
    int id = 0;
    // The lowest free id is reused first: with ids 1 to 3 and 2 deleted, the new segment becomes 2
    // and the count stays 3.
    for (int j = 1; j <= s.count && id == 0; ++j)
        if (s.segments[static_cast<std::size_t>(j)].id == -1) id = j;
    if (id == 0) {
        try {
            // Room for the unused record 0 and the new one: a count of 3 gives five records,
            // indices 0 to 4, and id 4. The count rises only after the resize has succeeded.
            s.segments.resize(static_cast<std::size_t>(s.count) + 2);
        } catch (const std::bad_alloc&) {
            ShowStringMessage(ViewWindowOwner(), GlobalArrayNoMemoryId());
            return -1;
        }
        id = ++s.count;
    }
    DisplaySegment segment;
    segment.id = id;
    if (const DisplaySegment* open = OpenSegment()) {
        segment.ownerKey = open->ownerKey;
        segment.pen = open->pen;
        segment.parent = open->id;
    }
    segment.coordinateMode = mode;
    segment.kind = kind;
    if (capacity > 0 && kind >= static_cast<int>(SegmentKind::Markers) &&
        kind <= static_cast<int>(SegmentKind::Arc)) {
        // A segment whose items cannot be had exists without them.
        try {
            segment.items.reserve(static_cast<std::size_t>(capacity));
            segment.itemCapacity = capacity;
        } catch (const std::exception&) {
            segment.itemCapacity = 0;
        }
    }
    s.segments[static_cast<std::size_t>(id)] = std::move(segment);
    return id;
}

int ReopenSegment(int id) {
    if (!S().initialised || !InUse(id)) return -1;
    // With nothing open, any live segment can be opened, even a nested one; with one open, only
    // its direct children can.
    if (S().open != 0 && Record(id).parent != S().open) return -1;
    Record(id).open = 1;
    S().open = id;
    return 1;
}

int CloseSegment(int id) {
    if (!S().initialised || !InUse(id) || id != S().open) return -1;
    Record(id).open = 0;
    // The way back follows the parent link, not a stack of earlier calls, so closing a nested
    // segment makes its parent the open one even if that was never opened itself.
    S().open = Record(id).parent;
    return 1;
}

int DeleteSegment(int& id) {
    if (!S().initialised || !InUse(id) || S().open != 0) return -1;
    for (int j = 1; j <= S().count; ++j) {
        if (!InUse(j) || Record(j).parent != id || j == id) continue;
        // A copy is passed because the call overwrites its argument with -1, which would spoil the
        // loop counter.
        int child = j;
        DeleteSegment(child);
    }
    // The default record has id -1 and so is free for reuse; the vector keeps its length, and
    // other ids stay valid.
    Record(id) = DisplaySegment{};
    S().open = 0;
    id = -1;
    return 1;
}

void DeleteAllSegments() {
    SegmentStore& s = S();
    // DeleteSegment refuses to work while a segment is open.
    s.open = 0;
    for (int id = 1; id <= s.count; ++id) {
        int doomed = id;
        if (InUse(doomed)) DeleteSegment(doomed);
    }
    s.segments.clear();
    s.segments.shrink_to_fit();
    // Without clearing the flag, InitSegmentStore would keep the old count over an emptied vector.
    s.initialised = 0;
    InitSegmentStore();
}

int AddSegmentLine(float x1, float y1, float x2, float y2) {
    return AddItem(SegmentKind::Lines, SegmentLine{x1, y1, x2, y2});
}

int AddSegmentText(float x, float y, float angle, float size, int weight, const std::string& text) {
    // The empty braces zero the whole array, which supplies the terminator after at most 83 copied
    // bytes.
    SegmentText item{x, y, {}, weight, size, angle};
    // Cut to what the field holds, never inside a character (UTF-8 continuation bytes are 10xxxxxx).
    std::size_t length = std::min(text.size(), static_cast<std::size_t>(kSegmentTextSize - 1));
    // text[length] is the first byte left out. If a three-byte character fills bytes 82 to 84, the
    // length starts at 83, steps back once and keeps 82 bytes.
    while (length < text.size() && length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    std::copy_n(text.begin(), length, item.text.begin());
    return AddItem(SegmentKind::Text, item);
}

int AddSegmentMarker(float x, float y, MarkerShape shape) {
    return AddItem(SegmentKind::Markers, SegmentMarker{x, y, shape});
}

int AddSegmentEllipse(float radiusX, float radiusY, float cx, float cy) {
    return AddItem(SegmentKind::Ellipse, SegmentEllipse{radiusX, radiusY, cx, cy});
}

int AddSegmentArc(float radiusX, float radiusY, float cx, float cy, float startX, float startY, float endX,
                  float endY) {
    return AddItem(SegmentKind::Arc, SegmentArc{radiusX, radiusY, cx, cy, startX, startY, endX, endY});
}

void SetSegmentOwner(int key) {
    DisplaySegment* open = OpenSegment();
    if (!open) return;
    const int id = open->id;
    for (int j = 1; j <= S().count; ++j) {
        if (!InUse(j) || Record(j).parent != id || j == id) continue;
        // The recursive call works on the open segment, so each child takes that place in turn;
        // the saved id is put back after the loop.
        S().open = j;
        SetSegmentOwner(key);
    }
    S().open = id;
    Record(id).ownerKey = key;
}

// Pen 11 wraps to 0 and 13 to 2; a negative pen is stored as given, and SegmentColourIndex answers
// 0 for it.
void SetSegmentPen(int pen) {
    if (DisplaySegment* open = OpenSegment())
        open->pen = pen > kLargestPenIndex ? pen % (kLargestPenIndex + 1) : pen;
}

void UpdateSegmentExtents(const SegmentBox& box, int mode, float marginFactor) {
    DisplaySegment* open = OpenSegment();
    if (!open) return;
    // This mode returns early, so no other segment's box is updated.
    if (mode == 0) {
        NormaliseExtents(open->box, box);
        return;
    }
    SegmentBox items;
    std::unique_ptr<pellora::DeviceContext> measuring;
    for (SegmentItem& item : open->items) {
        if (auto* t = std::get_if<SegmentText>(&item)) {
            if (!measuring) measuring = ViewMeasuringContext();
            float width = 0.0f, height = t->size;
            MeasureSegmentText(*measuring, t->text.data(), width, height, t->angle == 90.0f ? 1 : 0);
            t->size = height;
            UnionExtents(items, SegmentBox{t->x, t->x + width, t->y, t->y + t->size});
        } else {
            UnionExtents(items, ItemExtents(item));
        }
    }
    UnionExtents(items, DescendantExtents(open->id));
    if (!IsEmptyExtents(items)) {
        // A 40 by 10 box with factor 0.5 grows by 5 on each side to 50 by 20; a level line has no
        // height and gets no margin.
        const float margin =
            marginFactor * std::min(items.xMaximum - items.xMinimum, items.yMaximum - items.yMinimum);
        UnionExtents(items, SegmentBox{items.xMinimum - margin, items.xMaximum + margin,
                                       items.yMinimum - margin, items.yMaximum + margin});
    }
    open->box = items;
    // These unions only enlarge: an ancestor keeps its old size after a child shrinks, until its
    // own box is recomputed.
    for (int j = 1; j <= S().count; ++j)
        if (InUse(j)) UnionExtents(Record(j).box, DescendantExtents(j));
}

void UnionChildExtents(SegmentBox& box) {
    ClearExtents(box);
    const DisplaySegment* open = OpenSegment();
    if (!open) return;
    box = DescendantExtents(open->id);
    UnionExtents(box, open->box);
}

int SegmentColourIndex(int id) {
    if (id < 0 || id > S().count || id >= static_cast<int>(S().segments.size())) return 0;
    const int pen = Record(id).pen;
    return pen >= 0 && pen <= kLargestPenIndex ? kPenColourSlot[static_cast<std::size_t>(pen)] : 0;
}

void ClearExtents(SegmentBox& box) {
    box = SegmentBox{};
}

void NormaliseExtents(SegmentBox& out, const SegmentBox& in) {
    // The result is built in full before it is assigned, so `out` and `in` may be the same box.
    out = SegmentBox{std::min(in.xMinimum, in.xMaximum), std::max(in.xMinimum, in.xMaximum),
                     std::min(in.yMinimum, in.yMaximum), std::max(in.yMinimum, in.yMaximum)};
}

bool IsEmptyExtents(const SegmentBox& box) {
    return box.xMinimum == 0.0f && box.xMaximum == 0.0f && box.yMinimum == 0.0f && box.yMaximum == 0.0f;
}

// An empty box adds nothing; treating it as a point would drag the origin in. Joining empty with x
// 5 to 8 gives 5 to 8, not 0 to 8. `other` may have its ends swapped, but a non-empty `box` must
// be in order.
void UnionExtents(SegmentBox& box, const SegmentBox& other) {
    if (IsEmptyExtents(other)) return;
    if (IsEmptyExtents(box)) {
        NormaliseExtents(box, other);
        return;
    }
    box.xMinimum = std::min({box.xMinimum, other.xMinimum, other.xMaximum});
    box.xMaximum = std::max({box.xMaximum, other.xMinimum, other.xMaximum});
    box.yMinimum = std::min({box.yMinimum, other.yMinimum, other.yMaximum});
    box.yMaximum = std::max({box.yMaximum, other.yMinimum, other.yMaximum});
}

// Touching edges count as overlap, and both boxes must be in order.
int ExtentsOverlap(const SegmentBox& a, const SegmentBox& b) {
    return a.xMinimum <= b.xMaximum && b.xMinimum <= a.xMaximum && a.yMinimum <= b.yMaximum &&
                   b.yMinimum <= a.yMaximum
               ? 1
               : 0;
}

int AxisToDrawing(float x, float y, float& dx, float& dy) {
    const AxisMapping& m = TheAxisMapping();
    const float xRange = std::fabs(m.xRightValue - m.xLeftValue),
                yRange = std::fabs(m.yTopValue - m.yBottomValue);
    if (xRange == 0.0f || yRange == 0.0f) return 0;
    dx = m.left + std::fabs(m.right - m.left) / xRange * (x - m.xLeftValue);
    // A descending axis is mirrored about its left edge. With values 10 to 0 over 100 to 300, x =
    // 4 first gives 100 + 20 * (4 - 10) = -20, then 200 + 20 = 220.
    if (m.xLeftValue > m.xRightValue) dx = 2.0f * m.left - dx;
    dy = m.bottom + std::fabs(m.top - m.bottom) / yRange * (y - m.yBottomValue);
    if (m.yBottomValue > m.yTopValue) dy = 2.0f * m.bottom - dy;
    // Taking the smaller and larger end makes the range test work for descending axes too, ends
    // included.
    const bool inX = std::min(m.xLeftValue, m.xRightValue) <= x && x <= std::max(m.xLeftValue, m.xRightValue);
    const bool inY = std::min(m.yBottomValue, m.yTopValue) <= y && y <= std::max(m.yBottomValue, m.yTopValue);
    return inX && inY ? 1 : 0;
}
