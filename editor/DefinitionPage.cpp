/*
 * Paints the definition page by passing the paint area to DrawModel.
 */
#include "editor/DefinitionPage.h"

#include "editor/ModelDrawing.h"

void PaintDefinitionPage(pellora::DeviceContext& dc, const pellora::PageRect& paint) {
    DrawModel(dc, paint, 1);
}
