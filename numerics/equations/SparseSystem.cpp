/*
 * Builds a square sparse matrix from lists of the equations each element joins, adds element
 * blocks and loads to it, and moves prescribed values into the right-hand side. SetStructure must
 * succeed first, because it fixes the pattern that the add functions look positions up in. Matrix
 * and loads are then added, and ApplyPrescribedValues comes after them, since it multiplies
 * finished matrix entries by the prescribed values. Functions that write the matrix mark the rows
 * they change, so that later sweeps and solves can take unchanged rows as they were. With
 * keepAssembled_ on, prescribed rows and columns may stay in the matrix, and
 * prescribedEntriesKept_ tells readers to treat them as cleared.
 */
#include "numerics/equations/SparseSystem.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include "numerics/equations/EquationMessages.h"
#include "numerics/equations/SameBits.h"
#include "platform/core/Assert.h"

namespace {

// Shared by every system, so that no two patterns, of one system or of two, have the same stamp.
std::atomic<unsigned long long> g_structureStamps{0};

}  // namespace

CSparseSystem::CSparseSystem() = default;
CSparseSystem::~CSparseSystem() = default;

// Returns to a system of no equations and gives the memory back: swapping with an empty vector
// frees the storage, where clear() would keep the capacity. The new structure stamp differs from
// that of the pattern dropped here. keepAssembled_ is left alone, so the choice carries over to
// the next structure.
void CSparseSystem::ResetEmpty() {
    structureStamp_ = ++g_structureStamps;
    a_.Release();
    for (auto* v : {&x_, &b_, &profileValues_, &prescribedValues_}) std::vector<double>().swap(*v);
    std::vector<int>().swap(prescribedFlags_);
    for (auto* v : {&diagonalPositions_, &listPosition_, &sweepList_, &sweepStarts_})
        std::vector<int>().swap(*v);
    std::vector<SweepEntry>().swap(sweepEntries_);
    for (auto* v : {&sweptLoads_, &sweptValues_}) std::vector<double>().swap(*v);
    sweptKept_ = false;
    std::vector<unsigned long long>().swap(rowStamps_);
    std::vector<char>().swap(rowsChanged_);
    std::vector<int>().swap(profileFirst_);
    std::vector<long long>().swap(profileDiagonal_);
    elementLists_ = nullptr;
    iterations_ = 0;
    achievedResidual_ = 0.0;
    outcome_ = IterativeSolveOutcome::Converged;
    profileRebuild_ = true;
    analysisPending_ = true;
    prescribedEntriesKept_ = false;
    MarkAllChanged();
    // No leading rows are factored any more, so the next incomplete factorisation has to start at
    // row 0.
    unfactoredFrom_ = 0;
    factor_.reset();
    freeMatrix_.Reset();
    diagonalOnlyRows_ = false;
    m_ = 0;
}

