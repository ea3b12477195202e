#include "numerics/points/WaterPointTerms.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "curves/SolverCurves.h"
#include "numerics/NumericsConstants.h"
#include "numerics/points/SoilPoint.h"
#include "numerics/properties/DecadePower.h"
#include "numerics/properties/SoilMessages.h"
#include "numerics/properties/TemperatureMemo.h"
#include "numerics/properties/VapourProperties.h"

namespace {

// log10 K of the material's conductivity function at each of `count` pressures, and where `slope` is
// given d log10 K / d p (0 beyond the curve's ends, where it is held); false after a message when the
// function is missing.
bool MaterialLogConductivities(const SoilPoint& point, const double* p, int count, double* logK,
                               double* slope = nullptr) {
    const SolverCurvePoint* rows = nullptr;
    int n = 0;
    const int number = point.material.conductivityFunction;
    if (number <= 0 || !point.model->ViewFunctionPoints(SoilFunctionKind::Conductivity, number, rows, n)) {
        ShowFormattedMessage(point.model->MessageOwner(), kSoilMissingFunctionMessage, point.record.material,
                             "hydraulic conductivity", number);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        logK[i] = EvaluateFunctionCurve(rows, n, p[i], CurveEvaluationKind::Spline, 0.0, 0.0);
        if (slope != nullptr)
            slope[i] = n >= 2 && p[i] > rows[0].x && p[i] < rows[n - 1].x
                           ? EvaluateFunctionSlope(rows, n, p[i])
                           : 0.0;
    }
    return true;
}

bool MaterialLogConductivity(const SoilPoint& point, double p, double& logK) {
    return MaterialLogConductivities(point, &p, 1, &logK);
}

// log10 of K interpolated to the point from the conductivities of the element's nodes at their own current
// pressures, sum N_i K(p_i), kept between the smallest and the largest nodal K (mid-side nodes give
// negative weights); records d K / d p_i in the point while K is not held at such a bound. Unlike K at
// the interpolated pressure, it does not vanish between a wet and a dry node, so a wetting front crosses
// an element in one step. False after a message.
bool NodalInterpolatedLogConductivity(SoilPoint& point, double& logK) {
    double p[8], nodeK[8], nodeSlope[8];
    int slot[8], count = 0;
    const bool plan = point.Settings().analysisView == AnalysisView::Plan;
    for (int k = 0; k < 8; ++k) {
        if (!point.hasNode[k]) continue;
        p[count] = plan && point.nodePressure[k] < 0.0 ? 0.0 : point.nodePressure[k];
        slot[count++] = k;
    }
    if (count == 0) return MaterialLogConductivity(point, point.pc, logK);
    ElementPointShare* share = point.share;
    if (share != nullptr && share->nodeConductivitiesKnown) {
        std::copy(share->nodeK, share->nodeK + count, nodeK);
        std::copy(share->nodeSlope, share->nodeSlope + count, nodeSlope);
    } else {
        double nodeLogK[8];
        if (!MaterialLogConductivities(point, p, count, nodeLogK, nodeSlope)) return false;
        for (int i = 0; i < count; ++i) nodeK[i] = TenToThe(nodeLogK[i]);
        if (share != nullptr) {
            std::copy(nodeK, nodeK + count, share->nodeK);
            std::copy(nodeSlope, nodeSlope + count, share->nodeSlope);
            share->nodeConductivitiesKnown = true;
        }
    }
    double k = 0.0, lowest = 0.0, highest = 0.0;
    for (int i = 0; i < count; ++i) {
        k += point.N[slot[i]] * nodeK[i];
        lowest = i == 0 ? nodeK[i] : std::min(lowest, nodeK[i]);
        highest = i == 0 ? nodeK[i] : std::max(highest, nodeK[i]);
        // A plan view's suction is taken as 0: K does not follow it.
        const bool follows = !(plan && point.nodePressure[slot[i]] < 0.0);
        point.conductivitySlope[slot[i]] = follows ? point.N[slot[i]] * nodeK[i] * kLn10 * nodeSlope[i] : 0.0;
    }
    if (k < lowest || k > highest) {
        k = std::clamp(k, lowest, highest);
        for (double& slope : point.conductivitySlope) slope = 0.0;
    }
    logK = std::log10(k);
    return true;
}

// Whether the element is a surface element of the top cover layer with an infiltrating climate node.
bool FindInfiltratingSurfaceElement(const SoilPoint& point) {
    if (point.record.coverLayer != point.Settings().coverLayerCount) return false;
    const ElementPointShare* share = point.share;
    for (int k = 0; k < 4; ++k) {
        SoilNode node{};
        const int number = point.record.nodes[k];
        if (number <= 0) continue;
        if (share != nullptr)
            node = share->nodes[k];
        else if (!point.model->ReadNode(number, node))
            continue;
        if (node.thermalType == kClimateThermalType && node.hydraulicStepValue > 0.0 && node.waterFree) return true;
    }
    return false;
}

bool IsInfiltratingSurfaceElement(const SoilPoint& point) {
    ElementPointShare* share = point.share;
    if (share == nullptr) return FindInfiltratingSurfaceElement(point);
    if (share->infiltrating < 0) share->infiltrating = FindInfiltratingSurfaceElement(point) ? 1 : 0;
    return share->infiltrating == 1;
}

using VapourState = SoilPoint::Vapour;

VapourState EvaluateVapourState(const SoilPoint& point) {
    const SoilSettings& s = point.Settings();
    VapourState v{};
    if (IsTimeStepping(s.analysisType)) {
        v.theta = PointWaterContent(point, point.pp, point.pc, WaterContentChoice::Mean);
        v.p = 0.5 * (point.pc + point.pp);
    } else {
        v.theta = PointWaterContent(point, point.pp, point.pc, WaterContentChoice::Second);
        v.p = point.pc;
    }
    if (s.analysisView == AnalysisView::Plan && v.p < 0.0) v.p = 0.0;
    v.T = s.analysisType == AnalysisType::Transient ? 0.5 * (point.Tc + point.Tp) : point.Tc;
    if (s.unitSystem == AnalysisUnitSystem::BtuHrftF) {
        v.T = (v.T - kFahrenheitOfZeroCelsius) * kCelsiusPerFahrenheitDegree;
        v.p *= kKiloPascalsPerPsf;
    }
    v.humidity = v.p > 0.0 ? 1.0 : std::exp(v.p * kWaterVapourFactor / (v.T + kVapourKelvinOffset));
    LoweSaturationVapourPressure(v.T, v.saturated);
    const double saturatedTheta = point.hasWaterContent ? point.waterContent.saturatedWaterContent : 0.0;
    VapourDiffusivity(v.T, v.theta, saturatedTheta, v.D);
    v.pv = v.saturated * v.humidity;
    return v;
}

// The point's vapour state, evaluated at its first use (after its water-content function is loaded).
const VapourState& PointVapourState(SoilPoint& point) {
    if (!point.vapourEvaluated) {
        point.vapour = EvaluateVapourState(point);
        point.vapourEvaluated = true;
    }
    return point.vapour;
}

void SetDiagonal(double M[2][2], double value) {
    M[0][0] = value;
    M[0][1] = 0.0;
    M[1][0] = 0.0;
    M[1][1] = value;
}

void ClearTensor(double M[2][2]) { SetDiagonal(M, 0.0); }

}  // namespace

