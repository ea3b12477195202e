#pragma once
// String ids (solver string table) of the vegetation and runoff routines.

// "The vegetation and surface-water tables of the run are not ready."
constexpr int kVegetationModelMissingMessage = 9751;
// "Node %ld has vegetation but no root depth on day %d; its plants take up no water while they have no
// roots."
constexpr int kNoRootDepthMessage = 9752;
// "%s Function %d holds a negative value.\nVerify data file with PELLORA DEFINE."
constexpr int kNegativeVegetationValueMessage = 9753;
// "%s Function %d has its points out of order.\nVerify data file with PELLORA DEFINE."
constexpr int kVegetationPointsOutOfOrderMessage = 9754;
// "Node %ld refers to %s Function %d, which is not in the data file.\nVerify data file with PELLORA DEFINE."
constexpr int kVegetationFunctionMissingMessage = 9755;
