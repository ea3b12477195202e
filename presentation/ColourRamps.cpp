/*
 * Computes the colours of a shading ramp. An interval number becomes a position t between 0 and 1,
 * and the method picks the ramp that turns t into a colour. The spectrum ramps convert to hue,
 * lightness and saturation, move there and convert back, while the fade works on the colour bytes
 * directly. Nothing is kept between calls, so colours can be asked for in any order.
 */
#include "presentation/ColourRamps.h"

#include <algorithm>

namespace {

using pellora::ColourRef;

constexpr std::uint32_t kPaletteRelative = 0x02000000u;

// A channel in 0 .. 1 back to a byte, cut toward zero.
std::uint32_t ChannelByte(float channel) {
    const float scaled = channel * 255.0f;
    // Written as a negated test so that NaN also gives 0; converting NaN to an integer would be
    // undefined.
    if (!(scaled > 0.0f)) return 0;
    return scaled >= 255.0f ? 255u : static_cast<std::uint32_t>(scaled);
}

ColourRef FromChannels(float red, float green, float blue) {
    return kPaletteRelative | ChannelByte(red) | ChannelByte(green) << 8 | ChannelByte(blue) << 16;
}

HlsColour HlsOf(ColourRef colour) {
    return RgbToHls(pellora::RedOf(colour) / 255.0f, pellora::GreenOf(colour) / 255.0f,
                    pellora::BlueOf(colour) / 255.0f);
}

ColourRef FromHls(const HlsColour& hls) {
    float red, green, blue;
    HlsToRgb(hls, red, green, blue);
    return FromChannels(red, green, blue);
}

// One channel as a function of hue: it rises from m1 to m2 over 0 to 60 degrees, stays there to
// 180 and falls back by 240. One wrap is enough because callers shift a hue of 0 to 360 by at most
// 120. For hue 0, red looks at 120 and gets m2, green at 0 and blue at 240 get m1.
float HueComponent(float m1, float m2, float x) {
    if (x > 360.0f) x -= 360.0f;
    if (x < 0.0f) x += 360.0f;
    if (x < 60.0f) return m1 + (m2 - m1) * x / 60.0f;
    if (x < 180.0f) return m2;
    if (x < 240.0f) return m1 + (m2 - m1) * (240.0f - x) / 60.0f;
    return m1;
}

float HueGoingDown(float h1, float h2, float down, float t) {
    if (h1 >= h2) return h1 + (h2 - h1) * t;
    // Going down from 30 to 330 is 60 degrees through zero: at t = 0.75 the hue is 30 - 45 = -15,
    // wrapped to 345.
    const float hue = h1 - down * t;
    return hue < 0.0f ? hue + 360.0f : hue;
}

float HueGoingUp(float h1, float h2, float up, float t) {
    if (h2 >= h1) return h1 + (h2 - h1) * t;
    const float hue = h1 + up * t;
    return hue > 360.0f ? hue - 360.0f : hue;
}

ColourRef SpectrumColour(bool wide, ColourRef start, ColourRef end, float t) {
    const HlsColour a = HlsOf(start), b = HlsOf(end);
    HlsColour result;
    result.lightness = a.lightness + (b.lightness - a.lightness) * t;
    result.saturation = a.saturation + (b.saturation - a.saturation) * t;
    if (result.saturation == 0.0f) {
        result.hue = 360.0f;
    } else if (!(a.saturation > 0.0f)) {
        // A grey end has no hue of its own, only the 0 that RgbToHls leaves, so the other end's
        // hue is held; otherwise the ramp would swing towards red.
        result.hue = b.hue;
    } else if (!(b.saturation > 0.0f)) {
        result.hue = a.hue;
    } else {
        // From hue 30 to 330, down is 60 and up is 300, so the narrow ramp falls and the wide one
        // rises. Equal hues make both 0, and the hue then stays put in either ramp.
        const float down = a.hue >= b.hue ? a.hue - b.hue : a.hue + 360.0f - b.hue;
        const float up = b.hue >= a.hue ? b.hue - a.hue : b.hue + 360.0f - a.hue;
        // The wide ramp takes the longer way (up at exactly half a turn), the narrow one the shorter.
        const bool downwards = wide ? down > up : !(down > up);
        result.hue = downwards ? HueGoingDown(a.hue, b.hue, down, t) : HueGoingUp(a.hue, b.hue, up, t);
    }
    return FromHls(result);
}

// Lightness and saturation stay those of the start, so a grey start gives one grey throughout, and
// t = 1 comes back to the starting hue.
ColourRef FullTurnColour(bool reverse, ColourRef start, float t) {
    HlsColour hls = HlsOf(start);
    if (reverse) {
        hls.hue += 360.0f * t;
        if (hls.hue > 360.0f) hls.hue -= 360.0f;
    } else {
        hls.hue -= 360.0f * t;
        if (hls.hue < 0.0f) hls.hue += 360.0f;
    }
    return FromHls(hls);
}

}  // namespace

