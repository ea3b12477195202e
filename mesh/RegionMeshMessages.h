#pragma once
// String-table ids of the messages the region mesh generator shows.

enum RegionMeshMessageId : int {
    kStringRegionNotConvex = 9431,
    kStringOpeningRadiusNotPositive = 9432,
    kStringOpeningOutsideRegion = 9433,
    kStringRegionTooDistorted = 9434,
    kStringRegionElementsTooSmall = 10080,  // with the two smallest distances (%f, %f)
    kStringParallelLines = 61206,
};
