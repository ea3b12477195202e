/*
 * Sets QT_QPA_PLATFORM to offscreen unless one of three variables exists, even empty.
 */
#include "framework/ui/OffscreenPlatform.h"

#include <cstdlib>

void ChooseOffscreenWithoutDisplay() {
    if (std::getenv("QT_QPA_PLATFORM") || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}
