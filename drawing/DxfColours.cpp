// The 256 colours of the DXF colour index and the matching of the drawing's colours to them.

#include <array>
#include <cmath>

#include "drawing/DxfWriter.h"

namespace {

using pellora::ColourRef;
using pellora::PaletteRgb;

constexpr int kFirstHueIndex = 10;
constexpr int kHueCount = 24;  // in steps of 15 degrees from red
constexpr int kLevelsPerHue = 5;
constexpr std::array<int, kLevelsPerHue> kLevels = {255, 189, 129, 104, 79};
constexpr std::array<int, 6> kGreys = {51, 80, 105, 130, 190, 255};  // entries 250 to 255
constexpr int kWhiteIndex = 7;
// Larger than the greatest possible distance, 3 * 255 * 255 = 195075, so the first entry that is
// not skipped becomes the best so far.
constexpr int kSearchStartDistance = 655360;

// The full colour of a hue at brightness 255: the standard hue circle with full saturation.
std::array<double, 3> HueColour(int hue) {
    // The circle has six sectors of 60 degrees, and f is the way through one. Hue 3 is 45 degrees:
    // sector 0 with f = 0.75, giving red 1, green 0.75, blue 0.
    const double sector = hue * 15.0 / 60.0;
    const int s = static_cast<int>(sector);
    const double f = sector - s;
    switch (s) {
        case 0:
            return {1.0, f, 0.0};
        case 1:
            return {1.0 - f, 1.0, 0.0};
        case 2:
            return {0.0, 1.0, f};
        case 3:
            return {0.0, 1.0 - f, 1.0};
        case 4:
            return {f, 0.0, 1.0};
        default:
            return {1.0, 0.0, 1.0 - f};
    }
}

// A full colour (pale = false) or a pale one, whose other components lie at two thirds of the level.
ColourRef HueEntry(int hue, int level, bool pale) {
    const std::array<double, 3> c = HueColour(hue);
    int rgb[3];
    for (int k = 0; k < 3; ++k) {
        const double full = 255.0 * c[static_cast<std::size_t>(k)];
        const double at255 = pale ? 170.0 + (255.0 - 170.0) * c[static_cast<std::size_t>(k)] : full;
        // The component is truncated at brightness 255 first and again after scaling, and both
        // cuts shape the result. Hue 2 at level 189 has green 127.5, cut to 127, then 94.1, cut to
        // 94. Its pale form goes from 212.5 to 212 and then to 157.
        rgb[k] = static_cast<int>(std::trunc(static_cast<int>(at255) * level / 255.0));
    }
    return PaletteRgb(rgb[0], rgb[1], rgb[2]);
}

std::array<ColourRef, 256> MakeTable() {
    std::array<ColourRef, 256> t{};
    const ColourRef fixed[kFirstHueIndex] = {
        PaletteRgb(0, 0, 0),       PaletteRgb(255, 0, 0),     PaletteRgb(255, 255, 0),
        PaletteRgb(0, 255, 0),     PaletteRgb(0, 255, 255),   PaletteRgb(0, 0, 255),
        PaletteRgb(255, 0, 255),   PaletteRgb(255, 255, 255), PaletteRgb(65, 65, 65),
        PaletteRgb(128, 128, 128),
    };
    for (int i = 0; i < kFirstHueIndex; ++i) t[static_cast<std::size_t>(i)] = fixed[i];
    // Ten entries per hue, from bright to dark, with the full colour before its pale one. Hue 2,
    // second level, pale lands at 10 + 20 + 2 + 1 = 33. The last hue ends at 249, just below the
    // greys.
    for (int hue = 0; hue < kHueCount; ++hue)
        for (int level = 0; level < kLevelsPerHue; ++level)
            for (int pale = 0; pale < 2; ++pale)
                t[static_cast<std::size_t>(kFirstHueIndex + hue * 10 + level * 2 + pale)] =
                    HueEntry(hue, kLevels[static_cast<std::size_t>(level)], pale == 1);
    // The first two hues as the table has always given them.
    const ColourRef red[10] = {PaletteRgb(255, 0, 0),     PaletteRgb(255, 170, 170), PaletteRgb(189, 0, 0),
                               PaletteRgb(189, 126, 126), PaletteRgb(129, 0, 0),     PaletteRgb(129, 86, 86),
                               PaletteRgb(104, 0, 0),     PaletteRgb(104, 69, 69),   PaletteRgb(79, 0, 0),
                               PaletteRgb(79, 53, 53)};
    const ColourRef orange[10] = {
        PaletteRgb(255, 63, 0), PaletteRgb(255, 191, 170), PaletteRgb(189, 46, 0), PaletteRgb(189, 141, 126),
        PaletteRgb(129, 31, 0), PaletteRgb(129, 96, 86),   PaletteRgb(104, 25, 0), PaletteRgb(104, 78, 69),
        PaletteRgb(79, 19, 0),  PaletteRgb(79, 59, 53)};
    // This must follow the loop above, because the literals differ from the formula in places: the
    // darkest pale red is 53 in green and blue, where 170 * 79 / 255 would be cut to 52.
    for (int i = 0; i < 10; ++i) {
        t[static_cast<std::size_t>(10 + i)] = red[i];
        t[static_cast<std::size_t>(20 + i)] = orange[i];
    }
    for (std::size_t i = 0; i < kGreys.size(); ++i) t[250 + i] = PaletteRgb(kGreys[i], kGreys[i], kGreys[i]);
    return t;
}

const std::array<ColourRef, 256>& Table() {
    static const std::array<ColourRef, 256> table = MakeTable();
    return table;
}

}  // namespace

