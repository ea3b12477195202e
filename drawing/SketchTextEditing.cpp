#include "drawing/SketchTextEditing.h"

#include "drawing/DrawingState.h"
#include "drawing/SketchDrawing.h"

int FindSketchTextAt(double x, double y) {
    SketchObjects& objects = TheSketchObjects();
    std::unique_ptr<pellora::DeviceContext> measuring = ViewMeasuringContext();
    for (std::size_t i = 0; i < objects.texts.size(); ++i) {
        const SketchText& t = objects.texts[i];
        if (t.number == 0 || t.owner != ObjectOwner::Define) continue;
        ModelBox box;
        TextAnnotationWorldRect(i, *measuring, box);
        if (x >= box.xMinimum && x <= box.xMaximum && y >= box.yMinimum && y <= box.yMaximum)
            return static_cast<int>(i);
    }
    return -1;
}

std::size_t TakeFreeTextSlot(SketchObjects& objects) {
    std::size_t index = 0;
    while (index < objects.texts.size() && objects.texts[index].number != 0) ++index;
    if (index == objects.texts.size())
        objects.texts.emplace_back();
    else
        objects.texts[index] = SketchText{};
    objects.texts[index].number = static_cast<int>(index) + 1;
    return index;
}
