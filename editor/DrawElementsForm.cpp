/*
 * Derives the dialog's states and the integration orders from the arguments alone, keeping no
 * state. TypedPointCount decides both whether point 4 is offered and how many points Submit waits
 * for.
 */
#include "editor/DrawElementsForm.h"

#include "editor/DrawElementsTool.h"

namespace {

bool SingleKind(int drawKind) {
    return drawKind == kDrawSingleQuadrilaterals || drawKind == kDrawSingleTriangles;
}

}  // namespace

int TypedPointCount(int drawKind) {
    return drawKind == kDrawSingleQuadrilaterals || drawKind == kDrawQuadrilateralRegion ? 4 : 3;
}

DrawElementsControlStates DrawElementsControls(int drawKind, int coordinateMode, const bool filled[4]) {
    DrawElementsControlStates c;
    const bool typing = coordinateMode == kTypeCoordinates;
    c.settings = SingleKind(drawKind);
    c.typedPoints = typing;
    c.fourthPoint = typing && TypedPointCount(drawKind) == 4;
    c.submit = typing;
    // Submit starts from the typing flag, so on-screen mode keeps it off. For three points
    // filled[3] is not read.
    for (int i = 0; i < TypedPointCount(drawKind); ++i) c.submit = c.submit && filled[i];
    c.submitIsDefault = c.submit;
    return c;
}

std::vector<int> SingleElementOrders(ElementShape shape) {
    if (shape == ElementShape::Triangular) return {1, 3};
    return {4, 9};
}

int DefaultSingleElementOrder(ElementShape shape) {
    return shape == ElementShape::Triangular ? 3 : 4;
}
