#pragma once
// Infinite elements in the model: a quadrilateral marked to extend to infinity along its x and/or y
// axis has its nodes ordered so that the side facing infinity sits where the solver expects it, all
// four mid-side nodes, and the model keeps one pole while any infinite element exists. The Infinite
// Elements tool and the verification of the model both call these. Element indexes are 0-based.

#include <cstddef>

#include "model/ModelRecords.h"

// The directions the tool applies, as list indexes: 0 "(none)", 1 "Positive", 2 "Negative".
struct InfiniteElementsTemplate {
    int xIndex;
    int yIndex;
    int resetPole;
};
InfiniteElementsTemplate& InfiniteTemplate();

InfinityDirection InfinityDirectionFromListIndex(int index);

// Writes the template's directions into a quadrilateral, orients it and adds its mid-side nodes. 1
// when the element became infinite; 0 for a triangle (left alone) or an element that could not be
// oriented (its directions are cleared again).
int SetElementInfinity(std::size_t element);

// Rotates the corners and mid-side nodes of an infinite quadrilateral together so that the side
// facing infinity runs from corner 4 to corner 1 (from corner 1 to corner 2 when x and y point in
// opposite directions). 1 after reordering; 0, with nothing changed, for a triangle, an element without
// direction or one whose corners are not all in the node table.
int OrientInfiniteElement(std::size_t element);

// Fills every empty mid-side slot of an infinite quadrilateral with the node at the side's midpoint
// (an existing node within the coincidence tolerances, else a new one). A mid-side node between two
// corners of the same hydraulic type takes the first corner's condition and the mean of their values.
// 1 when done; 0 for a triangle, an element without direction, or when no node could be created (the
// nodes added so far stay).
int AddInfiniteElementSecondaryNodes(std::size_t element);

// Places the pole at the centre of the node extents when the first infinite element appears and
// removes it when the last one goes; an existing pole stays where it is.
void UpdateInfiniteElementPole();

// The model half of the tool's click or box: each listed element gets the template's directions (or
// loses its directions when both are "(none)"). Returns the number of elements changed; when any
// changed the pole is updated and the model marked modified. Undo and repainting are the tool's.
int ApplyInfiniteDirections(const std::size_t* elements, std::size_t count);
