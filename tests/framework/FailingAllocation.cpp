/*
 * Replaces the global operator new with one built on malloc that throws std::bad_alloc when a
 * request reaches the limit held in g_failAtLeast. The array forms forward to it, and the deletes
 * pair with malloc through free.
 */
#include "FailingAllocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> g_failAtLeast{0};
}  // namespace

namespace pellora::test {
void FailAllocationsOfAtLeast(std::size_t bytes) { g_failAtLeast = bytes; }
}  // namespace pellora::test

void* operator new(std::size_t size) {
    std::size_t limit = g_failAtLeast.load(std::memory_order_relaxed);
    if (limit != 0 && size >= limit) throw std::bad_alloc();
    // malloc(0) may return null, which would read as exhausted memory.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
