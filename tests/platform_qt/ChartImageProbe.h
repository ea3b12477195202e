#pragma once
// Pixel probes for chart images: what colour is near a point, where the ink of a region lies.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>

#include <cmath>
#include <cstdlib>

namespace pellora::test {

inline bool Near(QRgb pixel, QColor colour, int tolerance = 40) {
    return std::abs(qRed(pixel) - colour.red()) <= tolerance &&
           std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

inline bool IsWhite(QRgb pixel) {
    return qRed(pixel) > 245 && qGreen(pixel) > 245 && qBlue(pixel) > 245;
}
inline bool IsDark(QRgb pixel) {
    return qGray(pixel) < 110;
}

// Pixels of `colour` within `radius` of `at`.
inline int ColourAround(const QImage& image, QPointF at, QColor colour, int radius = 2) {
    int count = 0;
    int cx = static_cast<int>(std::lround(at.x()));
    int cy = static_cast<int>(std::lround(at.y()));
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x)
            if (image.valid(x, y) && Near(image.pixel(x, y), colour)) ++count;
    return count;
}

template <class Pred>
int Count(const QImage& image, QRect region, Pred pred) {
    int count = 0;
    region = region.intersected(image.rect());
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (pred(image.pixel(x, y))) ++count;
    return count;
}

// The bounding box of the pixels that are not white (empty when there are none).
inline QRect InkBounds(const QImage& image, QRect region) {
    QRect bounds;
    region = region.intersected(image.rect());
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (!IsWhite(image.pixel(x, y))) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

inline QRect Inner(const QRectF& r) {
    return r.toAlignedRect();
}

}  // namespace pellora::test
