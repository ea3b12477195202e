#pragma once
// The built-in page settings and the program's reset to them or to the defaults the user saved.

#include "drawing/PageSettings.h"

// The built-in page font: Arial, height 50, weight 400, sizes 6, 6 and 10 points.
void ResetPageFont(PageFont& font);

// Gives the page, the scale, the view options, the grid, the page font, the display settings of the
// axes and the custom colours their built-in values: a 10.5 by 8 inch page with the model's origin
// 25 mm in from its lower-left corner, metres at 1:200 both ways. MaterialBoundaries and
// ContourSketchObjects, the axis titles, the sketch-text font and the zoom are left as they are.
void ApplyBuiltInPageSettings(PageSettings& settings);

// A record with the built-in settings, a zoom of 1 and its page mapping.
PageSettings BuiltInPageSettings();

// The program's page settings take their built-in values and then, with `useSavedDefaults`, the
// defaults saved in the profile (a malformed value there is skipped). The page mapping is recomputed
// and the axes rebuilt. Returns 1; 0 when the page mapping cannot be computed.
int ResetPageSettings(int useSavedDefaults);
