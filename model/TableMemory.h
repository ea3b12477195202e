#pragma once
// Memory for the model's tables. Every table and record block of the definition program grows through
// these, so that running out of memory is one testable outcome (a false return and the table as it
// was) instead of an exception escaping an editing operation.

#include <cstddef>
#include <utility>

#include "platform/core/RecordTable.h"

// Tests: let the next `successes` allocations succeed and fail every one after them; a negative value
// (the default) lets every allocation through.
void InjectAllocationFailure(long successes);
// True when the allocation about to be made is to fail (counts the allocation).
bool AllocationShouldFail();

// Makes room for at least `capacity` records (zero-filled growth); false when memory runs out, with
// the table unchanged.
template <class T>
bool ReserveRecords(pellora::RecordTable<T>& table, std::size_t capacity) {
    if (capacity <= table.Capacity()) return true;
    if (AllocationShouldFail()) return false;
    return pellora::GrowsWithinMemory([&] { table.Resize(capacity); });
}

// Replaces the table by a fresh zero-filled block of `capacity` records (at least one) and count 0;
// false when memory runs out, with the table unchanged.
template <class T>
bool AllocateTable(pellora::RecordTable<T>& table, std::size_t capacity = 1) {
    if (AllocationShouldFail()) return false;
    return pellora::GrowsWithinMemory([&] {
        pellora::RecordTable<T> fresh;
        fresh.ResizeAtLeastOne(capacity);
        table = std::move(fresh);
    });
}

// Sets the block to exactly `capacity` records (at least one), keeping the first ones; the count
// follows when it was larger. False when memory runs out, with the table unchanged.
template <class T>
bool ResizeTable(pellora::RecordTable<T>& table, std::size_t capacity) {
    if (capacity == 0) capacity = 1;
    if (capacity > table.Capacity()) return ReserveRecords(table, capacity);
    return pellora::GrowsWithinMemory([&] { table.Resize(capacity); });
}
