#pragma once
// The trackbar of the Windows common controls: a template control of kind "custom" and class
// "Trackbar" is a horizontal slider from 0 to 100 that tells its dialog of every move as a selection
// change. The dialog host knows the class from the start; code reads it with dlg.custom<QSlider>(id).

#include <functional>

#include "platform/qt/DialogTemplate.h"

class QWidget;

namespace pellora {

enum class Notify;

inline constexpr const char* kTrackbarClass = "Trackbar";

// Makes the slider of a "Trackbar" control.
QWidget* MakeTrackbar(QWidget* parent, const ControlTemplate& control, std::function<void(Notify)> notify);

}  // namespace pellora
