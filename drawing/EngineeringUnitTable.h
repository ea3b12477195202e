#pragma once
// What one engineering unit measures on the page and on paper, and its keyword in the page file and
// the profile.

#include "framework/EngineeringUnits.h"

// Page units (0.1 mm) that one unit covers at scale 1:1 and zoom 1; 0 for a code outside the five.
constexpr double PageUnitsPerUnit(EngineeringUnit unit) {
    switch (unit) {
        case EngineeringUnit::Metres:
            return 10000.0;
        case EngineeringUnit::Centimetres:
            return 100.0;
        case EngineeringUnit::Millimetres:
            return 10.0;
        case EngineeringUnit::Feet:
            return 3048.0;
        case EngineeringUnit::Inches:
            return 254.0;
    }
    return 0.0;
}

// Centimetres of paper per unit at 1:1.
constexpr double PaperCmPerUnit(EngineeringUnit unit) {
    return PageUnitsPerUnit(unit) / 100.0;
}

// Units per centimetre of paper at 1:1, as the page extents take them.
constexpr double UnitsPerPaperCm(EngineeringUnit unit) {
    switch (unit) {
        case EngineeringUnit::Metres:
            return 0.01;
        case EngineeringUnit::Centimetres:
            return 1.0;
        case EngineeringUnit::Millimetres:
            return 10.0;
        case EngineeringUnit::Feet:
            return 0.03280839895013123;
        case EngineeringUnit::Inches:
            return 0.39370078740157477;
    }
    return 0.0;
}

// "M", "CM", "MM", "FT", "IN"; "" for a code outside the five.
constexpr const char* EngineeringUnitKeyword(EngineeringUnit unit) {
    switch (unit) {
        case EngineeringUnit::Metres:
            return "M";
        case EngineeringUnit::Centimetres:
            return "CM";
        case EngineeringUnit::Millimetres:
            return "MM";
        case EngineeringUnit::Feet:
            return "FT";
        case EngineeringUnit::Inches:
            return "IN";
    }
    return "";
}

constexpr bool IsEngineeringUnit(EngineeringUnit unit) {
    return PageUnitsPerUnit(unit) != 0.0;
}
constexpr bool IsPaperUnit(EngineeringUnit unit) {
    return unit == EngineeringUnit::Millimetres || unit == EngineeringUnit::Inches;
}