double EvaluateConductivity(int materialNumber, double pressure) {
    CSoilModel* model = CurrentSoilModel();
    SoilMaterial material{};
    const SolverCurvePoint* rows = nullptr;
    int n = 0;
    if (!model || !model->ReadMaterial(materialNumber, material) || material.conductivityFunction <= 0 ||
        !model->ViewFunctionPoints(SoilFunctionKind::Conductivity, material.conductivityFunction, rows, n))
        return 0.0;
    return EvaluateFunctionCurve(rows, n, pressure, CurveEvaluationKind::Spline, 0.0, 0.0);
}

void RotateConductivity(double K[2][2], double kx, double ky, double angleDegrees) {
    if (std::trunc(angleDegrees) != 0.0) {
        const double a = angleDegrees / 180.0 * kRotationPi;
        const double ca = std::cos(a), sa = std::sin(a);
        K[0][0] = ca * ca * kx + sa * sa * ky;
        K[0][1] = sa * ca * (kx - ky);
        K[1][0] = K[0][1];
        K[1][1] = sa * sa * kx + ca * ca * ky;
    } else {
        K[0][0] = kx;
        K[0][1] = 0.0;
        K[1][0] = 0.0;
        K[1][1] = ky;
    }
}

int EvaluateGaussConductivity(double K[2][2], const double N[8], long element, int point) {
    CSoilModel* model = CurrentSoilModel();
    AnalysisType type = model ? model->Settings().analysisType : AnalysisType::SteadyState;
    return EvaluateGaussConductivityAs(K, N, element, point, type);
}

