#pragma once
// One linear system A x = b of fixed sparsity with the prescribed values applied to it. A run keeps two:
// WaterHeatSystem (water then heat equation of every node that has equations) and GasSystem (one gas
// equation per such node). The pattern is built once per run from the element equation lists; every
// iteration then zeroes the system, adds element matrices and loads, applies the prescribed values,
// solves, and reads the solution back:
//
//   Zero -> AddElementMatrix / AddStoredElementMatrix / AddToRightHandSide -> ApplyPrescribedValues
//        -> SolveIterative or SolveDirect -> GetSolution
//
// An assembly that knows which rows changed may instead keep A (KeepAssembledMatrix), zero the right-hand
// side and the changed rows, and add to those rows only.
//
// Operations that return int give 1 on success and 0 after their own message (owner: the window set
// with SetMessageOwner). Nothing here ends the program.

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/MessageBox.h"
#include "numerics/equations/CsrMatrix.h"
#include "numerics/equations/DenseMatrix.h"
#include "numerics/equations/DenseVector.h"
#include "numerics/equations/ElementEquationLists.h"
#include "numerics/equations/FreeEquationFactor.h"
#include "numerics/equations/FreeEquationMatrix.h"
#include "numerics/equations/IncompleteLU.h"

// How the last iterative solve ended. A caller reports a breakdown and falls back to the direct solve.
enum class IterativeSolveOutcome {
    Failed = 0,        // not started: the system holds a number that is not finite (message shown)
    Converged = 1,     // the relative residual reached the tolerance (possibly at the last iteration)
    LimitReached = 2,  // the iteration limit was used up first
    Breakdown = 3,     // the method broke down (a zero or non-finite step); x is not a solution
};

class CSparseSystem {
public:
    CSparseSystem();
    virtual ~CSparseSystem();
    CSparseSystem(const CSparseSystem&) = delete;
    CSparseSystem& operator=(const CSparseSystem&) = delete;

    // The window that owns this system's message boxes (the solver's main window).
    void SetMessageOwner(OwnerId owner) { owner_ = owner; }

    // Builds the pattern from the element lists (kept by reference, not copied: they must outlive the
    // system's use of AddStoredElementMatrix) and sizes and zeroes every array. The equation numbers of
    // the lists must cover 0 .. m - 1 without gaps. 0 after a message leaves an empty system.
    // A row flagged in `diagonalOnly` (indexed by equation; a shorter vector flags no more) holds its
    // diagonal alone: a row no element adds to, whose prescribed value replaces it. Its column stays in
    // the other rows, where the elimination of that value reads it.
    int SetStructure(const ElementEquationLists& lists, const std::vector<char>& diagonalOnly = {});

    // A, b and the prescribed values and flags become 0. x (the next iterative start) stays.
    void Zero();
    // b and the prescribed values and flags become 0; A stays, for an assembly that renews only the rows
    // that change: it zeroes them (ZeroRow; a row outside the system is left alone) and adds to them again.
    void ZeroRightHandSide();
    void ZeroRow(int row);
    // With `on`, ApplyPrescribedValues leaves A as it was assembled and sets only the right-hand sides,
    // to the same values as ever: the solves take the prescribed rows and columns as cleared (the direct
    // solve clears them only where its factorisation fails, for the elimination in equation order). A then
    // keeps the sum of what was added to it. Off at first.
    // A list that does not ascend strictly, or a second list before a solve, still clears A (and so
    // changes MatrixStamp).
    void KeepAssembledMatrix(bool on);
    bool KeepsAssembledMatrix() const { return keepAssembled_; }
    // Changes with every change to A (zeroing, adding, clearing prescribed entries): where two readings
    // are equal, A has not changed in between.
    unsigned long long MatrixStamp() const { return matrixStamp_; }

    // A[list[i]][list[j]] += M[i][j] for every row i and column j of M; positions outside the pattern
    // are left alone.
    int AddElementMatrix(const CDenseVector<int>& list, const CDenseMatrix& matrix);
    // The same with element `element`'s own list from the stored element lists.
    int AddStoredElementMatrix(int element, const CDenseMatrix& matrix);
    // A[list[i]][list[j]] += block[i * cols + j] for rows i < `rows` and columns j < `cols` of a block
    // stored row by row, the list holding at least max(rows, cols) equations.
    int AddBlock(const int* list, int listSize, int rows, int cols, const double* block);
    // The same for the block's rows `which[0 .. count - 1]` only.
    int AddBlockRows(const int* list, int listSize, int rows, const int* which, int count, int cols,
                     const double* block);
    // Differs from one pattern to the next, of this system or any other: offsets found under one stamp
    // hold while it stays.
    unsigned long long StructureStamp() const { return structureStamp_; }
    // Where AddBlockRows would add each entry of a block of `rows` x `cols` over `list`: offsets[i * cols
    // + j] is the place of A[list[i]][list[j]] counted from the first entry of its row. False when an
    // equation is outside the system, or an entry outside the pattern or more than 255 places into its
    // row.
    bool FindBlockOffsets(const int* list, int rows, int cols, unsigned char* offsets) const;
    // AddBlockRows at the offsets FindBlockOffsets gave for the same list and block shape under the
    // current StructureStamp: the same sums to the last bit, without the walk along each row.
    int AddBlockRowsAt(const int* list, const int* which, int count, int cols, const double* block,
                       const unsigned char* offsets);
    // b[list[i]] += values[i].
    int AddToRightHandSide(const CDenseVector<int>& list, const CDenseVector<double>& values);
    // Imposes x[list[i]] = values[i]: row and column of each equation are eliminated (the column's effect
    // moved to the other right-hand sides) and the row reads A[k][k] x[k] = A[k][k] v; a diagonal that
    // was assembled as 0 becomes 1. A later value for the same equation wins.
    int ApplyPrescribedValues(const CDenseVector<int>& list, const CDenseVector<double>& values);
    // Puts the prescribed values into x, then resizes `out` to m and copies x into it.
    int GetSolution(CDenseVector<double>& out);

