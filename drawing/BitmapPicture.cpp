/*
 * Turns Windows bitmap data into pixels, and pixels back into bitmap data. One header parser
 * serves both directions of reading: loading a file uses it to learn where the rows would start,
 * then runs the fuller check, rows included, on the packed result. Decoding reads rows through a
 * raw pointer, so it needs a layout that passed the fuller check on the same bytes. Encoding
 * builds the information header and rows first, and the file form only puts its own header in
 * front of them.
 */
#include "drawing/BitmapPicture.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

constexpr std::uint16_t kBitmapSignature = 0x4D42;  // "BM"
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kCompressionNone = 0;
constexpr std::uint32_t kCompressionBitFields = 3;

// A mask's shift and width, for scaling its value to 8 bits.
struct MaskField {
    int shift = 0;
    int bits = 0;
};

// Counts the zeros below the lowest set bit, then the run of ones above them: 0x03E0 gives shift 5
// and bits 5. Set bits above a gap in the mask are ignored.
MaskField FieldOf(std::uint32_t mask) {
    MaskField f;
    // A zero mask has no set bit to stop at, so the loop below would never end.
    if (mask == 0) return f;
    while (!(mask & 1u)) {
        mask >>= 1;
        ++f.shift;
    }
    while (mask & 1u) {
        mask >>= 1;
        ++f.bits;
    }
    return f;
}

// Scales to 0..255, rounding to nearest: in a 5-bit field 16 gives (16 * 255 + 15) / 31 = 132, and
// 31 gives 255. The product is 64-bit so that wide fields do not overflow. The early return for an
// empty field also avoids a division by zero.
std::uint32_t Channel(std::uint32_t value, MaskField f) {
    if (f.bits == 0) return 0;
    // Shifting a 32-bit value by 32 is undefined, so a full-width field starts from 0 and the
    // subtraction wraps it to all ones.
    const std::uint32_t v = (value >> f.shift) & ((f.bits >= 32 ? 0u : (1u << f.bits)) - 1u);
    const std::uint32_t top = f.bits >= 32 ? 0xFFFFFFFFu : (1u << f.bits) - 1u;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(v) * 255u + top / 2) / top);
}

}  // namespace

bool DescribeDibHeader(ByteView packed, DibLayout& layout) {
    // Drops what an earlier call left, since some fields, such as the masks, are set only for
    // certain formats.
    layout = DibLayout{};
    std::uint32_t headerSize = 0;
    // Once the whole declared header is known to be present, the fixed offsets read in either
    // branch below lie inside it.
    if (!packed.U32(0, headerSize) || !packed.Holds(0, headerSize)) return false;
    std::uint16_t planes = 0, bitCount = 0;
    if (headerSize == kCoreHeaderSize) {
        layout.coreHeader = true;
        layout.width = packed.U16At(4);
        layout.height = packed.U16At(6);
        planes = packed.U16At(8);
        bitCount = packed.U16At(10);
    } else if (headerSize >= kInfoHeaderSize) {
        std::int32_t height = packed.I32At(8);
        layout.width = packed.I32At(4);
        // This value has no positive counterpart in 32 bits, so the negation below would overflow.
        if (height == INT32_MIN) return false;
        layout.topDown = height < 0;
        layout.height = height < 0 ? -height : height;
        planes = packed.U16At(12);
        bitCount = packed.U16At(14);
        layout.compression = packed.U32At(16);
        layout.pixelsPerMetreX = packed.I32At(24);
        layout.pixelsPerMetreY = packed.I32At(28);
        layout.colourCount = packed.U32At(32);
    } else {
        return false;
    }
    layout.bitCount = bitCount;
    if (planes != 1 || layout.width <= 0 || layout.height <= 0) return false;
    // The product is formed in 64 bits because two large 32-bit sizes can overflow 32.
    if (static_cast<std::uint64_t>(layout.width) * static_cast<std::uint64_t>(layout.height) >
        kBitmapPixelLimit)
        return false;
    switch (bitCount) {
        case 1:
        case 4:
        case 8:
        case 24:
            if (layout.compression != kCompressionNone) return false;
            break;
        case 16:
        case 32:
            if (layout.compression != kCompressionNone && layout.compression != kCompressionBitFields)
                return false;
            break;
        default:
            return false;
    }
    std::size_t offset = headerSize;
    if (layout.compression == kCompressionBitFields) {
        // Masks follow a 40-byte header; longer headers hold them inside.
        const std::size_t at = headerSize == kInfoHeaderSize ? headerSize : 40;
        if (!packed.Holds(at, 12)) return false;
        for (int i = 0; i < 3; ++i) layout.masks[i] = packed.U32At(at + 4 * i);
        // Masks stored after the header push the colour table on, from offset 40 to 52.
        if (headerSize == kInfoHeaderSize) offset += 12;
    } else if (bitCount == 16) {
        // Without masks in the data, a 16-bit pixel is split 5-5-5 and its top bit goes unused.
        layout.masks[0] = 0x7C00;
        layout.masks[1] = 0x03E0;
        layout.masks[2] = 0x001F;
    } else if (bitCount == 32) {
        layout.masks[0] = 0xFF0000;
        layout.masks[1] = 0x00FF00;
        layout.masks[2] = 0x0000FF;
    }
    if (bitCount <= 8) {
        const std::size_t full = std::size_t{1} << bitCount;
        // A count of 0 stands for a full table, 16 entries at 4 bits, and the core header has no
        // count field at all.
        if (layout.colourCount == 0 || layout.coreHeader) layout.colourCount = full;
        if (layout.colourCount > full) return false;
    } else if (layout.colourCount > 256) {
        return false;
    }
    const std::size_t entry = layout.coreHeader ? 3 : 4;
    layout.colourTable = offset;
    if (!packed.Holds(offset, layout.colourCount * entry)) return false;
    // A table in a bitmap deeper than 8 bits is not used for decoding, but it still has to be
    // stepped over to reach the rows.
    layout.bits = offset + layout.colourCount * entry;
    // Rounds a row up to whole 32-bit words: 3 pixels of 24 bits make 72 bits, and (72 + 31) / 32
    // * 4 = 12 bytes.
    layout.stride = (static_cast<std::size_t>(layout.width) * bitCount + 31) / 32 * 4;
    return true;
}