// Checks the lists, turns them round into elements per equation, and from those gathers each row's
// columns. Elements {0, 1} and {1, 2} give the rows {0, 1}, {0, 1, 2} and {1, 2}. m_ is set only
// at the end, so a failure leaves an empty system.
int CSparseSystem::SetStructure(const ElementEquationLists& lists, const std::vector<char>& diagonalOnly) {
    ResetEmpty();
    const int elements = lists.ElementCount();
    const int* starts = lists.ElementStarts.Data();
    const int* equations = lists.EquationList.Data();
    const int listLength = lists.EquationList.Size();

    // Validate the lists and find m before anything is allocated.
    bool held = false;  // some row is held at its diagonal
    int m = 0;
    // Remembered so that an equation number too large for the lists can be reported with the
    // element that holds it.
    int elementOfLargest = 0;
    long long entries = 0;
    for (int e = 0; e < elements; ++e) {
        if (starts[e] < 0 || starts[e] > starts[e + 1] || starts[e + 1] > listLength) {
            ShowFormattedMessage(owner_, kMessageInvalidEquationList, e + 1);
            return 0;
        }
        for (int k = starts[e]; k < starts[e + 1]; ++k) {
            // INT_MAX is refused because the + 1 that turns the largest number into a count would
            // overflow.
            if (equations[k] < 0 || equations[k] == INT_MAX) {
                ShowFormattedMessage(owner_, kMessageInvalidEquationList, e + 1);
                return 0;
            }
            if (equations[k] + 1 > m) {
                m = equations[k] + 1;
                elementOfLargest = e;
            }
        }
        entries += starts[e + 1] - starts[e];
    }
    // Each equation must appear at least once, so m cannot exceed the entries. Elements {0, 1} and
    // {1, 900} give m = 901 from 4 entries, and element 2 is named.
    if (m > entries) {
        // More equations than list entries: some equation belongs to no element, and a wild number
        // must not size the arrays.
        ShowFormattedMessage(owner_, kMessageInvalidEquationList, elementOfLargest + 1);
        return 0;
    }

    try {
        // Elements of each equation, so that each row's columns can be gathered in one sweep.
        std::vector<int> elementStarts(static_cast<std::size_t>(m) + 1, 0);
        // Counts go one place up, so that the running sum below turns them into starts in the same
        // array.
        for (int e = 0; e < elements; ++e)
            for (int k = starts[e]; k < starts[e + 1]; ++k) ++elementStarts[equations[k] + 1];
        for (int i = 0; i < m; ++i) {
            // Place i + 1 still holds the bare count of equation i here, since the sum up to i is
            // added only after this test.
            if (elementStarts[i + 1] == 0) {
                // A row without entries would have no diagonal: the numbering and the lists disagree.
                ShowFormattedMessage(owner_, kMessageUnusedEquation, i + 1);
                return 0;
            }
            elementStarts[i + 1] += elementStarts[i];
        }
        std::vector<int> elementsOf(static_cast<std::size_t>(elementStarts[m]));
        // The next free slot of each equation. A copy is advanced because elementStarts must still
        // delimit the groups when the rows are built.
        std::vector<int> fill(elementStarts.begin(), elementStarts.end() - 1);
        for (int e = 0; e < elements; ++e)
            for (int k = starts[e]; k < starts[e + 1]; ++k) elementsOf[fill[equations[k]]++] = e;

        // Row i holds every equation that shares an element with i (i itself included), ascending, or its
        // diagonal alone.
        std::vector<int> mark(static_cast<std::size_t>(m), -1);
        a_.rowStarts.assign(static_cast<std::size_t>(m) + 1, 0);
        for (int i = 0; i < m; ++i) {
            const std::size_t rowBegin = a_.columnIndices.size();
            const std::size_t row = static_cast<std::size_t>(i);
            // diagonalOnly may be shorter than m: rows beyond its end get their full pattern.
            if (row < diagonalOnly.size() && diagonalOnly[row] != 0) {
                held = true;
                a_.columnIndices.push_back(i);
                a_.rowStarts[i + 1] = static_cast<int>(a_.columnIndices.size());
                continue;
            }
            for (int s = elementStarts[i]; s < elementStarts[i + 1]; ++s) {
                int e = elementsOf[s];
                for (int k = starts[e]; k < starts[e + 1]; ++k) {
                    int c = equations[k];
                    // mark[c] holds the last row that took column c. Comparing it with i drops
                    // repeats from shared elements or repeated list entries, and needs no reset
                    // between rows.
                    if (mark[c] != i) {
                        mark[c] = i;
                        a_.columnIndices.push_back(c);
                    }
                }
            }
            // The ascending order is relied on by the binary searches for positions and by the
            // single walk along a row in AddBlockRows.
            std::sort(a_.columnIndices.begin() + static_cast<std::ptrdiff_t>(rowBegin),
                      a_.columnIndices.end());
            // Row starts are int, so a pattern too long for them is handled as memory running out.
            if (a_.columnIndices.size() > static_cast<std::size_t>(INT_MAX)) throw std::bad_alloc();
            a_.rowStarts[i + 1] = static_cast<int>(a_.columnIndices.size());
        }
        a_.columnIndices.shrink_to_fit();
        a_.nnz = static_cast<int>(a_.columnIndices.size());
        a_.values.assign(a_.columnIndices.size(), 0.0);
        a_.indexBase = 0;
        a_.rows = a_.columns = m;
        diagonalPositions_.resize(static_cast<std::size_t>(m));
        for (int i = 0; i < m; ++i) {
            const auto begin = a_.columnIndices.begin() + a_.rowStarts[i];
            const auto end = a_.columnIndices.begin() + a_.rowStarts[i + 1];
            const auto at = std::lower_bound(begin, end, i);
            PELLORA_ASSERT(at != end && *at == i, "every row of the pattern holds its diagonal");
            diagonalPositions_[i] = static_cast<int>(at - a_.columnIndices.begin());
        }

        x_.assign(static_cast<std::size_t>(m), 0.0);
        b_.assign(static_cast<std::size_t>(m), 0.0);
        prescribedValues_.assign(static_cast<std::size_t>(m), 0.0);
        prescribedFlags_.assign(static_cast<std::size_t>(m), 0);
    } catch (const std::bad_alloc&) {
        ResetEmpty();
        ShowStringMessage(owner_, kMessageInsufficientMemory);
        return 0;
    }
    // Only the address is kept, for AddStoredElementMatrix: lists must outlive this structure and
    // stay unchanged.
    elementLists_ = &lists;
    diagonalOnlyRows_ = held;
    m_ = m;
    // Comes after m_ is set, since the stamps are sized by it.
    KeepRowStamps();
    return 1;
}

