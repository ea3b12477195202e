#pragma once
// The sparse factorisation behind CSparseSystem::SolveDirect. Only the free equations are factored: a
// prescribed equation is already decoupled by ApplyPrescribedValues, so its known value goes to the
// right-hand sides and its row and column stay out of the factor. The free equations are reordered to
// keep the fill small (approximate minimum degree); the ordering and the symbolic analysis are made when
// a factorisation is first needed and kept while the set of prescribed equations stays the same, and
// each factorisation refactors the values only. A numerically symmetric system is factored as L D L^T,
// any other as L U. Both keep the diagonal pivots of the reordered system, as the elimination they
// replace did: a system that needs row interchanges is refused and left to the caller. The factors are
// kept and serve the solves after them (see CFactorReuseSolve) until a solve with them slows: a fresh
// factorisation checks its pivots again. While the pivots stand, judged by such a factorisation or, for
// a diagonally dominant system, by its dominance (see DiagonalDominance.h), a solve first tries an
// incomplete factorisation of its own matrix, far cheaper to make and apply; each solve ends at the
// accuracy of a fresh factorisation whichever factors served.

#include <functional>
#include <memory>
#include <vector>

class CCsrMatrix;

enum class FreeFactorStatus {
    Solved,
    NegligiblePivot,  // a pivot at or below the negligible fraction of its row (or exactly zero)
    InvalidPivot,     // a pivot that is not finite
    NeedsPivoting,    // a zero diagonal pivot that only a row interchange would get past
};

struct FreeFactorResult {
    FreeFactorStatus status = FreeFactorStatus::Solved;
    int equation = -1;  // the equation (from 0) of the failing pivot, -1 when not known
};

class CFreeEquationFactor {
public:
    CFreeEquationFactor();
    ~CFreeEquationFactor();
    CFreeEquationFactor(const CFreeEquationFactor&) = delete;
    CFreeEquationFactor& operator=(const CFreeEquationFactor&) = delete;

    // Forgets the pattern and every analysis (the system has a new structure).
    void Reset();
    // Whether solves try incomplete factors before the held ones (on at first; off for comparisons).
    void TryIncompleteFactors(bool on);
    // Makes the next solve factor anew rather than take the factors kept from an earlier one (or
    // incomplete ones).
    void RefactorAtNextSolve();

    // Solves the free equations of A x = b. `x` holds the prescribed values on entry (they are used,
    // through any coupling left in A, on the right-hand sides) and its free values are where a solve with
    // kept factors starts; it gets the free values on success;
    // on failure it is left alone. A pivot counts as negligible at or below `negligiblePivot` times the
    // largest magnitude of its equation's row (`rowScale`). With `couplingsMoved`, b already holds the
    // prescribed values' terms and A's entries in prescribed columns are left out. May throw std::bad_alloc.
    FreeFactorResult Solve(const CCsrMatrix& a, const std::vector<double>& b,
                           const std::vector<int>& prescribedFlags, const std::vector<double>& rowScale,
                           double negligiblePivot, std::vector<double>& x, bool couplingsMoved = false) {
        return Solve(a, b, prescribedFlags, [&rowScale]() -> const std::vector<double>& { return rowScale; },
                     negligiblePivot, x, couplingsMoved);
    }
    // The same with the row scales asked for only when the solve factors: most solves take kept or
    // incomplete factors, and the scales cost a pass over A. Where the free equations' values were gathered
    // from A before (GatheredWith), `changedRows` (one flag per row of A, or null) may mark the rows
    // written since: only those are read again.
    using RowScales = std::function<const std::vector<double>&()>;
    FreeFactorResult Solve(const CCsrMatrix& a, const std::vector<double>& b,
                           const std::vector<int>& prescribedFlags, const RowScales& rowScale,
                           double negligiblePivot, std::vector<double>& x, bool couplingsMoved = false,
                           const std::vector<char>* changedRows = nullptr);
    // Whether a solve gathered the free equations' values of a matrix of as many entries as A under these
    // prescribed equations, and none has been analysed since (a new pattern of A calls for Reset).
    bool GatheredWith(const CCsrMatrix& a, const std::vector<int>& prescribedFlags) const;

    // The free equations of the last analysis and whether it was factored symmetrically (for tests and
    // benchmarks).
    int FreeEquationCount() const;
    bool LastFactorWasSymmetric() const;
    // The products with A the last solve took with factors kept from before or incomplete ones, -1 when
    // it factored anew, and whether the incomplete ones served (for tests and benchmarks).
    int LastReuseProducts() const;
    bool LastSolveTookIncompleteFactors() const;
    // The entries (values and row indices) the L U's storage holds, and those its last factorisation
    // took, for tests and benchmarks.
    long long LuStorageEntries() const;
    long long LuFactorEntries() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
