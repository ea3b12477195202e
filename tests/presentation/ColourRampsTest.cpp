// The shading ramps: a fade across red, green and blue, and the ways round the hue circle.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Colour.h"
#include "presentation/ColourRamps.h"

namespace {

using pellora::ColourRef;
using pellora::PaletteRgb;

constexpr ColourRef kRed = PaletteRgb(255, 0, 0);
constexpr ColourRef kBlue = PaletteRgb(0, 0, 255);
constexpr ColourRef kCyan = PaletteRgb(0, 255, 255);

// Hue in degrees. RgbToHls takes channels from 0 to 1, hence the division by 255.
float HueOf(ColourRef c) {
    return RgbToHls(pellora::RedOf(c) / 255.0f, pellora::GreenOf(c) / 255.0f, pellora::BlueOf(c) / 255.0f).hue;
}

// The ramp functions take the method as a plain integer, not as the enumeration.
std::int32_t M(ColourRampMethod method) {
    return static_cast<std::int32_t>(method);
}

TEST(ColourRamps, FadeMovesEachChannelStraightAndCutsTowardZero) {
    const ColourRef mid = InterpolateShadingColour(M(ColourRampMethod::Fade), PaletteRgb(0, 0, 0),
                                                   PaletteRgb(255, 255, 255), 0.5f);
    // Half of 255 is 127.5, cut to 127.
    EXPECT_EQ(mid, PaletteRgb(127, 127, 127));
    const ColourRef down = InterpolateShadingColour(M(ColourRampMethod::Fade), PaletteRgb(200, 100, 0),
                                                    PaletteRgb(100, 200, 50), 0.25f);
    // A quarter of the way: red 200 - 25, green 100 + 25, blue 0 + 12.5 with the half cut off.
    EXPECT_EQ(down, PaletteRgb(175, 125, 12));
    EXPECT_EQ(mid >> 24, 2u);  // palette-relative
}

TEST(ColourRamps, SpectraPassTheHueOfTheirWayRoundAtTheMiddle) {
    // Hues are in degrees: red 0, cyan 180, blue 240. From red to blue the wide way is half of
    // 240, or 120; the narrow way is half of -120, which wraps to 300. A full spectrum turns
    // through 360 whatever the end colour, so the reverse case is a quarter turn up from blue: 240
    // + 90 = 330.
    struct Case {
        ColourRampMethod method;
        ColourRef start, end;
        float t;
        float hue;
    } cases[] = {
        {ColourRampMethod::WideSpectrum, kRed, kBlue, 0.5f, 120.0f},     // the longer way, through green
        {ColourRampMethod::NarrowSpectrum, kRed, kBlue, 0.5f, 300.0f},   // the shorter way, through magenta
        {ColourRampMethod::WideSpectrum, kRed, kCyan, 0.25f, 45.0f},     // half a turn: wide goes up
        {ColourRampMethod::NarrowSpectrum, kRed, kCyan, 0.25f, 315.0f},  // and narrow goes down
        {ColourRampMethod::FullSpectrum, kRed, kBlue, 0.5f, 180.0f},     // once round, cyan half way
        {ColourRampMethod::FullSpectrumReverse, kBlue, kRed, 0.25f, 330.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "method " << M(c.method) << " t " << c.t);
        const ColourRef colour = InterpolateShadingColour(M(c.method), c.start, c.end, c.t);
        // The colour holds whole-number channels, so the hue read back from it is slightly off the
        // exact one.
        EXPECT_NEAR(HueOf(colour), c.hue, 1.5f);
        EXPECT_EQ(colour >> 24, 2u);
    }
    EXPECT_EQ(InterpolateShadingColour(M(ColourRampMethod::WideSpectrum), kRed, kBlue, 0.5f), PaletteRgb(0, 255, 0));
    // A full turn ends at the hue it started from, so t = 0 and t = 1 both give red and the blue
    // end colour never shows.
    EXPECT_EQ(InterpolateShadingColour(M(ColourRampMethod::FullSpectrum), kRed, kBlue, 0.0f), kRed);
    EXPECT_EQ(InterpolateShadingColour(M(ColourRampMethod::FullSpectrum), kRed, kBlue, 1.0f), kRed);
}

TEST(ColourRamps, AGreyEndTakesTheHueOfTheOtherAndBlendsLightness) {
    const ColourRef grey = PaletteRgb(128, 128, 128);
    // Grey has no hue of its own. Taking blue's 240 for both ends keeps the hue still, where a
    // sweep from 0 would pass through other colours.
    const ColourRef c = InterpolateShadingColour(M(ColourRampMethod::WideSpectrum), grey, kBlue, 0.5f);
    EXPECT_NEAR(HueOf(c), 240.0f, 1.0f);
    // At hue 240 red and green are equal, and blue stands above them as long as some colour is
    // left.
    EXPECT_EQ(pellora::RedOf(c), pellora::GreenOf(c));
    EXPECT_GT(pellora::BlueOf(c), pellora::RedOf(c));
    // Both grey: grey all the way.
    const ColourRef g = InterpolateShadingColour(M(ColourRampMethod::NarrowSpectrum), PaletteRgb(0, 0, 0),
                                                 PaletteRgb(255, 255, 255), 0.5f);
    EXPECT_EQ(pellora::RedOf(g), pellora::BlueOf(g));
}

TEST(ColourRamps, IntervalColoursRunFromStartToEnd) {
    const int method = M(ColourRampMethod::Fade);
    EXPECT_EQ(ShadingIntervalColour(method, kRed, kBlue, 0, 1), kRed);  // one interval: the start colour
    EXPECT_EQ(ShadingIntervalColour(method, kRed, kBlue, 0, 5), kRed);
    EXPECT_EQ(ShadingIntervalColour(method, kRed, kBlue, 4, 5), kBlue);
    // Interval 2 of 5 lies at 2 / 4 = 0.5. It is the change that is cut toward zero, not the
    // result: red 255 - 127 = 128, blue 0 + 127 = 127.
    EXPECT_EQ(ShadingIntervalColour(method, kRed, kBlue, 2, 5), PaletteRgb(128, 0, 127));
}

TEST(ColourRamps, HlsRoundTripsThePrimaries) {
    // The last colour has three different channels, none of them 0 or 255, so the conversion is
    // also tried away from the pure hues.
    for (ColourRef c : {kRed, kBlue, kCyan, PaletteRgb(255, 255, 0), PaletteRgb(10, 200, 90)}) {
        const HlsColour hls = RgbToHls(pellora::RedOf(c) / 255.0f, pellora::GreenOf(c) / 255.0f, pellora::BlueOf(c) / 255.0f);
        float r, g, b;
        HlsToRgb(hls, r, g, b);
        // Compared on the 0 to 255 scale, so the tolerance is 0.6 of one channel step.
        EXPECT_NEAR(r * 255.0f, pellora::RedOf(c), 0.6f);
        EXPECT_NEAR(g * 255.0f, pellora::GreenOf(c), 0.6f);
        EXPECT_NEAR(b * 255.0f, pellora::BlueOf(c), 0.6f);
    }
}

}  // namespace
