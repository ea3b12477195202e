#include "numerics/equations/FreeEquationFactor.h"

#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>
#include <Eigen/SparseLU>

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "numerics/equations/CsrMatrix.h"
#include "numerics/equations/DiagonalDominance.h"
#include "numerics/equations/FactorReuseSolve.h"
#include "numerics/equations/IncompleteLU.h"
#include "platform/core/Assert.h"

namespace {

// A solve with the kept factors that takes more products than this asks for new factors at the next one.
// On the infiltration probe the first iteration of a step takes 10 to 12 with the factors of the step
// before and the others 3 to 5; a limit of 10 refactors about once a step and ran fastest (6 and 13 cost
// a twentieth more, 20 a third more).
constexpr int kReuseProductsBeforeRefactor = 10;
// A solve with the kept factors that has not reached the target after this many products is left for
// new factors at once.
constexpr int kReuseProductLimit = 36;

// Before the kept factors, a solve tries those of an incomplete L U without fill of the matrix itself,
// made in about the time of two products: their products cost a tenth of the kept factors' (at 10k
// nodes the L U holds eight times A's entries), and a new L U costs a hundred of them. On the
// infiltration probe they bring every solve to the target in 3 (10k nodes) to 6 (40k) products, 12 to
// 22 in the coarse sand. Their GMRES measures the backward error as soon as the residual's 2-norm
// allows it to be reached, keeps 30 directions (fewer made the sand's cycles stall and ask for new
// L U factors) and makes the preconditioned ones again at a cycle's end rather than keep them (25 MB
// at 100k nodes); its rate projects the products it needs only after 10, since the first products of
// a cycle with these factors mislead: projected after 4, against a limit of 60, the sand at 40k nodes
// asked for 154 factorisations; now it asks for 5.
constexpr CFactorReuseSolve::Options kIncompleteOptions{30, 10, true, false};
constexpr int kIncompleteProductLimit = 120;
// Where they fail (the systems of a steady run, without the storage terms that make a time step's
// matrix dominant, take too many products), each failure in a row doubles the solves that pass them
// by (1, 3, 7, ...), up to this many, so that their cost stays a small part of the run's.
constexpr int kMostSolvesPassingIncomplete = 64;

using FreeMatrix = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;
// The free equations are put in a fill-reducing order here, once per analysis, and the factorisations
// get them in that order. (Eigen's LU applies a symmetric ordering to its columns the other way round,
// which multiplies the fill several times over.) The LU is given the order as an explicit identity, so
// that it renumbers its columns consistently when it postorders its elimination tree.
struct KeepOrder {
    using PermutationType = Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int>;
    template <class Matrix>
    void operator()(const Matrix& matrix, PermutationType& permutation) const {
        permutation.setIdentity(matrix.cols());
    }
};

// Sparse LU that prefers the diagonal pivot whenever it is not zero (no threshold pivoting), and shows
// its pivots and whether a row interchange was needed after all.
class DiagonalPivotLu : public Eigen::SparseLU<FreeMatrix, KeepOrder> {
public:
    DiagonalPivotLu() { setPivotThreshold(0.0); }

    // U[j][j] of the factored (reordered) system.
    double Pivot(Eigen::Index j) const {
        for (SCMatrix::InnerIterator it(m_Lstore, j); it; ++it)
            if (it.index() == j) return it.value();
        return 0.0;
    }
    // Whether every pivot was the diagonal entry: then the row order is the column order.
    bool KeptTheDiagonal() const { return m_perm_r.indices() == m_perm_c.indices(); }
    // Whether the last factorisation completed; when it did not, whether memory ran out. (A failed
    // allocation of the working storage leaves info() as the previous factorisation left it.)
    bool Factored() const { return m_factorizationIsOk && m_info == Eigen::Success; }
    bool RanOutOfMemory() const { return m_lastError.rfind("UNABLE TO", 0) == 0; }

