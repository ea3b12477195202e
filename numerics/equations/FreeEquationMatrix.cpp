/*
 * Extracts the free rows and columns of A into a smaller matrix whose pattern is kept between
 * calls. When A's entry count or the prescribed flags differ, Gather renumbers the free equations,
 * builds the reduced pattern and records in sources_ where each entry sits in A's values;
 * otherwise it only copies values through sources_. With nothing prescribed it returns A itself
 * and free_ stays empty.
 */
#include "numerics/equations/FreeEquationMatrix.h"

#include <algorithm>

void CFreeEquationMatrix::Reset() {
    free_.Release();
    std::vector<int>().swap(equations_);
    std::vector<int>().swap(sources_);
    std::vector<int>().swap(flags_);
    // No entry count equals -1, so the next Gather rebuilds even for a matrix of the same size.
    sourceEntries_ = -1;
    allFree_ = false;
    ++patternStamp_;
}

const CCsrMatrix& CFreeEquationMatrix::Gather(const CCsrMatrix& a, const std::vector<int>& prescribedFlags,
                                              int unchangedRows, const std::vector<char>* changedRows) {
    unchangedRows_ = 0;
    if (sourceEntries_ != a.nnz || flags_ != prescribedFlags) {
        unchangedRows = 0;  // a new pattern takes every value
        changedRows = nullptr;
        // Stays -1 until the rebuild is complete, so an allocation that throws midway makes the
        // next call start over.
        sourceEntries_ = -1;
        ++patternStamp_;
        const int m = a.rows;
        std::vector<int> row(static_cast<std::size_t>(m), -1);  // each free equation's row in free_
        equations_.clear();
        for (int i = 0; i < m; ++i)
            if (prescribedFlags[i] == 0) {
                row[i] = static_cast<int>(equations_.size());
                equations_.push_back(i);
            }
        const int n = static_cast<int>(equations_.size());
        allFree_ = n == m;
        free_.Release();
        sources_.clear();
        if (allFree_) {
            flags_ = prescribedFlags;
            sourceEntries_ = a.nnz;
            return a;
        }
        free_.rows = free_.columns = n;
        free_.rowStarts.assign(static_cast<std::size_t>(n) + 1, 0);
        for (int r = 0; r < n; ++r) {
            const int i = equations_[r];
            // With flags {0, 1, 0}, row is {0, -1, 1}: column 2 becomes 1, column 1 is dropped,
            // and ascending columns stay ascending.
            for (int k = a.rowStarts[i]; k < a.rowStarts[i + 1]; ++k)
                if (row[a.columnIndices[k]] >= 0) {
                    free_.columnIndices.push_back(row[a.columnIndices[k]]);
                    sources_.push_back(k);
                }
            free_.rowStarts[r + 1] = static_cast<int>(sources_.size());
        }
        free_.nnz = static_cast<int>(sources_.size());
        free_.values.resize(sources_.size());
        // Grown entry by entry, they would keep up to as much room again for the rest of the run.
        for (std::vector<int>* kept : {&equations_, &free_.columnIndices, &sources_}) kept->shrink_to_fit();
        flags_ = prescribedFlags;
        sourceEntries_ = a.nnz;
    }
    if (allFree_) {
        unchangedRows_ = unchangedRows;
        return a;
    }
    // Free rows ascend with A's, so those before the first changed row of A come first.
    const int unchanged = static_cast<int>(
        std::lower_bound(equations_.begin(), equations_.end(), unchangedRows) - equations_.begin());
    // With equations_ {0, 2, 5} and unchangedRows 3, unchanged is 2 and only the row of equation 5
    // is considered.
    for (int r = unchanged; r < free_.rows; ++r) {
        if (changedRows != nullptr && (*changedRows)[equations_[r]] == 0) continue;
        for (int k = free_.rowStarts[r]; k < free_.rowStarts[r + 1]; ++k)
            free_.values[k] = a.values[sources_[k]];
    }
    // Counts the leading rows only; later rows skipped through changedRows are not reported.
    unchangedRows_ = unchanged;
    return free_;
}
