#pragma once
// The rows of the Draw Cover Layers dialog: the cover already in the model read back as rows, the
// material of a layer, and the check of a row's fields before it is listed.

#include <vector>

#include "framework/FieldValidation.h"
#include "mesh/CoverLayers.h"

// Field ids of the row being edited, as the dialog's template names them.
struct CoverLayerFieldIds {
    int layer = 0;
    int yDivisions = 0;
    int depthLeft = 0;
    int depthRight = 0;
};

// The material of the first element of cover layer `layer` that holds the 0-based `node` and lies
// wholly between `xStart` and `xEnd` (ends included); 0 when there is none.
int FindCoverLayerMaterial(int layer, double xStart, double xEnd, long node);

// The cover between the tool's two points as rows, layer 1 first (layers 1 to 98, the numbers a row may
// hold): Y-divisions and thickness counted at the two end nodes. False when an end node cannot be found.
bool LoadCoverLayerRows(std::vector<CoverLayer>& rows);

// Checks the fields of a row in order and stops at the first failure, which is shown and its field
// selected: a layer number > 0 (1055), at least 2 Y-divisions (61286), thicknesses >= 0 (1053), not
// both 0 (61281). A row that thins to nothing over a segment its Y-divisions do not fit gets the
// warning 61282 with the nearest fitting value, which `adjustedYDivisions` receives; the dialog puts it
// in the field so that the next Copy adds the row. Returns 1 when the fields may form a row.
int CheckCoverLayerRow(CDialogFieldHost& dialog, const CoverLayerFieldIds& ids, int& adjustedYDivisions);
