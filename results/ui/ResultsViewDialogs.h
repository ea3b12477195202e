#pragma once
// The two modal view dialogs of the results presentation: Element Regions (which materials' elements
// take part in the picture, and infinite elements) and Draw Vectors (the scale of the velocity arrows).
// Registered in DialogProcTable.

enum ElementRegionsControl : int {
    kElementRegionsDialog = 2037,
    kMaterialList = 691,
    kInfiniteElementsCheck = 645,
};

enum DrawVectorsControl : int {
    kDrawVectorsDialog = 2041,
    kMaximumVelocityText = 640,
    kMaximumLengthEdit = 740,
    kInchesRadio = 676,
    kMillimetresRadio = 677,
    kMagnificationEdit = 741,
};

void RegisterResultsViewDialogs();
