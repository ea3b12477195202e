#pragma once
// Message ids the estimators of the function editor show. The texts are in resources/define/strings.txt.

enum EstimationMessage : int {
    kNotAPositiveNumberMessage = 1052,        // "Data value must be a valid floating point number > 0."
    kNoWaterContentSelectedMessage = 1581,    // "A vol. water content function must be selected."
    kNoGrainSizeFunctionMessage = 1582,       // a grain-size method without a grain-size function
    kMaximumNotAboveMinimumMessage = 1583,    // "Maximum value must be greater than minimum value."
    kInvalidWaterContentCurveMessage = 1690,  // "Invalid Vol. Water Content function -- check data points."
    kOddOutputPointsMessage = 1697,           // "Number of function Output points must be an even number."
    kMinimumPressureMessage = 1698,           // "Specified Minimum Pressure must be negative."
    kLiquidLimitPercentMessage = 61268,       // the liquid limit was typed as a fraction
    kLastDayMessage = 61280,                  // "Last day must be greater than first day"
    kTooFewEstimatePointsMessage = 61300,     // fewer than 3 output points
    kTooFewLeafAreaPointsMessage = 61301,     // fewer than 2 output points
    kSaturatedContentRangeMessage = 61302,    // saturated water content (porosity) not between 0 and 1
    kNegativeWaterContentMessage = 61303,     // a thermal estimate over negative water contents
    kGrainSizeCurveMessage = 61304,           // the grain-size curve cannot be used
    kHalfContentNotFoundMessage = 61305,      // the van Genuchten search did not settle
    kTooManyEstimatePointsMessage = 61387,    // more output points than a function takes
};
