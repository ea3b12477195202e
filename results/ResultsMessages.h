#pragma once
// The string-table ids of the texts the results core shows or uses. The texts live in
// resources/contour/strings.txt.

enum ResultsStringId : int {
    kAtLeastOneIncrementMessage = 1041,  // "At least one time increment must be selected."
    kCannotOpenFileMessage = 1042,
    kCannotOpenHeadFileMessage = 1043,
    kCannotOpenVelocityFileMessage = 1044,
    kCannotOpenFluxFileMessage = 1045,
    kCannotOpenMaterialFileMessage = 1046,
    kDataFileFilterText = 1050,             // "*.qnd"; 1051 to 1056 the extensions ".qn2" ... ".qm"
    kCannotReadFileMessage = 1104,          // "Cannot read file.  Line:\n"
    kCannotReadHeadFileMessage = 1105,      // "Cannot read head file.  Line:\n"
    kCannotReadVelocityFileMessage = 1106,  // "Cannot read velocity vector file.  Line:\n"
    kCannotReadFluxFileMessage = 1107,      // "Cannot read flux file.  Line:\n"
    kNoMemoryMessage = 1109,
    kNoMemoryHandleMessage = 1120,
    kOpenCaption = 1124,
    kInitialStepEntryText = 1281,  // "    (init)"
    kSteadyStateEntryText = 1300,  // "Steady-State"
    kSteadyHeadFileMissingMessage = 1522,
    kInitialStepSuffixText = 1523,        // "in"
    kCoverFluxExtensionText = 4002,       // ".qcf"
    kWaterBalanceExtensionText = 4003,    // ".qef"
    kElementNodeMissingMessage = 9512,    // "%s\nElement %d refers to node %d, which the NODE section ..."
    kNoNodesInDataFileMessage = 9513,     // "%s\nThe data file holds no nodes: it may have been ..."
    kNoElementsInDataFileMessage = 9514,  // "%s\nThe data file holds no elements: it may have been ..."
    kPageFileUnreadableMessage = 11008,
    kContourFileUnreadableMessage = 11009,  // "Cannot read QN3 file containing CONTOUR information."
    kStepTimeChangedMessage = 61220,        // "Warning:  The results for Time Step "
    kStepTimeChangedMessageEnd = 61221,
};
