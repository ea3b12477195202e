#pragma once
// String ids of the messages of the climate surface and the heat-exchange boundaries
// (resources/solve/strings.txt).

// "The climate tables of the run are not ready." A view is missing: a fault of the run's set-up.
constexpr int kClimateModelMissingMessage = 9781;
// "Node %ld is a climate node without a record of its climate." (node)
constexpr int kClimateNodeWithoutRecordMessage = 9782;
// "Time step %d reaches day %d of the climate data set, which holds %d days." (step, day, days)
constexpr int kClimateDayOutsideMessage = 9783;
