#pragma once
// The water balance after every completed step of a transient run: each node's cumulative volumes, the
// climate nodes' infiltration and runoff, the mesh totals (Precip, Runoff, BCFluxes, SurfEvap,
// PlantTrans, Storage, Balance) and the balance line of the run dialog; with the runoff option, the
// routing of the runoff to the climate nodes downslope.

// The totals in the order of the water-balance file.
enum WaterBalanceTerm { kBalancePrecip, kBalanceRunoff, kBalanceBoundary, kBalanceEvaporation,
                        kBalanceTranspiration, kBalanceStorage, kBalanceError };

// Adds the current step to the balance (the storage term is added before, by AccumulateStorageChange).
// 1; 0 after "Cannot access memory." when the run's tables are missing.
[[nodiscard]] int ComputeWaterBalance();
