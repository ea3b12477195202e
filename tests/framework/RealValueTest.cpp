// RealValue arithmetic, the tolerance comparison at the binary exponent boundaries, its text form, and
// the lock guard of a model table.

#include "framework/GlobalLockGuard.h"
#include "framework/RealValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(RealValueTest, ArithmeticIsPlainDoubleArithmetic) {
    RealValue v = 6.0;
    v.carried[0] = 7;
    v.carried[1] = 9;
    EXPECT_EQ(RealValue::Add(v, 1.5).value, 7.5);
    EXPECT_EQ(RealValue::SubtractFrom(10.0, v).value, 4.0);
    EXPECT_EQ(RealValue::SubtractScalar(v, 10.0).value, -4.0);
    EXPECT_EQ(RealValue::MultiplyScalar(v, 0.5).value, 3.0);
    EXPECT_EQ(RealValue::DivideScalar(v, 4.0).value, 1.5);
    EXPECT_EQ(v.Negate().value, -6.0);
    EXPECT_EQ(RealValue(std::exp(2.0)).Log().value, std::log(std::exp(2.0)));
    EXPECT_EQ(RealValue(2.0).Power(0.5).value, std::sqrt(2.0));
    EXPECT_EQ((RealValue(1.0) + 2.0 * RealValue(3.0) - 4.0 / RealValue(8.0)).value, 6.5);

    // No checks: the IEEE results come through.
    EXPECT_EQ(RealValue::DivideScalar(1.0, 0.0).value, kInf);
    EXPECT_TRUE(std::isnan(RealValue(-1.0).Log().value));
    EXPECT_EQ(RealValue(0.0).Log().value, -kInf);

    // In place: the value itself changes, its carried words stay, and the value is returned.
    RealValue& same = v.AddAssign(1.0).MultiplyAssign(2.0).SubtractAssign(4.0).DivideAssign(5.0);
    EXPECT_EQ(&same, &v);
    EXPECT_EQ(v.value, 2.0);
    EXPECT_EQ(v.carried[0], 7u);
    EXPECT_EQ(v.carried[1], 9u);
    RealValue copy = CopyRealValue(v);
    EXPECT_EQ(copy.value, 2.0);
    EXPECT_EQ(copy.carried[1], 9u);
    EXPECT_EQ((v + 1.0).carried[0], 0u);  // a result is a new value
}

struct ComparisonCase {
    double a, b;
    int expected;
};

TEST(RealValueTest, ToleranceComparisonAtExponentBoundaries) {
    const double t = kRealTolerance;  // 2^-16
    const std::vector<ComparisonCase> cases{
        // Between 1 and 2 (frexp exponent 1) two values are equal within 2^-15.
        {1.0, 1.0 + std::ldexp(1, -15), 0},
        {1.0, 1.0 + std::ldexp(1, -15) + std::ldexp(1, -40), -1},
        {1.9, 1.9 - std::ldexp(1, -15), 0},
        {1.9, 1.9 - std::ldexp(1, -15) - std::ldexp(1, -40), 1},
        // Between 0.5 and 1 (exponent 0) within 2^-16.
        {0.5, 0.5 + std::ldexp(1, -16), 0},
        {0.75, 0.75 + std::ldexp(1, -16) + std::ldexp(1, -40), -1},
        // Across a boundary the larger exponent decides: 1.0 has exponent 1, 0.99999 exponent 0.
        {1.0 - std::ldexp(1, -15), 1.0, 0},
        {1.0 - std::ldexp(1, -15) - std::ldexp(1, -40), 1.0, -1},
        // Against zero: equal exactly when the magnitude is at most 2^-16.
        {std::ldexp(1, -16), 0.0, 0},
        {std::ldexp(1, -16) * (1 + 1e-9), 0.0, 1},
        {-std::ldexp(1, -16), 0.0, 0},
        {0.00001, 0.0, 0},
        {0.0001, 0.0, 1},
        {-0.0001, 0.0, -1},
        {1.0, 1.00002, 0},
        {1.0, 1.0001, -1},
        // The tolerance grows with the magnitude: 1e6 has exponent 20, so 2^-16 x 2^20 = 16.
        {1e6, 1e6 + 10, 0},
        {1e6, 1e6 + 16, 0},
        {1e6, 1e6 + 16.0001, -1},
        {std::ldexp(1, 1000), std::ldexp(1, 1000) * (1 + std::ldexp(1, -16)), 0},
        {std::ldexp(1, 1000), std::ldexp(1, 1000) * (1 + std::ldexp(1, -14)), -1},
        // Negative values use the exponent of their magnitude.
        {-3.0, -3.0 - std::ldexp(1, -14), 0},
        {-3.0, -3.0 - 2 * std::ldexp(1, -14), 1},
        // Subnormals compare as zero.
        {std::numeric_limits<double>::denorm_min(), 0.0, 0},
        // Not-a-number differences are "less"; infinities order normally.
        {kNaN, 1.0, -1},
        {1.0, kNaN, -1},
        {kInf, kInf, -1},
        {kInf, 1.0, 1},
        {-kInf, 1.0, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareWithTolerance(c.a, c.b, t), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(CompareWithTolerance(RealValue(c.a), RealValue(c.b), RealValue(t)), c.expected);
        EXPECT_EQ(RealValue::IsLess(c.a, c.b), c.expected == -1);
        EXPECT_EQ(RealValue::IsGreater(c.a, c.b), c.expected == 1);
    }
}

TEST(RealValueTest, FormatsWithSignificantDigits) {
    const std::vector<std::pair<double, const char*>> cases{
        {2.5, "2.5"},          {10.0, "10."},        {12.0, "12."},          {0.5, "0.5"},
        {0.00123, "1.23e-003"}, {0.05, "5.e-002"},    {123456.0, "1.2346e+005"}, {12345.0, "12345"},
        {-2.5, "-2.5"},        {-0.05, "-5.e-002"},  {0.0, "0."},            {1.0, "1."},
        {99999.0, "99999"},    {1e-300, "1.e-300"},  {6.02214e23, "6.0221e+023"}, {9.999999, "10."},
    };
    for (auto [value, text] : cases) EXPECT_EQ(FormatRealValue(value, 5), text) << value;
    EXPECT_EQ(FormatRealValue(3.14159, 3), "3.14");
    EXPECT_EQ(FormatRealValue(1234.0, 1), "1.e+003");
}

struct Record {
    int number;
    double value;
};

TEST(GlobalLockGuardTest, GivesTheTableRecordsForItsScope) {
    pellora::RecordTable<Record> table(3);
    {
        GlobalLockGuard guard(table);
        ASSERT_TRUE(guard.IsLocked());
        EXPECT_EQ(guard.Pointer(), table.Data());
        guard[1].number = 5;
        guard.Unlock();  // early: the guard then does nothing more
        EXPECT_FALSE(guard.IsLocked());
        EXPECT_EQ(guard.Pointer(), nullptr);
    }
    EXPECT_EQ(table[1].number, 5);

    pellora::RecordTable<Record> empty;
    EXPECT_FALSE(GlobalLockGuard(empty).IsLocked());  // a block without records cannot be accessed
    EXPECT_FALSE(GlobalLockGuard<Record>(static_cast<pellora::RecordTable<Record>*>(nullptr)).IsLocked());

    Record block[2]{};
    GlobalLockGuard plain(block);
    plain[0].value = 2.5;
    EXPECT_EQ(block[0].value, 2.5);
    EXPECT_FALSE(GlobalLockGuard<Record>(static_cast<Record*>(nullptr)).IsLocked());
}

}  // namespace
