#pragma once
// A picture held as pixels: rows from the top, each pixel 0x00rrggbb. Bitmaps of the picture list are
// decoded into it before they are drawn, and the metafile writers and players carry it.

#include <cstdint>
#include <vector>

namespace pellora {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // width * height, row by row from the top

    bool Empty() const { return width <= 0 || height <= 0; }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace pellora
