#include "numerics/assembly/ElementMatrices.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "framework/MessageBox.h"
#include "numerics/assembly/AssemblyMessages.h"
#include "numerics/assembly/AssemblyModel.h"
#include "numerics/assembly/ElementIntegration.h"
#include "numerics/assembly/NodalWaterStorage.h"
#include "numerics/assembly/PairConductance.h"
#include "numerics/assembly/PointGeometryCache.h"
#include "numerics/elements/ArrayKernels.h"
#include "numerics/elements/ElementGeometry.h"
#include "numerics/elements/ElementMessages.h"
#include "numerics/points/HeatPointTerms.h"
#include "numerics/points/SoilPoint.h"
#include "numerics/points/WaterPointTerms.h"
#include "numerics/properties/SoilMessages.h"
#include "shapes/GaussPoints.h"

namespace {

bool IsIntegrationRule(int count) {
    return count == 1 || count == 3 || count == 4 || count == 9;
}

}  // namespace

int OpenElementIntegration(long index, ElementIntegration& e) {
    CSoilModel* soil = CurrentSoilModel();
    CAssemblyModel* model = CurrentAssemblyModel();
    if (soil == nullptr || model == nullptr || CurrentElementMesh() == nullptr) {
        ShowStringMessage(KernelMessageOwner(), kAssemblyModelMissingMessage);
        return 0;
    }
    e.index = index;
    e.settings = &soil->Settings();
    e.axisymmetric = e.settings->analysisView == AnalysisView::Axisymmetric;
    if (!ReadKernelElement(index, e.element) || !GetElementCoordinates(index, e.X)) return 0;
    e.count = e.element.pointCount;
    if (e.count < 1) return 1;  // no points: the matrices stay zero
    if (!IsIntegrationRule(e.count)) {
        ShowFormattedMessage(KernelMessageOwner(), kInvalidPointCountMessage, index + 1, e.count);
        return 0;
    }
    if (!model->ReadElementThickness(index, e.thickness)) {
        ShowFormattedMessage(KernelMessageOwner(), kSoilMissingElementMessage, index + 1);
        return 0;
    }
    // A zero or negative thickness would turn conductances into nothing or into sinks.
    if (!(e.thickness > 0.0) || !std::isfinite(e.thickness)) {
        ShowFormattedMessage(KernelMessageOwner(), kElementThicknessMessage, index + 1, e.thickness);
        return 0;
    }
    FillGaussPoints(e.rule, e.count);
    return 1;
}

int OpenIntegrationPoint(const ElementIntegration& e, int i, PointGeometry& g, double& w) {
    if (TakeKeptPointGeometry(e, i, g, w)) return 1;
    const GaussPoint& p = e.rule[i];
    if (!ComputeElementPointGeometry(g, e.X, e.element, p.r, p.s))
        return ShowElementAreaMessage(e.index + 1, IsInfiniteElement(e.element));
    // In the axisymmetric view the radius is the point's x (measured from the pole for an infinite
    // element), so a point on the axis adds nothing.
    const double mu = e.axisymmetric ? g.x * e.thickness : e.thickness;
    w = g.detJ * p.wr * p.ws * mu;
    KeepPointGeometry(e, i, g, w);
    return 1;
}

// Both products skip the slots whose shape function (or its gradient) vanishes at the point, empty slots
// above all: their terms are zero. The others are summed in the order of the plain matrix products
// B' T, (B' T) B, times w, so that the sums stay the same to the last bit.
void AddWeightedProduct(double M[8][8], const double B[2][8], const double T[2][2], double w) {
    int used[8], count = 0;
    for (int j = 0; j < 8; ++j)
        if (B[0][j] != 0.0 || B[1][j] != 0.0) used[count++] = j;
    // Most elements use their leading slots (a quadrilateral its first four): rows and columns are then
    // consecutive, taken without the list's indirection.
    if (count > 0 && used[count - 1] == count - 1) {
        for (int i = 0; i < count; ++i) {
            const double t0 = T[0][0] * B[0][i] + T[1][0] * B[1][i];
            const double t1 = T[0][1] * B[0][i] + T[1][1] * B[1][i];
            double* row = M[i];
            for (int j = 0; j < count; ++j) row[j] += (B[0][j] * t0 + B[1][j] * t1) * w;
        }
        return;
    }
    for (int a = 0; a < count; ++a) {
        const int i = used[a];
        const double t0 = T[0][0] * B[0][i] + T[1][0] * B[1][i];
        const double t1 = T[0][1] * B[0][i] + T[1][1] * B[1][i];
        double* row = M[i];
        for (int b = 0; b < count; ++b) {
            const int j = used[b];
            row[j] += (B[0][j] * t0 + B[1][j] * t1) * w;
        }
    }
}

