#pragma once
// The initial-condition files a transient run may start from: initial heads, initial conductivity
// from a material, initial pore-water pressures. Both the definition program and the solver classify
// their three names the same way.

#include <string>

// Which of the files exist.
enum class InitialConditionFileSet : int {
    None = 0,        // neither heads nor pore-water pressures (a conductivity file alone counts for nothing)
    Head = 1,        // heads alone
    HeadAndK = 2,    // heads and conductivity, without pore-water pressures
    PwpOnly = 3,     // pore-water pressures without heads
    HeadAndPwp = 4,  // heads and pore-water pressures
};

// Classifies the three file names by which files exist (members of project archives count); an empty
// name is a file that does not exist.
InitialConditionFileSet ClassifyInitialConditionFiles(const std::string& headFile,
                                                      const std::string& conductivityFile,
                                                      const std::string& porePressureFile);