    // Factors `matrix` in storage sized for its fill. Eigen sizes the factors' storage at every
    // factorisation from a ratio to A's entries, 20 by default, and grows it by half, copying, where the
    // fill runs over. On a mesh in a fill-reducing order 20 reserves three to four times what the factors
    // take (380 MB for 110 MB at 100k nodes), so the first factorisation starts lower and every later one
    // takes the ratio that holds the fill of the one before: the kept order and diagonal pivots repeat it.
    void FactorizeSized(const FreeMatrix& matrix) {
        m_perfv.fillfactor = fillRatio_;
        factorize(matrix);
        if (Factored()) fillRatio_ = RatioHoldingTheFill(matrix.rows(), matrix.cols(), matrix.nonZeros());
    }
    // The entries the factors' storage holds (L's values and U's, their row indices) and those the last
    // factorisation used.
    Eigen::Index StorageEntries() const {
        return m_glu.lusup.size() + m_glu.ucol.size() + m_glu.lsub.size() + m_glu.usub.size();
    }
    Eigen::Index UsedEntries() const {
        const Eigen::Index n = m_glu.xlusup.size() - 1;
        return n < 0 ? 0 : m_glu.xlusup(n) + 2 * m_glu.xusub(n) + m_glu.xlsub(n);
    }

private:
    // Where the fill of a mesh in a fill-reducing order stands: 4.4, 5.2 and 6.5 times the entries of A
    // at 10k, 40k and 100k nodes.
    static constexpr Eigen::Index kFirstFillRatio = 8;

    // The least ratio for which Eigen's sizing (SparseLUImpl::memInit) holds what the last
    // factorisation used.
    Eigen::Index RatioHoldingTheFill(Eigen::Index m, Eigen::Index n, Eigen::Index entries) const {
        const Eigen::Index values = std::max(m_glu.xlusup(n), m_glu.xusub(n));
        const Eigen::Index rowIndices = m_glu.xlsub(n);
        for (Eigen::Index ratio = 1;; ++ratio) {
            const Eigen::Index valueRoom = std::min(ratio * (entries + 1) / n, m) * n;
            const Eigen::Index rowIndexRoom = std::max(Eigen::Index(4), ratio) * (entries + 1) / 4;
            if ((valueRoom >= values || valueRoom == m * n) && rowIndexRoom >= rowIndices) return ratio;
        }
    }

    Eigen::Index fillRatio_ = kFirstFillRatio;
};

}  // namespace

struct CFreeEquationFactor::Impl {
    // A's entries when its pattern was analysed: another count is another pattern.
    int analysedEntries = -1;
    // The prescribed flags the analysis was made for, the free equations in equation order, and each
    // equation's place among them (-1 when prescribed).
    std::vector<int> analysedFlags;
    std::vector<int> free;
    std::vector<int> freePlace;
    // A_FF with its rows and columns in equation order, where an incomplete factorisation keeps more of
    // the coupling than in a fill-reducing order; its values are gathered from A's free rows by
    // `freePlace`.
    CCsrMatrix natural;
    unsigned long long naturalPattern = 0;  // counts the patterns `natural` was given
    bool structured = false;
    // Whether a solve has gathered `natural`'s values since its pattern was made, and how many of them
    // were zero then.
    bool gathered = false;
    std::size_t gatheredZeros = 0;
    // The fill-reducing order of the factorisations, made when one is first needed (a time step's
    // solves seldom need one): the free equation (place in `free`) at each place of the order, and A_FF
    // in that order column by column, the position in A of each of its values, and that of its mirror
    // entry (A[j][i] for A[i][j]) for the test of symmetry.
    bool ordered = false;
    std::vector<int> eliminationOrder;
    FreeMatrix matrix;
    std::vector<int> valueSource;
    std::vector<int> mirrorSource;

