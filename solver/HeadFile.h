#pragma once
// The result files of a step written from the nodes and the integration points: the head file
// (".qh": head, nodal water flux, cumulative volume, temperature, concentration and gas flux of every
// node) and the material-property file (".qm": pore-water pressure, conductivity, slope of the
// water-content function, water and ice content, vapour pressure and gas diffusion coefficient of
// every integration point).

// Writes the head file of the current step. 1, or 0 after its message (the run then ends).
[[nodiscard]] int WriteHeadFile();

// Writes the material-property file of the current step. 1, or 0 after its message.
[[nodiscard]] int WriteMaterialPropertyFile();
