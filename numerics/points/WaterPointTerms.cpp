#include "numerics/points/WaterPointTerms.h"

#include <cmath>
#include <vector>

#include "curves/SolverCurves.h"
#include "numerics/NumericsConstants.h"
#include "numerics/points/SoilPoint.h"
#include "numerics/properties/SoilMessages.h"
#include "numerics/properties/VapourProperties.h"

namespace {

// log10 K of the material's conductivity function at p; false after a message when the function is missing.
bool MaterialLogConductivity(const SoilPoint& point, double p, double& logK) {
    thread_local std::vector<SolverCurvePoint> cache;
    const int number = point.material.conductivityFunction;
    if (number <= 0 || !point.model->ReadFunctionPoints(SoilFunctionKind::Conductivity, number, cache)) {
        ShowFormattedMessage(point.model->MessageOwner(), kSoilMissingFunctionMessage, point.record.material,
                             "hydraulic conductivity", number);
        return false;
    }
    logK = EvaluateFunctionCurve(cache.data(), static_cast<int>(cache.size()), p, CurveEvaluationKind::Spline, 0.0, 0.0);
    return true;
}

// Whether the element is a surface element of the top cover layer with an infiltrating climate node.
bool IsInfiltratingSurfaceElement(const SoilPoint& point) {
    if (point.record.coverLayer != point.Settings().coverLayerCount) return false;
    for (int k = 0; k < 4; ++k) {
        SoilNode node{};
        const int number = point.record.nodes[k];
        if (number <= 0 || !point.model->ReadNode(number, node)) continue;
        if (node.thermalType == kClimateThermalType && node.hydraulicStepValue > 0.0 && node.waterFree) return true;
    }
    return false;
}

// What the two vapour coefficients share.
struct VapourState {
    double theta;      // water content
    double p;          // pressure (kPa)
    double T;          // temperature (C)
    double humidity;   // relative humidity
    double saturated;  // saturation vapour pressure (kPa)
    double D;          // vapour diffusion term
    double pv;         // vapour pressure (kPa)
};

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

void SetDiagonal(double M[2][2], double value) {
    M[0][0] = value;
    M[0][1] = 0.0;
    M[1][0] = 0.0;
    M[1][1] = value;
}

void ClearTensor(double M[2][2]) { SetDiagonal(M, 0.0); }

}  // namespace

double EvaluateConductivity(int materialNumber, double pressure) {
    thread_local std::vector<SolverCurvePoint> cache;
    CSoilModel* model = CurrentSoilModel();
    SoilMaterial material{};
    if (!model || !model->ReadMaterial(materialNumber, material) || material.conductivityFunction <= 0 ||
        !model->ReadFunctionPoints(SoilFunctionKind::Conductivity, material.conductivityFunction, cache))
        return 0.0;
    return EvaluateFunctionCurve(cache.data(), static_cast<int>(cache.size()), pressure, CurveEvaluationKind::Spline,
                                 0.0, 0.0);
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
    const SoilSettings& s = point.Settings();
    SoilRunState& run = point.model->RunState();

    double p = IsTimeStepping(type) ? 0.5 * (point.pc + point.pp) : point.pc;
    if (s.analysisView == AnalysisView::Plan && p < 0.0) p = 0.0;

    double logK = 0.0;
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
            // Linear in p between K at zero pressure and K at the previous step's pressure.
            double k1 = 0.0, k0 = 0.0;
            if (!MaterialLogConductivity(point, point.pp, k1) || !MaterialLogConductivity(point, 0.0, k0)) return 0;
            p = 0.5 * (point.pc + point.pp);
            logK = k0 + (k1 - k0) / point.pp * p;
        }
    } else if (!MaterialLogConductivity(point, p, logK)) {
        return 0;
    }

    if (run.iterationNumber == 1) run.allowedLogConductivityChange = s.maximumLogConductivityChange;
    const double delta = run.allowedLogConductivityChange;
    double& previous = point.tables->previousLogConductivity[static_cast<std::size_t>(point.sequence)];
    if (run.iterationNumber > 1) {
        if (logK > previous + delta) logK = previous + delta;
        if (logK < previous - delta) logK = previous - delta;
    }
    previous = logK;
    double k = std::pow(10.0, logK);

    if (point.Heat(HeatBlock::IceContent) > 0.0) {
        // Frozen: K of the unfrozen water at the freezing suction of the step's mean temperature.
        const double suction = -FreezingSuctionRate(s.unitSystem) *
                               std::fabs(s.phaseChangeTemperature - point.Heat(HeatBlock::MeanTemperature));
        double frozenLogK = 0.0;
        if (!MaterialLogConductivity(point, suction, frozenLogK)) return 0;
        k = std::pow(10.0, frozenLogK);
    }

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
    VapourState v = EvaluateVapourState(point);
    double E = v.D * v.pv * kVapourCoefficientFactor / (v.T + kVapourKelvinOffset);
    double pv = v.pv;
    if (s.unitSystem == AnalysisUnitSystem::BtuHrftF) {
        pv *= kPsfPerKiloPascal;
        E *= kImperialIsothermalVapour;
    }
    if (s.timeUnitCode == 1) E *= kSecondsPerDay;
    SetDiagonal(Dv, E);
    point.Water(WaterBlock::VapourPressure) = pv;
    if (s.analysisType == AnalysisType::SteadyState) {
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
    VapourState v = EvaluateVapourState(point);
    // Slope of the saturation vapour density with temperature.
    const double densitySlope =
        kDensitySlopeScale * std::pow(kDensitySlopeRate * v.T + kDensitySlopeBase, kDensitySlopePower);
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
