#pragma once
// Placeable Windows metafiles (.wmf): a 22-byte placeable header (key 0x9AC6CDD7, the picture's
// bounding box, its units per inch and a checksum), then a Windows metafile: an 18-byte header and
// records of 16-bit words, each record its length in words, its function and its parameters.
//
// Reading checks every length against the bytes there are: the header's and each record's length,
// and every count a record carries against that record's length. Writing turns the calls of a
// MetafileRecorder into records whose coordinates are kept inside 16 bits.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "drawing/BitmapPicture.h"
#include "drawing/PictureBytes.h"
#include "platform/core/RecordingDeviceContext.h"

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableHeaderSize = 22;
constexpr std::size_t kMetafileHeaderSize = 18;

struct PlaceableHeader {
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
    std::uint16_t unitsPerInch = 0;
    std::uint16_t checksum = 0;
};

// The exclusive or of the ten 16-bit words before the checksum of a placeable header.
std::uint16_t PlaceableChecksum(ByteView header);
// A placeable header with its checksum; the coordinates are limited to the 16-bit range.
PictureBytes MakePlaceableHeader(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                                 std::uint16_t unitsPerInch);
bool ReadPlaceableHeader(ByteView file, PlaceableHeader& header);

// One record of a Windows metafile: its function and its parameter bytes (inside the record).
struct WmfRecord {
    std::uint16_t function = 0;
    ByteView params;
};

// The metafile part of a file (after the placeable header when the key is there, else the whole
// bytes), checked: a header of 9 words, a size that fits, records whose lengths are at least 3 words
// and fit, ending at the end record or the end of the bytes. The number of object slots comes back
// in `objects`; `visit`, when given, sees each record in turn as it is checked. False for a metafile
// that does not hold together.
bool CheckWindowsMetafile(ByteView bytes, ByteView& metafile, std::uint16_t& objects,
                          const std::function<void(const WmfRecord&)>& visit = nullptr);

// Reads a placeable metafile file whole: WrongKind without the key, Damaged when it does not hold
// together (checked as above).
PictureFileStatus LoadPlaceableMetafile(const std::string& path, PictureBytes& bytes);
PictureFileStatus CheckPlaceableMetafile(ByteView bytes);

// A placeable metafile of the calls: the placeable header gives the box (page units as they are,
// limited to 16 bits) at `unitsPerInch`; the records hold the calls relative to the window origin,
// divided down so that the area (width, height, page units) fits 16 bits, with the window set so that
// the area fills the picture.
PictureBytes EncodePlaceableMetafile(const std::vector<pellora::DrawCall>& calls,
                                     pellora::PagePoint lowerLeft, pellora::PagePoint upperRight,
                                     std::uint16_t unitsPerInch);
