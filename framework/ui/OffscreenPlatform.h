#pragma once
// The Qt platform a program starts on when nothing is there to show its windows.

// With no display to show on (no DISPLAY or WAYLAND_DISPLAY) and no platform chosen by the user, the program
// runs on Qt's offscreen platform, so batch runs and runs over a plain terminal work. Call before the
// application object is made. Never fails.
void ChooseOffscreenWithoutDisplay();
