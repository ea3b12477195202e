#pragma once
// The colours of the shading intervals: a ramp from a start colour to an end colour, either along the
// hue circle in hue-lightness-saturation space (the longer or the shorter way, or once round from the
// start colour either way) or straight across red, green and blue. Every colour made here carries the
// palette-relative flag. Devices here show true colour, so the ramp colours are drawn as they are and
// no logical palette is built.

#include <cstdint>

#include "platform/core/Colour.h"

enum class ColourRampMethod : std::int32_t {
    WideSpectrum = 0,         // "Wide Rainbow": the longer way round the hue circle
    NarrowSpectrum = 1,       // "Narrow Rainbow": the shorter way
    Fade = 2,                 // red, green and blue each straight from start to end
    FullSpectrum = 3,         // once round from the start colour, hue falling
    FullSpectrumReverse = 4,  // once round, hue rising
};

struct HlsColour {
    float hue = 0.0f;  // degrees, 0 to 360
    float lightness = 0.0f;
    float saturation = 0.0f;
};

// Red, green and blue in 0 .. 1 to hue, lightness and saturation, and back.
HlsColour RgbToHls(float red, float green, float blue);
void HlsToRgb(const HlsColour& hls, float& red, float& green, float& blue);

// The colour at `t` (0 .. 1) of the ramp; a method outside the five gives the start colour.
pellora::ColourRef InterpolateShadingColour(std::int32_t method, pellora::ColourRef start, pellora::ColourRef end,
                                            float t);

// The colour of interval k of `intervals`: the ramp at k / (intervals - 1), at 0 when there is one.
pellora::ColourRef ShadingIntervalColour(std::int32_t method, pellora::ColourRef start, pellora::ColourRef end,
                                         int k, int intervals);
