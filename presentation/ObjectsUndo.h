#pragma once
// The one-level undo of the Modify Objects tool: a copy of what an edit may change, taken before the
// edit. The tool's state (ModifyObjectsState) owns it; the edits of ModifyObjectsEdits.h take it.

#include <memory>
#include <vector>

#include "drawing/PageSettings.h"
#include "drawing/SketchObjects.h"

// What an edit may change, as it was before the last edit.
struct ObjectsCopy {
    std::vector<SketchText> texts;
    std::vector<SketchLine> lines;
    std::vector<SketchCircle> circles;
    std::vector<SketchArc> arcs;
    std::vector<PictureNode> pictures;
    AxesDisplay axes;
    double pageWidth = 0.0, pageHeight = 0.0, originX = 0.0, originY = 0.0;
};

// -1 unavailable, 0 nothing to undo, 1 an undo is possible.
struct ObjectsUndo {
    int state = -1;
    std::unique_ptr<ObjectsCopy> copy;
};