// Takes effect at the next ApplyPrescribedValues. Entries already kept for earlier prescribed
// values stay kept when this is switched off, and stamps already allocated are not released.
void CSparseSystem::KeepAssembledMatrix(bool on) {
    keepAssembled_ = on;
    KeepRowStamps();
}

// Allocates one stamp per row the first time they are wanted for this structure. Stamps of the
// right size are left untouched, so repeated calls do not make unchanged rows count as written.
void CSparseSystem::KeepRowStamps() {
    if (!keepAssembled_ || rowStamps_.size() == static_cast<std::size_t>(m_)) return;
    // Rows written before the stamps were kept went unnoted: every row counts as written now.
    MarkAllChanged();
    try {
        rowStamps_.assign(static_cast<std::size_t>(m_), 0);
    } catch (const std::bad_alloc&) {
        std::vector<unsigned long long>().swap(rowStamps_);  // every row then counts as written
    }
}

// Clears the numbers for a new assembly while the pattern and the diagonal positions stay.
void CSparseSystem::Zero() {
    std::fill(a_.values.begin(), a_.values.end(), 0.0);
    MarkAllChanged();
    ZeroRightHandSide();
}

// Drops loads and prescribed values but leaves the matrix alone. If its entries were kept, the
// matrix is still as assembled and can take new loads and another prescribed list. If they were
// cleared, those rows and columns stay cleared until the matrix is assembled again.
void CSparseSystem::ZeroRightHandSide() {
    std::fill(b_.begin(), b_.end(), 0.0);
    std::fill(prescribedValues_.begin(), prescribedValues_.end(), 0.0);
    std::fill(prescribedFlags_.begin(), prescribedFlags_.end(), 0);
    // With all the flags at 0 no entry has to be read as cleared.
    prescribedEntriesKept_ = false;
}

// Clears the whole row, diagonal included, and ignores a row outside the system. The right-hand
// side keeps its value.
void CSparseSystem::ZeroRow(int row) {
    if (row < 0 || row >= m_) return;
    std::fill(a_.values.begin() + a_.rowStarts[row], a_.values.begin() + a_.rowStarts[row + 1], 0.0);
    MarkChanged(row);
    MarkRowChanged(row);
}

// Stops at the first number outside 0 .. m_ - 1 and shows it as it stands in the list. Callers run
// this before their first write, so a bad list changes neither matrix nor loads.
bool CSparseSystem::CheckEquations(const int* list, int count) {
    for (int i = 0; i < count; ++i)
        if (list[i] < 0 || list[i] >= m_) {
            ShowFormattedMessage(owner_, kMessageEquationOutOfRange, list[i]);
            return false;
        }
    return true;
}

int CSparseSystem::AddBlock(const int* list, int listSize, int rows, int cols, const double* block) {
    return AddBlockRows(list, listSize, rows, nullptr, rows, cols, block);
}

