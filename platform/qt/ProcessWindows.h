#pragma once
// Another program's main window, found by its process, where the window system lets one program see
// and move another's windows: under X11 (the top-level window whose _NET_WM_PID is the process).
// Elsewhere (Wayland, offscreen) nothing is found and nothing moves. Native screen pixels.

#include <QPoint>
#include <QRect>

#include <optional>

struct xcb_connection_t;

namespace pellora {

// The same on a given X connection (nullptr: none), for a program that is not itself on X11.
std::optional<QRect> ProcessWindowRect(xcb_connection_t* connection, long long pid);

// The screen rectangle of the first shown top-level window of process `pid`.
std::optional<QRect> ProcessWindowRect(long long pid);
// Moves that window's top-left corner to `topLeft`; false when there is no such window.
bool MoveProcessWindow(long long pid, QPoint topLeft);

}  // namespace pellora
