#pragma once
// The page's engineering scale: the unit of model coordinates, the horizontal and vertical scales of
// the drawing and the unit system of the physical constants. One record for the program; the page
// file and the Scale dialog keep it.

#include "model/ModelRecords.h"

struct EngineeringScale {
    EngineeringUnit unit = EngineeringUnit::Metres;
    float horizontalScale = 200.0f;
    float verticalScale = 200.0f;
    int lockScales = 1;
    int unitSystem = kUnitsJoulesMetresSeconds;  // UnitSystemIndex
};

EngineeringScale& TheEngineeringScale();

// Lets the model read its units from the engineering scale (the defaults of a new model and the unit
// text of the data file), and a data file that has been read set them.
void ConnectEngineeringScaleToModel();
