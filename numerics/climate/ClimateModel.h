#pragma once
// What the climate surface and the thermosyphon and convective boundaries read and write of the solver's
// model store beyond the views of the soil model (node states, settings) and the boundary model (boundary
// fields, options): the climate node records, the climate days, the current time step and the records of
// the heat-exchange devices. The store implements CClimateModel and installs it for the life of its
// tables; tests install a small model of their own. Node numbers count from 1, climate-node indexes
// from 0.

#include "numerics/climate/DayPatterns.h"
#include "numerics/climate/SnowPackState.h"

// One climate node as the surface balance reads and writes it. Depths of water of a step are millimetres,
// negative for a loss; the interval sums run from the last saved step (the water-balance file then adds
// them to the run's totals and clears them).
struct ClimateSurfaceNode {
    int nodeNumber;
    double x, y;  // the node's coordinates (read only)
    double albedo;
    double lastSnowfallTime;  // days since the start of the climate data of the last step with snowfall
    double netRadiation;  // W/m2 of the step; with the potential-evaporation source its equivalent per second
    double stepPrecipitation;  // water reaching the soil: rain, or the snow pack's outflow under snow
    double stepPotentialEvaporation;
    double stepEvaporation;
    double stepTranspiration;
    double stepRunoff;
    double contributingLength;  // boundary length of the node (read only)
    double coverThickness;      // depth of the cover below the node, 0 without cover layers (read only)
    double surfaceWater;        // volume routed onto the node for this step (read only)
    double pondingHead;         // level of the pond over the node's catchment (read only)
    bool pondLevelSet;          // the runoff routing has given the node's catchment a pond level (read only)
    SnowPackState snow;
    double intervalNetRadiation;  // MJ/m2
    double intervalPrecipitation;
    double intervalPotentialEvaporation;
    double intervalEvaporation;
    double intervalTranspiration;
    double intervalGroundHeat;   // MJ/m2
    double intervalSnowOutflow;  // m
};

// The head a climate node under water is held at: the level of the pond over its catchment, never below
// the ground; the ground itself while the runoff routing has given it no pond.
inline double PondedSurfaceHead(const ClimateSurfaceNode& node, double elevation) {
    return node.pondLevelSet && node.pondingHead > elevation ? node.pondingHead : elevation;
}

// A thermosyphon, as its record of the THERMOSYPHON section gives it.
struct ThermosyphonDevice {
    int nodeNumber;
    double heatRateDivisor;
    double activationAirTemperature;      // works while the air is not warmer
    double minimumTemperatureDifference;  // no heat flows while node and air differ by less
    double constantCoefficient;           // heat per time per degree
    double area;                          // of the radiator, m2 (ft2 in the imperial system)
    int variableHeatRemoval;              // 1: the coefficient follows the day's wind
};

// A convective pipe or surface, as its record of the PIPESURFACE section gives it.
struct PipeSurfaceDevice {
    int nodeNumber;
    double diameter;
    double heatTransferCoefficient;  // heat per time per unit length (or area) per degree
    double ambientTemperature;
};

class CClimateModel {
public:
    virtual ~CClimateModel() = default;
    virtual int ClimateNodeCount() const = 0;
    // The climate node at `index`; false when there is none.
    virtual bool ReadClimateNode(int index, ClimateSurfaceNode& node) const = 0;
    // Writes back every field but those marked read only.
    virtual bool WriteClimateNode(int index, const ClimateSurfaceNode& node) = 0;
    // The climate days and settings; a day count of 0 when the model has none.
    virtual ClimateDaySeries Days() const = 0;
    // Model time units per day, and whether the run steps adaptively.
    virtual double UnitsPerDay() const = 0;
    virtual bool AdaptiveStepping() const = 0;
    // Increment and elapsed time at the end of the current step; false when there is no current step.
    virtual bool ReadCurrentStep(double& increment, double& elapsedTime) const = 0;
    // The device record that begins with node number `node`; false when there is none.
    virtual bool FindThermosyphon(int node, ThermosyphonDevice& device) const = 0;
    virtual bool FindPipeSurface(int node, PipeSurfaceDevice& device) const = 0;
};

// The installed model, or nullptr.
CClimateModel* CurrentClimateModel();
// Installs a model (nullptr removes it) and returns the one it replaces.
CClimateModel* InstallClimateModel(CClimateModel* model);