    Eigen::SimplicialLDLT<FreeMatrix, Eigen::Lower, Eigen::NaturalOrdering<int>> ldlt;
    DiagonalPivotLu lu;
    bool ldltAnalysed = false;
    bool luAnalysed = false;
    bool lastSymmetric = false;
    // The factors held: none, L D L^T or L U, of A_FF as an earlier solve had it. Kept from one solve to
    // the next while solves with them reach the accuracy of new ones in a few products.
    enum class Held { None, Symmetric, Unsymmetric } held = Held::None;
    bool refactorNext = true;
    // Whether the pivots of A_FF were judged (by new factors or by its dominance), and the entries of
    // A_FF that were zero then.
    bool pivotsJudged = false;
    std::size_t judgedZeros = 0;
    bool factorNext = false;  // asked for by RefactorAtNextSolve
    CFactorReuseSolve reuse;
    int lastReuseProducts = -1;
    bool lastIncomplete = false;
    bool tryIncomplete = true;
    int incompleteFailures = 0;  // in a row
    int incompletePassBy = 0;    // solves still to pass them by
    CIncompleteLU incomplete;
    CFactorReuseSolve incompleteSolve{kIncompleteOptions};
    Eigen::VectorXd naturalRhs, naturalSolution;

    void BuildFreeStructure(const CCsrMatrix& a, const std::vector<int>& prescribedFlags);
    void OrderForElimination(const CCsrMatrix& a);
    bool Symmetric(const CCsrMatrix& a) const;
    FreeFactorResult FactorSymmetric(const std::vector<double>& rowScale, double negligible);
    FreeFactorResult FactorUnsymmetric(const std::vector<double>& rowScale, double negligible);
    FreeFactorResult CheckPivot(double pivot, int place, const std::vector<double>& rowScale,
                                double negligible) const;
    bool SolveWithHeldFactors(const Eigen::VectorXd& rhs, Eigen::VectorXd& solution);
    bool TakeIncompleteTurn() {
        if (incompletePassBy == 0) return true;
        --incompletePassBy;
        return false;
    }
    // Solves A_FF x_F = naturalRhs.
    bool SolveWithIncompleteFactors(double negligible, std::vector<double>& x);
};

CFreeEquationFactor::CFreeEquationFactor() : impl_(std::make_unique<Impl>()) {}
CFreeEquationFactor::~CFreeEquationFactor() = default;

void CFreeEquationFactor::Reset() {
    impl_ = std::make_unique<Impl>();
}

void CFreeEquationFactor::TryIncompleteFactors(bool on) {
    impl_->tryIncomplete = on;
}

void CFreeEquationFactor::RefactorAtNextSolve() {
    impl_->held = Impl::Held::None;
    impl_->pivotsJudged = false;
    impl_->factorNext = true;
}

int CFreeEquationFactor::FreeEquationCount() const {
    return static_cast<int>(impl_->free.size());
}

bool CFreeEquationFactor::LastFactorWasSymmetric() const {
    return impl_->lastSymmetric;
}

int CFreeEquationFactor::LastReuseProducts() const {
    return impl_->lastReuseProducts;
}

bool CFreeEquationFactor::LastSolveTookIncompleteFactors() const {
    return impl_->lastIncomplete;
}

long long CFreeEquationFactor::LuStorageEntries() const {
    return static_cast<long long>(impl_->lu.StorageEntries());
}

long long CFreeEquationFactor::LuFactorEntries() const {
    return static_cast<long long>(impl_->lu.UsedEntries());
}

namespace {

// The position of A[j][i] for the entry A[i][j] at each position, -1 where row j has none (a row held at
// its diagonal). The rows and the columns of each row ascend, so the entries (j, i) of row j turn up in
// row order i: one cursor per row finds them all in one sweep.
std::vector<int> TransposedPositions(const CCsrMatrix& a) {
    std::vector<int> transposed(static_cast<std::size_t>(a.nnz), -1);
    std::vector<int> cursor(a.rowStarts.begin(), a.rowStarts.end() - 1);
    for (int i = 0; i < a.rows; ++i)
        for (int k = a.rowStarts[i]; k < a.rowStarts[i + 1]; ++k) {
            const int j = a.columnIndices[k];
            int& at = cursor[j];
            while (at < a.rowStarts[j + 1] && a.columnIndices[at] < i) ++at;
            if (at < a.rowStarts[j + 1] && a.columnIndices[at] == i) transposed[k] = at++;
        }
    return transposed;
}

}  // namespace

