/*
 * Turns picture files into shared images and works out where and how large a picture lies in the
 * model. LoadPictureImage reads and checks a file silently, and LoadPictureFile adds the messages
 * and stores the result in the entry, also for pictures that the page-file reader brings in. The
 * natural size is computed from the loaded image, so an entry must be loaded before it can be
 * placed. The kind stored with the image, not the file's extension, decides how its bytes are read
 * from then on.
 */
#include "drawing/Pictures.h"

#include <algorithm>
#include <cmath>

#include "drawing/DrawingStrings.h"
#include "drawing/EnhancedMetafile.h"
#include "drawing/WindowsMetafile.h"
#include "framework/MessageBox.h"
#include "framework/RunningProgram.h"

namespace {

constexpr double kMetresPerInch = 0.0254;
constexpr double kMetresPerHundredthMillimetre = 0.00001;
constexpr double kMetresPerPixelWithoutResolution = 0.0003058104;

// Expects metres and converts once at the end of the size calculation; a unit without a case of
// its own leaves the value in metres.
double MetresToUnit(double metres, EngineeringUnit unit) {
    switch (unit) {
        case EngineeringUnit::Centimetres:
            return metres * 100.0;
        case EngineeringUnit::Millimetres:
            return metres * 1000.0;
        case EngineeringUnit::Feet:
            return metres * 3.28084;
        case EngineeringUnit::Inches:
            return metres * 39.37008;
        default:
            return metres;
    }
}

}  // namespace

// The cast is not checked at run time, so whatever is stored in node.image must be a PictureImage,
// as LoadPictureFile stores it.
const PictureImage* ImageOf(const PictureNode& node) {
    return static_cast<const PictureImage*>(node.image.get());
}

DxfFitPage DxfFitPageOf(const PageSetup& page) {
    // A page in inches is converted, so 8.5 by 11 becomes 215.9 by 279.4; for other units the
    // numbers are taken as millimetres already.
    const double factor = page.unit == EngineeringUnit::Inches ? 25.4 : 1.0;
    return DxfFitPage{page.width * factor, page.height * factor};
}

PictureFileStatus LoadPictureImage(const std::string& path, PictureKind kind, const DxfFitPage& page,
                                   std::shared_ptr<const PictureImage>& image) {
    auto made = std::make_shared<PictureImage>();
    PictureFileStatus status = PictureFileStatus::WrongKind;
    switch (kind) {
        case PictureKind::PlaceableMetafile:
            made->kind = kind;
            status = LoadPlaceableMetafile(path, made->bytes);
            break;
        case PictureKind::EnhancedMetafile:
            made->kind = kind;
            status = LoadEnhancedMetafile(path, made->bytes);
            break;
        case PictureKind::Dxf:
            // The converted drawing is stored as an enhanced metafile, so later code needs no case
            // for Dxf.
            made->kind = PictureKind::EnhancedMetafile;
            status = ConvertDxfToMetafile(path, page, made->bytes);
            break;
        case PictureKind::Bitmap:
            made->kind = kind;
            status = LoadBitmapFile(path, made->bytes);
            if (status == PictureFileStatus::Loaded) {
                // The layout has to be filled before the pixels can be decoded with it. A bitmap
                // whose layout cannot be described counts as damaged although its file was read.
                if (DescribeDib(ByteView(made->bytes), made->layout))
                    made->pixels = DecodeDib(ByteView(made->bytes), made->layout);
                else
                    status = PictureFileStatus::Damaged;
            }
            break;
        default:
            break;
    }
    // The caller's pointer is replaced only on success, so an image it held before survives a
    // failed load.
    if (status == PictureFileStatus::Loaded) image = std::move(made);
    return status;
}

int LoadPictureFile(PictureNode& node, const DxfFitPage& page) {
    const PictureKind kind = PictureKindFromExtension(node.path);
    if (kind == PictureKind::Unsupported) {
        ShowStringMessage(ViewWindowOwner(), kStringImageTypeNotSupported);
        return 0;
    }
    std::shared_ptr<const PictureImage> image;
    switch (LoadPictureImage(node.path, kind, page, image)) {
        case PictureFileStatus::Loaded:
            // The kind is read before the pointer is moved away on the next line. For a DXF file
            // it becomes EnhancedMetafile, while the path keeps its extension and so still selects
            // the conversion at the next load.
            node.kind = image->kind;
            node.image = std::move(image);
            return 1;
        case PictureFileStatus::CannotOpen:
            ShowStringMessageWithText(ViewWindowOwner(), kStringCannotOpenFile, node.path.c_str());
            return 0;
        case PictureFileStatus::WrongKind:
            // Only a placeable metafile has its own message for the wrong kind; the other kinds
            // fall through to the message for a damaged file.
            if (kind == PictureKind::PlaceableMetafile) {
                ShowStringMessage(ViewWindowOwner(), kStringBadMetafileFormat);
                return 0;
            }
            [[fallthrough]];
        case PictureFileStatus::Damaged:
            ShowStringMessageWithText(ViewWindowOwner(), kStringDamagedPicture, node.path.c_str());
            return 0;
    }
    return 0;
}

