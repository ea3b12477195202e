#pragma once
// Window placement kept in the program's profile (section "Windows"): a window opens where the user
// last left it. A saved rectangle that no screen shows any more is not used.

#include <QRect>
#include <string>

class QWidget;

namespace pellora {

// The rectangle saved under `key`, when there is one that lies on a screen now.
bool LoadSavedPlacement(const std::string& key, QRect& geometry);
void SavePlacement(const std::string& key, const QRect& geometry);

// Moves and sizes `window` as saved under `key` (a fixed-size window only moves); false when nothing
// usable is saved.
bool RestoreWindowPlacement(QWidget* window, const std::string& key);
void SaveWindowPlacement(const QWidget* window, const std::string& key);

// `r` cut down to the size of `available` and moved inside it where it sticks out: a window left on a
// larger screen, or at a smaller scale, opens whole. `r` itself when `available` is empty.
QRect FitInside(const QRect& r, const QRect& available);

}  // namespace pellora
