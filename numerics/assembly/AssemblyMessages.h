#pragma once
// String ids (solver string table) of the element matrices and the water-heat assemblies. Missing views
// or systems use kMessageEquationModelMissing, missing elements and nodes the soil model's messages.

// "Time step %d is not in the model."
constexpr int kMissingTimeStepMessage = 9440;
// "Element #%ld has a thickness of %g; it must be above 0.\nVerify data file with PELLORA DEFINE."
constexpr int kElementThicknessMessage = 9441;
// "The model of the run is not ready for the element matrices."
constexpr int kAssemblyModelMissingMessage = 9442;
