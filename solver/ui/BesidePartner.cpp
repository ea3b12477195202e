/*
 * Turns the partner's link endpoint into a process, finds that process's window and lets
 * PlaceBesidePartner decide where both windows go. Nothing has been moved when it returns false:
 * for no main window, a partner of 0, no window found or no screen.
 */
#include "solver/ui/BesidePartner.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

#include "platform/core/LinkEndpoint.h"
#include "platform/qt/ProcessWindows.h"
#include "solver/PartnerPlacement.h"

bool PlaceBesidePartnerWindow(QWidget* mainWindow, long long partner) {
    if (!mainWindow || partner == 0) return false;
    const long long process = pellora::LinkEndpointProcess(partner);
    const std::optional<QRect> found = pellora::ProcessWindowRect(process);
    if (!found) return false;
    QScreen* screen = mainWindow->screen() ? mainWindow->screen() : QGuiApplication::primaryScreen();
    if (!screen) return false;
    // The other window is known in the system's pixels, this one in the program's scaled ones.
    const double ratio = screen->devicePixelRatio();
    // At a ratio of 1.5, a logical width of 1000 becomes 1500 pixels; the division in the move
    // below turns an x of 1500 back into 1000.
    auto native = [ratio](int logical) { return static_cast<int>(std::lround(logical * ratio)); };
    const QRect screenArea = screen->geometry();
    // The far edges come from the width and height because QRect::right() and bottom() lie one
    // pixel short of them.
    const ScreenRect partnerRect{found->left(), found->top(), found->left() + found->width(),
                                 found->top() + found->height()};
    const PartnerPlacement placement =
        PlaceBesidePartner(native(screenArea.x() + screenArea.width()), native(mainWindow->frameGeometry().width()),
                           partnerRect);
    if (placement.movePartner)
        pellora::MoveProcessWindow(process, QPoint(placement.partnerLeft, partnerRect.top));
    mainWindow->move(static_cast<int>(std::lround(placement.x / ratio)),
                     static_cast<int>(std::lround(placement.y / ratio)));
    return true;
}
