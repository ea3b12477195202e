/*
 * Holds the helpers that turn view options and font fields into their stored form and back, and
 * the program's single page settings and page hooks. The profile code and other callers work on
 * records they pass in.
 */
#include "drawing/PageSettings.h"

#include <algorithm>
#include <cstring>

#include "drawing/PageDefaults.h"
#include "drawing/PageHooks.h"
#include "framework/DataFileLines.h"

void NormaliseNumberSteps(ViewOptions& view) {
    for (ViewOption step : {ViewOption::NodeNumberStep, ViewOption::ElementNumberStep})
        if (view[step] <= 0) view[step] = 1;
}

std::string FormatViewOptions(const ViewOptions& view) {
    std::string text;
    for (int value : view.values) {
        if (!text.empty()) text += ' ';
        text += std::to_string(value);
    }
    return text;
}

void ScanViewOptions(const std::string& text, ViewOptions& view) {
    // The pointers follow the order of ViewOption, so the text's numbers land on the options by
    // position.
    int* v = view.values.data();
    ScanFields(text, "%d %d %d %1d %d %d %d %d %d %d %d %d %d %d %d %d %d %d", v, v + 1, v + 2, v + 3, v + 4,
               v + 5, v + 6, v + 7, v + 8, v + 9, v + 10, v + 11, v + 12, v + 13, v + 14, v + 15, v + 16,
               v + 17);
    NormaliseNumberSteps(view);
}

void SetFaceName(LogFont& font, std::string_view face) {
    // One byte is held back for the terminating zero. `face` must not view this same field, which
    // is cleared before the copy.
    std::size_t length = std::min(face.size(), sizeof font.faceName - 1);
    // Never end inside a character: continuation bytes of UTF-8 are 10xxxxxx.
    if (length < face.size())
        while (length > 0 && (static_cast<unsigned char>(face[length]) & 0xC0) == 0x80) --length;
    std::memset(font.faceName, 0, sizeof font.faceName);
    std::memcpy(font.faceName, face.data(), length);
}

void SetFontStyle(LogFont& font, int weight, int italic, int charSet, int pitchAndFamily) {
    font.weight = weight;
    // The casts keep the low eight bits, so 256 becomes 0.
    font.italic = static_cast<std::uint8_t>(italic);
    font.charSet = static_cast<std::uint8_t>(charSet);
    font.pitchAndFamily = static_cast<std::uint8_t>(pitchAndFamily);
    font.outPrecision = 0;
    font.clipPrecision = 16;
    font.quality = 2;
}

PageSettings& ThePageSettings() {
    // Built on the first call; later calls return the same record with its changes.
    static PageSettings settings = BuiltInPageSettings();
    return settings;
}

PageHooks& ThePageHooks() {
    static PageHooks hooks;
    return hooks;
}
