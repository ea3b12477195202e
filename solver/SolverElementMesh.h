#pragma once
// The element kernel's view of the solver's store (numerics/elements/ElementMesh.h): elements, node
// coordinates and the pole, read from the store's tables at each call.

// Installs the store's view as the kernel's mesh; done when the store's tables are allocated.
void InstallSolverElementMesh();
// Removes the store's view when it is the installed one; done when the tables are released.
void RemoveSolverElementMesh();
