// The drawing half of a snapshot: the modified flag, the sketch objects, the axes, the title block,
// the display segments and the pictures.
#include <cstring>
#include <new>

#include "drawing/Pictures.h"
#include "model/ModelSnapshot.h"
#include "model/TableMemory.h"
#include "platform/core/FileLookup.h"

namespace {

// TextEqual compares the size separately, through SketchText::size. strncmp stops at the
// terminator, so leftover bytes behind a shorter face name do not matter, and a name that fills
// the whole array needs no terminator.
bool SameFontButSize(const pellora::LogFont& a, const pellora::LogFont& b) {
    return a.escapement == b.escapement && a.orientation == b.orientation && a.weight == b.weight &&
           a.italic == b.italic && a.underline == b.underline && a.strikeOut == b.strikeOut &&
           a.charSet == b.charSet && a.outPrecision == b.outPrecision && a.clipPrecision == b.clipPrecision &&
           a.quality == b.quality && a.pitchAndFamily == b.pitchAndFamily &&
           std::strncmp(a.faceName, b.faceName, sizeof a.faceName) == 0;
}

// Position, owner, font and selection have to match before the content is looked at.
bool TextEqual(const SketchText& a, const SketchText& b) {
    if (!(a.owner == b.owner && a.flag == b.flag && a.number == b.number && a.x == b.x && a.y == b.y &&
          a.size == b.size && SameFontButSize(a.font, b.font) && a.kind == b.kind &&
          a.selected == b.selected))
        return false;
    // Two dynamic texts are compared by their setting text; a difference in `text` alone does not
    // count for them.
    if (a.dynText && b.dynText) return a.dynText->GetSettingText() == b.dynText->GetSettingText();
    if (!a.dynText && !b.dynText) return a.text == b.text;
    return true;
}

// Coordinates are compared exactly, without a tolerance, so even the smallest move of an end point
// counts as a change.
bool LineEqual(const SketchLine& a, const SketchLine& b) {
    return a.owner == b.owner && a.flag == b.flag && a.number == b.number && a.x1 == b.x1 && a.y1 == b.y1 &&
           a.x2 == b.x2 && a.y2 == b.y2 && a.thickness == b.thickness && a.arrowEnd2 == b.arrowEnd2 &&
           a.arrowEnd1 == b.arrowEnd1 && a.selected == b.selected;
}

bool CircleEqual(const SketchCircle& a, const SketchCircle& b) {
    return a.owner == b.owner && a.flag == b.flag && a.number == b.number && a.cx == b.cx && a.cy == b.cy &&
           a.px == b.px && a.py == b.py && a.selected == b.selected;
}

bool ArcEqual(const SketchArc& a, const SketchArc& b) {
    return a.owner == b.owner && a.flag == b.flag && a.number == b.number && a.cx == b.cx && a.cy == b.cy &&
           a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.selected == b.selected;
}

bool AxesEqual(const AxesDisplay& a, const AxesDisplay& b) {
    return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom &&
           a.numbers == b.numbers && a.titleX == b.titleX && a.titleY == b.titleY &&
           a.incrementCountX == b.incrementCountX && a.incrementCountY == b.incrementCountY &&
           a.xMinimum == b.xMinimum && a.xMaximum == b.xMaximum && a.yMaximum == b.yMaximum &&
           a.yMinimum == b.yMinimum && a.owner == b.owner && a.defined == b.defined &&
           a.selected == b.selected;
}

// Items are plain records without padding: equal when their bytes are.
bool ItemEqual(const SegmentItem& a, const SegmentItem& b) {
    // This has to come first: std::get<Item>(b) below throws std::bad_variant_access when b holds
    // another alternative than a.
    if (a.index() != b.index()) return false;
    return std::visit(
        [&b](const auto& item) {
            using Item = std::decay_t<decltype(item)>;
            // Comparing bytes is stricter than ==: a float field holding -0.0f would differ from
            // one holding 0.0f.
            return std::memcmp(&item, &std::get<Item>(b), sizeof(Item)) == 0;
        },
        a);
}

bool SegmentEqual(const DisplaySegment& a, const DisplaySegment& b) {
    if (!(a.id == b.id && a.ownerKey == b.ownerKey && a.coordinateMode == b.coordinateMode &&
          a.kind == b.kind && a.itemCapacity == b.itemCapacity && a.visible == b.visible && a.pen == b.pen &&
          a.parent == b.parent && a.box.xMinimum == b.box.xMinimum && a.box.xMaximum == b.box.xMaximum &&
          a.box.yMinimum == b.box.yMinimum && a.box.yMaximum == b.box.yMaximum && a.frame == b.frame &&
          a.open == b.open && a.items.size() == b.items.size()))
        return false;
    // The item counts were found equal above, so the index is valid in both lists.
    for (std::size_t i = 0; i < a.items.size(); ++i)
        if (!ItemEqual(a.items[i], b.items[i])) return false;
    return true;
}

// A picture without an image counts as 0 bytes. PictureEqual uses the size as its only check on
// the image, and DrawingBytes adds it to the total.
std::size_t ImageBytes(const PictureNode& node) {
    const PictureImage* image = ImageOf(node);
    return image ? image->bytes.size() : 0;
}

// The image's contents, its owner and flag, and the relative path are held but not compared.
bool PictureEqual(const PictureNode& a, const PictureNode& b) {
    // Paths that differ only in case are equal. Two images of 5000 bytes each pass as equal
    // whatever they show, while 5000 against 5001 bytes is a difference.
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.kind == b.kind &&
           a.selected == b.selected && a.placed == b.placed && pellora::EqualsIgnoringCase(a.path, b.path) &&
           ImageBytes(a) == ImageBytes(b);
}

// Order matters: the same objects in another sequence are unequal. The size test also keeps b[i]
// within range.
template <class T, class Equal>
bool ListsEqual(const std::vector<T>& a, const std::vector<T>& b, Equal equal) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!equal(a[i], b[i])) return false;
    return true;
}

