/*
 * Moves a window over a reference window, or over the program's view when none is given.
 * PlaceWindowOverView gathers the screen geometry and WindowPositionOverView turns it into a
 * position by arithmetic alone.
 */
#include "framework/ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

#include "framework/RunningProgram.h"
#include "platform/qt/WindowIds.h"

QPoint WindowPositionOverView(const QRect& reference, const QSize& size, int mode, const QRect& screens) {
    int left = reference.x(), top = reference.y();
    int right = left + reference.width(), bottom = top + reference.height();
    int x, y;
    if (mode == 1) {
        x = right - size.width();
        y = top;
    } else {
        x = left + (right - left) / 2 - size.width() / 2;
        y = top + (bottom - top) / 2 - size.height() / 2;
    }
    // These limits come before the clamp to 0, so a window too large for the screens keeps its
    // top-left corner in reach: width 2000 on screens 1920 wide gives x -80, then 0.
    x = std::min(x, screens.x() + screens.width() - size.width());
    y = std::min(y, screens.y() + screens.height() - size.height());
    return QPoint(std::max(x, 0), std::max(y, 0));
}

void PlaceWindowOverView(QWidget* window, int mode, QWidget* reference) {
    if (!window) return;
    if (!reference) reference = pellora::WindowFromId(ViewWindowOwner());
    if (!reference) return;
    // The reference counts without its frame, while the moved window is measured with its own.
    QRect client(reference->mapToGlobal(QPoint(0, 0)), reference->size());
    QScreen* screen = QGuiApplication::primaryScreen();
    QRect screens = screen ? screen->virtualGeometry() : client;
    window->move(WindowPositionOverView(client, window->frameGeometry().size(), mode, screens));
    window->update();
}

void CenterWindowOnView(QWidget* window, QWidget* reference) {
    PlaceWindowOverView(window, 0, reference);
}

void PlaceWindowAtViewTopRight(QWidget* window) {
    PlaceWindowOverView(window, 1, nullptr);
}
