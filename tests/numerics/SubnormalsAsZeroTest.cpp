#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstring>

#include "numerics/equations/SubnormalsAsZero.h"

namespace {

// Read through volatiles, so that the compiler does not fold the arithmetic away.
double Product(double a, double b) {
    volatile double x = a, y = b;
    return x * y;
}

// Compared by their bits: in the mode under test a comparison, too, reads a subnormal as zero.
std::uint64_t Bits(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

#if defined(__SSE2__)
TEST(SubnormalsAsZeroTest, ASubnormalIsZeroInsideTheScopeOnlyAndNormalNumbersAreUntouched) {
    const double subnormal = DBL_MIN / 1024.0;
    const double scaledUp = Product(subnormal, 0x1p60);  // a normal number
    const double halfOfMin = Product(DBL_MIN, 0.5);      // a subnormal one
    const double small = Product(1e-300, 1e-5);
    ASSERT_NE(Bits(halfOfMin), Bits(0.0));
    {
        const CSubnormalsAsZero scope;
        EXPECT_EQ(Bits(Product(subnormal, 0x1p60)), Bits(0.0));  // a subnormal operand reads as zero
        EXPECT_EQ(Bits(Product(DBL_MIN, 0.5)), Bits(0.0));       // a subnormal result is given as zero
        EXPECT_EQ(Bits(Product(1e-300, 1e-5)), Bits(small));
        { const CSubnormalsAsZero nested; }
        EXPECT_EQ(Bits(Product(subnormal, 0x1p60)), Bits(0.0));  // the inner scope gave the mode back
    }
    EXPECT_EQ(Bits(Product(subnormal, 0x1p60)), Bits(scaledUp));
    EXPECT_EQ(Bits(Product(DBL_MIN, 0.5)), Bits(halfOfMin));
}
#endif

}  // namespace
