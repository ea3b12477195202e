#pragma once
// The free equations of a CSparseSystem as a matrix of their own, in equation order: the rows and columns
// of the prescribed equations left out. ApplyPrescribedValues has moved those columns' effect into the
// other rows' right-hand sides (and cleared them, unless A is kept as assembled), so the free rows lose
// nothing the solve needs, and a solve over them does the same arithmetic as one over the whole system,
// without carrying the prescribed rows (temperatures held while the water moves: half the equations and
// three quarters of the entries) through every product.

#include <vector>

#include "numerics/equations/CsrMatrix.h"

class CFreeEquationMatrix {
public:
    // The matrix of A's free rows and columns: A itself when no equation is prescribed, else their
    // values taken into a matrix of their own, whose pattern is worked out again only when the set of
    // prescribed equations or A's pattern changed. Valid while A and this object are. May throw
    // std::bad_alloc.
    // `unchangedRows`: A's rows before it hold the values they had at the last gather, whose rows of the
    // gathered matrix are then left as they are; so are those of the later rows that `changedRows` (one
    // per row of A, unless null) marks 0.
    const CCsrMatrix& Gather(const CCsrMatrix& a, const std::vector<int>& prescribedFlags,
                             int unchangedRows = 0, const std::vector<char>* changedRows = nullptr);
    // The rows of the gathered matrix before this one hold the same values as at the gather before.
    int UnchangedRows() const { return unchangedRows_; }
    // Changes whenever the gathered matrix's pattern may have changed; never 0.
    unsigned long long PatternStamp() const { return patternStamp_; }
    // Forgets the pattern (the system has a new structure).
    void Reset();

    // Whether the last gather took the same prescribed equations.
    bool GatheredWith(const std::vector<int>& prescribedFlags) const {
        return sourceEntries_ >= 0 && flags_ == prescribedFlags;
    }
    // The equation of A behind each row of the gathered matrix, ascending.
    const std::vector<int>& Equations() const { return equations_; }

private:
    CCsrMatrix free_;
    std::vector<int> equations_;
    std::vector<int> sources_;  // the position in A's values of each entry of free_
    std::vector<int> flags_;    // the prescribed flags the pattern was worked out for
    int sourceEntries_ = -1;    // A's entries then
    int unchangedRows_ = 0;
    bool allFree_ = false;
    unsigned long long patternStamp_ = 1;
};
