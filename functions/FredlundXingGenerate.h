#pragma once
// "Generate" of the water-content editor: fits a, n and m of the attached Fredlund-Xing curve to the
// working points, starting from the values shown in 1078 to 1080.

#include "functions/FunctionEditorForm.h"

// Builds (suction, water content) pairs from the working points (suction 10^x with log suction, -x
// otherwise; pairs without a suction above 0 left out, the rest sorted by suction), fits, and attaches a
// new CFuncFredXing with the result, shown with five significant digits. Returns 1 when the fit
// converged; 0 after 61291 "The curve fit did not converge. ..." (the start values are attached and shown
// then).
int GenerateFredlundXingFit(FunctionEditorForm& dialog);
