#pragma once
// The check the solver's data-file reader runs once the materials and functions are read, so that the
// integration-point routines never meet a function that is not there or a saturated water content that
// leaves no room for soil grains.

// 1 when every material's function numbers name functions of the installed model and every water-content
// function a material uses has a saturated water content below 1; otherwise 0 after one message.
[[nodiscard]] int CheckSoilMaterials();
