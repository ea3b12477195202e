#pragma once
// The rules of the Zoom and Grid dialogs of both drawing programs. The zoom is shown as a whole
// percentage, with buttons for 50, 100, 150 and 200 %. The grid spacing is in model units and square
// on paper: y follows x by the ratio of the vertical to the horizontal scale denominators.

#include <string>

#include "drawing/PageSettings.h"

constexpr int kZoomPresetCount = 4;
constexpr double kZoomPresetPercents[kZoomPresetCount] = {50.0, 100.0, 150.0, 200.0};

// The index of the preset that equals `percent` exactly, or -1.
int ZoomPresetOfPercent(double percent);
// The percentage as the dialog writes it ("%3.0f"), and the number that text stands for.
std::string FormatZoomPercent(double percent);
double RoundZoomPercent(double percent);

// Spacing y of a spacing x and back (x is kept as a float, as the grid stores it).
double GridSpacingYOfX(const EngineeringScale& scale, double x);
double GridSpacingXOfY(const EngineeringScale& scale, double y);
// A spacing typed into the grid bar's x or y edit: the other follows the scales, and the grid is shown
// and snapped to. False when the spacing was already that.
bool SetGridSpacingFromBar(PageSettings& settings, bool isX, double value);
// A spacing in model units as it measures on paper, in millimetres or, on an inch page, inches.
void GridSpacingOnPaper(const PageSettings& settings, double& x, double& y);
// The real numbers of the dialogs' edits ("%1.5g").
std::string FormatGridSpacing(double value);
