#pragma once
// Functions put straight into the model's tables, for the tests of the function core and its windows
// (no Qt-incompatible fixture included here).

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/FunctionSectionReader.h"
#include "model/ModelStore.h"
#include "model/RecordBlock.h"

namespace pellora::test {

struct XY {
    double x;
    double y;
};

// Puts function `number` of `kind`, described "test function", with the given points into the model (the
// table grows to it).
inline FunctionCurve& PutTestFunction(FunctionKind kind, int number, const std::vector<XY>& points,
                                      float saturated = 0.0f, float compressibility = 0.0f) {
    FunctionTable& table = Model().Functions(kind);
    if (table.Capacity() < static_cast<std::size_t>(number)) table.Resize(static_cast<std::size_t>(number));
    if (table.Count() < static_cast<std::size_t>(number)) table.SetCount(static_cast<std::size_t>(number));
    FunctionCurve& f = table[static_cast<std::size_t>(number) - 1];
    ReleaseFunctionBlocks(f);
    f = FunctionCurve{};
    f.number = static_cast<std::uint8_t>(number);
    std::strcpy(f.description, "test function");
    f.curveSegments = 1.5f;
    f.kindRealG = saturated;
    f.kindRealH = compressibility;
    f.pointCount = static_cast<std::int32_t>(points.size());
    if (!points.empty()) {
        EXPECT_TRUE(AllocateRecordBlock(f.points, points.size()));
        std::size_t i = 0;
        for (const XY& p : points) f.points[i++] = {static_cast<float>(p.x), static_cast<float>(p.y), 0.0f};
    }
    return f;
}

}  // namespace pellora::test
