#pragma once
// Ids of the texts the boundary-condition tool and the review lists show.

constexpr int kHydraulicTypeNameBase = 320;  // + HydraulicBoundaryType, to 328
constexpr int kReviewFlagNameBase = 335;     // + review flag, to 337
constexpr int kThermalTypeNameBase = 533;    // + ThermalBoundaryType, to 534
constexpr int kNotApplicableText = 1864;     // "---"
constexpr int kPartialVegetationMessage = 61288;
constexpr int kGasTypeNameBase = 61296;  // + GasBoundaryType, to 61299