void CFreeEquationFactor::Impl::BuildFreeStructure(const CCsrMatrix& a, const std::vector<int>& prescribedFlags) {
    // Until it is whole: memory that runs out part way must not leave the old pattern's marks on the new
    // one's lists.
    structured = false;
    gathered = false;
    const int m = a.rows;
    free.clear();
    freePlace.assign(static_cast<std::size_t>(m), -1);
    for (int i = 0; i < m; ++i)
        if (!prescribedFlags[i]) {
            freePlace[i] = static_cast<int>(free.size());
            free.push_back(i);
        }
    const int nf = static_cast<int>(free.size());

    natural = CCsrMatrix();
    natural.rows = natural.columns = nf;
    natural.rowStarts.assign(1, 0);
    for (int r = 0; r < nf; ++r) {
        for (int p = a.rowStarts[free[r]]; p < a.rowStarts[free[r] + 1]; ++p)
            if (const int column = freePlace[a.columnIndices[p]]; column >= 0)
                natural.columnIndices.push_back(column);
        natural.rowStarts.push_back(static_cast<int>(natural.columnIndices.size()));
    }
    natural.nnz = static_cast<int>(natural.columnIndices.size());
    natural.values.assign(natural.columnIndices.size(), 0.0);
    ++naturalPattern;
    // Grown entry by entry, they would keep up to as much room again for the rest of the run.
    for (std::vector<int>* kept : {&free, &natural.columnIndices, &natural.rowStarts}) kept->shrink_to_fit();
    incomplete = CIncompleteLU();
    incompleteSolve.Release();

    ordered = false;
    std::vector<int>().swap(eliminationOrder);
    matrix = FreeMatrix();
    std::vector<int>().swap(valueSource);
    std::vector<int>().swap(mirrorSource);
    analysedFlags = prescribedFlags;
    held = Held::None;
    pivotsJudged = false;
    reuse.Release();
    structured = true;
}

void CFreeEquationFactor::Impl::OrderForElimination(const CCsrMatrix& a) {
    const int nf = natural.rows;
    // The pattern of A_FF, for the ordering: column r holds the free columns of row free[r] (the pattern
    // is structurally symmetric).
    FreeMatrix pattern(nf, nf);
    {
        std::vector<Eigen::Triplet<double, int>> entries;
        entries.reserve(static_cast<std::size_t>(natural.nnz));
        for (int r = 0; r < nf; ++r)
            for (int k = natural.rowStarts[r]; k < natural.rowStarts[r + 1]; ++k)
                entries.emplace_back(natural.columnIndices[k], r, 1.0);
        pattern.setFromTriplets(entries.begin(), entries.end());
    }
    Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int> order;
    Eigen::AMDOrdering<int>()(pattern, order);
    pattern = FreeMatrix();

    // Place k of the elimination order holds free equation order(k); `placeOf` the other way round.
    eliminationOrder.resize(static_cast<std::size_t>(nf));
    std::vector<int> placeOf(static_cast<std::size_t>(nf));
    for (int k = 0; k < nf; ++k) {
        eliminationOrder[k] = order.indices()(k);
        placeOf[eliminationOrder[k]] = k;
    }

    // Column k holds A[i][c] for the free i of row c = free[eliminationOrder[k]], rows ascending in the
    // new order. Worked out for the analysis only: the factorisations need no more than each value's
    // mirror.
    const std::vector<int> transposed = TransposedPositions(a);
    valueSource.clear();
    mirrorSource.clear();
    std::vector<int> columnStarts(static_cast<std::size_t>(nf) + 1, 0);
    std::vector<int> rowIndices;
    struct Entry {
        int row, source, mirror;
        bool operator<(const Entry& other) const { return row < other.row; }
    };
    std::vector<Entry> column;
    for (int k = 0; k < nf; ++k) {
        const int c = free[eliminationOrder[k]];
        column.clear();
        for (int p = a.rowStarts[c]; p < a.rowStarts[c + 1]; ++p) {
            const int i = a.columnIndices[p];
            PELLORA_ASSERT(freePlace[i] < 0 || transposed[p] >= 0, "free rows hold each other's columns");
            if (freePlace[i] >= 0) column.push_back({placeOf[freePlace[i]], transposed[p], p});
        }
        std::sort(column.begin(), column.end());
        for (const Entry& entry : column) {
            rowIndices.push_back(entry.row);
            valueSource.push_back(entry.source);
            mirrorSource.push_back(entry.mirror);
        }
        columnStarts[k + 1] = static_cast<int>(rowIndices.size());
    }
    matrix = FreeMatrix(nf, nf);
    matrix.resizeNonZeros(static_cast<Eigen::Index>(rowIndices.size()));
    std::copy(columnStarts.begin(), columnStarts.end(), matrix.outerIndexPtr());
    std::copy(rowIndices.begin(), rowIndices.end(), matrix.innerIndexPtr());
    for (std::vector<int>* kept : {&valueSource, &mirrorSource}) kept->shrink_to_fit();
    ldltAnalysed = luAnalysed = false;
    ordered = true;
}

