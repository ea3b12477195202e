#pragma once
// Ids of the messages and names the material editing shows.

constexpr int kNumberNotPositiveMessage = 1055;
constexpr int kMaterialInUseMessage = 1256;
constexpr int kIncompleteFunctionsMessage = 1279;  // %s: the analysis type's name
constexpr int kSteadyStateName = 1840;
constexpr int kTransientName = 1841;
constexpr int kConsolidationName = 1845;
constexpr int kDensityDependentName = 1846;
constexpr int kMaterialMemoryMessage = 1869;
constexpr int kMaterialNumberTooLargeMessage = 9711;
