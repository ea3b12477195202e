// The two solves of a CSparseSystem: bi-conjugate gradients preconditioned by an incomplete L U (the
// diagonal where that meets a negligible pivot), and Gaussian elimination without pivoting, by a sparse
// factorisation of the free equations or, where that meets a negligible pivot, inside the matrix profile
// (skyline) in equation order.

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "numerics/equations/EquationMessages.h"
#include "numerics/equations/SolveVectors.h"
#include "numerics/equations/SparseSystem.h"

namespace {

// A pivot at or below this fraction of the largest magnitude in its row of A is taken for zero: the
// elimination has cancelled the row, so the model is singular (no fixed value in a connected region,
// or a region whose material conducts nothing). Rounding leaves such a pivot near 4e-13 of its row on
// a 212 x 212 node mesh and less on smaller ones; a regular model reaches 1e-11 only through conductivity
// contrasts of eleven orders of magnitude between a region and its only link to a fixed value.
constexpr double kNegligiblePivot = 1e-11;

// The largest profile (entries of both triangles) the elimination in equation order may lay out to
// decide a pivot the sparse factorisation found negligible: 256 MiB. Beyond it the factorisation's own
// finding is reported.
constexpr long long kLargestCheckingProfile = 32LL * 1024 * 1024;

// a[from..to) . b[from..to) with four partial sums, so that the additions do not wait on each other.
inline double ProfileDot(const double* a, const double* b, int from, int to) {
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    int k = from;
    for (; k + 3 < to; k += 4) {
        s0 += a[k] * b[k];
        s1 += a[k + 1] * b[k + 1];
        s2 += a[k + 2] * b[k + 2];
        s3 += a[k + 3] * b[k + 3];
    }
    for (; k < to; ++k) s0 += a[k] * b[k];
    return (s0 + s1) + (s2 + s3);
}

}  // namespace

int CSparseSystem::CheckFinite(std::vector<double>* rowScale, const std::vector<char>* changed) {
    if (rowScale != nullptr) rowScale->assign(static_cast<std::size_t>(m_), 0.0);
    for (int i = 0; i < m_; ++i) {
        double scale = 0.0;
        bool finite = std::isfinite(b_[i]);
        const int begin = a_.rowStarts[i];
        const int end = a_.rowStarts[i + 1];
        if (changed != nullptr && (*changed)[i] == 0) {
            // The row was found finite before and has not changed since.
        } else if (prescribedEntriesKept_ && prescribedFlags_[i] != 0) {
            // The elimination would leave the diagonal alone in the row, 1 where it is 0.
            const double diagonal = a_.values[DiagonalPosition(i)];
            const double value = diagonal == 0.0 ? 1.0 : diagonal;
            finite = finite && std::isfinite(value);
            scale = std::fabs(value);
        } else if (rowScale == nullptr && std::all_of(a_.values.begin() + begin, a_.values.begin() + end,
                                                      [](double value) { return std::isfinite(value); })) {
            // Every entry is finite, cleared or not: which are cleared matters only to the scale.
        } else {
            for (int k = begin; k < end; ++k) {
                // Entries the elimination would have cleared read as cleared.
                const double value =
                    prescribedEntriesKept_ && prescribedFlags_[a_.columnIndices[k]] != 0 ? 0.0 : a_.values[k];
                finite = finite && std::isfinite(value);
                scale = std::max(scale, std::fabs(value));
            }
        }
        if (!finite) {
            ShowFormattedMessage(owner_, kMessageInvalidNumberInSystem, i + 1);
            return 0;
        }
        if (rowScale != nullptr) (*rowScale)[i] = scale;
    }
    return 1;
}

void CSparseSystem::MarkRowsWrittenSince(unsigned long long stamp) {
    rowsChanged_.resize(static_cast<std::size_t>(m_));
    // As RowChangedSince row by row, its test for every row taken once.
    if (everyRowStamp_ > stamp || rowStamps_.empty()) {
        std::fill(rowsChanged_.begin(), rowsChanged_.end(), 1);
    } else {
        const unsigned long long* stamps = rowStamps_.data();
        char* changed = rowsChanged_.data();
        for (int i = 0; i < m_; ++i) changed[i] = stamps[i] > stamp ? 1 : 0;
    }
}

