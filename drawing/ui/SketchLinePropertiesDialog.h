#pragma once
// The Sketch Line Properties dialog of the Sketch Lines tool in both drawing programs: the arrowheads
// at either end and the thickness (Thin or Thick) that new lines get. Each choice is kept as it is
// made; Done or closing the window ends the dialog and leaves the tool in use. Each program names its
// own controls and says where the style lives and how its tool dialog is placed and let go.

#include <functional>

#include "platform/qt/Dialog.h"

struct SketchLineStyle;

struct SketchLinePropertiesSpec {
    int arrowEnd1, arrowEnd2;  // check boxes
    int thickness;             // combo box
    int helpTopic;             // 0: the dialog has no help
    std::function<SketchLineStyle&()> style;
    std::function<void(pellora::Dialog&)> place;    // may be empty
    std::function<void(pellora::Dialog&)> dispose;  // closes the dialog and forgets it as the tool's
};

long long SketchLinePropertiesEvent(const SketchLinePropertiesSpec& spec, pellora::Dialog& dialog,
                                    const pellora::DialogEvent& event);
