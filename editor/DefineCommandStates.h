#pragma once
// When each command of the definition program may be chosen and when its menu item or button shows
// as checked. Nothing is kept: the states are worked out again from what the program knows
// (DefineCommandFacts) whenever the menus open and at every idle cycle, so that they follow the mode,
// the model's counts, the analysis settings and the view options at once.

#include <cstddef>

#include "drawing/PageSettings.h"
#include "editor/InteractionMode.h"

struct DefineCommandFacts {
    InteractionMode currentMode = InteractionMode::Idle;
    // The mode set aside while a temporary box mode runs on top of it (Idle when none is).
    InteractionMode savedMode = InteractionMode::Idle;
    std::size_t nodes = 0, elements = 0, edges = 0;
    std::size_t sketchTexts = 0;
    std::size_t pictureEntries = 1;  // the picture list, its objects-layer entry included
    int analysisType = 0;            // AnalysisTypeId
    int analysisView = 0;            // AnalysisViewId
    bool anythingToDraw = false;
    bool canUndo = false, canRedo = false;
    ViewOptions view{};
    GridSettings grid{};
};

// The facts of the program now: the model, the mode, the sketch objects, the page settings and the
// undo history.
DefineCommandFacts GatherDefineCommandFacts();

// A command without a rule of its own is enabled and never checked.
bool IsDefineCommandEnabled(int id, const DefineCommandFacts& facts);
bool IsDefineCommandChecked(int id, const DefineCommandFacts& facts);
