#pragma once
// The decisions of the Draw Contours dialog that need no window: which controls are enabled for the
// fields as they stand, whether the values can be told apart in single precision, and whether a
// computation is large enough to ask first. The dialog (results/ui) shows what these say; its fields
// are checked by the dialogs' one scheme (framework/FieldValidation.h).

#include <cstdint>

// The contour and shading controls of the dialog and whether each is enabled.
struct ContourControlStates {
    bool rangeOk = false;     // the data range takes a nice increment: the group reads "Data Range"
    bool count = false;       // number of contours
    bool startValue = false;  // start, the contour group and the ending value
    bool increment = false;
    bool startColour = false;
    bool endColour = false;
    bool shading = false;  // method, colours per interval and the shading group
};

// The states for the data range, the number of contours `contours`, the shading method and whether
// colour shading is shown.
ContourControlStates ContourControlsFor(float minimum, float maximum, std::int32_t contours,
                                        std::int32_t method, bool shadingShown);

// The ending contour value start + (contours - 1) increment.
double EndingContourValue(float start, float increment, std::int32_t contours);

// Largest computations that go ahead without asking: contours times colours below 2000 and that
// product times the elements at most 34,999,999.
constexpr long long kMostContourShades = 2000;
constexpr long long kMostContourWork = 34999999;

// Whether contouring `contours` levels with `colours` per interval (1 when shading is not shown) over
// `elements` elements goes ahead without the long-computation warning.
bool ContourWorkIsSmall(std::int32_t contours, std::int32_t colours, long long elements);
