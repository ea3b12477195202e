#pragma once
// Ids of the solver window's texts and of the link messages in the solver's string table.

enum SolverWindowString : int {
    kStressLinkMessageText = 800,     // "ZELMAR_FLUX coupling"
    kSolveTitleText = 1007,           // "PELLORA SOLVE - "
    kCannotFindStressMessage = 1016,  // "Cannot find ZELMAR SOLVE."
    kDoneText = 1050,
    kOpenTitleText = 1076,
    kUntitledText = 1134,
    kComputingMessage = 1140,
    kRefreshMessageText = 1296,   // "PELLORA SOLVE-CONTOUR Problem Refresh Message"
    kResolvedMessageText = 4035,  // "Message indicating problem re-solved."
    kDensityFileMessage = 4036,
    kConsolidationFileMessage = 4037,
    kClosedMessageText = 4047,       // "Application closed."
    kNewFileMessageText = 4048,      // "A new file is opened."
    kSavedMessageText = 10041,       // "Signal that DEFINE has saved changes."
    kOpenFileMessageText = 10043,    // "Open file message"
    kResolveMessageText = 10048,     // "Message sent from DEFINE to SOLVE to re-solve the problem"
    kSolveLinkMessageText = 11003,   // "VORN DEFINE to SOLVE link"
    kCannotOpenFileMessage = 10003,  // "Cannot open this file:  %s"
    kOpenFilterText = 11006,
};

// The solver's start-up picture.
inline constexpr int kSolverSplashBitmap = 4505;
