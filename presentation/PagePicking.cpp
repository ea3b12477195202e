/*
 * Measures how far a click lies from straight pieces on the page and keeps the nearest one:
 * NearestPiece::Offer takes one piece at a time and drops it when its foot falls outside it.
 */
#include "presentation/PagePicking.h"

#include <algorithm>

bool FootOnPagePiece(pellora::PagePoint p, pellora::PagePoint a, pellora::PagePoint b, double& fx, double& fy) {
    if (a.x == b.x) {
        fx = a.x;
        fy = p.y;
    } else if (a.y == b.y) {
        fx = p.x;
        fy = a.y;
    } else {
        // Intersects the piece's line with the perpendicular through p; the branches above keep
        // both slopes finite. For a = (0,0), b = (10,10), p = (10,0), v = 1, w = -1 and intercept
        // = 10 give the foot (5,5).
        const double v = static_cast<double>(b.y - a.y) / static_cast<double>(b.x - a.x);
        const double w = -1.0 / v;
        const double intercept = p.y - w * p.x;
        fx = (a.y - v * a.x - intercept) / (w - v);
        fy = intercept + w * fx;
    }
    return fx >= std::min(a.x, b.x) && fx <= std::max(a.x, b.x) && fy >= std::min(a.y, b.y) &&
           fy <= std::max(a.y, b.y);
}

long long SquaredDistanceToFoot(pellora::PagePoint p, double fx, double fy) {
    const long long dx = static_cast<long long>(p.x) - static_cast<long long>(fx);
    const long long dy = static_cast<long long>(p.y) - static_cast<long long>(fy);
    return dx * dx + dy * dy;
}

void NearestPiece::Offer(pellora::PagePoint p, pellora::PagePoint a, pellora::PagePoint b, int firstIndex,
                         int secondIndex) {
    double x = 0.0, y = 0.0;
    if (!FootOnPagePiece(p, a, b, x, y)) return;
    const long long d = SquaredDistanceToFoot(p, x, y);
    if (d >= distance) return;
    distance = d;
    first = firstIndex;
    second = secondIndex;
    fx = x;
    fy = y;
}
