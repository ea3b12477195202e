#pragma once
// Display segments: named groups of drawing primitives (markers, lines, texts, ellipses, arcs) kept
// between repaints, each with its own box, pen and owner. The axes are turned into segments once,
// whenever the page, the scale or the axes change, and each paint draws the segments kept. Segments
// nest: while one is open, new segments become its children; deleting a segment deletes its
// children. Owner keys tell the drawings apart: 1 the axes of the page, 2 those of the function graph
// window. The process holds one store (TheSegmentStore); it is built and read on the UI thread only.
//
// Ids start at 1; a deleted segment's record is free (id -1) and the next CreateSegment takes it.
// A segment is opened after it is created (ReopenSegment) and closed when built: only a top-level
// segment or a direct child of the open one can be opened.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "drawing/PageMapping.h"
#include "platform/core/DeviceContext.h"

enum class SegmentKind : int { Markers = 1, Lines = 2, Text = 3, Ellipse = 4, Arc = 5 };

// Drawing: the items are in drawing coordinates (model units on the page). GraphValues: they are
// value pairs that AxisToDrawing maps into drawing coordinates when drawn. Any other value counts as
// Drawing.
enum class SegmentCoordinateMode : int { Drawing = 1, GraphValues = 2 };

enum class MarkerShape : int {
    FilledSquare = 0,
    Triangle = 1,
    HollowSquare = 2,
    Diamond = 3,
    Circle = 4,
    Cross = 5
};

constexpr int kSegmentTextSize = 84;  // a text item holds 83 bytes and the terminator

struct SegmentMarker {
    float x, y;
    MarkerShape shape;
};
struct SegmentLine {
    float x1, y1, x2, y2;
};
struct SegmentText {
    float x, y;  // the text's reference point
    std::array<char, kSegmentTextSize> text;
    int weight;   // carried with the text; drawn and measured with weight 400
    float size;   // the text height in drawing units
    float angle;  // degrees: 90 vertical, 0 horizontal
};
struct SegmentEllipse {
    float radiusX, radiusY, cx, cy;
};
// An arc of the ellipse from the ray through the start point to the ray through the end point,
// counter-clockwise.
struct SegmentArc {
    float radiusX, radiusY, cx, cy, startX, startY, endX, endY;
};
using SegmentItem = std::variant<SegmentMarker, SegmentLine, SegmentText, SegmentEllipse, SegmentArc>;

// A box of drawing coordinates; all four values 0 is the empty box.
struct SegmentBox {
    float xMinimum = 0.0f;
    float xMaximum = 0.0f;
    float yMinimum = 0.0f;
    float yMaximum = 0.0f;
};

struct DisplaySegment {
    int id = -1;  // -1: a free record
    int ownerKey = 1;
    SegmentCoordinateMode coordinateMode = SegmentCoordinateMode::Drawing;
    int kind = 0;  // SegmentKind
    std::vector<SegmentItem> items;
    int itemCapacity = 0;  // items the segment takes; 0 when no block could be had
    int visible = 1;
    int pen = 0;  // index of DrawingPens, 0 to 10
    int parent = 0;
    SegmentBox box;
    int frame = 0;  // a rectangle is drawn around the box
    int open = 0;
};

// Model coordinates to page coordinates and back, with the scroll flag of WorldToPage.
using SegmentToPage = std::function<PagePoint(float x, float y, int scroll)>;
using SegmentToWorld =
    std::function<void(std::int32_t px, std::int32_t py, double& x, double& y, int scroll)>;

struct SegmentStore {
    int count = 0;                         // the highest id in use so far
    std::vector<DisplaySegment> segments;  // indexed by id; record 0 unused
    int open = 0;                          // the open segment, 0 for none
    int initialised = 0;
    SegmentToPage toPage;
    SegmentToWorld toWorld;
    // 0 while the converters are the page's; 1 while the function graph window has put its own in,
    // which changes how a text size becomes a font height.
    int sizeMode = 0;
};
SegmentStore& TheSegmentStore();

// The value ranges of a graph's axes and the plot box they fill, in drawing coordinates; set by the
// function graph window for its GraphValues segments.
struct AxisMapping {
    float xLeftValue = 0.0f, xRightValue = 0.0f;
    float yBottomValue = 0.0f, yTopValue = 0.0f;
    float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
};
AxisMapping& TheAxisMapping();

