#pragma once
// One integration point as the property routines see it: its element, material, table entries and the
// nodal values interpolated with the shape functions N.
//   yg = N . elevations (Y, or Z in the plan view)
//   pc = (N . current heads - yg) x gamma_w       the current pore-water pressure
//   pp = (N . previous-step heads - yg) x gamma_w  the pressure at the previous time step
//   Tc, Tp = N . current and previous-step temperatures
// It also keeps N and each slot's own current pressure, for the terms built from nodal values.

#include "numerics/NumericsConstants.h"
#include "numerics/points/GaussPointTables.h"
#include "numerics/properties/SoilModel.h"

struct ElementPointShare;

struct SoilPoint {
    CSoilModel* model = nullptr;
    const SoilSettings* settings = nullptr;  // the model's, taken once when the point is opened
    GaussPointTables* tables = nullptr;
    long element = 0;  // index from 0
    int point = 0;     // index in the element's rule
    SoilElement record{};
    SoilMaterial material{};
    long waterOffset = 0;
    long sequence = 0;  // waterOffset + point: index of the per-point tables
    long heatOffset = 0;
    long gasOffset = 0;
    double yg = 0.0;
    double pc = 0.0;
    double pp = 0.0;
    double Tc = 0.0;
    double Tp = 0.0;
    double N[8] = {};             // the shape functions at the point
    double nodePressure[8] = {};  // the current pore-water pressure of each slot's node
    double nodeY[8] = {};         // each slot's y, the elevation gravity acts on
    bool hasNode[8] = {};         // whether the slot holds a node
    // d K / d p of each slot's node at the point (K before anisotropy), where K follows the nodes'
    // pressures freely; 0 where it was limited, frozen, read or taken otherwise.
    double conductivitySlope[8] = {};
    // Whether K follows the nodes' current pressures freely (a time-stepping point, neither frozen,
    // read from a file nor on an infiltrating surface): the element may then build its conductance
    // between node pairs instead (numerics/assembly/PairConductance.h).
    bool conductivityFromNodes = false;
    // The material's water-content function once LoadPointWaterContent has found one.
    bool waterContentLoaded = false;
    bool hasWaterContent = false;
    WaterContentFunctionView<SolverCurvePoint> waterContent{};
    // What the water and the heat terms' vapour coefficients share, from the point's values as opened:
    // evaluated once per point.
    struct Vapour {
        double theta;      // water content
        double p;          // pressure (kPa)
        double T;          // temperature (C)
        double humidity;   // relative humidity
        double saturated;  // saturation vapour pressure (kPa)
        double D;          // vapour diffusion term
        double pv;         // vapour pressure (kPa)
    };
    bool vapourEvaluated = false;
    Vapour vapour{};
    // Shared with the element's other points during one pass over them; null for a point opened alone.
    ElementPointShare* share = nullptr;
    // theta at the pressures evaluated so far: the point's terms ask for the same few pressures (its
    // own, the previous step's, their mean, and those of frozen soil) again and again. Once every place
    // is taken, further pressures are evaluated each time (the nodal storage of an element with eight
    // nodes asks for sixteen).
    static constexpr int kRememberedContents = 12;
    mutable int rememberedContents = 0;
    mutable double rememberedPressure[kRememberedContents] = {};
    mutable double rememberedContent[kRememberedContents] = {};

    const SoilSettings& Settings() const { return *settings; }
    double& Water(WaterBlock block) { return Entry(tables->water, waterOffset, block); }
    double& Heat(HeatBlock block) { return Entry(tables->heat, heatOffset, block); }
    double& Gas(GasBlock block) { return Entry(tables->gas, gasOffset, block); }  // only with KeepsGas()
    bool KeepsGas() const { return tables->gasState; }

private:
    template <class Block>
    double& Entry(pellora::RecordTable<double>& table, long offset, Block block) {
        return table[static_cast<std::size_t>(GaussEntry(offset, record.pointCount, block, point))];
    }
};

// What the points of one element have in common within one pass over them: the element, its material,
// table offsets and nodes as its first point read them, and, found at the first point that asks, the
// conductivities of its nodes at their current pressures and whether it is an infiltrating surface
// element. None of these changes between the element's points, but all of them may change before the
// next pass: a share serves one pass over one element's points and must outlive the points opened with it.
struct ElementPointShare {
    bool opened = false;
    SoilPoint entries;  // the first point's entries, before interpolation
    SoilNode nodes[8] = {};
    double nodeElevation[8] = {};  // z in the plan view, y otherwise
    bool nodeConductivitiesKnown = false;
    double nodeK[8] = {};      // K of each node, in slot order with the empty slots left out
    double nodeSlope[8] = {};  // d log10 K / d p of the same nodes
    int infiltrating = -1;     // -1 until known, then 0 or 1
};

// Reads the element, its material and nodes, checks that the run's tables hold the point, and
// interpolates the nodal values with N. 1, or 0 after a message. `settings`, when given, are the model's
// as the caller already holds them (the model builds them at each request).
[[nodiscard]] int OpenSoilPoint(SoilPoint& point, const double N[8], long element, int index,
                                const SoilSettings* settings = nullptr);
// OpenSoilPoint for point `index` of an element whose points are opened in turn with the same `share`:
// the element, its material and its nodes are read at the first of them only.
[[nodiscard]] int OpenElementSoilPoint(SoilPoint& point, const double N[8], long element, int index,
                                       const SoilSettings* settings, ElementPointShare& share);

// Reads the element, its material and the table entries without interpolating (for the routines that
// take their values from the tables alone). 1, or 0 after a message.
[[nodiscard]] int OpenSoilPointEntries(SoilPoint& point, long element, int index,
                                       const SoilSettings* settings = nullptr);

// Reads node `number` of the point's element into node, and its elevation (z in plan view, y
// otherwise) into y. true, or false after a message naming the element.
[[nodiscard]] bool ReadPointNode(const SoilPoint& point, long element, int number, SoilNode& node, double& y);

// Loads the material's water-content function into the point (its points stay in a per-thread cache
// until the next load), once: the terms of one point share it. 1 with hasWaterContent telling whether the
// material has one; 0 after a message when it names a function that is not in the model.
[[nodiscard]] int LoadPointWaterContent(SoilPoint& point);

// theta of the point's water-content function at p1, p2 or their mean; 0 without one.
double PointWaterContent(const SoilPoint& point, double p1, double p2, WaterContentChoice choice);
// m_w at p1, p2 or their mean; 0 without a function.
double PointWaterContentSlope(const SoilPoint& point, double p1, double p2, WaterContentChoice choice);

// The pore-water suction of frozen soil per degree below the phase-change temperature.
inline double FreezingSuctionRate(AnalysisUnitSystem units) {
    return units == AnalysisUnitSystem::BtuHrftF ? kFreezingSuctionRateImperial : kFreezingSuctionRateMetric;
}

// Whether the analysis integrates over a time step (every type but SteadyState).
inline bool IsTimeStepping(AnalysisType type) { return type != AnalysisType::SteadyState; }
