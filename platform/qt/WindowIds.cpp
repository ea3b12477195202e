/*
 * Numbers widgets from a growing counter and stores the number twice: as a property on the widget,
 * and as a key in a map that leads back to it. One mutex guards the counter and the map.
 */
#include "platform/qt/WindowIds.h"

#include <QPointer>

#include <map>
#include <mutex>

namespace pellora {

namespace {
constexpr const char* kIdProperty = "pelloraWindowId";
std::mutex g_mutex;
OwnerId g_lastId = 0;
std::map<OwnerId, QPointer<QWidget>>& Windows() {
    static std::map<OwnerId, QPointer<QWidget>> windows;
    return windows;
}
}  // namespace

OwnerId WindowId(QWidget* widget) {
    if (!widget) return 0;
    QVariant known = widget->property(kIdProperty);
    if (known.isValid()) return known.toLongLong();
    std::lock_guard<std::mutex> lock(g_mutex);
    OwnerId id = ++g_lastId;
    widget->setProperty(kIdProperty, id);
    Windows()[id] = widget;
    // Removes the entry when the widget dies; the number itself is not handed out again.
    QObject::connect(widget, &QObject::destroyed, [id] {
        std::lock_guard<std::mutex> lock(g_mutex);
        Windows().erase(id);
    });
    return id;
}

QWidget* WindowFromId(OwnerId id) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = Windows().find(id);
    return it == Windows().end() ? nullptr : it->second.data();
}

}  // namespace pellora
