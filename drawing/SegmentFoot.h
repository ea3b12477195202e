#pragma once
// The foot of the perpendicular from a point onto a segment, in page or view units: what the pickers
// of sketch lines and of element sides measure their distance to.

#include <cstdint>

#include "platform/core/DeviceContext.h"

// Sets `foot` (truncated to whole units) and `distanceSquared` (from `p` to the foot) and returns true
// when the foot of the perpendicular from `p` onto the line through `a` and `b` lies between them in x
// and in y, ends included; false when it lies beyond either end. A vertical segment has its foot at
// (a.x, p.y), a horizontal one at (p.x, a.y).
bool FootOnSegment(pellora::PagePoint p, pellora::PagePoint a, pellora::PagePoint b, pellora::PagePoint& foot,
                   std::int64_t& distanceSquared);