void InstallPictureLoading() {
    // The page settings are read when a picture is loaded, not when the hook is installed. The
    // result of the load is ignored and Keep is returned either way, so a failed picture stays in
    // the list without an image.
    ThePictureHooks().loadReadPicture = [](PictureNode& node) {
        // An entry whose kind the path does not give is refused by the reader itself.
        if (node.found) LoadPictureFile(node, DxfFitPageOf(ThePageSettings().page));
        return PictureLoadResult::Keep;
    };
}

bool GetPictureNaturalSize(const PictureNode& node, const PageMapping& mapping, double& width,
                           double& height) {
    // Set to zero first, so that each early return leaves 0 in both outputs.
    width = height = 0.0;
    const PictureImage* image = ImageOf(node);
    if (!image) return false;
    const double hs = mapping.horizontalScale, vs = mapping.verticalScale;
    const ByteView bytes(image->bytes);
    switch (image->kind) {
        case PictureKind::PlaceableMetafile: {
            PlaceableHeader h;
            // A header with zero units per inch has no physical size, and the divisions below
            // would be by zero.
            if (!ReadPlaceableHeader(bytes, h) || h.unitsPerInch == 0) return false;
            // Units become inches, then metres, then model length by the scale. A width of 1440 at
            // 1440 units per inch is 1 inch; at a scale of 100 that is 2.54 m, or about 8.33 in
            // feet.
            width = std::abs(h.right - h.left) / static_cast<double>(h.unitsPerInch) * hs * kMetresPerInch;
            height = std::abs(h.bottom - h.top) / static_cast<double>(h.unitsPerInch) * vs * kMetresPerInch;
            break;
        }
        case PictureKind::EnhancedMetafile: {
            EmfHeader h;
            if (!CheckEnhancedMetafile(bytes, h)) return false;
            // The frame is in hundredths of a millimetre: 21000 across is 0.21 m, and 21 m at a
            // scale of 100. Widening to double before the subtraction keeps extreme frame values
            // from overflowing an integer.
            width = (static_cast<double>(h.frame[2]) - h.frame[0]) * hs * kMetresPerHundredthMillimetre;
            height = (static_cast<double>(h.frame[3]) - h.frame[1]) * vs * kMetresPerHundredthMillimetre;
            break;
        }
        case PictureKind::Bitmap: {
            const DibLayout& l = image->layout;
            // Each axis decides for itself whether the file gives a resolution. At 3000 pixels per
            // metre, 600 pixels are 0.2 m; without a resolution, 1000 pixels count as about 0.306
            // m, both before the scale.
            width = l.pixelsPerMetreX > 0 ? l.width / static_cast<double>(l.pixelsPerMetreX) * hs
                                          : l.width * hs * kMetresPerPixelWithoutResolution;
            height = l.pixelsPerMetreY > 0 ? l.height / static_cast<double>(l.pixelsPerMetreY) * vs
                                           : l.height * vs * kMetresPerPixelWithoutResolution;
            break;
        }
        default:
            return false;
    }
    width = MetresToUnit(width, mapping.unit);
    height = MetresToUnit(height, mapping.unit);
    return true;
}

int FindPictureAt(const SketchObjects& objects, double x, double y, ObjectOwner own) {
    // Counts down from the end because the front-most picture is the last entry. The test comes
    // before the decrement takes effect in the body, so an empty list ends at once and the
    // unsigned index never wraps inside the loop.
    for (std::size_t i = objects.pictures.size(); i-- > 0;) {
        const PictureNode& p = objects.pictures[i];
        if (p.kind == PictureKind::ObjectsLayer || p.owner != own || !p.placed) continue;
        if (p.x1 == p.x2 || p.y1 == p.y2) continue;
        // The corners may be in either order, for instance after scaling with a negative factor,
        // so each pair is sorted for the test.
        if (x >= std::min(p.x1, p.x2) && x <= std::max(p.x1, p.x2) && y >= std::min(p.y1, p.y2) &&
            y <= std::max(p.y1, p.y2))
            return static_cast<int>(i);
    }
    return -1;
}

bool PlacePicture(SketchObjects& objects, std::size_t index, double x, double y, const PageMapping& mapping) {
    // The index is unsigned, so a -1 from a search, once converted, is also caught here.
    if (index >= objects.pictures.size()) return false;
    PictureNode& p = objects.pictures[index];
    double w = 0.0, h = 0.0;
    // The size is fetched before the entry is changed, so a picture without an image keeps its old
    // corners and placed state.
    if (!GetPictureNaturalSize(p, mapping, w, h)) return false;
    p.x1 = static_cast<float>(x);
    p.y1 = static_cast<float>(y);
    p.x2 = static_cast<float>(x + w);
    p.y2 = static_cast<float>(y + h);
    p.placed = 1;
    return true;
}
