#pragma once
// Placing dialogs over the program's view: modal dialogs centred over it, modeless tool dialogs at its
// top-right corner, always kept on the screens.

#include <QRect>

class QWidget;

// Mode 1 puts `window` at the top-right corner of the reference window's client area, any other
// mode centres it there. Without a reference the program's view window is used; with neither the
// window stays where it is.
void PlaceWindowOverView(QWidget* window, int mode, QWidget* reference);
void CenterWindowOnView(QWidget* window, QWidget* reference = nullptr);
void PlaceWindowAtViewTopRight(QWidget* window);

// Where a window of `size` goes over the client rectangle `reference` (screen coordinates): kept
// within `screens` on the right and bottom, and never at a negative position.
QPoint WindowPositionOverView(const QRect& reference, const QSize& size, int mode, const QRect& screens);
