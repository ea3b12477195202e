#pragma once
// String-table ids the climate data set editor shows.

enum ClimateStringId : int {
    kStringNumber = 1051,             // "Data value must be a valid floating point number."
    kStringNumberAboveZero = 1052,    // "... number > 0."
    kStringNumberNotNegative = 1053,  // "... number >= 0."
    kStringIntegerAboveZero = 1055,   // "Data value must be an integer > 0."
    kStringNoClimateData = 1483,
    kStringClimateDateInvalid = 1484,
    kStringClimateNotNamed = 3033,  // "(not named)"
    kStringClimateDayRange = 3034,
    kStringClimateRowsRefused = 3035,  // format: refused row count, line of the first
};