void AddWeightedOuter(double M[8][8], const double N[8], double wc) {
    int used[8], count = 0;
    for (int j = 0; j < 8; ++j)
        if (N[j] != 0.0) used[count++] = j;
    for (int a = 0; a < count; ++a)
        for (int b = 0; b < count; ++b) M[used[a]][used[b]] += N[used[a]] * N[used[b]] * wc;
}

namespace {

// Whether the element's material has a water-content function; false also when the element or its
// material cannot be read (the point evaluations then report it).
bool MaterialHasWaterContent(long element) {
    CSoilModel* soil = CurrentSoilModel();
    SoilElement record{};
    SoilMaterial material{};
    return soil != nullptr && soil->ReadElement(element, record) &&
           soil->ReadMaterial(record.material, material) && material.waterContentFunction > 0;
}

}  // namespace

namespace {

// What a point adds to the liquid parts of Kw and Gw and to the conductivity derivatives, with K taken
// at the point.
struct LiquidTerms {
    double B[2][8];
    double w;
    double K[2][2];   // K at the point
    double Kt[2][2];  // K / gamma_w + Dv
    double k;         // K before anisotropy
    double slope[8];  // d K / d p of each slot's node
    double nodePressure[8];
    double nodeY[8];
    bool hasNode[8];
};

LiquidTerms LiquidTermsOf(SoilPoint& point, const PointGeometry& g, double w, const double K[2][2],
                          const double Kt[2][2]) {
    LiquidTerms t;
    std::copy(&g.B[0][0], &g.B[0][0] + 16, &t.B[0][0]);
    t.w = w;
    std::copy(&K[0][0], &K[0][0] + 4, &t.K[0][0]);
    std::copy(&Kt[0][0], &Kt[0][0] + 4, &t.Kt[0][0]);
    t.k = point.Water(WaterBlock::Conductivity);
    std::copy(std::begin(point.conductivitySlope), std::end(point.conductivitySlope), t.slope);
    std::copy(std::begin(point.nodePressure), std::end(point.nodePressure), t.nodePressure);
    std::copy(std::begin(point.nodeY), std::end(point.nodeY), t.nodeY);
    std::copy(std::begin(point.hasNode), std::end(point.hasNode), t.hasNode);
    return t;
}

// Adds the point's share of the conductivity derivatives.
void AddConductivityDerivatives(ConductivityDerivatives& d, const LiquidTerms& t, double unitWeight) {
    if (!(t.k > 0.0)) return;
    double gp[2] = {0.0, 0.0}, gy[2] = {0.0, 0.0};
    for (int n = 0; n < 8; ++n) {
        if (!t.hasNode[n]) continue;
        for (int a = 0; a < 2; ++a) {
            gp[a] += t.B[a][n] * t.nodePressure[n];
            gy[a] += t.B[a][n] * t.nodeY[n];
        }
    }
    double vc[2], vg[2];
    for (int a = 0; a < 2; ++a) {
        vc[a] = (t.K[a][0] * gp[0] + t.K[a][1] * gp[1]) / t.k / unitWeight;
        vg[a] = (t.K[a][0] * gy[0] + t.K[a][1] * gy[1]) / t.k;
    }
    for (int i = 0; i < 8; ++i) {
        const double bc = t.w * (t.B[0][i] * vc[0] + t.B[1][i] * vc[1]);
        const double bg = t.w * (t.B[0][i] * vg[0] + t.B[1][i] * vg[1]);
        for (int j = 0; j < 8; ++j) {
            d.conduction[i][j] += bc * t.slope[j];
            d.gravity[i][j] += bg * t.slope[j];
        }
    }
}

}  // namespace

