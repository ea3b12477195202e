#pragma once
// Points sorted into cells the size of the coincidence tolerances, so that the earliest point within
// the tolerances of another is found without a pass over every node (joining a region mesh of a
// hundred thousand nodes to the model).

#include <cstdint>
#include <unordered_map>
#include <vector>

class CoincidentNodeGrid {
public:
    // Two points coincide when they differ by no more than toleranceX in x and toleranceY in y; a
    // tolerance of 0 asks for the same coordinate.
    CoincidentNodeGrid(float toleranceX, float toleranceY);

    // Adds the point of node `index`; indexes are added in ascending order.
    void Add(long index, float x, float y);

    // The lowest index added whose point coincides with (x, y); -1 when there is none.
    long Find(float x, float y) const;

private:
    struct Entry {
        long index;
        float x, y;
    };
    std::int64_t CellX(float x) const;
    std::int64_t CellY(float y) const;
    static std::uint64_t Key(std::int64_t cx, std::int64_t cy);

    float toleranceX_, toleranceY_;
    std::unordered_map<std::uint64_t, std::vector<Entry>> cells_;
};