IterativeSolveOutcome CSparseSystem::SolveIterative(double tolerance, int limit) {
    using Outcome = IterativeSolveOutcome;
    iterations_ = 0;
    achievedResidual_ = 0.0;
    auto finish = [this](Outcome outcome, int iterations, double residual) {
        iterations_ = iterations;
        achievedResidual_ = residual;
        outcome_ = outcome;
        return outcome;
    };
    try {
        // The rows of A not written since the last gather were checked before it, read the same way if the
        // prescribed equations and the way they are applied are the same; the gather takes them as they
        // are.
        const bool sameReading =
            prescribedEntriesKept_ == checkedKeptEntries_ && freeMatrix_.GatheredWith(prescribedFlags_);
        MarkRowsWrittenSince(gatherStamp_);
        // No scales: they only judge the direct solve's pivots.
        if (!CheckFinite(nullptr, sameReading ? &rowsChanged_ : nullptr))
            return finish(Outcome::Failed, 0, 0.0);
        checkedKeptEntries_ = prescribedEntriesKept_;

        // A start that is not finite (a prescribed value that was not, read back after a failed solve)
        // would poison every iterate: start from zero instead.
        for (double v : x_)
            if (!std::isfinite(v)) {
                std::fill(x_.begin(), x_.end(), 0.0);
                break;
            }
        // A prescribed equation's column was moved to the right-hand sides: it keeps its value, and the
        // iteration runs over the free equations alone. Its residual, too, measures them only: over all of
        // them, prescribed rows (temperatures held while the water moves) would dominate |b| and stop the
        // iteration before the free unknowns had moved.
        for (int i = 0; i < m_; ++i)
            if (prescribedFlags_[i] != 0) x_[i] = prescribedValues_[i];
        const CCsrMatrix& a = freeMatrix_.Gather(a_, prescribedFlags_, unchangedRows_, &rowsChanged_);
        unchangedRows_ = m_;
        gatherStamp_ = matrixStamp_;
        unfactoredFrom_ = std::min(unfactoredFrom_, freeMatrix_.UnchangedRows());
        const std::vector<int>& equations = freeMatrix_.Equations();
        const std::size_t m = equations.size();
        IterativeVectors& work = iterative_;
        std::vector<double>&x = work.x, &b = work.b, &r = work.r, &rt = work.rt, &z = work.z, &zt = work.zt,
                            &p = work.p, &pt = work.pt, &q = work.q, &qt = work.qt,
                            &inverseDiagonal = work.inverseDiagonal;
        // Each is written whole before it is read (p and pt at the first iteration), so they are only
        // sized: zeroing them would cost a pass over each.
        for (std::vector<double>* w : {&x, &b, &r, &z, &zt, &p, &pt, &q, &qt}) w->resize(m);
        double freeLoad = 0.0;
        for (std::size_t j = 0; j < m; ++j) {
            x[j] = x_[equations[j]];
            b[j] = b_[equations[j]];
            freeLoad += b[j] * b[j];
        }
        // The iterate goes back into x once the iteration ends, unless it stopped being finite: x then
        // keeps the start.
        auto keep = [&]() {
            for (std::size_t j = 0; j < m; ++j) x_[equations[j]] = x[j];
        };

        double nb = std::sqrt(freeLoad);
        if (nb == 0.0) nb = 1.0;
        a.Multiply(x, q);
        if (!SubtractVectors(owner_, r, b, q)) return finish(Outcome::Failed, 0, 0.0);
        double res = VectorNorm(r) / nb;
        if (res <= tolerance) return finish(Outcome::Converged, 0, res);
        if (limit < 1) return finish(Outcome::LimitReached, limit, res);
        rt = r;

        // M = L U incomplete where its pivots stand; otherwise M^-1 v = v[i] / A[i][i], a zero diagonal
        // keeping its row unscaled rather than dividing by zero. Factored only for a solve that iterates
        // (an iterate that already solves the system needs none): the factors of the leading rows unchanged
        // since the last factorisation are kept.
        const bool incomplete =
            preconditioner_.Factor(a, kNegligiblePivot, unfactoredFrom_, freeMatrix_.PatternStamp());
        unfactoredFrom_ = static_cast<int>(m);
        if (!incomplete) {
            inverseDiagonal.resize(m);
            for (std::size_t j = 0; j < m; ++j) {
                double d = a.Get(static_cast<int>(j), static_cast<int>(j));
                inverseDiagonal[j] = d != 0.0 ? 1.0 / d : 1.0;
            }
        }
        // z = M^-1 r and zt = M^-T rt.
        auto precondition = [&]() {
            if (incomplete) {
                preconditioner_.SolveBoth(r, z, rt, zt);
            } else {
                for (std::size_t j = 0; j < m; ++j) {
                    z[j] = inverseDiagonal[j] * r[j];
                    zt[j] = inverseDiagonal[j] * rt[j];
                }
            }
        };
        double rhoPrevious = 0.0;
        for (int i = 1; i <= limit; ++i) {
            precondition();
            double rho = 0.0;
            if (!DotVectors(owner_, z, rt, rho)) return finish(Outcome::Failed, i, res);
            if (rho == 0.0 || !std::isfinite(rho)) {
                keep();
                return finish(Outcome::Breakdown, i, VectorNorm(r) / nb);
            }
            if (i == 1) {
                p = z;
                pt = zt;
            } else {
                double beta = rho / rhoPrevious;
                if (!ScaleAndAddVector(owner_, p, beta, z) || !ScaleAndAddVector(owner_, pt, beta, zt))
                    return finish(Outcome::Failed, i, res);
            }
            const double denominator = a.MultiplyBoth(p, q, pt, qt);
            if (denominator == 0.0) {
                keep();
                return finish(Outcome::Breakdown, i, VectorNorm(r) / nb);
            }
            double alpha = rho / denominator;
            // x += alpha p, r -= alpha q and rt -= alpha qt, with |r|^2 summed as r is: one pass.
            double squares = 0.0;
            for (std::size_t j = 0; j < m; ++j) {
                x[j] += alpha * p[j];
                r[j] -= alpha * q[j];
                rt[j] -= alpha * qt[j];
                squares += r[j] * r[j];
            }
            rhoPrevious = rho;
            res = std::sqrt(squares) / nb;
            if (!std::isfinite(res)) return finish(Outcome::Breakdown, i, res);
            if (res < tolerance) {
                keep();
                return finish(Outcome::Converged, i, res);
            }
        }
        keep();
        return finish(Outcome::LimitReached, limit, res);
    } catch (const std::bad_alloc&) {
        ShowStringMessage(owner_, kMessageInsufficientMemory);
        return finish(Outcome::Failed, 0, 0.0);
    }
}

