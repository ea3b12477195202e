#include "numerics/equations/IncompleteLU.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "numerics/equations/CsrMatrix.h"
#include "numerics/equations/SameBits.h"

namespace {

// A hash of what a row's factors came of: each step a bijection of the hash for a given word, so that
// rows whose entries differ in one place always hash apart; rows that differ in more collide about once in
// 2^64. A collision would keep stale factors for a row, which only slows the solve they serve.
constexpr std::uint64_t kHashFactor = 0x9E3779B97F4A7C15ull;

std::uint64_t MixIn(std::uint64_t hash, std::uint64_t word) {
    return (std::rotl(hash, 5) ^ word) * kHashFactor;
}

std::uint64_t RowHash(const double* values, int count) {
    std::uint64_t hash = MixIn(0, static_cast<std::uint64_t>(count));
    for (int k = 0; k < count; ++k) hash = MixIn(hash, std::bit_cast<std::uint64_t>(values[k]));
    return hash;
}

}  // namespace

bool CIncompleteLU::Factor(const CCsrMatrix& a, double negligiblePivot, int unchangedRows,
                           unsigned long long patternStamp) {
    const int n = a.rows;
    // The last factorisation succeeded on a matrix of this size: its factors, and the entries of A they
    // came of, stand.
    const bool refactor = factored_ && pattern_ == &a && negligiblePivot == negligiblePivot_ &&
                          values_.size() == a.values.size() &&
                          diagonal_.size() == static_cast<std::size_t>(n);
    const int first = refactor && unchangedRows > 0 ? std::min(unchangedRows, n) : 0;
    factored_ = false;
    pattern_ = &a;
    negligiblePivot_ = negligiblePivot;
    if (!refactor) {
        // Sized only: each row is copied from A when its turn comes, while the elimination needs it.
        values_.resize(a.values.size());
        ratios_.resize(a.values.size());
        rowHashes_.resize(static_cast<std::size_t>(n));
        diagonal_.resize(static_cast<std::size_t>(n));
        inverse_.resize(static_cast<std::size_t>(n));
    }
    // Under the pattern factored last, as nearly always, each row keeps its place and shape; under
    // another, or one the caller did not stamp, every row is factored anew.
    const bool samePattern = refactor && patternStamp != 0 && patternStamp == patternStamp_;
    patternStamp_ = patternStamp;
    // Room for the longest row of the pattern, found when the pattern is new.
    if (!samePattern) {
        int longest = 0;
        for (int i = 0; i < n; ++i) longest = std::max(longest, a.rowStarts[i + 1] - a.rowStarts[i]);
        before_.resize(static_cast<std::size_t>(longest));
    }
    newFactors_.assign(static_cast<std::size_t>(n), 0);
    // where[j]: position of (i, j) in the row being eliminated, -1 outside its pattern; all -1 between
    // rows, and kept so from one factorisation to the next.
    if (where_.size() != static_cast<std::size_t>(n)) where_.assign(static_cast<std::size_t>(n), -1);
    std::vector<int>& where = where_;
    for (int i = first; i < n; ++i) {
        const int begin = a.rowStarts[i], end = a.rowStarts[i + 1];
        const std::uint64_t rowHash = RowHash(a.values.data() + begin, end - begin);
        if (samePattern) {
            // Row i's factors follow from its entries of A and the factors of the rows it is eliminated
            // with, its columns before the diagonal (which stands where it stood under the same
            // pattern): where none of them changed, it would come out the same to the bit.
            bool same = rowHash == rowHashes_[static_cast<std::size_t>(i)];
            const int left = std::min(diagonal_[i], end);
            for (int p = begin; p < left && same; ++p) same = newFactors_[a.columnIndices[p]] == 0;
            if (same) continue;
            // Sized for the pattern when it was new; a caller that changed the pattern under the same stamp
            // gets stale factors, never a write past the copy.
            if (before_.size() < static_cast<std::size_t>(end - begin))
                before_.resize(static_cast<std::size_t>(end - begin));
            std::copy(values_.begin() + begin, values_.begin() + end, before_.begin());
        }
        rowHashes_[static_cast<std::size_t>(i)] = rowHash;
        double scale = 0.0;
        int diagonal = -1;
        for (int p = begin; p < end; ++p) {
            values_[p] = a.values[p];
            where[a.columnIndices[p]] = p;
            scale = std::max(scale, std::fabs(a.values[p]));
            if (a.columnIndices[p] == i) diagonal = p;
        }
        if (diagonal < 0) {
            for (int p = begin; p < end; ++p) where[a.columnIndices[p]] = -1;
            return false;
        }
        // Row i of L and U: eliminate with the rows above, in ascending column order, keeping only
        // the updates that land on the pattern.
        for (int p = begin; p < diagonal; ++p) {
            const int j = a.columnIndices[p];
            const double multiplier = values_[p] / values_[diagonal_[j]];
            values_[p] = multiplier;
            for (int q = diagonal_[j] + 1; q < a.rowStarts[j + 1]; ++q) {
                const int target = where[a.columnIndices[q]];
                if (target >= 0) values_[target] -= multiplier * values_[q];
            }
        }
        for (int p = begin; p < end; ++p) where[a.columnIndices[p]] = -1;
        const double pivot = values_[diagonal];
        if (!std::isfinite(pivot) || std::fabs(pivot) <= negligiblePivot * scale) return false;
        diagonal_[i] = diagonal;
        inverse_[i] = 1.0 / pivot;
        if (!StoreRatios(i, begin, diagonal, end)) return false;
        bool changed = !samePattern;
        for (int p = begin; p < end && !changed; ++p) changed = !SameBits(values_[p], before_[p - begin]);
        newFactors_[i] = changed ? 1 : 0;
    }
    factored_ = true;
    return true;
}