bool CFreeEquationFactor::Impl::Symmetric(const CCsrMatrix& a) const {
    for (std::size_t k = 0; k < valueSource.size(); ++k)
        if (a.values[valueSource[k]] != a.values[mirrorSource[k]]) return false;
    return true;
}

FreeFactorResult CFreeEquationFactor::Impl::CheckPivot(double pivot, int place,
                                                       const std::vector<double>& rowScale,
                                                       double negligible) const {
    const int equation = free[eliminationOrder[place]];
    if (!std::isfinite(pivot)) return {FreeFactorStatus::InvalidPivot, equation};
    if (std::fabs(pivot) <= negligible * rowScale[equation]) return {FreeFactorStatus::NegligiblePivot, equation};
    return {};
}

FreeFactorResult CFreeEquationFactor::Impl::FactorSymmetric(const std::vector<double>& rowScale,
                                                            double negligible) {
    if (!ldltAnalysed) {
        ldlt.analyzePattern(matrix);
        ldltAnalysed = true;
    }
    ldlt.factorize(matrix);
    // The factorisation stops at an exactly zero pivot, the last one it wrote: the check below meets it
    // before the pivots that were never written.
    const bool complete = ldlt.info() == Eigen::Success;
    const auto& d = ldlt.vectorD();
    for (Eigen::Index k = 0; k < d.size(); ++k) {
        FreeFactorResult check = CheckPivot(d(k), static_cast<int>(k), rowScale, negligible);
        if (check.status != FreeFactorStatus::Solved) return check;
    }
    if (!complete) return {FreeFactorStatus::NegligiblePivot, -1};
    return {};
}

FreeFactorResult CFreeEquationFactor::Impl::FactorUnsymmetric(const std::vector<double>& rowScale,
                                                              double negligible) {
    if (!luAnalysed) {
        lu.analyzePattern(matrix);
        luAnalysed = true;
    }
    lu.FactorizeSized(matrix);
    // A column with nothing left to pivot on stops the factorisation before its pivots can be read.
    if (!lu.Factored()) {
        if (lu.RanOutOfMemory()) throw std::bad_alloc();
        return {FreeFactorStatus::NegligiblePivot, -1};
    }
    if (!lu.KeptTheDiagonal()) return {FreeFactorStatus::NeedsPivoting, -1};
    const Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int> original = lu.colsPermutation().inverse();
    for (Eigen::Index j = 0; j < matrix.cols(); ++j) {
        FreeFactorResult check = CheckPivot(lu.Pivot(j), original.indices()(j), rowScale, negligible);
        if (check.status != FreeFactorStatus::Solved) return check;
    }
    return {};
}

bool CFreeEquationFactor::GatheredWith(const CCsrMatrix& a, const std::vector<int>& prescribedFlags) const {
    const Impl& s = *impl_;
    return s.structured && s.gathered && s.analysedEntries == a.nnz && s.analysedFlags == prescribedFlags;
}

