#include "editor/DefinitionPage.h"

void PaintDefinitionPage(pellora::DeviceContext& /*dc*/, const pellora::PageRect& /*paint*/) {
    // The model drawing (nodes, elements, boundary conditions, sketch objects, pictures) is drawn here
    // once it joins the program; until then the page shows its frame and grid only.
}
