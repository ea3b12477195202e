#pragma once
// String ids (solver string table) of the gas routines; the memory, node and edge messages are the
// boundary routines' (numerics/boundary/BoundaryMessages.h), the area messages the element kernel's.

// "The gas transfer of the run is not ready."
constexpr int kGasModelMissingMessage = 9771;