FreeFactorResult CFreeEquationFactor::Solve(const CCsrMatrix& a, const std::vector<double>& b,
                                            const std::vector<int>& prescribedFlags, const RowScales& rowScale,
                                            double negligiblePivot, std::vector<double>& x, bool couplingsMoved,
                                            const std::vector<char>* changedRows) {
    Impl& s = *impl_;
    if (s.analysedEntries != a.nnz) {
        s.analysedEntries = a.nnz;
        s.structured = false;
    }
    if (!s.structured || s.analysedFlags != prescribedFlags) s.BuildFreeStructure(a, prescribedFlags);
    const int nf = static_cast<int>(s.free.size());
    if (nf == 0) return {};

    // A_FF's values from A's free rows; with `changedRows`, from those it marks alone, the others holding
    // what the last gather took from them.
    const bool inPart = changedRows != nullptr && s.gathered;
    std::size_t zeros = inPart ? s.gatheredZeros : 0;
    {
        double* values = s.natural.values.data();
        const int* place = s.freePlace.data();
        const int* starts = s.natural.rowStarts.data();
        for (int r = 0; r < nf; ++r) {
            const int row = s.free[r];
            if (inPart) {
                if (!(*changedRows)[static_cast<std::size_t>(row)]) continue;
                for (int k = starts[r]; k < starts[r + 1]; ++k) zeros -= values[k] == 0.0 ? 1 : 0;
            }
            int k = starts[r];
            for (int p = a.rowStarts[row]; p < a.rowStarts[row + 1]; ++p)
                if (place[a.columnIndices[p]] >= 0) {
                    values[k] = a.values[p];
                    zeros += values[k++] == 0.0 ? 1 : 0;
                }
        }
    }
    s.gathered = true;
    s.gatheredZeros = zeros;
    Eigen::VectorXd& rhs = s.naturalRhs;
    rhs.resize(nf);
    for (int r = 0; r < nf; ++r) rhs(r) = b[s.free[r]];
    // Whatever coupling to a prescribed value is left in A (normally none) moves to the right: the free
    // rows' entries in prescribed columns, found where they stand rather than kept for the run.
    if (!couplingsMoved)
        for (int r = 0; r < nf; ++r) {
            const int c = s.free[r];
            for (int p = a.rowStarts[c]; p < a.rowStarts[c + 1]; ++p) {
                const int i = a.columnIndices[p];
                if (s.freePlace[i] < 0) rhs(r) -= a.values[p] * x[i];
            }
        }

    // Entries that fell to zero since the pivots were judged, as where a region stops conducting, may
    // leave a part of the system singular, which neither kept nor incomplete factors would show: new
    // pivots judge it, or, where the matrix is diagonally dominant, that dominance without factoring (a
    // time step's matrices are, and an L U costs a hundred solves with incomplete factors). The
    // incomplete factors serve only while the pivots stand for the system. Either solve starts from the
    // answer x holds, that of the last iteration.
    bool pivotsStand = s.pivotsJudged && zeros == s.judgedZeros;
    if (!pivotsStand && s.tryIncomplete && !s.factorNext && s.incompletePassBy == 0) {
        const std::vector<double>& scales = rowScale();
        pivotsStand =
            PivotsStandByDominance(s.natural, [&](int r) { return scales[s.free[r]]; }, negligiblePivot);
        if (pivotsStand) {
            s.pivotsJudged = true;
            s.judgedZeros = zeros;
        }
    }
    if (pivotsStand && s.tryIncomplete && s.TakeIncompleteTurn() &&
        s.SolveWithIncompleteFactors(negligiblePivot, x))
        return {};

    if (!s.ordered) s.OrderForElimination(a);
    double* values = s.matrix.valuePtr();
    for (std::size_t k = 0; k < s.valueSource.size(); ++k) values[k] = a.values[s.valueSource[k]];
    const std::vector<int>& order = s.eliminationOrder;
    Eigen::VectorXd orderedRhs(nf), solution(nf);
    for (int k = 0; k < nf; ++k) {
        orderedRhs(k) = rhs(order[k]);
        solution(k) = x[s.free[order[k]]];
    }
    auto takeSolution = [&]() {
        for (int k = 0; k < nf; ++k) x[s.free[order[k]]] = solution(k);
    };
    if (pivotsStand && s.held != Impl::Held::None && !s.refactorNext &&
        s.SolveWithHeldFactors(orderedRhs, solution)) {
        takeSolution();
        return {};
    }
    s.held = Impl::Held::None;
    s.pivotsJudged = false;
    s.lastReuseProducts = -1;
    s.lastIncomplete = false;
    s.lastSymmetric = s.Symmetric(a);
    const std::vector<double>& scales = rowScale();
    FreeFactorResult result = s.lastSymmetric ? s.FactorSymmetric(scales, negligiblePivot)
                                              : s.FactorUnsymmetric(scales, negligiblePivot);
    if (result.status != FreeFactorStatus::Solved) return result;
    s.held = s.lastSymmetric ? Impl::Held::Symmetric : Impl::Held::Unsymmetric;
    s.pivotsJudged = true;
    s.judgedZeros = zeros;
    s.refactorNext = false;
    s.factorNext = false;
    solution = s.lastSymmetric ? Eigen::VectorXd(s.ldlt.solve(orderedRhs))
                               : Eigen::VectorXd(s.lu.solve(orderedRhs));
    takeSolution();
    return {};
}

