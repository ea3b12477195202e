#pragma once
// Display names of the unit systems of the physical constants, as the data file's ANALYSIS line
// carries them; the solver picks its units from the first letter.

#include <string>

// "J/s/m/C" for unit system 0, "kJ/day/m/C" for 1, "Btu/hr/ft/F" for 2 (strings 11010-11012), and
// an empty text for any other value. The texts are loaded from the string table once and kept.
const std::string& GetConductivityUnitText(int unitSystem);