// Both arrays share the parameter N, so a pair of different lengths does not compile. The whole
// array is copied, including what follows the terminator.
template <std::size_t N>
void CopyText(char (&to)[N], const char (&from)[N]) {
    std::memcpy(to, from, N);
}

}  // namespace

// Everything is gathered in a local copy, and `state` is assigned only at the end. When memory
// runs out on the way, the caller gets false and `state` still holds what it held before.
bool CMemorySnapshot::CaptureDrawing(DrawingSnapshotState& state) {
    try {
        // A simulated failure takes the same path as a real one, through the handler below.
        if (AllocationShouldFail()) throw std::bad_alloc();
        const DefineModelStore& m = Model();
        const SketchObjects& objects = TheSketchObjects();
        const SegmentStore& store = TheSegmentStore();
        DrawingSnapshotState copy;
        copy.modified = m.modified;
        copy.texts = objects.texts;
        copy.lines = objects.lines;
        copy.circles = objects.circles;
        copy.arcs = objects.arcs;
        copy.axes = ThePageSettings().axes;
        CopyText(copy.title, m.analysis.title);
        CopyText(copy.comments, m.analysis.comments);
        CopyText(copy.dateStamp, m.analysis.dateStamp);
        CopyText(copy.timeStamp, m.analysis.timeStamp);
        copy.axisParts = ActiveSideSegments();
        copy.openSegment = store.open;
        copy.segmentCount = store.count;
        // The whole vector is taken, including the unused record 0, so segment ids remain valid as
        // indexes after a restore.
        copy.segments = store.segments;
        copy.pictures = objects.pictures;
        state = std::move(copy);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Moves the lists out of `state` instead of copying them, so the caller must pass a state it can
// afford to lose. Apply passes a copy of the held snapshot for that reason.
void CMemorySnapshot::InstallDrawing(DrawingSnapshotState& state) {
    DefineModelStore& m = Model();
    SketchObjects& objects = TheSketchObjects();
    SegmentStore& store = TheSegmentStore();
    // The flag returns to its value at the time of the snapshot; restoring does not itself mark
    // the model as modified.
    m.modified = state.modified;
    objects.texts = std::move(state.texts);
    objects.lines = std::move(state.lines);
    objects.circles = std::move(state.circles);
    objects.arcs = std::move(state.arcs);
    ThePageSettings().axes = std::move(state.axes);
    CopyText(m.analysis.title, state.title);
    CopyText(m.analysis.comments, state.comments);
    CopyText(m.analysis.dateStamp, state.dateStamp);
    CopyText(m.analysis.timeStamp, state.timeStamp);
    ActiveSideSegments() = state.axisParts;
    store.open = state.openSegment;
    store.count = state.segmentCount;
    store.segments = std::move(state.segments);
    objects.pictures = std::move(state.pictures);
    // Moved-from lists have unspecified contents, so the state is set back to a fresh, empty one.
    state = DrawingSnapshotState{};
}

// Compares the live model with the held state and stops at the first difference. The modified flag
// is saved and restored but not compared, so a change in that flag alone still reads as equal.
bool CMemorySnapshot::DrawingEquals(const DrawingSnapshotState& held) {
    const DefineModelStore& m = Model();
    const SketchObjects& objects = TheSketchObjects();
    const SegmentStore& store = TheSegmentStore();
    if (!ListsEqual(objects.texts, held.texts, TextEqual) ||
        !ListsEqual(objects.lines, held.lines, LineEqual) ||
        !ListsEqual(objects.circles, held.circles, CircleEqual) ||
        !ListsEqual(objects.arcs, held.arcs, ArcEqual) || !AxesEqual(ThePageSettings().axes, held.axes))
        return false;
    // Only the text up to the terminator counts here, although CopyText saved the full arrays.
    if (std::strncmp(m.analysis.title, held.title, sizeof held.title) != 0 ||
        std::strncmp(m.analysis.comments, held.comments, sizeof held.comments) != 0 ||
        std::strncmp(m.analysis.dateStamp, held.dateStamp, sizeof held.dateStamp) != 0 ||
        std::strncmp(m.analysis.timeStamp, held.timeStamp, sizeof held.timeStamp) != 0)
        return false;
    if (std::memcmp(&ActiveSideSegments(), &held.axisParts, sizeof held.axisParts) != 0) return false;
    // With equal counts, one loop bound serves both segment lists.
    if (store.open != held.openSegment || store.count != held.segmentCount) return false;
    // Records 1 to count; record 0 is never used.
    for (int id = 1; id <= store.count; ++id) {
        // The count may reach beyond either vector. With a count of 3 and both vectors of size 3,
        // records 1 and 2 are compared and 3 is passed over because neither side has it; a record
        // present on one side only is a difference.
        bool inModel = static_cast<std::size_t>(id) < store.segments.size();
        bool inHeld = static_cast<std::size_t>(id) < held.segments.size();
        if (inModel != inHeld) return false;
        if (inModel && !SegmentEqual(store.segments[id], held.segments[id])) return false;
    }
    return ListsEqual(objects.pictures, held.pictures, PictureEqual);
}

// Uses capacity rather than size, because reserved room takes memory too: a list of 5 lines with
// capacity 8 counts as 8 records. Picture paths and dynamic text objects are not added, so the
// result is an estimate.
std::size_t CMemorySnapshot::DrawingBytes(const DrawingSnapshotState& state) {
    std::size_t bytes =
        state.texts.capacity() * sizeof(SketchText) + state.lines.capacity() * sizeof(SketchLine) +
        state.circles.capacity() * sizeof(SketchCircle) + state.arcs.capacity() * sizeof(SketchArc) +
        state.segments.capacity() * sizeof(DisplaySegment) + state.pictures.capacity() * sizeof(PictureNode);
    for (const SketchText& text : state.texts) bytes += text.text.capacity();
    for (const DisplaySegment& segment : state.segments)
        bytes += segment.items.capacity() * sizeof(SegmentItem);
    for (const PictureNode& picture : state.pictures) bytes += ImageBytes(picture);
    return bytes;
}

// taken_ is set only after a successful save. A failed second Take leaves the earlier snapshot in
// place, and it can still be restored.
int CMemorySnapshot::Take() {
    int result = Apply(SnapshotOperation::Save);
    if (result) taken_ = 1;
    return result;
}

int CMemorySnapshot::Restore() {
    // Without this test, a restore before the first Take would replace the drawing with an empty
    // one.
    if (!taken_) return 0;
    return Apply(SnapshotOperation::Restore);
}

int CMemorySnapshot::IsEqual() {
    return Apply(SnapshotOperation::Compare);
}

// Save, Restore and Free run on to the size update and return 1, or return 0 early when memory
// runs out. Compare returns its answer directly and changes nothing.
int CMemorySnapshot::Apply(SnapshotOperation operation) {
    switch (operation) {
        case SnapshotOperation::Save: {
            DrawingSnapshotState copy;
            if (!CaptureDrawing(copy)) return 0;
            drawing_ = std::move(copy);
            break;
        }
        case SnapshotOperation::Restore: {
            DrawingSnapshotState copy;
            try {
                if (AllocationShouldFail()) throw std::bad_alloc();
                // InstallDrawing empties what it is given, so it gets a copy and drawing_ stays
                // available for another restore. The copy is complete before the model is touched;
                // a failure here leaves the model unchanged.
                copy = drawing_;
            } catch (const std::bad_alloc&) {
                return 0;
            }
            InstallDrawing(copy);
            break;
        }
        case SnapshotOperation::Free:
            drawing_ = DrawingSnapshotState{};
            break;
        case SnapshotOperation::Compare:
            return DrawingEquals(drawing_) ? 1 : 0;
    }
    // Recomputed from drawing_, so after Free it covers the object itself and whatever an empty
    // state still reserves.
    size_ = sizeof(CMemorySnapshot) + DrawingBytes(drawing_);
    return 1;
}
