/*
 * Hands out C heap blocks, with a shared countdown that can make allocations fail on purpose.
 */
#include "model/TableMemory.h"

#include <atomic>
#include <cstdlib>

#include "model/RecordBlock.h"

namespace {
std::atomic<long> allocationsLeft{-1};
}  // namespace

void InjectAllocationFailure(long successes) {
    allocationsLeft = successes < 0 ? -1 : successes;
}

bool AllocationShouldFail() {
    long left = allocationsLeft.load();
    while (left >= 0) {
        if (left == 0) return true;
        // A failed exchange reloads the current count into left, so the loop tests it again and
        // concurrent callers each use up a separate success.
        if (allocationsLeft.compare_exchange_weak(left, left - 1)) return false;
    }
    return false;
}

void* AllocateZeroedBytes(std::size_t size) {
    if (AllocationShouldFail()) return nullptr;
    return std::calloc(1, size);
}

void* ReallocateBytes(void* block, std::size_t size) {
    if (AllocationShouldFail()) return nullptr;
    return std::realloc(block, size);
}

void ReleaseBytes(void* block) {
    std::free(block);
}
