#pragma once
// Picture files made in the tests: bitmaps of given pixels, placeable metafiles of given records, and
// DXF drawings of given entities.

#include <cstdint>
#include <string>
#include <vector>

#include "drawing/BitmapPicture.h"
#include "drawing/PictureBytes.h"
#include "drawing/WindowsMetafile.h"
#include "platform/core/PixelImage.h"

namespace pellora::test {

// A .bmp file of an image: 24-bit (or 32-bit with `bits` 32), bottom-up unless `topDown`, with the
// given resolution in pixels a metre.
inline PictureBytes MakeBitmapFile(const pellora::PixelImage& image, int ppmX = 0, int ppmY = 0,
                                   bool topDown = false, int bits = 24) {
    const std::size_t stride = (static_cast<std::size_t>(image.width) * bits / 8 + 3) / 4 * 4;
    PictureBytes out;
    PutU16(out, 0x4D42);
    PutU32(out, static_cast<std::uint32_t>(54 + stride * image.height));
    PutU32(out, 0);
    PutU32(out, 54);
    PutU32(out, 40);
    PutI32(out, image.width);
    PutI32(out, topDown ? -image.height : image.height);
    PutU16(out, 1);
    PutU16(out, static_cast<std::uint16_t>(bits));
    PutU32(out, 0);
    PutU32(out, static_cast<std::uint32_t>(stride * image.height));
    PutI32(out, ppmX);
    PutI32(out, ppmY);
    PutU32(out, 0);
    PutU32(out, 0);
    for (int r = 0; r < image.height; ++r) {
        const int y = topDown ? r : image.height - 1 - r;
        const std::size_t start = out.size();
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = image.At(x, y);
            out.push_back(static_cast<std::uint8_t>(p));
            out.push_back(static_cast<std::uint8_t>(p >> 8));
            out.push_back(static_cast<std::uint8_t>(p >> 16));
            if (bits == 32) out.push_back(0);
        }
        out.resize(start + stride, 0);
    }
    return out;
}

// An image of `width` by `height` whose pixels are given by a function of (x, y), y from the top.
template <class Colour>
pellora::PixelImage MakeImage(int width, int height, Colour colour) {
    pellora::PixelImage image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.pixels.push_back(colour(x, y));
    return image;
}

// A placeable metafile of records, each a function and its parameter words.
class WmfBuilder {
public:
    WmfBuilder& Add(std::uint16_t function, const std::vector<std::uint16_t>& params) {
        PutU32(records_, static_cast<std::uint32_t>(3 + params.size()));
        PutU16(records_, function);
        for (std::uint16_t p : params) PutU16(records_, p);
        ++objects_;
        return *this;
    }
    // Appends raw bytes (a damaged record, for instance).
    WmfBuilder& Raw(const PictureBytes& bytes) {
        records_.insert(records_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    PictureBytes Bytes(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
                       std::uint16_t unitsPerInch, bool withEnd = true) const {
        PictureBytes records = records_;
        if (withEnd) {
            PutU32(records, 3);
            PutU16(records, 0);
        }
        PictureBytes out = MakePlaceableHeader(left, top, right, bottom, unitsPerInch);
        PutU16(out, 1);
        PutU16(out, 9);
        PutU16(out, 0x0300);
        PutU32(out, static_cast<std::uint32_t>((18 + records.size()) / 2));
        PutU16(out, 8);  // object slots
        PutU32(out, 64);
        PutU16(out, 0);
        out.insert(out.end(), records.begin(), records.end());
        return out;
    }

private:
    PictureBytes records_;
    int objects_ = 0;
};

inline std::uint16_t Word(int v) {
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
}
// Two characters of a metafile text in one word.
inline std::uint16_t Chars(char a, char b = 0) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(a) | static_cast<unsigned char>(b) << 8);
}

// A DXF file of a header with extents and text size, a layer table, and entity lines.
inline std::string MakeDxf(double xmin, double ymin, double xmax, double ymax,
                           const std::vector<std::string>& layers, const std::vector<std::string>& entities,
                           const std::string& textSize = "2.5") {
    std::string t = "0\nSECTION\n2\nHEADER\n9\n$EXTMIN\n10\n" + std::to_string(xmin) + "\n20\n" +
                    std::to_string(ymin) + "\n30\n0.0\n9\n$EXTMAX\n10\n" + std::to_string(xmax) + "\n20\n" +
                    std::to_string(ymax) + "\n30\n0.0\n";
    if (!textSize.empty()) t += "9\n$TEXTSIZE\n40\n" + textSize + "\n";
    t += "0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n" + std::to_string(layers.size() / 2) +
         "\n";
    for (std::size_t i = 0; i + 1 < layers.size(); i += 2)
        t += "0\nLAYER\n2\n" + layers[i] + "\n62\n" + layers[i + 1] + "\n";
    t += "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    for (const std::string& e : entities) t += e;
    t += "0\nENDSEC\n0\nEOF\n";
    return t;
}

}  // namespace pellora::test