// Adds chosen rows of a block stored row by row, cols wide: entry (i, j) goes to row list[i],
// column list[j]. A null which takes the first count rows in turn. Rows and columns share the
// list, so it must cover the larger of the two dimensions.
int CSparseSystem::AddBlockRows(const int* list, int listSize, int rows, const int* which, int count,
                                int cols, const double* block) {
    if (rows > listSize || cols > listSize) {
        ShowStringMessage(owner_, kMessageListSizeMismatch);
        return 0;
    }
    if (!CheckEquations(list, std::max(rows, cols))) return 0;
    // Starts past the last row, so it names no row when count is 0.
    int firstRow = m_;
    for (int n = 0; n < count; ++n) {
        const int i = which != nullptr ? which[n] : n;
        PELLORA_ASSERT(i >= 0 && i < rows, "the rows chosen are rows of the block");
        firstRow = std::min(firstRow, list[i]);
    }
    MarkChanged(firstRow);
    // The columns in ascending equation order (equal equations in list order), so that one walk along
    // each row finds all their positions.
    constexpr int kSmallList = 64;
    int smallOrder[kSmallList];
    std::vector<int> largeOrder;
    int* order = smallOrder;
    if (cols > kSmallList) {
        largeOrder.resize(static_cast<std::size_t>(cols));
        order = largeOrder.data();
    }
    // order holds places in list, not equations. The list {7, 3, 7} gives 1, 0, 2: place 1 moves
    // ahead of the first 7, and the strict comparison leaves the second 7 behind the first.
    for (int j = 0; j < cols; ++j) {  // insertion: stable, and the lists are short
        int at = j;
        for (; at > 0 && list[order[at - 1]] > list[j]; --at) order[at] = order[at - 1];
        order[at] = j;
    }
    for (int n = 0; n < count; ++n) {
        const int i = which != nullptr ? which[n] : n;
        MarkRowChanged(list[i]);
        int k = a_.rowStarts[list[i]];
        const int end = a_.rowStarts[list[i] + 1];
        for (int c = 0; c < cols; ++c) {
            const int j = order[c];
            while (k < end && a_.columnIndices[k] < list[j]) ++k;
            // k stays on a match, so a repeated equation adds to the same entry again. A column
            // the row lacks, as in a row held at its diagonal, is passed over and its contribution
            // dropped.
            if (k < end && a_.columnIndices[k] == list[j]) a_.values[k] += block[i * cols + j];
        }
    }
    return 1;
}

// Finds where each block entry lies, counted from the start of its row, so that AddBlockRowsAt can
// add without searching. In a row with columns {2, 5, 9}, column 9 gets offset 2. Returns false
// without a message for a number out of range, a missing entry or an offset too large for a byte,
// and offsets may then be partly filled.
bool CSparseSystem::FindBlockOffsets(const int* list, int rows, int cols, unsigned char* offsets) const {
    for (int j = 0; j < std::max(rows, cols); ++j)
        if (list[j] < 0 || list[j] >= m_) return false;
    constexpr int kLargestOffset = 255;
    for (int i = 0; i < rows; ++i) {
        const int begin = a_.rowStarts[list[i]];
        const int end = a_.rowStarts[list[i] + 1];
        for (int j = 0; j < cols; ++j) {
            const int* at =
                std::lower_bound(a_.columnIndices.data() + begin, a_.columnIndices.data() + end, list[j]);
            const long offset = at - (a_.columnIndices.data() + begin);
            if (at == a_.columnIndices.data() + end || *at != list[j] || offset > kLargestOffset)
                return false;
            offsets[i * cols + j] = static_cast<unsigned char>(offset);
        }
    }
    return true;
}

// Does the work of AddBlockRows with positions from FindBlockOffsets, which must come from the
// same list, cols and pattern. Only the chosen rows' equation numbers are checked, and which must
// not be null.
int CSparseSystem::AddBlockRowsAt(const int* list, const int* which, int count, int cols, const double* block,
                                  const unsigned char* offsets) {
    // All chosen rows are checked before the first write, so a bad one leaves the matrix
    // unchanged.
    int firstRow = m_;
    for (int n = 0; n < count; ++n) {
        const int row = list[which[n]];
        if (row < 0 || row >= m_) {
            ShowFormattedMessage(owner_, kMessageEquationOutOfRange, row);
            return 0;
        }
        firstRow = std::min(firstRow, row);
    }
    MarkChanged(firstRow);
    // Each row's entries in list order: two equal columns add to their entry in the order AddBlockRows
    // takes them, and distinct entries do not meet.
    for (int n = 0; n < count; ++n) {
        const int i = which[n];
        MarkRowChanged(list[i]);
        const int begin = a_.rowStarts[list[i]];
        const int length = a_.rowStarts[list[i] + 1] - begin;
        double* row = a_.values.data() + begin;
        for (int j = 0; j < cols; ++j) {
            const int offset = offsets[i * cols + j];
            // An offset beyond the row's length would land in a following row's entries, so it is
            // skipped.
            if (offset < length) row[offset] += block[i * cols + j];
        }
    }
    return 1;
}

