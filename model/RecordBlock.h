#pragma once
// A block of records owned by another record (a function's points, a flux section's segments). The
// owning record lives in a RecordTable and must stay plain data, so the block is a handle: copying the
// record copies the handle, not the block; whoever copies a record for keeps (undo snapshots, imports)
// duplicates the block with DuplicateRecordBlock.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

template <class T>
struct RecordBlock {
    static_assert(std::is_trivially_copyable_v<T>, "records are plain data");
    T* records;              // null: no block
    std::uint32_t capacity;  // records the block holds

    explicit operator bool() const { return records != nullptr; }
    T& operator[](std::size_t index) { return records[index]; }
    const T& operator[](std::size_t index) const { return records[index]; }
};

// Raw zero-filled memory for record blocks; null when the memory is not there (or a test made the
// allocation fail, see model/TableMemory.h).
void* AllocateZeroedBytes(std::size_t size);
void* ReallocateBytes(void* block, std::size_t size);
void ReleaseBytes(void* block);

// A new zero-filled block of `count` records (at least one). False when memory runs out; the block is
// then left as it was.
template <class T>
bool AllocateRecordBlock(RecordBlock<T>& block, std::size_t count) {
    if (count == 0) count = 1;
    if (count > UINT32_MAX) return false;
    void* memory = AllocateZeroedBytes(count * sizeof(T));
    if (!memory) return false;
    ReleaseBytes(block.records);
    block.records = static_cast<T*>(memory);
    block.capacity = static_cast<std::uint32_t>(count);
    return true;
}

// Grows or shrinks the block to `count` records (at least one), zero-filling what is new. False when
// memory runs out; the block is then unchanged.
template <class T>
bool ResizeRecordBlock(RecordBlock<T>& block, std::size_t count) {
    if (!block.records) return AllocateRecordBlock(block, count);
    if (count == 0) count = 1;
    if (count > UINT32_MAX) return false;
    void* memory = ReallocateBytes(block.records, count * sizeof(T));
    if (!memory) return false;
    T* records = static_cast<T*>(memory);
    if (count > block.capacity)
        std::memset(static_cast<void*>(records + block.capacity), 0, (count - block.capacity) * sizeof(T));
    block.records = records;
    block.capacity = static_cast<std::uint32_t>(count);
    return true;
}

template <class T>
void FreeRecordBlock(RecordBlock<T>& block) {
    ReleaseBytes(block.records);
    block.records = nullptr;
    block.capacity = 0;
}

// An independent copy of `source` in `copy` (no block when the source has none). False when memory
// runs out; `copy` then holds no block.
template <class T>
bool DuplicateRecordBlock(const RecordBlock<T>& source, RecordBlock<T>& copy) {
    copy = RecordBlock<T>{};
    if (!source.records) return true;
    if (!AllocateRecordBlock(copy, source.capacity)) return false;
    std::memcpy(static_cast<void*>(copy.records), source.records, source.capacity * sizeof(T));
    return true;
}
