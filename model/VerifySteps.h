#pragma once
// The single checks of VerifyModel, in the order it runs them. Each returns 0 when a stop was noticed
// or work memory ran out, else 1. Positions in the lines are 1-based table positions.

#include "model/VerifyProgress.h"

int VerifyNodesAttached(VerifyListener* dialog);
int VerifyInfiniteElements(VerifyListener* dialog);
int VerifySecondaryNodes(VerifyListener* dialog);
int VerifyElementAreas(VerifyListener* dialog);
int VerifyNullElements(VerifyListener* dialog);
int VerifyWaterContentFunctions(VerifyListener* dialog);
int VerifyFluxSections(VerifyListener* dialog);
int VerifyWaterTable(VerifyListener* dialog);
int VerifyProblemRange(VerifyListener* dialog);
