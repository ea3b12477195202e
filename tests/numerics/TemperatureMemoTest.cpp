// A function of the temperature kept for the last few temperatures met: evaluated again only for a
// temperature not among them, to the bit.

#include <gtest/gtest.h>

#include "numerics/properties/TemperatureMemo.h"

namespace {

TEST(TemperatureMemoTest, ATemperatureFunctionIsEvaluatedOncePerTemperatureKept) {
    CTemperatureMemo<2> memo;
    int calls = 0;
    const auto twice = [&calls](double t) {
        ++calls;
        return 2.0 * t;
    };
    struct Case {
        double temperature;
        int callsAfter;
    };
    // 20 and the sum that rounds just below it are distinct temperatures; a third one replaces the
    // oldest kept.
    const double below = 19.999999999999996;
    const Case cases[] = {{20.0, 1},  {20.0, 1}, {below, 2}, {20.0, 2},
                          {below, 2}, {5.0, 3},  {below, 3}, {20.0, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(memo.Get(c.temperature, twice), 2.0 * c.temperature);
        EXPECT_EQ(calls, c.callsAfter) << c.temperature;
    }
}

}  // namespace
