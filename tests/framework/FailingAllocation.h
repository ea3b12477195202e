#pragma once
// Lets a test make large allocations fail, to reach the "not enough memory" paths of code that
// allocates its buffers with new. The test binary replaces the global operator new for this.

#include <cstddef>

namespace pellora::test {

// From now on every allocation of at least `bytes` throws std::bad_alloc; 0 switches it off.
void FailAllocationsOfAtLeast(std::size_t bytes);

class ScopedFailingAllocations {
public:
    explicit ScopedFailingAllocations(std::size_t bytes) { FailAllocationsOfAtLeast(bytes); }
    ~ScopedFailingAllocations() { FailAllocationsOfAtLeast(0); }
};

}  // namespace pellora::test
