#pragma once
// The "Axis Size" dialog of both drawing programs: the minimum, increment size and count of increments
// of each axis, the maximum following from them. OK checks both axes and stores them in the page's
// axes; each program names its own controls and messages and says what follows a stored change.

#include <functional>

#include "drawing/ui/AxesDialogFields.h"
#include "platform/qt/Dialog.h"

class QWidget;

struct AxisSizeDialogSpec {
    AxisSizeIds x, y;
    AxisSizeMessages messages;
    int helpTopic;
    std::function<QWidget*()> view;  // the dialog opens centred on it
    std::function<void()> stored;    // after OK stored the axes
};

// The dialog's working copies of both axes.
struct AxisSizeDialogState {
    AxisSizeCopy x, y;
};

long long AxisSizeDialogEvent(const AxisSizeDialogSpec& spec, pellora::Dialog& dialog,
                              const pellora::DialogEvent& event, AxisSizeDialogState& state);
