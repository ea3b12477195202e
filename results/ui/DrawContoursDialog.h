#pragma once
// The Draw Contours dialog: the modeless dialog of the Draw Contours tool. It chooses the contoured
// quantity, the contour levels (start, increment, number) and the shading (method, colours per
// interval, start and end colour). Apply recomputes while it stays open, OK commits and closes, Cancel
// puts back the settings it found (recomputing when Apply was used). Registered in DialogProcTable.

enum DrawContoursControl : int {
    kDrawContoursDialog = 2031,
    kParameterCombo = 2021,
    kDataRangeGroup = 2050,
    kDataMinimumText = 2026,
    kDataMaximumText = 2027,
    kContourRangeGroup = 2051,
    kStartValueEdit = 2023,
    kIncrementEdit = 2022,
    kContourCountEdit = 2024,
    kEndingValueText = 2025,
    kStartValueLabel = 2029,
    kIncrementLabel = 2030,
    kContourCountLabel = 2031,
    kEndingValueLabel = 2032,
    kShadingGroup = 2045,
    kMethodCombo = 1016,
    kMethodLabel = 2036,
    kColoursPerIntervalEdit = 2020,
    kColoursPerIntervalLabel = 2035,
    kStartColourSample = 1011,
    kEndColourSample = 1012,
    kStartColourButton = 1013,
    kEndColourButton = 1014,
    kStartColourLabel = 2033,
    kEndColourLabel = 2034,
    kApplyButton = 1019,
};

// The command the view bar posts when contour lines or shading are switched while the dialog
// is open.
constexpr int kContourViewChangedCommand = 199;

// Puts the dialog procedure into DialogProcTable.
void RegisterDrawContoursDialog();
