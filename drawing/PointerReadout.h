#pragma once
// The status-bar readouts of the pointer in both drawing programs: "X: " and "Y: " with the model
// coordinate in the page's digit count and the engineering unit's suffix ("m", "cm", "mm", an
// apostrophe for feet, a double quote for inches).

#include <string>

#include "drawing/PageSettings.h"

void FormatPointerReadouts(const PageSettings& settings, double x, double y, std::string& xText,
                           std::string& yText);
