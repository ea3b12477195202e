#pragma once
// The water budget of a saved transient step: the cover-flux file (".qcf": flows through the base of
// every cover layer, the ground surface and every cover or climate node) and the water-balance file
// (".QEF": the mesh totals and every climate node's interval and cumulative climate fluxes). Writing the
// water-balance file closes the climate interval.

// 1, or 0 after its message.
[[nodiscard]] int WriteCoverFluxFile();
[[nodiscard]] int WriteWaterBalanceFile();
