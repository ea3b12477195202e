/*
 * Places new texts in the sketch table and converts text between its stored and its edited form. A
 * slot whose number is 0 is free, and placing reuses the first such slot before the table grows,
 * so the indexes of the other texts do not change.
 */
#include "drawing/SketchTextEditing.h"

#include <memory>
#include <new>
#include <utility>

std::size_t TakeFreeTextSlot(SketchObjects& objects) {
    std::size_t index = 0;
    while (index < objects.texts.size() && objects.texts[index].number != 0) ++index;
    // With numbers 1, 0 and 3 the slot at index 1 is taken and becomes number 2. Assigning a new
    // record clears whatever the old one still held.
    if (index == objects.texts.size())
        objects.texts.emplace_back();
    else
        objects.texts[index] = SketchText{};
    objects.texts[index].number = static_cast<int>(index) + 1;
    return index;
}

int PlaceTemplateText(const SketchTextTemplate& text, const pellora::LogFont& font, SketchObjects& objects,
                      double x, double y, const CDynText* object) {
    if (text.text.empty() && !object) return kNothingToPlace;
    try {
        // Everything the record needs is made before a slot is taken, so that a failure places nothing.
        std::unique_ptr<CDynText> generator = object ? object->Clone() : nullptr;
        // A generated text leaves its own text empty here; its content rests with the cloned
        // generator.
        std::string copy = object ? std::string() : text.text;
        const std::size_t index = TakeFreeTextSlot(objects);
        SketchText& t = objects.texts[index];
        t.owner = ObjectOwner::Define;
        t.flag = text.flag;
        t.x = static_cast<float>(x);
        t.y = static_cast<float>(y);
        t.size = text.size;
        t.font = font;
        t.kind = object ? static_cast<DynTextKind>(object->GetKind()) : DynTextKind::Plain;
        t.dynText = std::move(generator);
        t.text = std::move(copy);
        t.selected = 0;
        return static_cast<int>(index);
    } catch (const std::bad_alloc&) {
        return kNoRoomForText;
    }
}

std::string EditTextOf(const std::string& stored) {
    std::string shown;
    shown.reserve(stored.size());
    // Only a CR directly before an LF is dropped. A lone CR, also one at the very end, is kept.
    for (std::size_t i = 0; i < stored.size(); ++i)
        if (!(stored[i] == '\r' && i + 1 < stored.size() && stored[i + 1] == '\n')) shown += stored[i];
    return shown;
}

// Expects lines ended by LF alone, since each LF gets a CR whatever stands before it: an input
// that already has CR LF would come out as CR CR LF.
std::string StoredTextOf(const std::string& edited) {
    std::string stored;
    stored.reserve(edited.size());
    for (char c : edited) {
        if (c == '\n') stored += '\r';
        stored += c;
    }
    return stored;
}

void ApplyPageFontToSketchText(const pellora::LogFont& font, std::vector<SketchText>& texts) {
    for (SketchText& t : texts) {
        if (t.number == 0) continue;
        // This must be a copy, because the next line overwrites the whole font. The four fields
        // put back are the only ones that survive; weight, for one, comes from the new font.
        const pellora::LogFont kept = t.font;
        t.font = font;
        t.font.height = kept.height;
        t.font.width = kept.width;
        t.font.escapement = kept.escapement;
        t.font.orientation = kept.orientation;
    }
}
