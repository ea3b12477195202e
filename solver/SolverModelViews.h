#pragma once
// The numerics' views of the solver's store: the soil model (numerics/properties/SoilModel.h), the
// equation model (numerics/equations/EquationNumbering.h), the assembly model
// (numerics/assembly/AssemblyModel.h) and the boundary model (numerics/boundary/BoundaryModel.h), each
// reading and writing the store's tables at every call. They are installed while the store's tables
// are allocated, beside the element kernel's mesh.

#include "numerics/properties/SoilModel.h"

// Installs the store's views as the numerics' models.
void InstallSolverModelViews();
// Removes those of them that are installed.
void RemoveSolverModelViews();

// The soil settings of the data file read last, as the numerics read them.
SoilSettings SolverSoilSettings();
