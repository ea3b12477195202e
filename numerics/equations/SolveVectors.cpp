/*
 * Carries out the elementwise arithmetic of the iterative solve. Each two-operand function calls
 * SameLength before its first write, so a mismatch leaves the output as it was.
 */
#include "numerics/equations/SolveVectors.h"

#include <cmath>

#include "numerics/equations/EquationMessages.h"

namespace {

bool SameLength(OwnerId owner, const std::vector<double>& a, const std::vector<double>& b, int message) {
    if (a.size() == b.size()) return true;
    ShowStringMessage(owner, message);
    return false;
}

}  // namespace

int SubtractVectors(OwnerId owner, std::vector<double>& out, const std::vector<double>& a,
                    const std::vector<double>& b) {
    if (!SameLength(owner, a, b, kMessageVectorLengthsMinus)) return 0;
    // Sizing comes after the check, so out may be a or b itself: the length is then already right
    // and each element is read before it is written.
    out.resize(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) out[i] = a[i] - b[i];
    return 1;
}

int AddScaledVector(OwnerId owner, std::vector<double>& a, double s, const std::vector<double>& b) {
    if (!SameLength(owner, a, b, kMessageVectorLengthsPlus)) return 0;
    for (std::size_t i = 0; i < a.size(); ++i) a[i] += s * b[i];
    return 1;
}

int SubtractScaledVector(OwnerId owner, std::vector<double>& a, double s, const std::vector<double>& b) {
    if (!SameLength(owner, a, b, kMessageVectorLengthsMinus)) return 0;
    for (std::size_t i = 0; i < a.size(); ++i) a[i] -= s * b[i];
    return 1;
}

// The old p is read on the right as each element is replaced, so p = 2, s = 3, z = 1 gives 7.
int ScaleAndAddVector(OwnerId owner, std::vector<double>& p, double s, const std::vector<double>& z) {
    if (!SameLength(owner, p, z, kMessageVectorLengthsPlus)) return 0;
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = z[i] + s * p[i];
    return 1;
}

int DotVectors(OwnerId owner, const std::vector<double>& a, const std::vector<double>& b, double& out) {
    if (!SameLength(owner, a, b, kMessageVectorLengthsDot)) return 0;
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += a[i] * b[i];
    out = sum;
    return 1;
}

// An empty vector gives 0. The squares are summed unscaled, so entries beyond about 1e154 make the
// result infinite.
double VectorNorm(const std::vector<double>& a) {
    double sum = 0.0;
    for (double v : a) sum += v * v;
    return std::sqrt(sum);
}
