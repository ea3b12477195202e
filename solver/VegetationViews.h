#pragma once
// The vegetation and runoff routines' view of the solver's store (numerics/vegetation/VegetationModel.h):
// the vegetation fields of the nodes, the leaf-area-index, root-depth and plant-moisture-limiting
// functions and the surface water of the climate nodes. Installed beside the other views of the store.

void InstallVegetationViews();
void RemoveVegetationViews();