int CSparseSystem::AddElementMatrix(const CDenseVector<int>& list, const CDenseMatrix& matrix) {
    return AddBlock(list.Data(), list.Size(), matrix.Rows(), matrix.Cols(), matrix.Data());
}

// Takes the equations from the lists given to SetStructure, so the caller supplies only the
// matrix. The lists are not validated again apart from the equation numbers AddBlock checks.
int CSparseSystem::AddStoredElementMatrix(int element, const CDenseMatrix& matrix) {
    if (elementLists_ == nullptr || element < 0 || element >= elementLists_->ElementCount()) {
        ShowFormattedMessage(owner_, kMessageInvalidEquationList, element + 1);
        return 0;
    }
    const int* starts = elementLists_->ElementStarts.Data();
    return AddBlock(elementLists_->EquationList.Data() + starts[element],
                    starts[element + 1] - starts[element], matrix.Rows(), matrix.Cols(), matrix.Data());
}

// Values beyond the list's length are ignored, and a repeated equation accumulates. Loads on
// prescribed equations belong before ApplyPrescribedValues, which replaces their b_ entry; added
// later, they would alter the product it stored.
int CSparseSystem::AddToRightHandSide(const CDenseVector<int>& list, const CDenseVector<double>& values) {
    if (values.Size() < list.Size()) {
        ShowStringMessage(owner_, kMessageListSizeMismatch);
        return 0;
    }
    if (!CheckEquations(list.Data(), list.Size())) return 0;
    for (int i = 0; i < list.Size(); ++i) b_[list.At(i)] += values.At(i);
    return 1;
}

// Moves each prescribed column, times its value, to the right-hand side, and makes the prescribed
// row say diagonal times x = diagonal times value. With rows (4, 1) and (1, 3), b = (0, 5) and x0
// = 2, b becomes (8, 3), so x1 = 1. The ascending sweep is tried first, and list order serves
// where it declines.
int CSparseSystem::ApplyPrescribedValues(const CDenseVector<int>& list, const CDenseVector<double>& values) {
    if (values.Size() < list.Size()) {
        ShowStringMessage(owner_, kMessageListSizeMismatch);
        return 0;
    }
    if (!CheckEquations(list.Data(), list.Size())) return 0;
    // A second list meets the first one's rows and columns cleared, as it always has.
    if (prescribedEntriesKept_) ClearPrescribedEntries();
    const bool keep = keepAssembled_;
    // A false return comes before the sweep has touched the matrix or b_, so the second method
    // starts from the same numbers.
    if (!EliminateAscending(list.Data(), values.Data(), list.Size(), !keep)) {
        if (EliminateInListOrder(list.Data(), values.Data(), list.Size())) return 1;
        ShowStringMessage(owner_, kMessageInsufficientMemory);
        return 0;
    }
    // The list-order method returned above, as it clears its entries. An empty list leaves nothing
    // to be read as cleared.
    prescribedEntriesKept_ = keep && list.Size() > 0;
    return 1;
}

// Carries out in the matrix what readers of kept entries only assumed. b_ stays as it is, because
// the sweep already moved the column terms there and used 1 for a zero diagonal.
void CSparseSystem::ClearPrescribedEntries() {
    for (int i = 0; i < m_; ++i) {
        const bool prescribed = prescribedFlags_[i] != 0;
        for (int k = a_.rowStarts[i]; k < a_.rowStarts[i + 1]; ++k) {
            const int c = a_.columnIndices[k];
            if (c == i) {
                if (prescribed && a_.values[k] == 0.0) a_.values[k] = 1.0;
            } else if (prescribed || prescribedFlags_[c] != 0) {
                a_.values[k] = 0.0;
            }
        }
    }
    MarkAllChanged();
    prescribedEntriesKept_ = false;
}

