#pragma once
// The Zoom and Grid dialogs of both drawing programs. Each program names its own controls, messages
// and help topic and says which view the dialog works on; the behaviour is the same. Zoom: the zoom as
// a percentage, with buttons for 50, 100, 150 and 200 %; OK keeps the model point at the view's
// centre. Grid: the spacing in model units, square on paper, its size on paper, and the display and
// snap boxes (snapping needs a shown grid); OK stores them, Cancel changes nothing.

#include <functional>
#include <string>

#include "drawing/PageSettings.h"
#include "platform/qt/Dialog.h"

class PageView;

struct ZoomDialogSpec {
    int presetButtons[4];  // the buttons of 50, 100, 150 and 200 %
    int percentEdit;
    int positiveNumberMessage;  // a percentage that is not a number above 0
    int largestZoomMessage;     // followed by the largest zoom in percent
    int helpTopic;
    std::function<PageView*()> view;
};

struct GridDialogSpec {
    int spacingX, spacingY;  // edits, model units
    int unitLabel;           // the engineering unit's name
    int paperLabel;          // says the paper unit
    int paperX, paperY;      // the spacing on paper
    int displayCheck, snapCheck;
    int positiveNumberMessage;
    int helpTopic;
    std::function<std::string(EngineeringUnit)> unitName;
    std::function<std::string(EngineeringUnit paperUnit)> paperLabelText;
    std::function<PageView*()> view;
    std::function<void()> changed;  // after OK stored the grid
};

// Sets the zoom, keeping the model point at the view's centre there as far as the page allows.
void SetZoomKeepingCentre(PageView& view, float zoom);

long long ZoomDialogEvent(const ZoomDialogSpec& spec, pellora::Dialog& dialog,
                          const pellora::DialogEvent& event);
long long GridDialogEvent(const GridDialogSpec& spec, pellora::Dialog& dialog,
                          const pellora::DialogEvent& event);
