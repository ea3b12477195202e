#pragma once
// The rules of the Project ID, Control and Convergence pages of the Analysis Settings, apart from
// their windows: the lines the Project ID page lists, the checks across the conductivity-change
// fields, the gas diffusion code and what a switch into or out of the plan view removes.

#include <cstdint>
#include <string>
#include <vector>

#include "model/ModelStore.h"

// Message ids the pages show.
constexpr int kMaxBelowMinChangeMessage = 1480;  // "Maximum change must be greater than minimum change."
constexpr int kRateOfChangeMessage = 1481;       // "The rate of change must be between 1 and 2."
constexpr int kPlanViewSwitchMessage =
    40007;  // "Switching to or from Plan View\nwill remove all q boundaries."

// The five "label TAB value" lines of the Project ID page: file name (after the last '\' or '/', or
// "(untitled)"), last saved date and time, analysis type and view.
std::vector<std::string> ProjectIdLines(const AnalysisSettings& analysis, const std::string& dataFilePath);

// Copies `text` into an 80-byte field as the page stores it: at most 79 characters, zero-filled.
void StoreSettingsText(char (&field)[80], const std::string& text);

// The cross checks of the conductivity change: 0 when the maximum is at least the minimum and the
// rate lies between 1 and 2 (both included); else the message of the first failure.
int CheckConductivityChange(double maxChange, double minChange, double rate);

// 1 oxygen, 2 radon, 0 none (also with Gas Diffusion checked but neither gas).
int GasDiffusionCode(bool gasDiffusion, bool oxygen, bool radon);

// Whether a change of view goes into or out of the plan view.
bool SwitchesPlanView(int oldView, int newView);

// Whether some edge carries a hydraulic (q) edge boundary condition.
bool HasHydraulicEdgeConditions(const DefineModelStore& model);

// Removes every hydraulic edge condition (value, function, modifier, flag) and the hydraulic condition
// of every node of type unit flux or unit flux with head at elevation.
void RemoveUnitFluxConditions(DefineModelStore& model);

// The number of Gauss regions per iteration: any whole number from 1 up to the largest 32-bit one,
// blanks around it allowed. False for anything else (a fraction, a sign alone, 0, an overflow).
bool ParseGaussRegions(const char* text, std::int32_t& value);
