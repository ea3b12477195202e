#pragma once
// The colour dialog every program's Set... buttons open. Its custom colours belong to the process, so
// they stay from one call to the next. Tests put a chooser of their own in place of the dialog.

#include <functional>
#include <optional>

#include "platform/core/Colour.h"

class QWidget;

// The chosen colour as a palette-relative colour (0x02 in the top byte); on Cancel `initial` unchanged,
// its top byte included.
pellora::ColourRef PickColor(pellora::ColourRef initial, QWidget* parent = nullptr);

// Replaces the dialog: the chooser gets the initial colour without its top byte and returns the chosen
// red, green and blue, or nothing for Cancel. An empty chooser brings the dialog back.
using ColourChooser = std::function<std::optional<pellora::ColourRef>(pellora::ColourRef initial)>;
void InstallColourChooser(ColourChooser chooser);
