/*
 * Holds the decisions of the Preferences dialog as tables and plain functions. While the dialog is
 * open, one table ties its boxes to view options and another names the box that follows a click.
 * On OK the gathered choice is written to the page settings and, if asked for, to the sketch
 * texts. The page font must be complete before it is passed on to the texts.
 */
#include "editor/DefinePreferences.h"

#include <cstdio>

#include "drawing/SketchTextEditing.h"
#include "framework/Rounding.h"
#include "resources/define/DefineIds.h"

namespace {

// The page font draws its angles counter-clockwise whatever the device's orientation.
constexpr std::uint8_t kLeftHandedAngles = 16;
constexpr double kSizeStep = 0.1;
constexpr int kRoundNearest = 1;

// A row works in one direction: ticking Nodes leaves its numbers alone, and unticking the numbers
// leaves Nodes ticked.
struct Coupling {
    int control;
    bool ticked;  // the click that moves the partner
    int partner;
};
constexpr Coupling kCouplings[] = {
    {IDC_PREF_NODE_NUMBERS, true, IDC_PREF_NODES},
    {IDC_PREF_NODES, false, IDC_PREF_NODE_NUMBERS},
    {IDC_PREF_ELEMENT_NUMBERS, true, IDC_PREF_ELEMENTS},
    {IDC_PREF_ELEMENTS, false, IDC_PREF_ELEMENT_NUMBERS},
};

}  // namespace

const std::array<PreferenceViewBox, 16>& PreferenceViewBoxes() {
    static const std::array<PreferenceViewBox, 16> boxes = {{
        {IDC_PREF_NODES, ViewOption::Nodes},
        {IDC_PREF_NODE_NUMBERS, ViewOption::NodeNumbers},
        {IDC_PREF_ELEMENTS, ViewOption::Elements},
        {IDC_PREF_ELEMENT_NUMBERS, ViewOption::ElementNumbers},
        {IDC_PREF_COVER_DETAIL, ViewOption::CoverDetail},
        {IDC_PREF_BOUNDARY_CONDITIONS, ViewOption::BoundaryConditions},
        {IDC_PREF_INITIAL_CONDITIONS, ViewOption::InitialConditions},
        {IDC_PREF_INFINITE_SYMBOLS, ViewOption::InfiniteSymbols},
        {IDC_PREF_MATERIAL_BOUNDARIES, ViewOption::MaterialBoundaries},
        {IDC_PREF_MATERIAL_COLOURS, ViewOption::MaterialColours},
        {IDC_PREF_FLUX_SECTIONS, ViewOption::FluxSections},
        {IDC_PREF_WATER_TABLE, ViewOption::InitialWaterTable},
        {IDC_PREF_SKETCH_OBJECTS, ViewOption::SketchObjects},
        {IDC_PREF_AXES, ViewOption::Axes},
        {IDC_PREF_PICTURES, ViewOption::Pictures},
        {IDC_PREF_CONTOUR_SKETCH_OBJECTS, ViewOption::ContourSketchObjects},
    }};
    return boxes;
}

int PreferenceSizeIndex(float size) {
    // Comparing for equality is sound because the offered whole numbers are exact as floats. 12 is
    // found at position 11, while 12.5 gives -1.
    for (std::size_t i = 0; i < kPreferenceSizes.size(); ++i)
        if (size == static_cast<float>(kPreferenceSizes[i])) return static_cast<int>(i);
    return -1;
}

std::string PreferenceSizeText(float size) {
    // Even the largest float needs only 43 characters in this format, sign and end mark included.
    char text[48];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(size));
    return text;
}

float RoundedPreferenceSize(double typed) {
    // Changes the typed value in place: 11.26 becomes 11.3.
    RoundToIncrement(typed, kSizeStep, kRoundNearest);
    return static_cast<float>(typed);
}

// The partner takes the same state as the clicked box. Both outputs stay untouched when the result
// is false.
bool CoupledPreferenceBox(int control, bool ticked, int& partner, bool& partnerTicked) {
    for (const Coupling& c : kCouplings)
        if (c.control == control && c.ticked == ticked) {
            partner = c.partner;
            partnerTicked = ticked;
            return true;
        }
    return false;
}

void ApplyDefinePreferences(const DefinePreferencesChoice& choice, PageSettings& page,
                            std::vector<SketchText>& texts) {
    page.font.font = choice.font;
    // Set before the texts are converted, so that they receive the font with the flag.
    page.font.font.clipPrecision |= kLeftHandedAngles;
    if (choice.convertSketchFonts) ApplyPageFontToSketchText(page.font.font, texts);
    // An option missing from the list keeps its value.
    for (const auto& [option, on] : choice.viewItems) page.view[option] = on ? 1 : 0;
    page.view[ViewOption::NodeNumberStep] = 1;
    page.view[ViewOption::ElementNumberStep] = 1;
    page.font.nodeNumberSize = RoundedPreferenceSize(choice.sizes[0]);
    page.font.elementNumberSize = RoundedPreferenceSize(choice.sizes[1]);
    page.font.axesSize = RoundedPreferenceSize(choice.sizes[2]);
}
