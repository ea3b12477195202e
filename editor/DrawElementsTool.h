#pragma once
// The Draw Elements tool without its window: the kind of drawing chosen (single quadrilaterals or
// triangles, or the corners of a quadrilateral or triangular region), the corners given so far, and
// the click and typed-corner handlers the view and the tool dialog call. Single elements go straight
// into the element and edge tables; region corners live in four placeholder nodes at the end of the
// node table until the region dialog meshes them (editor/RegionMeshForm.h).
//
// The view calls, with points in model units:
//   mode 101 (DrawSingleElements), button down: DrawSingleElementClick(x, y);
//   mode 102 (DrawMultipleElements), button down: AddRegionCornerClick(x, y).
// Mode 111 (MultipleElementsRegion) takes no clicks.
#include <cstdint>
#include <functional>

#include "mesh/RegionMeshSettings.h"
#include "platform/core/DeviceContext.h"

// The draw-kind buttons of the tool dialog; the values are their control ids.
enum DrawElementsKind : int {
    kDrawSingleQuadrilaterals = 3207,
    kDrawQuadrilateralRegion = 3208,
    kDrawTriangularRegion = 3209,
    kDrawSingleTriangles = 3212,
};
// The coordinate-mode buttons.
enum DrawCoordinateMode : int {
    kDrawCoordinatesOnScreen = 3224,
    kTypeCoordinates = 3225,
};

struct SingleElementSettings {
    std::uint8_t material = 1;
    std::uint8_t integrationOrder = 4;
    float thickness = 1.0f;
    int midSide[4] = {0, 0, 0, 0};  // a mid-side node on sides 1 to 4
};

struct DrawElementsToolState {
    int drawKind = kDrawQuadrilateralRegion;
    int coordinateMode = kDrawCoordinatesOnScreen;
    ElementShape singleShape = ElementShape::Quadrilateral;
    std::int32_t nodeSlots[8] = {};  // corners 1-4, then mid-side nodes of sides 1-4; 0 none
    int cornerIndex = 1;             // 1-based corner being placed; 0 right after a finished element
    SingleElementSettings single;
    int placeholders = 0;   // 1 while the last four nodes are region-corner placeholders
    int cornersPicked = 0;  // 0 to 4
    int regionKind = 3;     // 4 quadrilateral region, 3 triangular
    RegionMeshSettings region;
    // Told when a side would have had three elements (the element was taken back).
    std::function<void()> beep;
    // Told when a region's corners are complete; the window layer opens the region dialog.
    std::function<void()> regionComplete;
};

DrawElementsToolState& TheDrawElementsTool();

// A new model: the single-element values and the region settings as a new model has them; the draw
// kind and coordinate mode stay. Placeholders are not touched (a new model has none).
void ResetDrawElementsTool();

// Exactly four empty placeholders follow the real nodes, no corner picked, mode 102. Returns 1; 0
// (nothing changed) when the node table cannot grow.
int BeginRegionCorners(int regionKind);
// Removes the placeholders; the shape follows the corner count (4 or 3), a changed shape resets the
// integration order to 4 or 3; corner index 1 with empty slots; mode 101.
void BeginSingleElements(int cornerCount);
// Takes the four placeholders off the node table, if there are any.
void RemoveCornerPlaceholders();
// Applies a draw kind as its button does: single kinds begin single elements, region kinds begin
// corner picking. Returns what BeginRegionCorners returns, else 1.
int ApplyDrawKind(int kind);

// One corner of a single element at the current corner index. Typed: the node exactly at the point
// or a new one. Clicked: the nearest node within the pick radius, else the point (grid-snapped when
// snapping is on) as an existing or new node. A node already used as an earlier corner is refused
// (0). The last corner makes the element with the settings' material, order, thickness and mid-side
// nodes; a side that would then belong to three elements takes element and edges back and beeps (the
// call still returns 1). `redraw`, when given, receives the area of the element's node labels.
// Returns 1 when the corner was taken; 0 when refused or when memory ran out (after a message).
int AddSingleElementCorner(double x, double y, pellora::PagePoint* pagePosition, pellora::PageRect* redraw,
                           int typed);
// A click of mode 101: clears the refusal prompt, places the corner and advances the index; a
// finished element records an undo point. Returns AddSingleElementCorner's result.
int DrawSingleElementClick(double x, double y);
// Typed corners of a single element (three or four points). A point that repeats an earlier one
// refuses the whole element with a message and adds nothing. Returns 1 when an element was made.
int SubmitSingleElementCorners(const double points[][2], int count);

// A click of mode 102: the nearest node within the pick radius, else the point snapped to the grid
// when snapping is on. A click on a corner already picked is ignored, except that a fourth click on
// the first corner closes a triangle. Returns 1 when a corner was taken; when the region is complete
// the mode becomes 111 and regionComplete is told.
int AddRegionCornerClick(double x, double y);
// Typed region corners (3 or 4 points, not snapped): every placeholder gets its point, the region is
// complete. Returns 0 with nothing changed when a point repeats an earlier one (after a message) or
// there are no placeholders.
int SubmitRegionCorners(const double points[][2], int count);

// x and y of a node (0-based index) and writing them with the number, the cached page position
// refreshed.
void SetNodePoint(std::size_t index, std::int32_t number, double x, double y);