// Of each equation c, the first index of row c's or column c's entries, whichever comes first: the
// pattern need not be symmetric (a row held at its diagonal keeps its column in the other rows).
void CSparseSystem::FindProfileFirst(std::vector<int>& first) const {
    first.resize(static_cast<std::size_t>(m_));
    for (int c = 0; c < m_; ++c) first[c] = c;
    for (int i = 0; i < m_; ++i)
        for (int k = a_.rowStarts[i]; k < a_.rowStarts[i + 1]; ++k) {
            const int j = a_.columnIndices[k];
            if (j < i)
                first[i] = std::min(first[i], j);
            else
                first[j] = std::min(first[j], i);
        }
}

// Profile of column c: rows f(c) .. c, and of row c: columns f(c) .. c, f(c) being the first index stored
// in row c or column c (FindProfileFirst). The upper part holds U column by column with the diagonal
// closing each column (U[i][c] at D(c) - (c - i)); the lower part, from L = D(m - 1) + 1, holds the
// multipliers row by row (L[c][j] at L + D(c) - c - (c - j)).
bool CSparseSystem::LayOutProfile() {
    FindProfileFirst(profileFirst_);
    profileDiagonal_.resize(static_cast<std::size_t>(m_));
    long long total = 0;
    for (int c = 0; c < m_; ++c) {
        total += c - profileFirst_[c] + 1;
        profileDiagonal_[c] = total - 1;
    }
    profileValues_.resize(static_cast<std::size_t>(2 * total - m_));
    profileRebuild_ = false;
    return true;
}

long long CSparseSystem::ProfileEntries() const {
    std::vector<int> first;
    FindProfileFirst(first);
    long long total = 0;
    for (int c = 0; c < m_; ++c) total += c - first[c] + 1;
    return 2 * total - m_;
}

int CSparseSystem::ReportFailedFactor(const FreeFactorResult& result) {
    // Without a known equation (a column the factorisation could not pivot on), name the first one.
    const int equation = result.equation >= 0 ? result.equation + 1 : 1;
    ShowFormattedMessage(owner_, result.status == FreeFactorStatus::InvalidPivot ? kMessageInvalidSolution
                                                                                 : kMessageSingularSystem,
                         equation);
    return 0;
}