bool CIncompleteLU::StoreRatios(int row, int begin, int diagonal, int end) {
    const double inverse = inverse_[row];
    for (int p = begin; p < end; ++p) {
        const double ratio = p < diagonal ? values_[p] : p > diagonal ? values_[p] * inverse : 1.0;
        const double magnitude = std::fabs(ratio);
        if (!(magnitude <= FLT_MAX)) return false;
        // A term this small against its row's own is nothing to a preconditioner; kept, it would be
        // subnormal.
        ratios_[p] = magnitude < FLT_MIN ? 0.0f : static_cast<float>(ratio);
    }
    return true;
}

namespace {

// z = (L U)^-1 r and zt = (L U)^-T rt, either left out by a null output, from L and U's rows divided by
// their pivots (U = D V, V of unit diagonal). Together they share one pass over the factors each way,
// whose two chains of dependent rows then overlap. Each row waits on its neighbour's result: that term
// comes last in the row's sum, and the pivot is applied by its reciprocal, off the chain.
template <bool kPlain, bool kTransposed>
void SolveWithFactors(const CCsrMatrix& a, const std::vector<float>& ratios, const std::vector<int>& diagonal,
                      const std::vector<double>& inverse, const double* r, double* z,
                      const std::vector<double>* rt, std::vector<double>* zt) {
    const int n = a.rows;
    const int* starts = a.rowStarts.data();
    const int* columns = a.columnIndices.data();
    const float* v = ratios.data();
    const double* pivotInverse = inverse.data();
    double* y = nullptr;
    double* w = nullptr;
    // The plain solve reads r where y does not hold it yet; the transposed one adds to every later row
    // as it goes, so it starts from a copy.
    const double* in = nullptr;
    if constexpr (kPlain) {
        in = r;
        y = z;
    }
    if constexpr (kTransposed) {
        if (zt != rt) zt->assign(rt->begin(), rt->end());
        w = zt->data();
    }
    // L y = r and V' u = rt (by the columns of V', the rows of V), ascending, then w = D^-1 u. The columns
    // of L ascend to the row's neighbour; the first update of V' goes to the next row.
    // Each sweep hands the term between neighbouring rows from one row to the next in registers rather
    // than through memory, where the next row is the neighbour: the chain from row to row then waits on
    // a multiplication and an addition, not also on the value's way through a store and a load. The
    // terms are summed in the same order as without, so the results are the same to the bit.
    double before = 0.0;  // the plain solve's y of the row before
    bool handed = false;  // whether the transposed solve hands a term to this row
    double handedRatio = 0.0, handedValue = 0.0;
    for (int i = 0; i < n; ++i) {
        const int d = diagonal[i];
        if constexpr (kPlain) {
            double sum = in[i];
            const bool neighbour = d > starts[i] && columns[d - 1] == i - 1;
            const int last = neighbour ? d - 1 : d;
            for (int p = starts[i]; p < last; ++p) sum -= v[p] * y[columns[p]];
            if (neighbour) sum -= v[d - 1] * before;
            y[i] = sum;
            before = sum;
        }
        if constexpr (kTransposed) {
            const double ui = handed ? w[i] - handedRatio * handedValue : w[i];
            int p = d + 1;
            handed = p < starts[i + 1] && columns[p] == i + 1;
            if (handed) {
                handedRatio = v[p];
                handedValue = ui;
                ++p;
            }
            for (; p < starts[i + 1]; ++p) w[columns[p]] -= v[p] * ui;
            w[i] = ui * pivotInverse[i];
        }
    }
    // V z = D^-1 y and L' zt = w likewise, descending; V's terms from the farthest column to the
    // neighbour's.
    double after = 0.0;
    handed = false;
    for (int i = n - 1; i >= 0; --i) {
        const int d = diagonal[i];
        if constexpr (kPlain) {
            double others = 0.0;
            const bool neighbour = d + 1 < starts[i + 1] && columns[d + 1] == i + 1;
            const int last = neighbour ? d + 1 : d;
            for (int p = starts[i + 1] - 1; p > last; --p) others += v[p] * y[columns[p]];
            if (neighbour) others += v[d + 1] * after;
            y[i] = y[i] * pivotInverse[i] - others;
            after = y[i];
        }
        if constexpr (kTransposed) {
            const double wi = handed ? w[i] - handedRatio * handedValue : w[i];
            w[i] = wi;
            int end = d;
            handed = end > starts[i] && columns[end - 1] == i - 1;
            if (handed) {
                handedRatio = v[end - 1];
                handedValue = wi;
                --end;
            }
            for (int p = starts[i]; p < end; ++p) w[columns[p]] -= v[p] * wi;
        }
    }
}

}  // namespace

void CIncompleteLU::Solve(const std::vector<double>& r, std::vector<double>& z) const {
    z.resize(r.size());
    Solve(r.data(), z.data());
}

void CIncompleteLU::Solve(const double* r, double* z) const {
    SolveWithFactors<true, false>(*pattern_, ratios_, diagonal_, inverse_, r, z, nullptr, nullptr);
}

void CIncompleteLU::SolveTransposed(const std::vector<double>& r, std::vector<double>& z) const {
    SolveWithFactors<false, true>(*pattern_, ratios_, diagonal_, inverse_, nullptr, nullptr, &r, &z);
}

void CIncompleteLU::SolveBoth(const std::vector<double>& r, std::vector<double>& z,
                              const std::vector<double>& rt, std::vector<double>& zt) const {
    z.resize(r.size());
    SolveWithFactors<true, true>(*pattern_, ratios_, diagonal_, inverse_, r.data(), z.data(), &rt, &zt);
}