pellora::ColourRef DxfColourTableEntry(int index) {
    // An index outside the table gives 0 instead of a read past its end.
    return index >= 0 && index < 256 ? Table()[static_cast<std::size_t>(index)] : 0;
}

// Finds the entry with the smallest squared RGB distance. The comparison is strict, so the lowest
// index wins a tie: pure red gives 1, although entry 10 is the same colour.
int NearestDxfColour(int red, int green, int blue) {
    const bool grey = red == green && green == blue;
    const bool blackOrWhite = grey && (red == 0 || red == 255);
    int best = kSearchStartDistance, bestIndex = 0;
    for (int i = 0; i < 256; ++i) {
        const ColourRef c = Table()[static_cast<std::size_t>(i)];
        const int r = pellora::RedOf(c), g = pellora::GreenOf(c), b = pellora::BlueOf(c);
        const bool entryGrey = r == g && g == b;
        const bool entryBlackOrWhite = entryGrey && (r == 0 || r == 255);
        // A grey is matched to greys alone, and one between black and white does not fall onto
        // either end. A real colour may land on a middle grey but not on black or white, so a very
        // dark red stays visible as a colour. Grey 127 finds entry 9 (128) at distance 3.
        if (grey ? (!entryGrey || (!blackOrWhite && entryBlackOrWhite)) : entryBlackOrWhite) continue;
        const int distance = (r - red) * (r - red) + (g - green) * (g - green) + (b - blue) * (b - blue);
        if (distance < best) {
            best = distance;
            bestIndex = i;
            if (distance == 0) break;
        }
    }
    // Entries 7 and 255 are both white here. The search meets 7 first, and 255 is returned in its
    // place, so callers do not receive 7.
    return bestIndex == kWhiteIndex ? 255 : bestIndex;
}

int DxfColourOfRgb(pellora::ColourRef colour) {
    return NearestDxfColour(pellora::RedOf(colour), pellora::GreenOf(colour), pellora::BlueOf(colour));
}

// The colour alone decides; the pen's style and width have no effect on the result.
int DxfColourOfPen(const pellora::Pen& pen) {
    return DxfColourOfRgb(pen.colour);
}

int DxfColourOfBrush(const pellora::Brush& brush) {
    return DxfColourOfRgb(brush.colour);
}
