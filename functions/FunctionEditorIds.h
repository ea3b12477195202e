#pragma once
// Control ids of the function editor's four templates (3068 most kinds, 3084 water content, 3060
// boundary functions, 31426 root depth), the positions of its combo boxes, and the message ids its
// headless core shows. The texts of the messages are in resources/define/strings.txt.

// --- templates ---------------------------------------------------------------------------------------
inline constexpr int kFunctionTemplate = 3068;
inline constexpr int kWaterContentTemplate = 3084;
inline constexpr int kBoundaryFunctionTemplate = 3060;
inline constexpr int kRootDepthTemplate = 31426;

// --- controls every template has -----------------------------------------------------------------------
inline constexpr int kPointListId = 240;
inline constexpr int kFunctionNumberId = 272;
inline constexpr int kColumnHeadingXId = 430;
inline constexpr int kColumnHeadingYId = 431;
inline constexpr int kFitPercentId = 436;
inline constexpr int kFitTrackbarId = 437;
inline constexpr int kSegmentPercentId = 438;
inline constexpr int kSegmentTrackbarId = 439;
inline constexpr int kDescriptionId = 440;
// The edit row under the point list, its "&Copy" into the list, and the row buttons.
inline constexpr int kCopyRowId = 241;
inline constexpr int kDeleteRowsId = 242;
inline constexpr int kDeleteAllRowsId = 243;
inline constexpr int kEditRowNumberId = 273;
inline constexpr int kEditRowXId = 254;
inline constexpr int kEditRowYId = 255;
inline constexpr int kViewGraphId = 432;

// --- 3068 and 3084 -------------------------------------------------------------------------------------
inline constexpr int kEstimateId = 441;
inline constexpr int kSaturatedValueId = 434;
inline constexpr int kSaturatedLabelId = 435;
inline constexpr int kSecondValueId = 442;
inline constexpr int kSecondLabelId = 634;
inline constexpr int kUseLogSuctionId = 1071;
// 3084 only.
inline constexpr int kCurveFitComboId = 3191;
inline constexpr int kCurveFitGroupId = 3216;
inline constexpr int kParameterAId = 1078;
inline constexpr int kParameterNId = 1079;
inline constexpr int kParameterMId = 1080;
inline constexpr int kFitParametersLabelId = 3220;
inline constexpr int kGenerateId = 3221;
// The labels "a:", "n:" and "m:" beside 1078 to 1080.
inline constexpr int kParameterALabelId = 3217;
inline constexpr int kParameterNLabelId = 3218;
inline constexpr int kParameterMLabelId = 3219;

// --- 3060 ----------------------------------------------------------------------------------------------
inline constexpr int kBoundaryTypeComboId = 302;
inline constexpr int kCycleFunctionId = 1017;
inline constexpr int kFunctionTypeComboId = 3135;
inline constexpr int kHeadNoOutflowCheckId = 450;    // "&if H < elevation, Q = 0" of "H vs Time"
inline constexpr int kVolumeNoOutflowCheckId = 451;  // the same for "H vs Volume"
inline constexpr int kHeadAtElevationCheckId = 452;  // "&if q > Ksat, H = elev." of "q vs Time"

// --- 31426 ---------------------------------------------------------------------------------------------
inline constexpr int kTriangularId = 3203;
inline constexpr int kRectangularId = 3204;

// Positions of the Boundary Type combo.
enum BoundaryTypePosition : int {
    kHeadVsTime = 0,
    kHeadVsVolume = 1,
    kTotalFluxVsTime = 2,
    kUnitFluxVsTime = 3,
    kTemperatureVsTime = 4,
    kGasConcentrationVsTime = 5,
    kGasTotalFluxVsTime = 6,
    kGasUnitFluxVsTime = 7,
};
inline constexpr int kBoundaryTypeCount = 8;
inline constexpr int kFirstBoundaryTypeString = 360;  // strings 360 to 367 name the eight choices

// Positions of the Function Type and Curve Fit combos.
inline constexpr int kSplineCurvePosition = 0;
inline constexpr int kStepFunctionPosition = 1;
inline constexpr int kSplineFitPosition = 0;
inline constexpr int kFredlundXingFitPosition = 1;

// --- messages ------------------------------------------------------------------------------------------
enum FunctionMessageId : int {
    kInvalidDataMessage = 1030,        // "Invalid Data."
    kAnyNumberMessage = 1051,          // a valid floating point number
    kPositiveNumberMessage = 1052,     // ... > 0
    kNonNegativeNumberMessage = 1053,  // ... >= 0
    kCannotAccessMemoryMessage = 1085,
    kMaterialReferenceMessage = 1254,  // removed from the material data first
    kNodeReferenceMessage = 1255,      // removed from the boundary node data first
    kVerticalLineMessage = 1258,       // "Functions cannot contain vertical lines."
    kEdgeReferenceMessage = 1260,      // removed from the boundary edge data first
    kEdgeToNodeQuestion = 1261,        // q vs time turned into a node condition
    kNodeToEdgeQuestion = 1262,        // a node condition turned into q vs time
    kInvalidParametersMessage = 1264,  // "Function does not have valid parameters."
    kNoPointToViewMessage = 1259,      // "Functions to view must contain a data point."
    kPercentageRangeMessage = 1442,
    kLeafAreaIndexRangeMessage = 1443,
    kPlantMoistureRangeMessage = 1444,
    kTimeValuesMessage = 1490,  // "All time values must be >= 0."
    kPercentageValuesMessage = 1492,
    kLeafAreaIndexValuesMessage = 1493,
    kPlantMoistureValuesMessage = 1494,
    kRootDepthValuesMessage = 1495,
    kNotEnoughMemoryMessage = 1869,
    kNonPositiveNumberMessage = 1060,  // ... <= 0
    kPositiveIntegerMessage = 1055,    // "Data value must be an integer > 0."
    kNegativeNumberMessage = 61266,    // ... < 0
    kPointCountMessage = 10073,        // "Invalid number of data points for function."
    kGraphClosesQuestion = 1270,       // "Deleting will remove the View Graph window."
    kClimateNeededMessage = 61292,     // "Climate data must be specified to continue."
    kMissingFieldMessage = 61381,      // "Missing x or y field."
    kTooManyPastedMessage = 61384,     // a pasted text with more points than a function holds
    kHeldRowsMessage = 61383,          // rows set aside while Use Log Suction is on
    kSinglePointMessage = 9701,        // one point needs both Mv and the saturated water content
    kWarningCaption = 10057,           // "Warning"
    kFitDidNotConvergeMessage = 61291,
};
