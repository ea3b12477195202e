#pragma once
// The rules of the Draw Elements tool's dialogs without their windows: which controls the chosen draw
// kind and coordinate mode offer, and the integration orders a single element of each shape may have.
#include <vector>

#include "mesh/RegionMeshSettings.h"

// What the Draw Elements dialog enables, and which button is the default.
struct DrawElementsControlStates {
    bool settings = false;     // Settings..., for the single kinds
    bool typedPoints = false;  // points 1 to 3 and their labels
    bool fourthPoint = false;  // point 4: typing a quadrilateral region or single quadrilaterals
    bool submit = false;       // typing, with every enabled point's x and y given
    bool submitIsDefault = false;
};
// `filled[i]` tells whether point i + 1 has both an x and a y text.
DrawElementsControlStates DrawElementsControls(int drawKind, int coordinateMode, const bool filled[4]);

// The number of typed points Submit takes for a draw kind: 4 or 3.
int TypedPointCount(int drawKind);

// The integration orders a single element of `shape` may have, in list order, and the one chosen
// when the current order is not among them.
std::vector<int> SingleElementOrders(ElementShape shape);
int DefaultSingleElementOrder(ElementShape shape);
