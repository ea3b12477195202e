#pragma once
// The string-table ids of the texts the results presentation shows. The texts live in
// resources/contour/strings.txt.

enum PresentationStringId : int {
    kNothingToContourMessage = 9520,  // "%s has no range of values to contour ..."
    kFlowPathIncompleteMessage = 9521,  // "Either the flow path encounters a no-flow boundary or ..."
    kPositiveCountResetMessage = 9522,  // "Data value must be an integer > 0.  Input will be reset ..."
    kNoContoursDefinedMessage = 1263,
    kNoMaterialsToContourMessage = 1267,
    kTooManyRowsMessage = 1303,
    kOneStepForGraphMessage = 1305,
    kOneNodeForGraphMessage = 1306,
    kTwoStepsForGraphMessage = 1307,
    kTwoNodesForGraphMessage = 1308,
    kPointColumnText = 1310,  // "Pt #"
    kOneLayerForGraphMessage = 1311,
    kGraphStepFilesMissingMessage = 1312,
    kVersusText = 1320,  // " vs. "
    kNodeColumnText = 1324,
    kXCoordinateColumnText = 1325,
    kYCoordinateColumnText = 1326,
    kElapsedColumnText = 1327,
    kTimeColumnText = 1328,
    kGroundSurfaceText = 40019,
    kBaseOfLayerText = 40020,  // "Base of Layer %d"
};
