#pragma once
// Bitmaps and icons by resource name ("PELLORA2_RUNNING") or number (4505, as "4505"). A program's
// images are compiled in as Qt resources under :/pellora/images/<name>.png; tests and programs may
// also register an image under a name, which then takes precedence.

#include <QImage>
#include <QString>

namespace pellora {

void RegisterImageResource(const QString& name, const QImage& image);

// The image of that name, or a null image when there is none.
QImage LoadImageResource(const QString& name);
QImage LoadImageResource(int id);

}  // namespace pellora