int CSparseSystem::SolveDirect() {
    if (m_ == 0) return 1;
    try {
        // The rows not written since the last direct solve read A, under the same prescribed equations
        // read the same way, were found finite then and are gathered as they were: only the others are
        // read again.
        const bool inPart = directRead_ && prescribedEntriesKept_ == directReadKept_ && factor_ &&
                            factor_->GatheredWith(a_, prescribedFlags_);
        if (inPart) MarkRowsWrittenSince(directReadStamp_);
        const std::vector<char>* changed = inPart ? &rowsChanged_ : nullptr;
        directRead_ = false;
        if (!CheckFinite(nullptr, changed)) return 0;
        // The rows' scales only where the solve factors (the rows were found finite just now).
        bool scaled = false;
        auto rowScales = [this, &scaled]() -> const std::vector<double>& {
            if (!scaled) scaled = CheckFinite(&rowScale_) != 0;
            return rowScale_;
        };
        if (!factor_) factor_ = std::make_unique<CFreeEquationFactor>();
        analysisPending_ = false;
        std::vector<double> w = x_;
        for (int i = 0; i < m_; ++i)
            if (prescribedFlags_[i]) w[i] = prescribedValues_[i];
        // A kept as assembled: the factorisation reads the free equations alone, and b holds the prescribed
        // columns' terms already.
        const FreeFactorResult result = factor_->Solve(a_, b_, prescribedFlags_, rowScales, kNegligiblePivot,
                                                       w, prescribedEntriesKept_, changed);
        directRead_ = true;
        directReadStamp_ = matrixStamp_;
        directReadKept_ = prescribedEntriesKept_;
        if (result.status != FreeFactorStatus::Solved) {
            // The reordered elimination meets other pivots than elimination in equation order: let the
            // latter decide, and name the equation as it always has, unless its profile is too large.
            if (ProfileEntries() > kLargestCheckingProfile) return ReportFailedFactor(result);
            if (prescribedEntriesKept_) ClearPrescribedEntries();
            const int solved = SolveProfile(rowScales());
            std::vector<double>().swap(profileValues_);  // seldom needed: not kept for the run
            profileRebuild_ = true;
            return solved;
        }
        return TakeSolution(w);
    } catch (const std::bad_alloc&) {
        ShowStringMessage(owner_, kMessageInsufficientMemory);
        return 0;
    }
}

// Keeps w as the solution when every value is finite; otherwise names the first equation that is not.
int CSparseSystem::TakeSolution(std::vector<double>& w) {
    for (int i = 0; i < m_; ++i)
        if (!std::isfinite(w[i])) {
            ShowFormattedMessage(owner_, kMessageInvalidSolution, i + 1);
            return 0;
        }
    x_.swap(w);
    return 1;
}

// Crout elimination in equation order inside the profile; rowScale from CheckFinite.
int CSparseSystem::SolveProfile(const std::vector<double>& rowScale) {
    try {
        if (profileRebuild_) LayOutProfile();

        double* const profile = profileValues_.data();
        const long long* const diagonal = profileDiagonal_.data();
        const int* const first = profileFirst_.data();
        const long long lowerStart = diagonal[m_ - 1] + 1;
        // Column c of U as upper(c)[i], row c of the multipliers as lower(c)[j], indexed by row and column.
        auto upper = [&](int c) { return profile + (diagonal[c] - c); };
        auto lower = [&](int c) { return profile + (lowerStart + diagonal[c] - 2LL * c); };

        std::fill(profileValues_.begin(), profileValues_.end(), 0.0);
        for (int i = 0; i < m_; ++i)
            for (int k = a_.rowStarts[i]; k < a_.rowStarts[i + 1]; ++k) {
                const int j = a_.columnIndices[k];
                if (j >= i)
                    upper(j)[i] = a_.values[k];
                else
                    lower(i)[j] = a_.values[k];
            }

        // A = L U with unit L, column by column (Crout order): every entry is one inner product over
        // the overlap of two profiles, so the work stays within the envelope.
        for (int j = 0; j < m_; ++j) {
            const int fj = first[j];
            double* const uj = upper(j);
            double* const lj = lower(j);
            for (int i = fj; i < j; ++i) uj[i] -= ProfileDot(lower(i), uj, std::max(first[i], fj), i);
            for (int i = fj; i < j; ++i) {
                const double* ui = upper(i);
                lj[i] = (lj[i] - ProfileDot(lj, ui, std::max(first[i], fj), i)) / ui[i];
            }
            const double pivot = uj[j] - ProfileDot(lj, uj, fj, j);
            if (!std::isfinite(pivot)) {
                ShowFormattedMessage(owner_, kMessageInvalidSolution, j + 1);
                return 0;
            }
            if (std::fabs(pivot) <= kNegligiblePivot * rowScale[j]) {
                ShowFormattedMessage(owner_, kMessageSingularSystem, j + 1);
                return 0;
            }
            uj[j] = pivot;
        }

        // L y = b row by row, then U x = y column by column.
        std::vector<double> w = b_;
        for (int j = 1; j < m_; ++j) w[j] -= ProfileDot(lower(j), w.data(), first[j], j);
        for (int j = m_ - 1; j >= 0; --j) {
            const double* uj = upper(j);
            const double xj = w[j] / uj[j];
            w[j] = xj;
            for (int i = first[j]; i < j; ++i) w[i] -= uj[i] * xj;
        }
        return TakeSolution(w);
    } catch (const std::bad_alloc&) {
        ShowStringMessage(owner_, kMessageInsufficientMemory);
        return 0;
    }
}