bool DescribeDib(ByteView packed, DibLayout& layout) {
    if (!DescribeDibHeader(packed, layout)) return false;
    const std::uint64_t image =
        static_cast<std::uint64_t>(layout.stride) * static_cast<std::uint64_t>(layout.height);
    // The 64-bit size is compared first, so the cast to size_t cannot cut it short where size_t is
    // 32 bits.
    return image <= packed.Size() && packed.Holds(layout.bits, static_cast<std::size_t>(image));
}

// Each result pixel holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, with the top
// byte 0.
pellora::PixelImage DecodeDib(ByteView packed, const DibLayout& layout) {
    pellora::PixelImage image;
    image.width = layout.width;
    image.height = layout.height;
    image.pixels.assign(static_cast<std::size_t>(layout.width) * layout.height, 0);
    const std::size_t entry = layout.coreHeader ? 3 : 4;
    auto colour = [&](std::size_t index) -> std::uint32_t {
        // An index beyond a short table becomes black instead of picking up bytes that follow the
        // table.
        if (index >= layout.colourCount) return 0;
        const std::size_t at = layout.colourTable + index * entry;
        std::uint8_t b = 0, g = 0, r = 0;
        packed.U8(at, b);
        packed.U8(at + 1, g);
        packed.U8(at + 2, r);
        return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
    };
    const MaskField red = FieldOf(layout.masks[0]), green = FieldOf(layout.masks[1]),
                    blue = FieldOf(layout.masks[2]);
    for (int row = 0; row < layout.height; ++row) {
        const std::size_t stored = layout.bits + static_cast<std::size_t>(row) * layout.stride;
        // Bottom-up data stores the lowest row first: with 10 rows, stored row 0 lands in output
        // row 9.
        const int y = layout.topDown ? row : layout.height - 1 - row;
        std::uint32_t* out = image.pixels.data() + static_cast<std::size_t>(y) * layout.width;
        const std::uint8_t* in = packed.Data() + stored;
        for (int x = 0; x < layout.width; ++x) {
            switch (layout.bitCount) {
                case 1:
                    // The leftmost pixel is in the highest bit: x = 10 reads byte 1 shifted right
                    // by 5.
                    out[x] = colour((in[x >> 3] >> (7 - (x & 7))) & 1u);
                    break;
                case 4:
                    // Even pixels are in the high half of the byte, odd ones in the low half.
                    out[x] = colour((in[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xFu);
                    break;
                case 8:
                    out[x] = colour(in[x]);
                    break;
                case 24:
                    out[x] = static_cast<std::uint32_t>(in[3 * x + 2]) << 16 |
                             static_cast<std::uint32_t>(in[3 * x + 1]) << 8 | in[3 * x];
                    break;
                default: {
                    // Builds the pixel from little-endian bytes, so that the masks apply whatever
                    // the machine's byte order.
                    const std::uint32_t v = layout.bitCount == 16
                                                ? static_cast<std::uint32_t>(in[2 * x] | in[2 * x + 1] << 8)
                                                : static_cast<std::uint32_t>(in[4 * x]) |
                                                      static_cast<std::uint32_t>(in[4 * x + 1]) << 8 |
                                                      static_cast<std::uint32_t>(in[4 * x + 2]) << 16 |
                                                      static_cast<std::uint32_t>(in[4 * x + 3]) << 24;
                    out[x] = Channel(v, red) << 16 | Channel(v, green) << 8 | Channel(v, blue);
                }
            }
        }
    }
    return image;
}

// On any result but Loaded, packed is left empty.
PictureFileStatus PackBitmapFile(ByteView file, PictureBytes& packed) {
    packed.clear();
    std::uint16_t signature = 0;
    if (!file.Holds(0, kFileHeaderSize) || !file.U16(0, signature) || signature != kBitmapSignature)
        return PictureFileStatus::WrongKind;
    const ByteView body = file.Sub(kFileHeaderSize, file.Size() - kFileHeaderSize);
    DibLayout layout;
    const std::uint32_t bitsAt = file.U32At(10);
    if (!DescribeDibHeader(body, layout) || bitsAt > file.Size()) return PictureFileStatus::Damaged;
    // The file header counts from the start of the file and layout.bits from after the 14 bytes,
    // hence the sum. With a 40-byte header and no table the rows are expected at 54; an offset of
    // 62 drops 8 bytes, while 54 or less takes the body as it stands.
    if (bitsAt > kFileHeaderSize + layout.bits) {
        // The bits lie apart from the colour table, where the file header says: close the gap.
        packed.assign(body.Data(), body.Data() + layout.bits);
        packed.insert(packed.end(), file.Data() + bitsAt, file.Data() + file.Size());
    } else {
        packed.assign(body.Data(), body.Data() + body.Size());
    }
    // The first check did not look at the rows, so the packed bytes are described afresh before
    // they count as loaded.
    if (DescribeDib(ByteView(packed), layout)) return PictureFileStatus::Loaded;
    packed.clear();
    return PictureFileStatus::Damaged;
}

PictureFileStatus LoadBitmapFile(const std::string& path, PictureBytes& packed) {
    PictureBytes file;
    packed.clear();
    if (!ReadPictureFile(path, file, kPictureFileLimit)) return PictureFileStatus::CannotOpen;
    return PackBitmapFile(ByteView(file), packed);
}

PictureBytes EncodePackedBitmap(const pellora::PixelImage& image) {
    PictureBytes out;
    if (image.Empty()) return out;
    // Pads a row to a multiple of 4: 5 pixels take 15 bytes and are stored in 16.
    const std::size_t stride = (static_cast<std::size_t>(image.width) * 3 + 3) / 4 * 4;
    const std::size_t size = stride * static_cast<std::size_t>(image.height);
    out.reserve(kInfoHeaderSize + size);
    PutU32(out, kInfoHeaderSize);
    PutI32(out, image.width);
    PutI32(out, image.height);
    PutU16(out, 1);
    PutU16(out, 24);
    PutU32(out, kCompressionNone);
    PutU32(out, static_cast<std::uint32_t>(size));
    for (int i = 0; i < 4; ++i) PutU32(out, 0);  // resolution and colours
    // The height was written as positive, which means bottom-up, so the last image row goes out
    // first.
    for (int y = image.height - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = image.At(x, y);
            out.push_back(static_cast<std::uint8_t>(p));
            out.push_back(static_cast<std::uint8_t>(p >> 8));
            out.push_back(static_cast<std::uint8_t>(p >> 16));
        }
        // Fills the row with zero bytes up to the stride, so the next one starts on a 4-byte
        // boundary.
        out.resize(start + stride, 0);
    }
    return out;
}

PictureBytes EncodeBitmapFile(const pellora::PixelImage& image) {
    PictureBytes packed = EncodePackedBitmap(image);
    if (packed.empty()) return packed;
    PictureBytes out;
    out.reserve(kFileHeaderSize + packed.size());
    PutU16(out, kBitmapSignature);
    PutU32(out, static_cast<std::uint32_t>(kFileHeaderSize + packed.size()));
    PutU32(out, 0);
    // The rows start right after the two headers, at 14 + 40 = 54, because a 24-bit bitmap is
    // written without a colour table.
    PutU32(out, static_cast<std::uint32_t>(kFileHeaderSize + kInfoHeaderSize));
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}
