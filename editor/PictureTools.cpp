#include "editor/PictureTools.h"

#include <algorithm>
#include <utility>

#include "drawing/PageGrowth.h"
#include "drawing/PageSettings.h"
#include "drawing/PictureListEdit.h"
#include "drawing/PictureReferencePoints.h"
#include "drawing/Pictures.h"
#include "editor/DefineDrawingExtents.h"
#include "editor/ViewInput.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"

namespace {

// Grows the page to hold the picture's rectangle and the drawing; true when it changed.
bool GrowPageForPicture(const PictureNode& p) {
    const float rect[4] = {std::min(p.x1, p.x2), std::min(p.y1, p.y2), std::max(p.x1, p.x2),
                           std::max(p.y1, p.y2)};
    float drawing[4] = {0, 0, 0, 0};
    return GrowPageToFit(ThePageSettings(), rect, GetDrawingExtents(drawing) ? drawing : nullptr) == 1;
}

}  // namespace

bool AddWaitingPicture(PictureNode picture) {
    picture.placed = 0;
    std::vector<PictureNode>& pictures = TheSketchObjects().pictures;
    pictures.insert(pictures.begin(), std::move(picture));
    int& shown = ThePageSettings().view[ViewOption::Pictures];
    if (shown != 0) return false;
    shown = 1;
    return true;
}

int PlaceWaitingPicture(double x, double y) {
    SketchObjects& objects = TheSketchObjects();
    const int index = WaitingPictureIndex(objects);
    if (index < 0 || !PlacePicture(objects, static_cast<std::size_t>(index), x, y, ThePageSettings().mapping))
        return -1;
    GrowPageForPicture(objects.pictures[static_cast<std::size_t>(index)]);
    SetModelModified();
    // Imported from Modify Pictures, the picture is the dialog's: its OK records the step and its Cancel
    // takes the picture back, which a step recorded here would bring again at the next Undo or Redo.
    if (ViewMouse().pictureReturnMode != InteractionMode::ModifyPictures) TheUndoRedo().Commit(0);
    return index;
}

int CurrentScalePicture() {
    const std::vector<PictureNode>& pictures = TheSketchObjects().pictures;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const PictureNode& p = pictures[i];
        if (p.selected == 2 && p.kind != PictureKind::ObjectsLayer && p.owner == ObjectOwner::Define)
            return static_cast<int>(i);
    }
    return -1;
}

PictureScaleResult ApplyPictureScale(double ax, double ay, double bx, double by) {
    const int index = CurrentScalePicture();
    PictureReferencePoints& points = ThePictureReferencePoints();
    if (index < 0 || points.count < 2) return PictureScaleResult::NoPicture;
    PictureNode& picture = TheSketchObjects().pictures[static_cast<std::size_t>(index)];
    if (!ScalePictureToPoints(picture, points, ax, ay, bx, by)) return PictureScaleResult::NoSize;
    // The marks stay on the picture's points, now where they were typed.
    points.ax = ax;
    points.ay = ay;
    points.bx = bx;
    points.by = by;
    GrowPageForPicture(picture);
    SetModelModified();
    return PictureScaleResult::Scaled;
}
