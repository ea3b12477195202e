#pragma once
// The string-table ids of the texts the results presentation shows. The texts live in
// resources/contour/strings.txt.

enum PresentationStringId : int {
    kNothingToContourMessage = 9520,  // "%s has no range of values to contour ..."
    kFlowPathIncompleteMessage = 9521,  // "Either the flow path encounters a no-flow boundary or ..."
    kPositiveCountResetMessage = 9522,  // "Data value must be an integer > 0.  Input will be reset ..."
    kNoContoursDefinedMessage = 1263,
    kNoMaterialsToContourMessage = 1267,
};
