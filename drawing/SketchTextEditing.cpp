#include "drawing/SketchTextEditing.h"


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
