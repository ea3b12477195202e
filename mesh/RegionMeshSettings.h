#pragma once
// What the region dialog asks of the region mesh generator: the region's corners, the pattern, the
// element counts and size ratios of its first two sides, the properties of the new elements and, for
// the opening patterns, the opening.

#include <cstdint>

enum class MeshPattern : int {
    Quadrilateral = 1,
    Transition = 2,
    Triangular = 3,
    MixedQuadTri = 4,
    Opening = 5,
    HalfOpening = 6,
};

// The element shape a pattern makes; it decides which integration orders the dialog offers.
enum class ElementShape : int {
    Quadrilateral = 310,
    Triangular = 311,
    Mixed = 312,
};

struct RegionMeshSettings {
    int cornerCount = 4;                         // 3 or 4
    std::int32_t cornerNodes[4] = {0, 0, 0, 0};  // 1-based node numbers, the fourth 0 with three corners
    ElementShape shape = ElementShape::Quadrilateral;
    MeshPattern pattern = MeshPattern::Quadrilateral;
    int secondaryNodes = 0;  // 1: a mid-side node on every side
    std::uint8_t material = 1;
    std::uint8_t quadrilateralOrder = 4;
    std::uint8_t triangleOrder = 3;
    float thickness = 1.0f;
    int e1 = 10;      // elements along side 1
    int e2 = 10;      // elements along side 2; the number of doubling levels of Transition
    float r1 = 1.0f;  // size ratios: last element over first, in the side's direction
    float r2 = 1.0f;
    float radius = 0.0f;  // opening
    int radialCount = 0;  // M, the rings of elements between the region's boundary and the opening
    float centreX = 0.0f;
    float centreY = 0.0f;
    float linerThickness = 0.0f;
    int fillOpening = 0;  // four corners only: mesh the opening itself too
};