int EvaluateGaussConductivity(double K[2][2], SoilPoint& point) {
    return EvaluateGaussConductivityAs(K, point, point.Settings().analysisType);
}

int EvaluateGaussConductivityAs(double K[2][2], const double N[8], long element, int index, AnalysisType type) {
    ClearTensor(K);
    SoilPoint point;
    return OpenSoilPoint(point, N, element, index) ? EvaluateGaussConductivityAs(K, point, type) : 0;
}

int EvaluateGaussConductivityAs(double K[2][2], SoilPoint& point, AnalysisType type) {
    ClearTensor(K);
    for (double& slope : point.conductivitySlope) slope = 0.0;
    point.conductivityFromNodes = false;
    const SoilSettings& s = point.Settings();
    SoilRunState& run = point.model->RunState();

    // K follows the current iteration: at a wetting front K taken at the step's start (or its mean) lags a
    // whole step behind the water. A time-stepping analysis interpolates K from the nodes; a steady one
    // takes it at the point's pressure.
    double p = point.pc;
    if (s.analysisView == AnalysisView::Plan && p < 0.0) p = 0.0;

    double logK = 0.0;
    bool newton = false;  // K follows the nodes' pressures and the assembly linearises it
    const bool restart = s.initialConditionSource == 2 && run.iterationNumber == 1 &&
                         run.currentStepNumber <= run.startStepNumber;
    const double restartK = point.Water(WaterBlock::Conductivity);
    if (restart && restartK > 0.0) {
        // K read from the initial material-property file; a point the file left empty is evaluated.
        logK = std::log10(restartK);
    } else if (IsInfiltratingSurfaceElement(point)) {
        if (point.pp >= 0.0) {
            if (!MaterialLogConductivity(point, p, logK)) return 0;
        } else {
            // Linear in p between K at zero pressure and K at the previous step's pressure; a point
            // the step has brought above zero pressure takes K at saturation, not the line beyond it.
            double k1 = 0.0, k0 = 0.0;
            if (!MaterialLogConductivity(point, point.pp, k1) || !MaterialLogConductivity(point, 0.0, k0)) return 0;
            logK = k0 + (k1 - k0) / point.pp * std::min(p, 0.0);
        }
    } else if (IsTimeStepping(type)) {
        if (!NodalInterpolatedLogConductivity(point, logK)) return 0;
        newton = true;
    } else if (!MaterialLogConductivity(point, p, logK)) {
        return 0;
    }

    if (run.iterationNumber == 1) run.allowedLogConductivityChange = s.maximumLogConductivityChange;
    const double delta = run.allowedLogConductivityChange;
    double& previous = point.tables->previousLogConductivity[static_cast<std::size_t>(point.sequence)];
    // Newton's linearisation takes the place of the change limits: K held at a limit while its pressure
    // moved on would no longer be the K the derivatives belong to, and the iterations stall.
    if (!newton && run.iterationNumber > 1 && (logK > previous + delta || logK < previous - delta)) {
        logK = std::clamp(logK, previous - delta, previous + delta);
        for (double& slope : point.conductivitySlope) slope = 0.0;  // held: K no longer follows p
    }
    previous = logK;
    double k = TenToThe(logK);

    if (point.Heat(HeatBlock::IceContent) > 0.0) {
        // Frozen: K of the unfrozen water at the freezing suction of the step's mean temperature.
        const double suction = -FreezingSuctionRate(s.unitSystem) *
                               std::fabs(s.phaseChangeTemperature - point.Heat(HeatBlock::MeanTemperature));
        double frozenLogK = 0.0;
        if (!MaterialLogConductivity(point, suction, frozenLogK)) return 0;
        k = TenToThe(frozenLogK);
        for (double& slope : point.conductivitySlope) slope = 0.0;
        newton = false;
    }
    point.conductivityFromNodes = newton;

    RotateConductivity(K, k, k * point.material.conductivityRatio, point.material.anisotropyAngle);
    point.Water(WaterBlock::Conductivity) = k;
    point.Water(WaterBlock::ConductivityPressure) = p;
    return 1;
}

