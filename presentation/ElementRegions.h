#pragma once
// Which materials' elements take part in the results picture, and whether infinite elements do: the
// choice of the Element Regions dialog and what it sets off. Hidden materials (and infinite elements
// unless shown) are left out of the data range, the contours and shading, the arrows and the drawn
// pieces of flow paths; the step's values are read again so that averages at the nodes follow.

#include <vector>

// Hides every material whose number is not in `shownMaterials` and shows the others; sets the
// infinite-element option. Then reads the chosen steps again (their iso-lines with several steps),
// reloads the loaded step with all its files, and with a single step proposes contour values for the
// new range and recomputes the contours (the user's own values are replaced); traces the stored flow
// paths again and marks the settings modified. 1; 0 when a step could not be read (after its message;
// the new choice is kept).
int ApplyElementRegions(const std::vector<int>& shownMaterials, bool showInfiniteElements);

// The numbers of the materials that are listed (number not 0) and whether each is shown, in table
// order.
struct MaterialChoice {
    int number;
    bool shown;
};
std::vector<MaterialChoice> ListedMaterials();
