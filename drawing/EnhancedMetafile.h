#pragma once
// Enhanced metafiles (.emf): a header record (its bounds, its frame in hundredths of a millimetre,
// the size of its reference device), then records of 32-bit words, each its type and its length in
// bytes. Reading checks the header and every record length against the bytes there are; writing
// turns the calls of a MetafileRecorder into records.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "drawing/BitmapPicture.h"
#include "drawing/PictureBytes.h"
#include "platform/core/RecordingDeviceContext.h"

struct EmfHeader {
    std::int32_t bounds[4] = {0, 0, 0, 0};  // device units: left, top, right, bottom
    std::int32_t frame[4] = {0, 0, 0, 0};   // 0.01 mm: left, top, right, bottom
    std::uint32_t bytes = 0;
    std::uint32_t records = 0;
    std::uint16_t handles = 0;
    std::int32_t devicePixels[2] = {0, 0};
    std::int32_t deviceMillimetres[2] = {0, 0};
};

struct EmfRecord {
    std::uint32_t type = 0;
    ByteView data;  // the whole record, its type and length included
};

// The header and records of an enhanced metafile, checked: the header record of at least 88 bytes
// with its signature, a reference device of positive size, records of at least 8 bytes whose lengths
// are multiples of 4 and fit, up to the end record; `visit`, when given, sees each record in turn as it
// is checked. False for one that does not hold together.
bool CheckEnhancedMetafile(ByteView bytes, EmfHeader& header,
                           const std::function<void(const EmfRecord&)>& visit = nullptr);

// Reads an enhanced metafile file whole: WrongKind when it is not one, Damaged when it does not hold
// together.
PictureFileStatus LoadEnhancedMetafile(const std::string& path, PictureBytes& bytes);

// How the recorded coordinates become the metafile's picture: the mapping mode written (MM_HIMETRIC,
// MM_LOMETRIC: logical units of 0.01 or 0.1 mm, y upwards) with its window origin, and the frame in
// 0.01 mm of the reference device.
struct EmfLayout {
    std::uint32_t mapMode = 2;  // MM_LOMETRIC
    pellora::PagePoint windowOrigin{0, 0};
    std::int32_t frame[4] = {0, 0, 0, 0};
};

// An enhanced metafile of the calls, laid out as given: its records hold the coordinates from the
// window origin (written as (0, 0)), so that readers that do not apply a window origin read the same
// picture. Its reference device has one pixel per hundredth of a millimetre.
PictureBytes EncodeEnhancedMetafile(const std::vector<pellora::DrawCall>& calls, const EmfLayout& layout);
