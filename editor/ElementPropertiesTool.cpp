/*
 * Writes material, integration order and thickness into the elements chosen by a click or a box.
 * ApplyElementPropertiesInBox joins the drag read by BeginToolRelease with the shared settings;
 * ApplyElementProperties checks them, gets the indexes from ElementsOfClickOrBox and passes each
 * element to WriteProperties. The checks come before any write, so a refusal leaves the model
 * untouched, and one undo point covers all elements of a release.
 */
#include "editor/ElementPropertiesTool.h"

#include <cstddef>
#include <vector>

#include "editor/ElementBoxPick.h"
#include "editor/ToolRelease.h"
#include "framework/MessageBox.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"

namespace {

constexpr int kThicknessMustBePositive = 1052;

// An empty fourth node slot means a triangle. With both orders ticked, a box over mixed elements
// can give 3 to its triangles and 4 to its quadrilaterals.
void WriteProperties(const ElementPropertiesTemplate& s, DefineElement& e) {
    const bool triangle = e.nodes[3] == 0;
    if (s.changeMaterial) e.material = s.material;
    if (s.changeTriangleOrder && triangle) e.integrationOrder = s.triangleOrder;
    if (s.changeQuadrilateralOrder && !triangle) e.integrationOrder = s.quadrilateralOrder;
    if (s.changeThickness) e.thickness = s.thickness;
}

}  // namespace

ElementPropertiesTemplate& ElementPropertiesSettings() {
    static ElementPropertiesTemplate settings;
    return settings;
}

int ApplyElementProperties(const ElementPropertiesTemplate& s, double startX, double startY, double endX,
                           double endY, bool beyondClick) {
    if (!s.changeMaterial && !s.changeTriangleOrder && !s.changeQuadrilateralOrder && !s.changeThickness)
        return 0;
    // The negated comparison also refuses NaN, which a test for thickness <= 0 would let through.
    if (s.changeThickness && !(s.thickness > 0.0f)) {
        ShowStringMessage(0, kThicknessMustBePositive);
        return 0;
    }
    bool group = false;
    const std::vector<std::size_t> treated =
        ElementsOfClickOrBox(startX, startY, endX, endY, beyondClick, group);
    for (std::size_t index : treated) WriteProperties(s, Model().elements[index]);
    if (treated.empty()) return 0;
    SetModelModified();
    TheUndoRedo().Commit(0);
    return static_cast<int>(treated.size());
}

int ApplyElementPropertiesInBox(double x, double y) {
    const ToolRelease release = BeginToolRelease(x, y);
    if (ApplyElementProperties(ElementPropertiesSettings(), release.startX, release.startY, x, y,
                               release.beyondClick) > 0)
        RepaintAfterToolRelease();
    return 1;
}
