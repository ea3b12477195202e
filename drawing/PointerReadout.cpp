/*
 * Builds both readouts in one string buffer: FormatDigits fills it for x and then for y, with each
 * axis's own digit count, and the prefix and the shared unit suffix are joined around it.
 */
#include "drawing/PointerReadout.h"

#include "framework/NumberDisplay.h"

namespace {

const char* UnitSuffix(EngineeringUnit unit) {
    switch (unit) {
        case EngineeringUnit::Metres:
            return "m";
        case EngineeringUnit::Centimetres:
            return "cm";
        case EngineeringUnit::Millimetres:
            return "mm";
        case EngineeringUnit::Feet:
            return "'";
        case EngineeringUnit::Inches:
            return "\"";
    }
    // A unit outside the listed enumerators gets no suffix.
    return "";
}

}  // namespace

void FormatPointerReadouts(const PageSettings& settings, double x, double y, std::string& xText,
                           std::string& yText) {
    const char* suffix = UnitSuffix(settings.scale.unit);
    std::string number;
    FormatDigits(x, number, settings.mapping.digitsX);
    xText = "X: " + number + suffix;
    FormatDigits(y, number, settings.mapping.digitsY);
    yText = "Y: " + number + suffix;
}
