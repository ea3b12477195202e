/*
 * Holds the program's single set of sketch objects and keeps the picture list's rule that one
 * entry stands for the model drawing. The constructor and the reset both put that entry in through
 * the same helper, so a fresh set and an emptied one look alike. Texts own their label generator,
 * so copying a text clones it.
 */
#include "drawing/SketchObjects.h"

#include <cctype>

#include "drawing/DrawingStrings.h"
#include "framework/PathServices.h"
#include "framework/StringTable.h"

namespace {

PictureNode ObjectsLayerEntry() {
    PictureNode layer;
    layer.kind = PictureKind::ObjectsLayer;
    layer.path = LoadProgramString(kStringObjectsLayer);
    layer.found = true;
    return layer;
}

}  // namespace

SketchText::SketchText(const SketchText& other)
    : owner(other.owner),
      flag(other.flag),
      number(other.number),
      x(other.x),
      y(other.y),
      size(other.size),
      font(other.font),
      kind(other.kind),
      dynText(other.dynText ? other.dynText->Clone() : nullptr),
      text(other.text),
      selected(other.selected) {}

SketchText& SketchText::operator=(const SketchText& other) {
    // The temporary selects the move assignment, so this does not call itself, and a Clone that
    // throws leaves the target as it was.
    if (this != &other) *this = SketchText(other);
    return *this;
}

std::string SketchText::DisplayText() const {
    return kind != DynTextKind::Plain && dynText ? dynText->GetText() : text;
}

PictureKind PictureKindFromExtension(const std::string& path) {
    std::string extension = GetLowerExtension(path);
    if (extension == ".wmf") return PictureKind::PlaceableMetafile;
    if (extension == ".emf") return PictureKind::EnhancedMetafile;
    if (extension == ".bmp") return PictureKind::Bitmap;
    if (extension == ".dxf") return PictureKind::Dxf;
    return PictureKind::Unsupported;
}

SketchObjects::SketchObjects() {
    pictures.push_back(ObjectsLayerEntry());
}

SketchObjects& TheSketchObjects() {
    // Built on the first call, which also loads the layer's name from the string table.
    static SketchObjects objects;
    return objects;
}

void ResetSketchObjects(SketchObjects& objects) {
    objects.texts.clear();
    objects.lines.clear();
    objects.circles.clear();
    objects.arcs.clear();
    objects.pictures.assign(1, ObjectsLayerEntry());
}

std::size_t ObjectsLayerPosition(const SketchObjects& objects) {
    for (std::size_t i = 0; i < objects.pictures.size(); ++i)
        if (objects.pictures[i].kind == PictureKind::ObjectsLayer) return i;
    // Without a layer entry the result is the list's size, which is not a valid index.
    return objects.pictures.size();
}

PictureHooks& ThePictureHooks() {
    static PictureHooks hooks;
    return hooks;
}