    // Bi-conjugate gradients preconditioned by an incomplete L U of A (by its diagonal where that meets
    // a negligible pivot), from the current x: the last solution, so that the iterations of a run start
    // from the previous one's answer (prescribed equations at their values);
    // stops when the relative residual of the free equations, |b - A x| / |b| over them, drops below
    // `tolerance` or after `limit` iterations. It works on the free equations alone, so nothing may be
    // added to A after ApplyPrescribedValues has moved the prescribed columns. The iteration count
    // and the residual reached are kept for GetIterationResult whatever the outcome.
    IterativeSolveOutcome SolveIterative(double tolerance, int limit);
    // Gaussian elimination without pivoting: a sparse factorisation of the free equations in a
    // fill-reducing order (see CFreeEquationFactor), analysed once per pattern and set of prescribed
    // equations. Where that meets a zero or negligible pivot, elimination in equation order inside the
    // matrix profile decides and names the equation. The factors are kept and serve the next solves while
    // they bring them to the same accuracy in a few products. 0 after a message when the system holds a
    // number that is not finite, a pivot is zero or negligible (a singular model), or the result overflows;
    // x is then left as it was.
    int SolveDirect();
    // The iterations and relative residual of the last iterative solve (0 and 0 after SetStructure).
    void GetIterationResult(int& iterations, double& residual) const {
        iterations = iterations_;
        residual = achievedResidual_;
    }
    IterativeSolveOutcome LastIterativeOutcome() const { return outcome_; }

    int EquationCount() const { return m_; }
    const CCsrMatrix& Matrix() const { return a_; }
    const std::vector<double>& RightHandSide() const { return b_; }
    const std::vector<double>& Solution() const { return x_; }
    bool IsPrescribed(int equation) const { return prescribedFlags_[equation] != 0; }
    // True until the first direct solve after SetStructure has analysed the pattern.
    bool NeedsProfileLayout() const { return analysisPending_; }

private:
    bool CheckEquations(const int* list, int count);
    // The two ways of ApplyPrescribedValues, with the same result to the last bit: one sweep over A when
    // the list ascends strictly (every row then subtracts its prescribed columns in the list's order;
    // false, nothing changed, otherwise), or each equation in turn, finding its column through its row.
    // With `clear` false, A is left as it is and the right-hand sides are the same.
    bool EliminateAscending(const int* list, const double* values, int count, bool clear);
    // Makes listPosition_ those of `list` and, `withEntries`, keeps the sweep's entries for it (else none),
    // unless that is so already: a run prescribes the same equations iteration after iteration. False when
    // memory runs out (nothing kept then).
    bool PrepareSweep(const int* list, int count, bool withEntries);
    // False, nothing changed, when the memory for a held row's column entries cannot be had.
    [[nodiscard]] bool EliminateInListOrder(const int* list, const double* values, int count);
    // Clears the rows and columns of the prescribed equations as the elimination does, b left alone.
    void ClearPrescribedEntries();
    // Where row i's diagonal stands in A's entries.
    int DiagonalPosition(int i) const { return diagonalPositions_[i]; }
    // Every write to A: a new stamp, and the rows from `row` on may differ from those the iterative
    // solve gathered last. MarkRowChanged then notes the rows written, MarkAllChanged a write to any.
    void MarkChanged(int row) {
        ++matrixStamp_;
        unchangedRows_ = std::min(unchangedRows_, row);
    }
    void MarkRowChanged(int row) {
        if (!rowStamps_.empty()) rowStamps_[row] = matrixStamp_;
    }
    void MarkAllChanged() {
        MarkChanged(0);
        everyRowStamp_ = matrixStamp_;
    }
    // Whether row i of A may have been written since A had `stamp`: any row, unless the rows' stamps are
    // kept (only for A kept as assembled, whose rows are renewed one by one).
    bool RowChangedSince(int i, unsigned long long stamp) const {
        return everyRowStamp_ > stamp || rowStamps_.empty() || rowStamps_[i] > stamp;
    }
    void KeepRowStamps();
    // rowsChanged_: 1 for each row of A that may have been written since A had `stamp`, else 0.
    void MarkRowsWrittenSince(unsigned long long stamp);
    // Reports the first equation whose row of A or right-hand side is not finite, and gives the largest
    // magnitude of each row of A in `rowScale` unless it is null; of the rows `changed` marks 0, known to
    // be finite, only b is checked and no magnitude given.
    int CheckFinite(std::vector<double>* rowScale, const std::vector<char>* changed = nullptr);
    void ResetEmpty();
    void FindProfileFirst(std::vector<int>& first) const;
    bool LayOutProfile();
    long long ProfileEntries() const;
    int SolveProfile(const std::vector<double>& rowScale);
    int TakeSolution(std::vector<double>& w);
    int ReportFailedFactor(const FreeFactorResult& result);

