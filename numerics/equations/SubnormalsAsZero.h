#pragma once
// Subnormal numbers (below 2.2e-308 in magnitude) read and written as zero on the calling thread while
// the scope lives. Far from a wetting front, in soil the water has not reached, the solves meet them (the
// iterative solve's vectors decay into them), and the processor takes many times its usual time over each
// operation on one: on the 40k-node infiltration probe the iterative run took 40 % longer for it and the
// direct one twice as long. No head, temperature, flow or concentration of a model comes near such a
// magnitude. Elsewhere than on x86-64 the scope does nothing.

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

class CSubnormalsAsZero {
public:
#if defined(__SSE2__)
    // Flush to zero (results) and denormals are zero (operands).
    static constexpr unsigned kFlags = 0x8040u;
    CSubnormalsAsZero() : previous_(_mm_getcsr()) {
        _mm_setcsr(previous_ | kFlags);
    }
    ~CSubnormalsAsZero() {
        _mm_setcsr(previous_);
    }
#else
    CSubnormalsAsZero() {}
#endif
    CSubnormalsAsZero(const CSubnormalsAsZero&) = delete;
    CSubnormalsAsZero& operator=(const CSubnormalsAsZero&) = delete;

private:
#if defined(__SSE2__)
    unsigned previous_;
#endif
};