// Sets the count and the open segment to 0 the first time; always puts the page's converters in.
void InitSegmentStore();
// 1: the initialised flag; 2: sets it (returns 1); 3: clears it (returns 0); else -1.
int SegmentStoreState(int request);

// A new segment of `kind` (SegmentKind, or another value for a segment without items) taking
// `capacity` items, not opened; its owner key and pen come from the open segment (1 and 0 when none
// is open), and the open segment becomes its parent. -1 when the store is not initialised, or after
// "Not enough memory available." when no record can be had.
int CreateSegment(int kind, SegmentCoordinateMode mode, int capacity);
// Makes the segment the open one: 1, or -1 for a free or unknown id, or a segment that is neither
// top-level nor a direct child of the open one (the open segment stays).
int ReopenSegment(int id);
// Closes the open segment; its parent becomes the open one. -1 when `id` is not the open segment.
int CloseSegment(int id);
// Deletes the segment and its descendants and sets `id` to -1: 1; -1 (nothing changes) for a free
// or unknown id or while a segment is open.
int DeleteSegment(int& id);
// Deletes every segment and initialises the store again.
void DeleteAllSegments();

// Items of the open segment: 0 when added; 1 when the open segment is of another kind or full; 0 and
// nothing added when none is open. A text is cut to 83 bytes, never inside a character.
int AddSegmentLine(float x1, float y1, float x2, float y2);
int AddSegmentText(float x, float y, float angle, float size, int weight, const std::string& text);
int AddSegmentMarker(float x, float y, MarkerShape shape);
int AddSegmentEllipse(float radiusX, float radiusY, float cx, float cy);
int AddSegmentArc(float radiusX, float radiusY, float cx, float cy, float startX, float startY, float endX,
                  float endY);

enum class LabelSide : int { Below = 1, Above = 2, Left = 3, Right = 4 };
enum class LabelAlignment : int { CentredCovering = 1, Trailing = 2, Leading = 3, Centred = 4 };

// Adds one text to the open segment beside the box of the reference segment, with a gap of
// `gapFactor` times the smaller of the text's width and height around it; orientation 1 is vertical
// text. The open segment's box takes in the label's box. Nothing when no segment is open or the
// reference box is empty.
void AddSegmentLabel(const std::string& text, int orientation, float size, int weight, int referenceId,
                     LabelSide side, LabelAlignment alignment, float gapFactor);

// Sets the owner key of the open segment and all its descendants.
void SetSegmentOwner(int key);
// Sets the open segment's pen index; values above 10 are taken modulo 11.
void SetSegmentPen(int pen);

// Recomputes the open segment's box: mode 0 takes `box` (put in order); any other mode the union of
// its items' boxes (a text measured in the view, its measured height kept as its size) and its
// descendants' boxes, grown by `marginFactor` times the smaller of its width and height. Every
// segment's box then takes in those of its descendants.
void UpdateSegmentExtents(const SegmentBox& box, int mode, float marginFactor);
// The union of the open segment's box and those of all its descendants.
void UnionChildExtents(SegmentBox& box);

// The DrawingColourTable slot of the segment's pen (brush and text colour); 0 for an unknown id.
int SegmentColourIndex(int id);

void ClearExtents(SegmentBox& box);
void NormaliseExtents(SegmentBox& out, const SegmentBox& in);
bool IsEmptyExtents(const SegmentBox& box);
void UnionExtents(SegmentBox& box, const SegmentBox& other);
int ExtentsOverlap(const SegmentBox& a, const SegmentBox& b);

// A text's width and height in drawing units, measured in `dc` with the size in `height` on entry
// (nothing when it is 0); orientation 1 is vertical text.
void MeasureSegmentText(pellora::DeviceContext& dc, const std::string& text, float& width, float& height,
                        int orientation);
// Selects the font of a text item of `size` drawing units and `angle` degrees, and its alignment:
// horizontal text has its reference point at the left of its bottom line; vertical text reads upwards
// with its reference point at the top-left corner of its box. Returns the font selected before.
pellora::LogFont SelectSegmentFont(pellora::DeviceContext& dc, float size, float angle, int weight,
                                   int scroll);

// A graph point in drawing coordinates by TheAxisMapping; 1 when it lies within the value ranges,
// else 0 (the outputs are set either way); 0 at once, outputs untouched, for an empty value range.
int AxisToDrawing(float x, float y, float& dx, float& dy);