// The pivots of the held factors passed their checks when they were made; a matrix whose solve they no
// longer bring to the target in a few products gets its own factors, and their checks.
bool CFreeEquationFactor::Impl::SolveWithHeldFactors(const Eigen::VectorXd& rhs, Eigen::VectorXd& solution) {
    const auto apply = [this](const Eigen::VectorXd& v, Eigen::VectorXd& z) {
        if (held == Held::Symmetric)
            z = ldlt.solve(v);
        else
            z = lu.solve(v);
    };
    int products = 0;
    const bool solved = reuse.Solve(matrix, rhs, apply, kReuseProductLimit, solution, products);
    lastReuseProducts = products;
    lastIncomplete = false;
    if (!solved) return false;
    refactorNext = products > kReuseProductsBeforeRefactor;
    lastSymmetric = held == Held::Symmetric;
    return true;
}

// Factored anew for each solve, but only in the rows whose entries, or the factors of the rows they are
// eliminated with, changed. Factors whose pivots are negligible are no use and left to the L U. The
// solve works in equation order throughout, on A_FF as it is stored there (`natural`, values gathered by
// Solve); on success it puts the free values into x (in the system's numbering).
bool CFreeEquationFactor::Impl::SolveWithIncompleteFactors(double negligible, std::vector<double>& x) {
    if (!incomplete.Factor(natural, negligible, 0, naturalPattern)) {
        incompletePassBy = kMostSolvesPassingIncomplete;
        return false;
    }
    const int nf = natural.rows;
    naturalSolution.resize(nf);
    for (int r = 0; r < nf; ++r) naturalSolution(r) = x[free[r]];
    const auto apply = [this, nf](const Eigen::VectorXd& v, Eigen::VectorXd& z) {
        z.resize(nf);
        incomplete.Solve(v.data(), z.data());
    };
    const CFactorReuseSolve::RowMatrix a(nf, nf, natural.nnz, natural.rowStarts.data(),
                                         natural.columnIndices.data(), natural.values.data());
    int products = 0;
    const bool solved = incompleteSolve.Solve(a, naturalRhs, apply, kIncompleteProductLimit, naturalSolution, products);
    if (!solved) {
        incompleteFailures = std::min(incompleteFailures + 1, 30);
        incompletePassBy = std::min((1 << incompleteFailures) - 1, kMostSolvesPassingIncomplete);
        return false;
    }
    incompleteFailures = 0;
    for (int r = 0; r < nf; ++r) x[free[r]] = naturalSolution(r);
    lastReuseProducts = products;
    lastIncomplete = true;
    lastSymmetric = held == Held::Symmetric;
    return true;
}
