/*
 * Fills page settings with built-in values, either in a fresh record or in the program's shared
 * one. Both ways compute the page mapping after the values are in place, so that it matches them.
 */
#include "drawing/PageDefaults.h"

#include "drawing/PageHooks.h"
#include "drawing/PageProfile.h"

namespace {

// 25 mm, in inches.
constexpr double kBuiltInOriginInches = 0.984251968503937;
// Used for red, green and blue alike, so the custom colours start as a dark grey.
constexpr int kBuiltInColourLevel = 63;

}  // namespace

void ResetPageFont(PageFont& font) {
    font.font = LogFont{};
    font.font.height = 50;
    font.font.weight = 400;
    font.font.clipPrecision = 16;
    font.font.quality = 2;
    SetFaceName(font.font, "Arial");
    font.nodeNumberSize = 6.0f;
    font.elementNumberSize = 6.0f;
    font.axesSize = 10.0f;
}

void ApplyBuiltInPageSettings(PageSettings& s) {
    ResetPageFont(s.font);
    s.page = PageSetup{EngineeringUnit::Inches, 10.5, 8.0, kBuiltInOriginInches, kBuiltInOriginInches};
    s.scale = EngineeringScale{EngineeringUnit::Metres, 200.0f, 200.0f, 1, kUnitsJoulesMetresSeconds};
    s.grid = GridSettings{0, 0, 1.0f, 1.0f};
    for (int i = 0; i < kViewOptionCount; ++i) {
        ViewOption option = static_cast<ViewOption>(i);
        // These two options are skipped, not cleared, so a reset keeps whatever they hold.
        if (option != ViewOption::MaterialBoundaries && option != ViewOption::ContourSketchObjects)
            s.view[option] = 1;
    }
    s.axes.left = 1;
    s.axes.right = 0;
    s.axes.top = 0;
    s.axes.bottom = 1;
    s.axes.numbers = 1;
    s.axes.incrementCountX = 0;
    s.axes.incrementCountY = 0;
    s.axes.xMinimum = s.axes.xMaximum = s.axes.yMaximum = s.axes.yMinimum = 0.0;
    s.customColours.fill(PaletteRgb(kBuiltInColourLevel, kBuiltInColourLevel, kBuiltInColourLevel));
}

PageSettings BuiltInPageSettings() {
    PageSettings settings;
    ApplyBuiltInPageSettings(settings);
    // ApplyBuiltInPageSettings does not touch the sketch-text font, so a new record takes over the
    // page font here.
    settings.sketchTextFont = settings.font.font;
    UpdatePageMapping(settings);
    return settings;
}

int ResetPageSettings(int useSavedDefaults) {
    PageSettings& settings = ThePageSettings();
    ApplyBuiltInPageSettings(settings);
    // Saved defaults go on top of the built-in values, so a skipped entry keeps the built-in one.
    // The result is dropped because the reset goes on either way.
    if (useSavedDefaults) (void)LoadDefaultPageSettings();
    int mapped = UpdatePageMapping();
    // The hook may be empty; the reset then finishes without rebuilding the axes.
    if (ThePageHooks().rebuildAxes) ThePageHooks().rebuildAxes();
    return mapped == 1 ? 1 : 0;
}
