/*
 * Looks images up by name, first in a map of registered images and then in the compiled-in Qt
 * resources; one mutex guards the map.
 */
#include "platform/qt/ImageResources.h"

#include <map>
#include <mutex>

namespace pellora {

namespace {
std::mutex g_mutex;
// Built on first use, so registration during static initialisation finds a constructed map.
std::map<QString, QImage>& Registered() {
    static std::map<QString, QImage> images;
    return images;
}
}  // namespace

void RegisterImageResource(const QString& name, const QImage& image) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Registering a name again replaces its earlier image.
    Registered()[name] = image;
}

QImage LoadImageResource(const QString& name) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = Registered().find(name);
        if (it != Registered().end()) return it->second;
    }
    return QImage(QStringLiteral(":/pellora/images/") + name + QStringLiteral(".png"));
}

QImage LoadImageResource(int id) {
    return LoadImageResource(QString::number(id));
}

}  // namespace pellora
