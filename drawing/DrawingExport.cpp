/*
 * Turns a drawing into the bytes that leave the program and puts those bytes on disk. The two
 * metafile functions run the caller's draw function against a recorder and hand the recorded calls
 * to an encoder, so no window takes part. The modes for such a pass live in the shared drawing
 * state and are switched on just around the draw call. The bitmap functions are plain arithmetic,
 * and the writer takes finished bytes from whichever source and reports failures to the user
 * itself.
 */
#include "drawing/DrawingExport.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "drawing/DrawingState.h"
#include "drawing/DrawingStrings.h"
#include "drawing/EnhancedMetafile.h"
#include "drawing/MetafileRecorder.h"
#include "drawing/WindowsMetafile.h"
#include "framework/MessageBox.h"
#include "framework/ReplacementFile.h"
#include "framework/RunningProgram.h"

namespace {

constexpr int kNaturalLongSide = 1000;
constexpr std::uint16_t kUnitsPerInch = 254;  // one unit is a tenth of a millimetre

// Records the drawing of the area with the flags of a metafile pass set.
std::vector<pellora::DrawCall> RecordDrawing(const ExportArea& area, const DrawModelFunction& draw,
                                             bool oldStyle) {
    MetafileRecorder recorder;
    recorder.SetBackgroundMode(pellora::BackgroundMode::Transparent);
    {
        // The inner block ends the scope as soon as the drawing is done, and its destructor
        // restores the modes even when draw throws.
        const MetafilePassScope pass(oldStyle);
        draw(recorder, area.Rect());
    }
    return recorder.Calls();
}

}  // namespace

ExportArea ExportAreaOf(const PageMapping& mapping, double x1, double y1, double x2, double y2) {
    ExportArea area;
    area.lower =
        WorldToPage(mapping, static_cast<float>(std::min(x1, x2)), static_cast<float>(std::min(y1, y2)), 0);
    area.upper =
        WorldToPage(mapping, static_cast<float>(std::max(x1, x2)), static_cast<float>(std::max(y1, y2)), 0);
    return area;
}

PictureBytes DrawingEnhancedMetafile(const ExportArea& area, const DrawModelFunction& draw) {
    EmfLayout layout;
    layout.mapMode = 2;  // MM_LOMETRIC
    layout.windowOrigin = pellora::PagePoint{area.lower.x, area.upper.y};
    // Recorded units are tenths of a millimetre and the frame wants hundredths: a width of 1500
    // units gives 15000.
    layout.frame[2] = area.Width() * 10;
    layout.frame[3] = area.Height() * 10;
    return EncodeEnhancedMetafile(RecordDrawing(area, draw, false), layout);
}

PictureBytes DrawingPlaceableMetafile(const ExportArea& area, const DrawModelFunction& draw) {
    return EncodePlaceableMetafile(RecordDrawing(area, draw, true), area.lower, area.upper, kUnitsPerInch);
}

void BitmapNaturalSize(int width, int height, int& pixelsX, int& pixelsY) {
    // Zero becomes 1, so the division below is defined, and a negative size counts by its
    // magnitude. 2000 by 500 gives 1000 by 250.
    width = std::max(1, std::abs(width));
    height = std::max(1, std::abs(height));
    const int longer = std::max(width, height);
    pixelsX = std::max(1, static_cast<int>(kNaturalLongSide * (static_cast<double>(width) / longer)));
    pixelsY = std::max(1, static_cast<int>(kNaturalLongSide * (static_cast<double>(height) / longer)));
}

int BitmapFileSizeKB(int pixelsX, int pixelsY) {
    // Rows are padded to whole groups of 32 bits: 5 pixels need 120 bits, which become 128, or 16
    // bytes.
    const long long rowBytes = ((24LL * pixelsX + 31) & ~31LL) / 8;
    return static_cast<int>((rowBytes * pixelsY + 84) / 1024.0 + 0.5);
}

int WritePictureFile(const std::string& path, const PictureBytes& bytes) {
    CReplacementFile file;
    if (!file.Create(path)) {
        ShowStringMessageWithText(ViewWindowOwner(), kStringCannotOpenFile, path.c_str());
        return 0;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than asked, so the loop goes on from the count already
        // done.
        const ssize_t n = ::write(file.Descriptor(), bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // The order matters: with bytes missing the test is already true, and Commit is not reached.
    if (done < bytes.size() || file.Commit() != CReplacementFile::CommitResult::Committed) {
        file.Abandon();
        ShowStringMessageWithText(ViewWindowOwner(), kStringCannotWriteToDisk, path.c_str());
        return 0;
    }
    return 1;
}
