#pragma once
// Units of model coordinates and paper lengths, and the unit systems of the physical constants. The
// model, its data file and the page settings of both drawing programs share these codes.

// The unit of model coordinates (and, for a page, of the paper: millimetres or inches).
enum class EngineeringUnit : int { Metres = 1, Centimetres = 2, Millimetres = 3, Feet = 4, Inches = 5 };

// The unit systems of the physical constants, by index; each fixes the engineering unit that goes
// with it (metres, metres, feet).
enum UnitSystemIndex : int {
    kUnitsJoulesMetresSeconds = 0,
    kUnitsKilojoulesMetresDays = 1,
    kUnitsBtuFeetHours = 2
};
constexpr int kUnitSystemCount = 3;