namespace {

// What the water matrices gather over an element's points.
struct WaterSums {
    WaterSums(double (*kw)[8], double (*sw)[8], double (*vw)[8], double (*gw)[8], ConductivityDerivatives* d)
        : Kw(kw), Sw(sw), Vw(vw), Gw(gw), derivatives(d) {}
    double (*Kw)[8], (*Sw)[8], (*Vw)[8], (*Gw)[8];
    ConductivityDerivatives* derivatives;
    double unitWeight = 0.0;
    bool storage = false;
    ConductivityMean mean = ConductivityMean::Points;
    bool pairs = false;
    double S[8][8] = {};
    SoilPoint anyPoint;
    // The points' liquid terms while the element may still take its conductances between node pairs,
    // which replace them.
    LiquidTerms held[kMaxGaussPoints];
    int heldCount = 0;
};

// What the heat matrices gather.
struct HeatSums {
    HeatSums(double (*kh)[8], double (*sh)[8], double (*vh)[8], bool rows)
        : Kh(kh), Sh(sh), Vh(vh), heatRows(rows) {}
    double (*Kh)[8], (*Sh)[8], (*Vh)[8];
    bool heatRows = true;
    double latentHeat = 0.0;
    bool transient = false;
    bool recordOnly = false;
};

// The matrices were zeroed before the element was opened.
void BeginWater(WaterSums& s, const ElementIntegration& e) {
    s.unitWeight = e.settings->unitWeightOfWater;
    s.storage = e.settings->analysisType != AnalysisType::SteadyState;
    // A time-stepping element whose K follows its nodes everywhere takes its liquid conductance between
    // node pairs; S gathers its conductances at unit K meanwhile.
    s.mean = CurrentConductivityMean();
    s.pairs = s.storage && s.mean != ConductivityMean::Points && e.count > 0;
}

void AddLiquidTerms(WaterSums& s, const LiquidTerms& t) {
    AddWeightedProduct(s.Kw, t.B, t.Kt, t.w);
    // Gravity takes the same K: a column at rest stays at rest.
    AddWeightedProduct(s.Gw, t.B, t.K, t.w);
    if (s.derivatives != nullptr) AddConductivityDerivatives(*s.derivatives, t, s.unitWeight);
}

int AddWaterPoint(WaterSums& s, SoilPoint& point, const PointGeometry& g, double w, int i) {
    double K[2][2], Dv[2][2];
    if (!EvaluateGaussConductivity(K, point) || !EvaluateWaterGaussTerms(Dv, point)) return 0;
    // Conductivity and isothermal vapour, K / gamma_w + Dv, in the p columns of the water rows.
    double Kt[2][2];
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) Kt[a][b] = K[a][b] / s.unitWeight + Dv[a][b];

    AddWeightedProduct(s.Vw, g.B, Dv, w);
    const LiquidTerms liquid = LiquidTermsOf(point, g, w, K, Kt);
    s.pairs = s.pairs && point.conductivityFromNodes;
    if (s.pairs) {
        s.held[s.heldCount++] = liquid;
    } else {
        // The element keeps K at its points after all: the points held so far add theirs first, in order.
        for (int k = 0; k < s.heldCount; ++k) AddLiquidTerms(s, s.held[k]);
        s.heldCount = 0;
        AddLiquidTerms(s, liquid);
    }
    if (s.pairs) {
        double A[2][2];
        RotateConductivity(A, 1.0, point.material.conductivityRatio, point.material.anisotropyAngle);
        AddUnitConductances(s.S, g.B, A, w, point.hasNode);
        if (i == 0) {
            s.anyPoint = point;
            s.anyPoint.share = nullptr;  // the share ends with the pass; the sums outlive it
        }
    }

    // Water storage R = gamma_w m_w.
    if (s.storage) {
        const double R = EvaluateWaterStorage(point);
        if (R == -1.0) return 0;
        if (s.Sw != nullptr) AddWeightedOuter(s.Sw, g.N, w * R);
    }
    return 1;
}

int EndWater(WaterSums& s) {
    if (!s.pairs) return 1;
    // The liquid part of Kw and Gw, and its derivatives, between node pairs: Gw = C, Kw = C / gamma_w + Vw.
    // The points' own liquid terms were held back and are not needed.
    if (!BuildPairConductances(s.S, s.anyPoint, s.mean, s.Gw, s.derivatives)) return 0;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) s.Kw[r][c] = s.Gw[r][c] / s.unitWeight + s.Vw[r][c];
    return 1;
}

void BeginHeat(HeatSums& s, const ElementIntegration& e) {
    s.latentHeat = VapourLatentHeatOf(e.settings->unitSystem);
    s.transient = e.settings->analysisType == AnalysisType::Transient;
    // Outside transient analyses the heat capacity is evaluated only for the state it records; without a
    // water-content function it records nothing and would only repeat a message at every point.
    s.recordOnly = !s.transient && MaterialHasWaterContent(e.index);
}

