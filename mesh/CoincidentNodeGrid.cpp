#include "mesh/CoincidentNodeGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Cell numbers beyond this are folded together: a point that far out in units of the tolerance only
// shares its cell with more points, and the comparison of coordinates still decides.
constexpr double kLargestCell = 1e15;

std::int64_t CellOf(float value, float tolerance) {
    if (tolerance > 0.0f) {
        const double cell = std::floor(static_cast<double>(value) / tolerance);
        return static_cast<std::int64_t>(std::clamp(cell, -kLargestCell, kLargestCell));
    }
    const float canonical = value == 0.0f ? 0.0f : value;  // -0 and +0 are one coordinate
    std::int32_t bits = 0;
    std::memcpy(&bits, &canonical, sizeof bits);
    return bits;
}

}  // namespace

CoincidentNodeGrid::CoincidentNodeGrid(float toleranceX, float toleranceY)
    : toleranceX_(std::max(toleranceX, 0.0f)), toleranceY_(std::max(toleranceY, 0.0f)) {}

std::int64_t CoincidentNodeGrid::CellX(float x) const {
    return CellOf(x, toleranceX_);
}

std::int64_t CoincidentNodeGrid::CellY(float y) const {
    return CellOf(y, toleranceY_);
}

std::uint64_t CoincidentNodeGrid::Key(std::int64_t cx, std::int64_t cy) {
    return static_cast<std::uint64_t>(cx) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(cy);
}

void CoincidentNodeGrid::Add(long index, float x, float y) {
    cells_[Key(CellX(x), CellY(y))].push_back({index, x, y});
}

long CoincidentNodeGrid::Find(float x, float y) const {
    const std::int64_t cx = CellX(x), cy = CellY(y);
    const int reachX = toleranceX_ > 0.0f ? 1 : 0, reachY = toleranceY_ > 0.0f ? 1 : 0;
    long best = -1;
    for (int dx = -reachX; dx <= reachX; ++dx)
        for (int dy = -reachY; dy <= reachY; ++dy) {
            auto it = cells_.find(Key(cx + dx, cy + dy));
            if (it == cells_.end()) continue;
            for (const Entry& e : it->second) {
                if (best >= 0 && e.index >= best) break;  // entries of a cell are in ascending order
                if (std::fabs(e.x - x) <= toleranceX_ && std::fabs(e.y - y) <= toleranceY_) {
                    best = e.index;
                    break;
                }
            }
        }
    return best;
}