int EvaluateWaterGaussTerms(double Dv[2][2], const double N[8], long element, int index) {
    ClearTensor(Dv);
    SoilPoint point;
    return OpenSoilPoint(point, N, element, index) ? EvaluateWaterGaussTerms(Dv, point) : 0;
}

int EvaluateWaterGaussTerms(double Dv[2][2], SoilPoint& point) {
    ClearTensor(Dv);
    if (!LoadPointWaterContent(point)) return 0;
    const SoilSettings& s = point.Settings();
    const VapourState& v = PointVapourState(point);
    double E = v.D * v.pv * kVapourCoefficientFactor / (v.T + kVapourKelvinOffset);
    double pv = v.pv;
    if (s.unitSystem == AnalysisUnitSystem::BtuHrftF) {
        pv *= kPsfPerKiloPascal;
        E *= kImperialIsothermalVapour;
    }
    if (s.timeUnitCode == 1) E *= kSecondsPerDay;
    SetDiagonal(Dv, E);
    point.Water(WaterBlock::VapourPressure) = pv;
    if (s.analysisType == AnalysisType::SteadyState && point.KeepsGas()) {
        const double saturated = point.hasWaterContent ? point.waterContent.saturatedWaterContent : 0.0;
        point.Gas(GasBlock::OpenPores) = saturated;
        point.Gas(GasBlock::Temperature) = v.T;
        point.Gas(GasBlock::WaterContent) = v.theta;
        point.Gas(GasBlock::AirContent) = saturated - v.theta < 0.0 ? 0.0 : saturated - v.theta;
    }
    return 1;
}

int EvaluateHeatGaussTerms(double Dt[2][2], const double N[8], long element, int index) {
    ClearTensor(Dt);
    SoilPoint point;
    return OpenSoilPoint(point, N, element, index) ? EvaluateHeatGaussTerms(Dt, point) : 0;
}

int EvaluateHeatGaussTerms(double Dt[2][2], SoilPoint& point) {
    ClearTensor(Dt);
    if (!LoadPointWaterContent(point)) return 0;
    const SoilSettings& s = point.Settings();
    const VapourState& v = PointVapourState(point);
    // Slope of the saturation vapour density with temperature.
    thread_local CTemperatureMemo<4> slopes;
    const double densitySlope = slopes.Get(v.T, [](double T) {
        return kDensitySlopeScale * std::pow(kDensitySlopeRate * T + kDensitySlopeBase, kDensitySlopePower);
    });
    const double p = v.p > 0.0 ? 0.0 : v.p;
    const double kelvin = v.T + kVapourKelvinOffset;
    double M = v.D * (v.humidity * densitySlope - v.pv * p * (-kVapourCoefficientFactor) / (kelvin * kelvin));
    if (s.unitSystem == AnalysisUnitSystem::BtuHrftF) M *= kImperialThermalVapour;
    if (s.timeUnitCode == 1) M *= kSecondsPerDay;
    SetDiagonal(Dt, M);
    return 1;
}

double EvaluateWaterStorage(const double N[8], long element, int index) {
    SoilPoint point;
    return OpenSoilPoint(point, N, element, index) ? EvaluateWaterStorage(point) : -1.0;
}

double EvaluateWaterStorage(SoilPoint& point) {
    if (!LoadPointWaterContent(point)) return -1.0;
    if (!point.hasWaterContent) {
        ShowStringMessage(point.model->MessageOwner(), kNoWaterContentFunctionMessage);
        return -1.0;
    }
    const double slope = PointWaterContentSlope(point, point.pp, point.pc, WaterContentChoice::Mean);
    double theta = PointWaterContent(point, point.pp, point.pc, WaterContentChoice::Mean);
    if (theta < 0.0) theta = 0.0;
    point.Water(WaterBlock::WaterContent) = theta;
    point.Water(WaterBlock::StorageSlope) = slope;
    return point.Settings().unitWeightOfWater * slope;
}