HlsColour RgbToHls(float red, float green, float blue) {
    const float mx = std::max({red, green, blue});
    const float mn = std::min({red, green, blue});
    HlsColour hls;
    hls.lightness = (mx + mn) / 2.0f;
    // Grey: hue and saturation stay 0, and the divisions by d below are avoided.
    if (mx == mn) return hls;
    const float d = mx - mn;
    hls.saturation = hls.lightness > 0.5f ? d / (2.0f - mx - mn) : d / (mx + mn);
    float hue;
    if (red == mx) hue = (green - blue) / d;
    else if (green == mx) hue = (blue - red) / d + 2.0f;
    else hue = (red - green) / d + 4.0f;
    hue *= 60.0f;
    if (hue < 0.0f) hue += 360.0f;
    hls.hue = hue;
    return hls;
}

void HlsToRgb(const HlsColour& hls, float& red, float& green, float& blue) {
    const float l = hls.lightness, s = hls.saturation;
    const float m2 = l > 0.5f ? l + s - l * s : l * (1.0f + s);
    const float m1 = 2.0f * l - m2;
    if (s == 0.0f) {
        red = green = blue = l;
        return;
    }
    red = HueComponent(m1, m2, hls.hue + 120.0f);
    green = HueComponent(m1, m2, hls.hue);
    blue = HueComponent(m1, m2, hls.hue - 120.0f);
}

ColourRef InterpolateShadingColour(std::int32_t method, ColourRef start, ColourRef end, float t) {
    switch (static_cast<ColourRampMethod>(method)) {
    case ColourRampMethod::Fade: {
        auto channel = [t](int a, int b) {
            // The signed difference is cut toward zero: from 200 to 101 at t = 0.5, -49.5 becomes
            // -49 and the channel 151.
            return static_cast<std::uint32_t>(a + static_cast<int>(static_cast<float>(b - a) * t)) & 0xFFu;
        };
        return kPaletteRelative | channel(pellora::RedOf(start), pellora::RedOf(end)) |
               channel(pellora::GreenOf(start), pellora::GreenOf(end)) << 8 |
               channel(pellora::BlueOf(start), pellora::BlueOf(end)) << 16;
    }
    case ColourRampMethod::WideSpectrum:
        return SpectrumColour(true, start, end, t);
    case ColourRampMethod::NarrowSpectrum:
        return SpectrumColour(false, start, end, t);
    case ColourRampMethod::FullSpectrum:
        return FullTurnColour(false, start, t);
    case ColourRampMethod::FullSpectrumReverse:
        return FullTurnColour(true, start, t);
    }
    return start | kPaletteRelative;
}

ColourRef ShadingIntervalColour(std::int32_t method, ColourRef start, ColourRef end, int k, int intervals) {
    // Five intervals put k = 0, 2 and 4 at t = 0, 0.5 and 1, so both end colours are reached.
    const float t = intervals > 1 ? static_cast<float>(k) / static_cast<float>(intervals - 1) : 0.0f;
    return InterpolateShadingColour(method, start, end, t);
}
