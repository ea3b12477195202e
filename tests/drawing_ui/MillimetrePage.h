#pragma once
// The page of the picture tests: A4 across in millimetres, the model's origin at its lower-left
// corner, metres at 1:100 (1 m is 10 mm on paper, 100 page units at zoom 1), zoom 1.

#include <gtest/gtest.h>

#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"

namespace pellora::test {

inline void UseMillimetrePage(PageSettings& s) {
    s.page.unit = EngineeringUnit::Millimetres;
    s.page.width = 297;
    s.page.height = 210;
    s.page.originX = 0;
    s.page.originY = 0;
    s.scale.unit = EngineeringUnit::Metres;
    s.scale.horizontalScale = s.scale.verticalScale = 100.0f;
    s.mapping.zoom = 1.0f;
    ASSERT_EQ(UpdatePageMapping(s), 1);
}

}  // namespace pellora::test
