/*
 * Converts a window rectangle to and from the text "x,y,width,height" in the profile. The two
 * window functions wrap the two rectangle functions, so parsing and the check against the present
 * screens sit in LoadSavedPlacement alone. FitInside stands apart: it is pure arithmetic and no
 * function here calls it.
 */
#include "platform/qt/SavedPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cstdio>

#include "platform/core/ProfileStore.h"

namespace pellora {

namespace {
constexpr const char* kSection = "Windows";
constexpr int kLeastVisible = 40;  // pixels of a saved window that a screen must still show

// One screen must show enough in both directions; 30 pixels on each of two screens do not add up.
bool OnAScreen(const QRect& r) {
    for (QScreen* screen : QGuiApplication::screens()) {
        QRect shown = screen->availableGeometry().intersected(r);
        if (shown.width() >= kLeastVisible && shown.height() >= kLeastVisible) return true;
    }
    return false;
}
}  // namespace

bool LoadSavedPlacement(const std::string& key, QRect& geometry) {
    std::shared_ptr<ProfileStore> store = CurrentProfileStore();
    if (!store) return false;
    const std::string text = store->GetString(kSection, key, "");
    int x, y, w, h;
    char rest;
    // The trailing %c catches extra text: "10,20,300,200" converts 4 fields, but "10,20,300,200x"
    // converts 5 and is refused. Sides above 32768 are refused too.
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d%c", &x, &y, &w, &h, &rest) != 4 || w <= 0 || h <= 0 ||
        w > 1 << 15 || h > 1 << 15)
        return false;
    QRect r(x, y, w, h);
    if (!OnAScreen(r)) return false;
    geometry = r;
    return true;
}

void SavePlacement(const std::string& key, const QRect& geometry) {
    std::shared_ptr<ProfileStore> store = CurrentProfileStore();
    if (!store || !geometry.isValid()) return;
    char text[64];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d", geometry.x(), geometry.y(), geometry.width(),
                  geometry.height());
    store->WriteString(kSection, key, text);
}

bool RestoreWindowPlacement(QWidget* window, const std::string& key) {
    QRect r;
    if (!window || !LoadSavedPlacement(key, r)) return false;
    // Equal minimum and maximum sizes mark a fixed-size window.
    if (window->minimumSize() != window->maximumSize()) window->resize(r.size());
    window->move(r.topLeft());
    return true;
}

void SaveWindowPlacement(const QWidget* window, const std::string& key) {
    if (!window) return;
    // pos() includes the window frame and size() does not, which matches what move() and resize()
    // expect.
    SavePlacement(key, QRect(window->pos(), window->size()));
}

QRect FitInside(const QRect& r, const QRect& available) {
    if (available.isEmpty()) return r;
    QRect fitted(r.topLeft(), r.size().boundedTo(available.size()));
    // With available x from 0 to 1919, a 400 wide rectangle at 1800 ends at 2199 and is moved back
    // to start at 1520.
    if (fitted.right() > available.right()) fitted.moveRight(available.right());
    if (fitted.bottom() > available.bottom()) fitted.moveBottom(available.bottom());
    if (fitted.left() < available.left()) fitted.moveLeft(available.left());
    if (fitted.top() < available.top()) fitted.moveTop(available.top());
    return fitted;
}

}  // namespace pellora
