#pragma once
// The Draw Element Properties tool: the ticked properties (material, integration order of triangles
// and of quadrilaterals, thickness) are written into the element clicked or the elements boxed at the
// button's release.

#include <cstdint>

// What the tool writes; kept while the program runs and shown again at every opening of its dialog.
struct ElementPropertiesTemplate {
    int changeMaterial = 0;
    int changeTriangleOrder = 0;
    int changeQuadrilateralOrder = 0;
    int changeThickness = 0;
    float thickness = 1.0f;
    std::uint8_t material = 1;
    std::uint8_t triangleOrder = 3;       // 1 or 3
    std::uint8_t quadrilateralOrder = 4;  // 4 or 9
};
ElementPropertiesTemplate& ElementPropertiesSettings();

// Writes the ticked properties of `settings` into the elements that a press at (startX, startY) and a
// release at (endX, endY) treat (editor/ElementBoxPick.h). With no box ticked nothing happens. A ticked
// thickness of 0 or less is refused with "Data value must be a valid floating point number > 0.".
// When an element was treated the model is marked modified and an undo point recorded. Returns the
// number of elements treated; 0 also after the message.
int ApplyElementProperties(const ElementPropertiesTemplate& settings, double startX, double startY,
                           double endX, double endY, bool beyondClick);

// The release handler of the DrawElementProperties mode: the drag started where the view's press
// recorded it (ViewMouse().selectionArea, model units; ViewMouse().pressPoint, view units) and ends at
// (x, y), model units. Erases a box still shown, applies ElementPropertiesSettings() and repaints the
// view when something changed. Returns 1.
int ApplyElementPropertiesInBox(double x, double y);
