#include "presentation/SketchTextPlacement.h"

#include <new>

#include "drawing/PageSettings.h"
#include "drawing/SketchObjects.h"
#include "drawing/SketchTextEditing.h"
#include "results/CurrentTextSettings.h"
#include "results/ResultsModel.h"

int PlaceSketchText(double x, double y, const CDynText* object) {
    const CurrentTextSettings& current = TheCurrentTextSettings();
    if (current.text.empty() && !object) return kNothingToPlace;
    SketchObjects& objects = TheSketchObjects();
    try {
        // Everything the record needs is made before a slot is taken, so that a failure places nothing.
        std::unique_ptr<CDynText> generator = object ? object->Clone() : nullptr;
        std::string text = object ? std::string() : current.text;
        const std::size_t index = TakeFreeTextSlot(objects);
        SketchText& t = objects.texts[index];
        t.owner = ObjectOwner::Define;
        t.flag = current.flag;
        t.x = static_cast<float>(x);
        t.y = static_cast<float>(y);
        t.size = current.size;
        t.font = ThePageSettings().sketchTextFont;
        t.kind = object ? static_cast<DynTextKind>(object->GetKind()) : DynTextKind::Plain;
        t.dynText = std::move(generator);
        t.text = std::move(text);
        t.selected = 0;
        TheResultsModel().contourModified = true;
        return static_cast<int>(index);
    } catch (const std::bad_alloc&) {
        return kNoRoomForText;
    }
}