int AddHeatPoint(HeatSums& s, SoilPoint& point, const PointGeometry& g, double w) {
    double lambda[2][2], Dt[2][2];
    if ((s.heatRows && !EvaluateGaussThermalConductivity(lambda, point)) ||
        !EvaluateHeatGaussTerms(Dt, point))
        return 0;
    if (s.heatRows) {
        // Conduction and the latent heat of the thermal vapour flux, lambda + Lv Dt.
        double Kt[2][2];
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 2; ++b) Kt[a][b] = lambda[a][b] + s.latentHeat * Dt[a][b];
        AddWeightedProduct(s.Kh, g.B, Kt, w);
    }
    AddWeightedProduct(s.Vh, g.B, Dt, w);

    // Heat storage C, with the apparent capacity of phase change; evaluated without heat rows too, for
    // the point state it records.
    if (s.transient) {
        const double C = EvaluateHeatStorage(point);
        if (C == -1.0) return 0;
        if (s.heatRows) AddWeightedOuter(s.Sh, g.N, w * C);
    } else if (s.recordOnly) {
        EvaluateHeatStorage(point);
    }
    return 1;
}

// One pass over the element's points, each opened once for the water terms, then the heat terms;
// `water` or `heat` may be null. A point's terms depend only on its own state, so the matrices are those
// of one pass per set.
int ComputeMatrices(long element, WaterSums* water, HeatSums* heat, NodalWaterStorage* storage = nullptr,
                    bool* reusable = nullptr) {
    ElementIntegration e;
    if (water != nullptr) {
        for (auto* M : {water->Kw, water->Sw, water->Vw, water->Gw})
            if (M != nullptr) ZeroArray(&M[0][0], 8, 8);
        if (water->derivatives != nullptr) *water->derivatives = ConductivityDerivatives{};
    }
    if (heat != nullptr)
        for (auto* M : {heat->Kh, heat->Sh, heat->Vh}) ZeroArray(&M[0][0], 8, 8);
    if (!OpenElementIntegration(element, e)) return 0;
    if (water != nullptr) BeginWater(*water, e);
    if (heat != nullptr) BeginHeat(*heat, e);
    LumpedVolumeSums volumes;
    ElementPointShare share;
    for (int i = 0; i < e.count; ++i) {
        PointGeometry g;
        double w = 0.0;
        if (!OpenIntegrationPoint(e, i, g, w)) return 0;
        if (storage != nullptr) volumes.Add(g.N, w);
        // The point once for all its terms; the element, its material and nodes once for all its points.
        SoilPoint point;
        if (!OpenElementSoilPoint(point, g.N, element, i, e.settings, share)) return 0;
        if (water != nullptr && !AddWaterPoint(*water, point, g, w, i)) return 0;
        if (heat != nullptr && !AddHeatPoint(*heat, point, g, w)) return 0;
        if (reusable != nullptr)
            *reusable = *reusable && point.conductivityFromNodes &&
                        point.Heat(HeatBlock::IceContent) == 0.0 &&
                        point.Heat(HeatBlock::StepIceChange) == 0.0;
    }
    if (water != nullptr && !EndWater(*water)) return 0;
    return storage == nullptr || FinishNodalWaterStorage(element, volumes, *e.settings, *storage, &share);
}

}  // namespace

int ComputeWaterElementMatrices(long element, double Kw[8][8], double Sw[8][8], double Vw[8][8],
                                double Gw[8][8], ConductivityDerivatives* derivatives) {
    WaterSums water(Kw, Sw, Vw, Gw, derivatives);
    return ComputeMatrices(element, &water, nullptr);
}

int ComputeHeatElementMatrices(long element, double Kh[8][8], double Sh[8][8], double Vh[8][8],
                               bool heatRows) {
    HeatSums heat(Kh, Sh, Vh, heatRows);
    return ComputeMatrices(element, nullptr, &heat);
}

int ComputeWaterHeatElementMatrices(long element, double Kw[8][8], double Sw[8][8], double Vw[8][8],
                                    double Gw[8][8], ConductivityDerivatives* derivatives, double Kh[8][8],
                                    double Sh[8][8], double Vh[8][8], bool heatRows,
                                    NodalWaterStorage* storage, bool* reusable) {
    WaterSums water(Kw, Sw, Vw, Gw, derivatives);
    HeatSums heat(Kh, Sh, Vh, heatRows);
    return ComputeMatrices(element, &water, &heat, storage, reusable);
}
