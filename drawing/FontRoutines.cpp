/*
 * Compares logical fonts field by field and builds a style word from weight and slant, keeping no
 * state.
 */
#include "drawing/FontRoutines.h"

#include <cstring>

namespace {

constexpr int kNormalWeight = 400;
// Bounds the comparison to the array, so a face name that fills it without a terminating zero is
// not read past its end.
constexpr std::size_t kFaceField = sizeof(pellora::LogFont::faceName);

}  // namespace

bool EqualLogFonts(const pellora::LogFont& a, const pellora::LogFont& b) {
    return a.escapement == b.escapement && a.orientation == b.orientation && a.weight == b.weight &&
           a.italic == b.italic && a.underline == b.underline && a.strikeOut == b.strikeOut &&
           a.charSet == b.charSet && a.outPrecision == b.outPrecision && a.clipPrecision == b.clipPrecision &&
           a.quality == b.quality && a.pitchAndFamily == b.pitchAndFamily &&
           std::strncmp(a.faceName, b.faceName, kFaceField) == 0;
}

std::string GetFontStyleName(const pellora::LogFont& font) {
    std::string style;
    if (font.weight > kNormalWeight) style = "Bold";
    // The blank follows only "Bold": weight 700 with italic gives "Bold Italic", weight 400 with
    // italic just "Italic".
    if (font.italic) style += style.empty() ? "Italic" : " Italic";
    return style.empty() ? "Regular" : style;
}
