#include "numerics/assembly/PairConductance.h"

#include <array>
#include <atomic>
#include <vector>

#include "framework/MessageBox.h"
#include "numerics/points/ConductivityIntegral.h"
#include "numerics/properties/SoilMessages.h"

namespace {

std::atomic<ConductivityMean> g_mean{ConductivityMean::Kirchhoff};

// Assembly passes open on this thread, and the number of the latest.
thread_local int g_passDepth = 0;
thread_local unsigned long g_passSerial = 0;

// The integral tables of the conductivity functions met lately on this thread; an entry is used only
// while the function's rows are the ones it was made from. Comparing them costs as much as an element's
// conductances, so within one pass an entry already compared is trusted while the model shows the same
// rows at the same place.
struct CachedIntegral {
    const CSoilModel* model = nullptr;
    int function = 0;
    const SolverCurvePoint* rows = nullptr;
    int count = 0;
    unsigned long trustedInPass = 0;  // 0: never
    CConductivityIntegral table;
};

const CConductivityIntegral* MaterialIntegral(const SoilPoint& point) {
    thread_local std::array<CachedIntegral, 8> cache;
    thread_local std::size_t next = 0;
    const int number = point.material.conductivityFunction;
    const SolverCurvePoint* rows = nullptr;
    int count = 0;
    if (number <= 0 ||
        !point.model->ViewFunctionPoints(SoilFunctionKind::Conductivity, number, rows, count)) {
        ShowFormattedMessage(point.model->MessageOwner(), kSoilMissingFunctionMessage, point.record.material,
                             "hydraulic conductivity", number);
        return nullptr;
    }
    const unsigned long pass = g_passDepth > 0 ? g_passSerial : 0;
    for (CachedIntegral& c : cache) {
        if (c.model != point.model || c.function != number) continue;
        if (pass != 0 && c.trustedInPass == pass && c.rows == rows && c.count == count) return &c.table;
        if (!c.table.Holds(rows, count)) continue;
        c.rows = rows;
        c.count = count;
        c.trustedInPass = pass;
        return &c.table;
    }
    CachedIntegral& c = cache[next];
    next = (next + 1) % cache.size();
    c.model = point.model;
    c.function = number;
    c.rows = rows;
    c.count = count;
    c.trustedInPass = pass;
    c.table.Assign(rows, count);
    return &c.table;
}

}  // namespace

ConductivityPass::ConductivityPass() {
    if (g_passDepth++ == 0) ++g_passSerial;
}

ConductivityPass::~ConductivityPass() {
    --g_passDepth;
}

void SetConductivityMean(ConductivityMean mean) {
    g_mean = mean;
}

ConductivityMean CurrentConductivityMean() {
    return g_mean;
}

void AddUnitConductances(double S[8][8], const double B[2][8], const double A[2][2], double w,
                         const bool hasNode[8]) {
    double AB[2][8];
    for (int j = 0; j < 8; ++j) {
        AB[0][j] = A[0][0] * B[0][j] + A[0][1] * B[1][j];
        AB[1][j] = A[1][0] * B[0][j] + A[1][1] * B[1][j];
    }
    for (int i = 0; i < 8; ++i) {
        if (!hasNode[i]) continue;
        const double b0 = w * B[0][i], b1 = w * B[1][i];
        for (int j = 0; j < 8; ++j)
            if (hasNode[j]) S[i][j] += b0 * AB[0][j] + b1 * AB[1][j];
    }
}

int BuildPairConductances(const double S[8][8], const SoilPoint& point, ConductivityMean mean, double C[8][8],
                          ConductivityDerivatives* derivatives) {
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) C[i][j] = 0.0;
    const CConductivityIntegral* integral = MaterialIntegral(point);
    if (integral == nullptr) return 0;
    const double unitWeight = point.Settings().unitWeightOfWater;
    const bool plan = point.Settings().analysisView == AnalysisView::Plan;

    int slot[8], count = 0;
    double p[8], K[8], dK[8];
    CConductivityIntegral::End ends[8];
    bool follows[8];  // K follows the node's pressure (a plan view's suction is taken as 0)
    for (int k = 0; k < 8; ++k) {
        if (!point.hasNode[k]) continue;
        follows[count] = !(plan && point.nodePressure[k] < 0.0);
        p[count] = follows[count] ? point.nodePressure[k] : 0.0;
        ends[count] = CConductivityIntegral::End(p[count]);
        K[count] = integral->Conductivity(p[count]);
        if (mean == ConductivityMean::Arithmetic)
            dK[count] = follows[count] ? integral->ConductivitySlope(p[count]) : 0.0;
        slot[count++] = k;
    }

    for (int a = 0; a < count; ++a)
        for (int b = a + 1; b < count; ++b) {
            const int i = slot[a], j = slot[b];
            const double s = S[i][j];
            if (s == 0.0) continue;
            double k = 0.0, dki = 0.0, dkj = 0.0;  // k_ij and its derivatives by p_i and p_j
            if (mean == ConductivityMean::Arithmetic) {
                k = 0.5 * (K[a] + K[b]);
                dki = 0.5 * dK[a];
                dkj = 0.5 * dK[b];
            } else {
                const CConductivityIntegral::Mean m = integral->KirchhoffMean(ends[a], ends[b], K[a], K[b]);
                k = m.k;
                dki = follows[a] ? m.dkda : 0.0;
                dkj = follows[b] ? m.dkdb : 0.0;
            }
            const double c = k * s;
            C[i][j] = C[j][i] = c;
            C[i][i] -= c;
            C[j][j] -= c;
            if (derivatives == nullptr) continue;
            // The flux c (h_j - h_i) into i and its opposite into j, through k_ij.
            const double dh = (point.nodePressure[j] - point.nodePressure[i]) / unitWeight;
            const double dy = point.nodeY[j] - point.nodeY[i];
            derivatives->conduction[i][i] += s * dki * dh;
            derivatives->conduction[i][j] += s * dkj * dh;
            derivatives->conduction[j][i] -= s * dki * dh;
            derivatives->conduction[j][j] -= s * dkj * dh;
            derivatives->gravity[i][i] += s * dki * dy;
            derivatives->gravity[i][j] += s * dkj * dy;
            derivatives->gravity[j][i] -= s * dki * dy;
            derivatives->gravity[j][j] -= s * dkj * dy;
        }
    return 1;
}
