#pragma once
// String ids (solver string table) of the soil-property and integration-point routines.

// "Invalid Data File Name."
constexpr int kInvalidDataFileNameMessage = 1074;
// "Insufficient available memory."
constexpr int kSoilOutOfMemoryMessage = 1138;
// "Active element with no Vol. Water Content Function.\nVerify data file with PELLORA DEFINE."
constexpr int kNoWaterContentFunctionMessage = 1156;
// "Element #%ld is not in the model."
constexpr int kSoilMissingElementMessage = 9501;
// "Element #%ld refers to node %ld, which is not in the model."
constexpr int kSoilMissingNodeMessage = 9502;
// "Element #%ld refers to material %d, which is not in the model."
constexpr int kSoilMissingMaterialMessage = 9503;
// "Material %d refers to %s function %d, which is not in the model.\nVerify data file with PELLORA DEFINE."
constexpr int kSoilMissingFunctionMessage = 9504;
// "The saturated water content of Vol. Water Content Function %d is %g; it must be below 1.\nVerify ..."
constexpr int kSaturatedWaterContentMessage = 9505;
// "The integration-point tables of the run are not ready."
constexpr int kGaussTablesNotReadyMessage = 9506;
// "Element #%ld has %d integration points; it can have 1, 3, 4 or 9."
constexpr int kInvalidPointCountMessage = 9507;
