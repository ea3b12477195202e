#pragma once
// The preconditioner of the iterative solve: an incomplete L U factorisation without fill, ILU(0), over
// the pattern of A (Saad, Iterative Methods for Sparse Linear Systems, 2nd ed., section 10.3.2). L (unit
// diagonal) and U share A's pattern and their product equals A on every stored entry. On the equations
// of a mesh it cuts the iterations of the bi-conjugate gradients by an order of magnitude against the
// diagonal alone, for about the cost of two products with A per factorisation.

#include <cstdint>
#include <vector>

class CCsrMatrix;

class CIncompleteLU {
public:
    // Factors A (rows and columns of each row ascending, every diagonal stored). False, leaving nothing
    // usable, when a pivot is not finite or at or below `negligiblePivot` times the largest magnitude of
    // its row of A: the factors would then amplify rounding without bound. False too when a ratio of the
    // factors is beyond single precision (3.4e38), which only such factors come near.
    // After a factorisation that succeeded on the same matrix object, with the same `negligiblePivot`, a
    // row is factored again only where its entries of A or the factors of the rows it is eliminated with
    // changed: the changes of one assembly to the next stay near a front, and their effect on the
    // factors farther on soon falls below the last bit.
    // `unchangedRows`: the rows of A before it hold the values of the last factorisation's A; their
    // factors (which depend on those rows alone) are kept without a look. Nothing checks this: the caller
    // vouches for it.
    // `patternStamp`: a number other than 0 that the caller changes whenever the pattern of `a` may have
    // changed; rows are kept only under the stamp of the last factorisation. 0: every row is factored.
    bool Factor(const CCsrMatrix& a, double negligiblePivot, int unchangedRows = 0,
                unsigned long long patternStamp = 0);
    bool Factored() const { return factored_; }

    // z = (L U)^-1 r and z = (L U)^-T r; r and z hold the rows of A and may be the same vector.
    void Solve(const std::vector<double>& r, std::vector<double>& z) const;
    // The same on arrays of A's rows; z may be r.
    void Solve(const double* r, double* z) const;
    void SolveTransposed(const std::vector<double>& r, std::vector<double>& z) const;
    // Both at once, for the same cost as about one: z = (L U)^-1 r and zt = (L U)^-T rt. z and zt are
    // distinct vectors, neither of them r's or rt's partner's (z may be r, zt may be rt).
    void SolveBoth(const std::vector<double>& r, std::vector<double>& z, const std::vector<double>& rt,
                   std::vector<double>& zt) const;

private:
    // Row `row`'s ratios from its factors (diagonal at `diagonal`, entries begin..end); false when one is
    // beyond single precision.
    bool StoreRatios(int row, int begin, int diagonal, int end);

    std::vector<double> values_;  // L below the diagonal, U on and above it, in A's positions
    // What the solves read, in A's positions: L below the diagonal and U's rows divided by their pivots
    // above it, in single precision. Both are ratios, free of the model's units; read in half the bytes,
    // they take a tenth off the iterations of the solve on a 100k-node mesh.
    std::vector<float> ratios_;
    std::vector<int> diagonal_;    // position of each row's diagonal
    std::vector<double> inverse_;  // 1 / U[i][i]
    std::vector<int> where_;       // Factor's positions of the row being eliminated
    // What the factors came of: the pattern's stamp, and each row's entries as a hash.
    unsigned long long patternStamp_ = 0;
    std::vector<std::uint64_t> rowHashes_;
    std::vector<char> newFactors_;  // the rows whose factors the factorisation under way changed
    std::vector<double> before_;    // a row's factors before it is factored again
    const CCsrMatrix* pattern_ = nullptr;
    double negligiblePivot_ = 0.0;
    bool factored_ = false;
};