// Handles lists that are unsorted or repeat an equation, one prescribed equation at a time. Row
// k's columns tell which rows hold column k, since the pattern is symmetric but for held rows.
// Returns false only when the index for those rows cannot be allocated, before anything is
// changed.
bool CSparseSystem::EliminateInListOrder(const int* list, const double* values, int count) {
    // A row held at its diagonal (its column kept in other rows) finds its column's entries here, in
    // ascending row order. A row of one entry whose column another row holds is such a row.
    struct ColumnEntry {
        int row, position;
    };
    std::vector<int> heldStarts;
    std::vector<ColumnEntry> heldEntries;
    if (diagonalOnlyRows_) {
        // Such an entry (i, c) cannot be found from row c, which lists only itself, so it is
        // indexed by column beforehand.
        auto held = [this](int i, int c) { return c != i && a_.rowStarts[c + 1] - a_.rowStarts[c] == 1; };
        try {
            heldStarts.assign(static_cast<std::size_t>(m_) + 1, 0);
            for (int i = 0; i < m_; ++i)
                for (int k = a_.rowStarts[i]; k < a_.rowStarts[i + 1]; ++k)
                    if (held(i, a_.columnIndices[k])) ++heldStarts[a_.columnIndices[k] + 1];
            for (int c = 0; c < m_; ++c) heldStarts[c + 1] += heldStarts[c];
            heldEntries.resize(static_cast<std::size_t>(heldStarts[m_]));
            std::vector<int> fill(heldStarts.begin(), heldStarts.end() - 1);
            for (int i = 0; i < m_; ++i)
                for (int k = a_.rowStarts[i]; k < a_.rowStarts[i + 1]; ++k)
                    if (held(i, a_.columnIndices[k])) heldEntries[fill[a_.columnIndices[k]]++] = {i, k};
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    MarkAllChanged();
    for (int n = 0; n < count; ++n) {
        const int k = list[n];
        const double v = values[n];
        if (!heldStarts.empty())
            for (int s = heldStarts[k]; s < heldStarts[k + 1]; ++s) {
                const ColumnEntry entry = heldEntries[s];
                b_[entry.row] -= v * a_.values[entry.position];
                a_.values[entry.position] = 0.0;
            }
        int diagonal = -1;
        for (int kc = a_.rowStarts[k]; kc < a_.rowStarts[k + 1]; ++kc) {
            const int c = a_.columnIndices[kc];
            if (c == k) {
                diagonal = kc;
                continue;
            }
            // The column's effect moves to the other equations' right-hand sides; a row held at its
            // diagonal has no entry there.
            const int ck = a_.Find(c, k);
            PELLORA_ASSERT(ck >= 0 || a_.rowStarts[c + 1] - a_.rowStarts[c] == 1,
                           "the pattern is structurally symmetric but for rows held at their diagonals");
            if (ck >= 0) {
                b_[c] -= v * a_.values[ck];
                a_.values[ck] = 0.0;
            }
            a_.values[kc] = 0.0;
        }
        PELLORA_ASSERT(diagonal >= 0, "every row of the pattern holds its diagonal");
        // A prescribed equation whose nodes contribute nothing (say a zero conductivity) would otherwise
        // stay singular.
        if (a_.values[diagonal] == 0.0) a_.values[diagonal] = 1.0;
        // Replaces the load and the terms subtracted so far. Prescribed equations taken later find
        // this row's entries cleared and subtract their value times 0.
        b_[k] = a_.values[diagonal] * v;
        prescribedValues_[k] = v;
        prescribedFlags_[k] = 1;
    }
    return true;
}

// Prepares the lookup from equation to place in the list, -1 for a free one: with four equations,
// the list {1, 3} gives -1, 0, -1, 1. With withEntries it also records where each free row meets a
// prescribed column. Both are reused while list and mode stay the same, and a failed allocation
// forgets them and returns false.
bool CSparseSystem::PrepareSweep(const int* list, int count, bool withEntries) {
    const bool sameList = listPosition_.size() == static_cast<std::size_t>(m_) &&
                          std::equal(list, list + count, sweepList_.begin(), sweepList_.end());
    // A full set of starts is the sign that the entries are there, as the starts are emptied
    // before a rebuild and put in place last.
    const bool entriesKept = sweepStarts_.size() == static_cast<std::size_t>(m_) + 1;
    if (sameList && entriesKept == withEntries) return true;
    // The kept loads belong to the former list, so they must not serve the new one.
    sweptKept_ = false;
    try {
        sweepStarts_.clear();
        std::vector<SweepEntry>().swap(sweepEntries_);
        if (!sameList) {
            if (listPosition_.size() != static_cast<std::size_t>(m_)) {
                sweepList_.clear();
                listPosition_.assign(static_cast<std::size_t>(m_), -1);
            }
            // Only the former list's places need resetting, which spares a pass over all
            // equations.
            for (int equation : sweepList_) listPosition_[equation] = -1;
            sweepList_.assign(list, list + count);
            for (int n = 0; n < count; ++n) listPosition_[list[n]] = n;
        }
        if (!withEntries) return true;
        // Counted first and allocated once at their size: grown entry by entry, the discarded blocks would
        // stay in the run's memory.
        std::vector<int> starts(static_cast<std::size_t>(m_) + 1, 0);
        int total = 0;
        for (int i = 0; i < m_; ++i) {
            starts[i] = total;
            // Prescribed rows get an empty range, since the sweep reads nothing but their
            // diagonal.
            if (listPosition_[i] >= 0) continue;
            for (int k = a_.rowStarts[i]; k < a_.rowStarts[i + 1]; ++k)
                if (listPosition_[a_.columnIndices[k]] >= 0) ++total;
        }
        starts[m_] = total;
        sweepEntries_.resize(static_cast<std::size_t>(total));
        for (int i = 0; i < m_; ++i) {
            if (listPosition_[i] >= 0) continue;
            int s = starts[i];
            for (int k = a_.rowStarts[i]; k < a_.rowStarts[i + 1]; ++k) {
                const int position = listPosition_[a_.columnIndices[k]];
                if (position >= 0) sweepEntries_[static_cast<std::size_t>(s++)] = {k, position};
            }
        }
        // Swapped in only once the entries are filled, so a failed allocation above cannot pass
        // for a complete set.
        sweepStarts_.swap(starts);
    } catch (const std::bad_alloc&) {
        for (int equation : sweepList_) listPosition_[equation] = -1;
        sweepList_.clear();
        sweepStarts_.clear();
        return false;
    }
    return true;
}

// Applies a strictly ascending list in one pass over the rows, where the list-order method
// searches other rows for each equation. With clear the entries are zeroed as they are used;
// without it the matrix stays as assembled and each row's load is kept for the next sweep. Returns
// false, with matrix and b_ untouched, for an unsorted or repeating list or when PrepareSweep
// lacks memory.
bool CSparseSystem::EliminateAscending(const int* list, const double* values, int count, bool clear) {
    for (int n = 1; n < count; ++n)
        if (list[n] <= list[n - 1]) return false;
    // The entries are kept for a matrix kept as assembled, swept at every iteration while the solve is
    // cheap; a sweep that clears A goes before a factorisation whose memory they would add to.
    if (!PrepareSweep(list, count, !clear)) return false;
    // The last sweep's loads serve again where nothing they came of changed (PrepareSweep forgets them
    // with the list).
    const bool sameValues =
        sweptKept_ && sweptValues_.size() == static_cast<std::size_t>(count) &&
        (count == 0 || std::memcmp(values, sweptValues_.data(), sizeof(double) * count) == 0);
    // Stays false until the pass has ended, so loads only partly renewed are not taken for a
    // finished sweep.
    sweptKept_ = false;
    double* swept = nullptr;
    if (clear) {
        MarkAllChanged();
    } else {
        try {
            // Two numbers per row: b before the sweep and b after it. At an unchanged size the
            // resize preserves the last sweep's pairs, which the reuse below reads.
            sweptLoads_.resize(2 * static_cast<std::size_t>(m_));
            sweptValues_.assign(values, values + count);
            swept = sweptLoads_.data();
        } catch (const std::bad_alloc&) {
            // Keeping loads only saves work: without the memory, swept stays null and each row is
            // computed.
            for (auto* v : {&sweptLoads_, &sweptValues_}) std::vector<double>().swap(*v);
        }
    }
    const bool finiteValues = std::all_of(values, values + count, [](double v) { return std::isfinite(v); });
    for (int i = 0; i < m_; ++i) {
        const int own = listPosition_[i];
        const int begin = a_.rowStarts[i];
        const int end = a_.rowStarts[i + 1];
        if (own < 0) {
            // Prescribed columns in ascending order, as the list takes them. The sum stays in a local: in
            // b_ it would be stored and loaded again at every column, A's entries possibly overlapping b_.
            double load = b_[i];
            if (!clear) {
                double* kept = swept != nullptr ? swept + 2 * static_cast<std::size_t>(i) : nullptr;
                if (kept != nullptr && sameValues && !RowChangedSince(i, sweepStamp_) &&
                    SameBits(load, kept[0])) {
                    // Same values, same row and same starting load give the same result. A row
                    // with load 5, entry 1 and value 2 kept the pair 5 and 3, so a load of 5
                    // yields 3 without the walk.
                    b_[i] = kept[1];
                    continue;
                }
                if (kept != nullptr) kept[0] = load;
                for (int s = sweepStarts_[i]; s < sweepStarts_[i + 1]; ++s) {
                    const SweepEntry entry = sweepEntries_[s];
                    load -= values[entry.listIndex] * a_.values[entry.position];
                }
                if (kept != nullptr) kept[1] = load;
            } else {
                for (int k = begin; k < end; ++k) {
                    const int position = listPosition_[a_.columnIndices[k]];
                    if (position < 0) continue;
                    load -= values[position] * a_.values[k];
                    a_.values[k] = 0.0;
                }
            }
            b_[i] = load;
            continue;
        }
        // A prescribed row: only its diagonal counts (a row left as assembled is read so).
        prescribedValues_[i] = values[own];
        prescribedFlags_[i] = 1;
        double* kept = swept != nullptr ? swept + 2 * static_cast<std::size_t>(i) : nullptr;
        // The incoming load is not compared here, because a prescribed row overwrites it. For the
        // same reason only the second number of its pair is stored.
        if (kept != nullptr && sameValues && !RowChangedSince(i, sweepStamp_)) {
            b_[i] = kept[1];
            continue;
        }
        const int diagonal = DiagonalPosition(i);
        // A zero diagonal counts as 1, so the row reads x = value. The matrix itself receives that
        // 1 only when clearing.
        const double pivot = a_.values[diagonal] == 0.0 ? 1.0 : a_.values[diagonal];
        if (clear) {
            for (int k = begin; k < end; ++k) a_.values[k] = 0.0;
            a_.values[diagonal] = pivot;
        }
        b_[i] = pivot * values[own];
        // A later prescribed column, taken in its turn, subtracts its value times the entry just cleared:
        // that changes b only when the value is not finite or b is -0, and then as it would one by one.
        if (b_[i] == 0.0 || !finiteValues)
            for (int k = diagonal + 1; k < end; ++k) {
                // The walk begins after the diagonal because terms of earlier columns would have
                // been overwritten by the product just stored.
                const int position = listPosition_[a_.columnIndices[k]];
                // A finite value changes at most the sign of a zero: -0 minus (-3 times 0) is +0.
                // An infinite or NaN value makes b NaN, so the finite check of the solve sees it.
                if (position >= 0) b_[i] -= values[position] * 0.0;
            }
        if (kept != nullptr) kept[1] = b_[i];
    }
    if (swept != nullptr) {
        // The sweep wrote nothing to the matrix, so a row counts as changed next time only if it
        // is written after this stamp.
        sweepStamp_ = matrixStamp_;
        sweptKept_ = true;
    }
    return true;
}

// Writes the prescribed values into x_ itself before copying, so they come out exactly as given
// even when no solve has run or the last one failed.
int CSparseSystem::GetSolution(CDenseVector<double>& out) {
    for (int i = 0; i < m_; ++i)
        if (prescribedFlags_[i]) x_[i] = prescribedValues_[i];
    // Resize reports the size reached, and less than m_ is taken as memory running out.
    if (out.Resize(m_) < m_) {
        ShowStringMessage(owner_, kMessageInsufficientMemory);
        return 0;
    }
    std::copy(x_.begin(), x_.end(), out.Data());
    return 1;
}
