#pragma once
// A table of fixed-size records that stands in for a movable global memory block with its count.
// Records are contiguous and zero-filled when the table grows; `Count()` is the number of records in
// use, which callers set explicitly (a table may hold empty slots, so count is not size-of-data).

#include <cstddef>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace pellora {

// Runs `grow`, an operation that allocates records, and tells whether the memory was there: false when
// it threw std::bad_alloc, or std::length_error for a count beyond what a table can hold. The tables'
// own operations leave a table as it was when they throw.
template <class Grow>
bool GrowsWithinMemory(Grow&& grow) {
    try {
        grow();
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

template <class T>
class RecordTable {
    static_assert(std::is_trivially_copyable_v<T>, "records are plain data");

public:
    RecordTable() = default;
    explicit RecordTable(std::size_t capacity) { Resize(capacity); }

    // Number of records in use; never more than the capacity.
    std::size_t Count() const { return count_; }
    void SetCount(std::size_t count) {
        if (count > records_.size()) Resize(count);
        count_ = count;
    }

    // Number of records the block holds; growth zero-fills the new records.
    std::size_t Capacity() const { return records_.size(); }
    void Resize(std::size_t capacity) {
        std::size_t old = records_.size();
        records_.resize(capacity);
        if (capacity > old)
            std::memset(static_cast<void*>(records_.data() + old), 0, (capacity - old) * sizeof(T));
        if (count_ > capacity) count_ = capacity;
    }
    // Grows (never shrinks) so that at least `capacity` records exist.
    void Reserve(std::size_t capacity) {
        if (capacity > records_.size()) Resize(capacity);
    }
    // A table that must always hold one record (the solver's tables) keeps at least one.
    void ResizeAtLeastOne(std::size_t capacity) { Resize(capacity == 0 ? 1 : capacity); }

    // Zero-fills every record and keeps the capacity.
    void Clear() {
        if (!records_.empty())
            std::memset(static_cast<void*>(records_.data()), 0, records_.size() * sizeof(T));
        count_ = 0;
    }
    // Releases the block entirely.
    void Free() {
        records_.clear();
        records_.shrink_to_fit();
        count_ = 0;
    }
    bool IsAllocated() const { return !records_.empty(); }

    // Index-based access (0-based); callers check their index against Capacity() or Count().
    T& operator[](std::size_t index) { return records_[index]; }
    const T& operator[](std::size_t index) const { return records_[index]; }
    bool InRange(std::size_t index) const { return index < records_.size(); }

    // Record numbers are 1-based: record n lives at index n - 1.
    T* ByNumber(long number) {
        return number >= 1 && static_cast<std::size_t>(number) <= records_.size() ? &records_[number - 1]
                                                                                  : nullptr;
    }
    const T* ByNumber(long number) const {
        return number >= 1 && static_cast<std::size_t>(number) <= records_.size() ? &records_[number - 1]
                                                                                  : nullptr;
    }

    T* Data() { return records_.data(); }
    const T* Data() const { return records_.data(); }
    T* begin() { return records_.data(); }
    T* end() { return records_.data() + count_; }
    const T* begin() const { return records_.data(); }
    const T* end() const { return records_.data() + count_; }

private:
    std::vector<T> records_;
    std::size_t count_ = 0;
};

}  // namespace pellora
