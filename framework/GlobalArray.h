#pragma once
// Record arrays that the editors grow, shrink, copy aside and put back (the node, element and edge
// tables while a mesh is generated, the sketch tables when objects are deleted). An array is a
// RecordTable: its block and its count travel together, and the record size is that of T.
//
// Running out of memory never escapes as an exception: the operation shows its message (owned by the
// model view) and returns 0 with the arrays as they were.

#include <algorithm>
#include <utility>

#include "framework/MessageBox.h"
#include "framework/RunningProgram.h"
#include "platform/core/RecordTable.h"

inline int GlobalArrayNoMemoryId() {
    return ProgramStringId(1869, 1138, 1109);
}
inline int GlobalArrayNoAccessId() {
    return ProgramStringId(1085, 1138, 1120);
}

// Gives the array a block of `count` records (at least one; new records zero-filled) and the count
// `count`. Returns 1; 0 for a negative count, and 0 after "Not enough memory available." when the
// block cannot be had, the array then unchanged.
template <class T>
int ResizeGlobalArray(pellora::RecordTable<T>& array, long count) {
    if (count < 0) return 0;
    // Growth either succeeds or leaves the records as they were; shrinking allocates nothing.
    const bool resized = pellora::GrowsWithinMemory([&] {
        array.ResizeAtLeastOne(static_cast<std::size_t>(count));
        array.SetCount(static_cast<std::size_t>(count));
    });
    if (!resized) ShowStringMessage(ViewWindowOwner(), GlobalArrayNoMemoryId());
    return resized ? 1 : 0;
}

// Copies the first `count` records of `source` into `target`, which must be empty (no block, count 0).
// A count of 0 succeeds and allocates nothing. Returns 1 with the target holding exactly `count`
// records; 0 when the count is negative or the target is not empty (nothing changes), 0 after
// "Cannot access memory handle." when the source holds fewer than `count` records, and 0 after
// "Not enough memory available." when the copy cannot be allocated (the target stays empty).
template <class T>
int DuplicateGlobalArray(const pellora::RecordTable<T>& source, long count, pellora::RecordTable<T>& target) {
    if (count < 0 || target.IsAllocated() || target.Count() != 0) return 0;
    if (count == 0) return 1;
    if (source.Capacity() < static_cast<std::size_t>(count)) {
        ShowStringMessage(ViewWindowOwner(), GlobalArrayNoAccessId());
        return 0;
    }
    const bool copied = pellora::GrowsWithinMemory([&] {
        pellora::RecordTable<T> copy(static_cast<std::size_t>(count));
        std::copy(source.Data(), source.Data() + count, copy.Data());
        copy.SetCount(static_cast<std::size_t>(count));
        target = std::move(copy);
    });
    if (!copied) ShowStringMessage(ViewWindowOwner(), GlobalArrayNoMemoryId());
    return copied ? 1 : 0;
}

// Frees `array` and moves `other` (block and count) into its place; `other` is left empty. Returns 1.
template <class T>
int ReplaceGlobalArray(pellora::RecordTable<T>& array, pellora::RecordTable<T>& other) {
    if (&array == &other) return 1;
    array = std::move(other);
    other = pellora::RecordTable<T>();
    return 1;
}