    CCsrMatrix a_;
    std::vector<double> x_;
    std::vector<double> b_;
    std::vector<double> profileValues_;
    std::vector<long long> profileDiagonal_;  // D(c): position of each diagonal in the upper part
    std::vector<double> prescribedValues_;
    std::vector<int> prescribedFlags_;
    std::vector<int> diagonalPositions_;  // position of each row's diagonal in A's entries
    // Of each equation in sweepList_, the list last swept, else -1; empty or of size m.
    std::vector<int> listPosition_;
    std::vector<int> sweepList_;
    // Of each row free in sweepList_, sweepEntries_[sweepStarts_[i] .. sweepStarts_[i + 1]) are its
    // prescribed entries in ascending column order; a prescribed row has none. SetStructure forgets them
    // with the pattern they point into; sweepStarts_ is empty while they are not whole.
    struct SweepEntry {
        int position;   // in A's entries
        int listIndex;  // of its column in the list
    };
    std::vector<int> sweepStarts_;
    std::vector<SweepEntry> sweepEntries_;
    // A sweep that leaves A as assembled keeps each row's right-hand side after it (2 i + 1) and, of a free
    // row, the one before it (2 i), and the values it applied, as A stood at sweepStamp_: a row of A
    // unchanged since, with the same right-hand side before, the same list and values, comes out the same.
    std::vector<double> sweptLoads_;
    std::vector<double> sweptValues_;
    unsigned long long sweepStamp_ = 0;
    bool sweptKept_ = false;
    std::vector<int> profileFirst_;  // f(c): first index stored in row or column c
    std::unique_ptr<CFreeEquationFactor> factor_;
    CFreeEquationMatrix freeMatrix_;  // the free equations the iterative solve works on
    CIncompleteLU preconditioner_;    // of the iterative solve, refactored per solve
    // The iterative solve's vectors over the free equations and the direct solve's largest entry of each
    // row, kept from one solve to the next: allocated afresh, they would be mapped and faulted in again at
    // every solve.
    struct IterativeVectors {
        std::vector<double> x, b, r, rt, z, zt, p, pt, q, qt, inverseDiagonal;
    };
    IterativeVectors iterative_;
    std::vector<double> rowScale_;
    const ElementEquationLists* elementLists_ = nullptr;
    int iterations_ = 0;
    double achievedResidual_ = 0.0;
    IterativeSolveOutcome outcome_ = IterativeSolveOutcome::Converged;
    bool profileRebuild_ = true;
    bool keepAssembled_ = false;
    bool prescribedEntriesKept_ = false;  // prescribed values applied to b, their entries of A not cleared
    unsigned long long matrixStamp_ = 0;
    std::vector<unsigned long long> rowStamps_;  // of each row of A, the stamp of its last write (A kept)
    unsigned long long everyRowStamp_ = 0;       // the stamp of the last write that may reach any row
    unsigned long long gatherStamp_ = 0;         // A's stamp at the iterative solve's last gather
    std::vector<char> rowsChanged_;              // the rows written since, for the solve's check and gather
    int unchangedRows_ = 0;  // A's leading rows unchanged since the iterative solve last gathered them
    int unfactoredFrom_ = 0;  // the gathered matrix's leading rows unchanged since it was last factored
    bool checkedKeptEntries_ = false;  // prescribedEntriesKept_ at the iterative solve's last check
    // A's stamp and prescribedEntriesKept_ when the direct solve last checked its rows and gathered its
    // free equations whole or in part; not valid until one has.
    unsigned long long directReadStamp_ = 0;
    bool directReadKept_ = false;
    bool directRead_ = false;
    bool analysisPending_ = true;
    bool diagonalOnlyRows_ = false;  // some row holds its diagonal alone, its column kept in other rows
    unsigned long long structureStamp_ = 0;
    int m_ = 0;
    OwnerId owner_ = 0;
};
