#pragma once
// Windows are passed around by number (a box's owner, a dialog's parent), as the programs pass window
// handles. A widget gets its number on first use and keeps it for its life; 0 means no window.

#include <QWidget>

#include "platform/core/MessageSink.h"

namespace pellora {

// The widget's number, assigned on first use. 0 for a null widget.
OwnerId WindowId(QWidget* widget);

// The live widget with that number, or nullptr (unknown number, or the widget is gone).
QWidget* WindowFromId(OwnerId id);

}  // namespace pellora
