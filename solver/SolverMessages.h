#pragma once
// String ids of the solver's messages about its model (resources/solve/strings.txt).

inline constexpr int kBoundaryFunctionErrorMessage = 1008;  // "Error in Boundary Function..."
inline constexpr int kCannotOpenDataFileMessage = 1020;     // "Cannot open Data file."
inline constexpr int kElementsOutOfSequenceMessage = 1051;
inline constexpr int kAllElementsNullMessage = 1052;
inline constexpr int kIncompatibleVersionMessage = 1054;
inline constexpr int kDefaultFilePatternString = 1073;  // "*.qnd"
inline constexpr int kConductivityFunctionErrorMessage = 1122;
inline constexpr int kCannotAccessMemoryMessage = 1130;
inline constexpr int kModifierFunctionErrorMessage = 1131;
inline constexpr int kNodesOutOfSequenceMessage = 1133;
inline constexpr int kSolverNoMemoryMessage = 1138;
inline constexpr int kCannotReadDataFileMessage = 1150;  // "Cannot read Data file, check line:\n"
inline constexpr int kInvalidFunctionsMessage = 1173;
inline constexpr int kWaterContentFunctionErrorMessage = 1174;
inline constexpr int kCannotOpenThisFileMessage = 10003;  // "Cannot open this file:  %s"
// "Some of the default initial condition files cannot be found. ...": a restart without the heads of
// its own step before.
inline constexpr int kDefaultInitialFilesMissingMessage = 4026;

// The solver's own checks of a model it cannot run.
inline constexpr int kSeveralWaterTablesMessage = 9601;
inline constexpr int kMaterialWithoutFunctionMessage = 9602;
inline constexpr int kMaterialFunctionMissingMessage = 9603;
inline constexpr int kConductivityNotPositiveMessage = 9604;
inline constexpr int kNoOnsetSuctionMessage = 9605;
inline constexpr int kClimateWithoutDaysMessage = 9606;
inline constexpr int kWaterContentFunctionMissingMessage = 9607;
inline constexpr int kClimateValueMissingMessage = 9620;   // day, field
inline constexpr int kClimateDaysTooFewMessage = 9621;    // last day reached, day count
inline constexpr int kDeviceWithoutRecordMessage = 9625;  // node, device, section
inline constexpr int kThermosyphonDivisorMessage = 9626;  // node of the record
inline constexpr int kThermosyphonWithoutDaysMessage = 9627;  // node
// Values no soil or run can have, refused at the run's start.
inline constexpr int kConductivityValueMessage = 9640;  // material, function, value
inline constexpr int kWaterContentValueMessage = 9641;  // material, function, value
inline constexpr int kConductivityRatioMessage = 9642;  // material, value
inline constexpr int kUnitWeightOfWaterMessage = 9643;  // value
inline constexpr int kMaximumIterationsMessage = 9644;  // value
inline constexpr int kMinimumIncrementMessage = 9645;   // value
inline constexpr int kTimeIncrementMessage = 9646;      // step, value
inline constexpr int kStepOutOfTimeOrderMessage = 9647;  // step, its elapsed time, the one before
inline constexpr int kMinimumIncrementTooSmallMessage = 9648;  // value, run's end, sub-steps, least value
inline constexpr int kNoStepToSolveMessage = 9649;             // the steps defined, the start step
inline constexpr int kFreezingWithoutSolidsMessage = 9652;     // material, thetaS, function
inline constexpr int kHeadBoundaryTooDryMessage = 9653;        // node, head, pressure, driest pressure
// A data file without a mesh, refused at reading.
inline constexpr int kNoNodesMessage = 9650;
inline constexpr int kNoElementsMessage = 9651;
