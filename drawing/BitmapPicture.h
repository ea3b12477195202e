#pragma once
// Windows bitmap pictures: reading a .bmp file into a packed device-independent bitmap (the file less
// its 14-byte file header: the information header, the colour table and the rows), checking that
// every size the headers give fits the bytes there are, and decoding the rows into pixels.
//
// Uncompressed bitmaps of 1, 4, 8, 16, 24 and 32 bits a pixel are read, with the old 12-byte core
// header or an information header of 40 bytes or more, bottom-up or top-down, 16- and 32-bit ones
// also with colour masks. Compressed ones (run-length, JPEG, PNG) are refused as damaged.

#include <cstdint>
#include <string>

#include "drawing/PictureBytes.h"
#include "platform/core/PixelImage.h"

// What a picture loader made of a file.
enum class PictureFileStatus {
    Loaded,
    CannotOpen,  // the file cannot be opened or read
    WrongKind,   // not a file of the kind its extension says (no "BM", no placeable key, ...)
    Damaged,     // its headers or records do not fit its bytes, or it is of a form we do not read
};

// The largest picture file read, and the most pixels a bitmap may have when decoded.
constexpr std::size_t kPictureFileLimit = 256u << 20;
constexpr std::uint64_t kBitmapPixelLimit = 64u << 20;

// Where the parts of a packed bitmap lie, as its header gives them, all checked against its size.
struct DibLayout {
    bool coreHeader = false;  // the 12-byte header of old bitmaps (3-byte colour entries)
    std::int32_t width = 0;
    std::int32_t height = 0;  // rows, always positive here
    bool topDown = false;     // the header gave a negative height
    int bitCount = 0;
    std::uint32_t compression = 0;
    std::int32_t pixelsPerMetreX = 0;
    std::int32_t pixelsPerMetreY = 0;
    std::uint32_t masks[3] = {0, 0, 0};  // red, green, blue of a 16- or 32-bit bitmap
    std::size_t colourCount = 0;
    std::size_t colourTable = 0;  // offset of the colour table
    std::size_t bits = 0;         // offset of the first stored row
    std::size_t stride = 0;       // bytes a row, padded to 32 bits
};

// The layout that the header and colour table of a packed bitmap give, without looking for the rows;
// false when a field is out of range or the header or table lie past the end.
bool DescribeDibHeader(ByteView packed, DibLayout& layout);
// The layout of a packed bitmap; false when a field is out of range or a part lies past the end.
bool DescribeDib(ByteView packed, DibLayout& layout);

// The pixels of a packed bitmap described by DescribeDib, rows from the top.
pellora::PixelImage DecodeDib(ByteView packed, const DibLayout& layout);

// Reads a .bmp file into a packed bitmap. A file whose bits lie apart from the colour table (the
// file header's offset beyond it) is closed up so that the bits follow the table.
PictureFileStatus LoadBitmapFile(const std::string& path, PictureBytes& packed);
// The same from the bytes of a whole file.
PictureFileStatus PackBitmapFile(ByteView file, PictureBytes& packed);

// A 24-bit bottom-up .bmp file of the pixels (the file header, the 40-byte information header, the
// rows padded to 4 bytes), resolution 0. Empty for an empty image.
PictureBytes EncodeBitmapFile(const pellora::PixelImage& image);
// The same without the 14-byte file header: the packed bitmap that the clipboard carries.
PictureBytes EncodePackedBitmap(const pellora::PixelImage& image);
