#pragma once
// String ids (resources/solve/strings.txt) of the messages and texts of a run: its start, the
// calculation thread, the drivers, the convergence log and the result files. Those a run shares with the
// soil-property routines come from their header.

#include "numerics/properties/SoilMessages.h"

inline constexpr int kReStartAtStepText = 818;        // " . "
inline constexpr int kTimeSequenceChangedText = 819;  // "The time sequence has been changed in DEFINE. ..."
inline constexpr int kOrReStartAtText = 820;          // " or re-start at time step "
inline constexpr int kCannotOpenMaterialFileMessage = 1023;
inline constexpr int kCannotOpenInitialFileMessage = 1024;
inline constexpr int kCannotOpenConvergenceMessage = 1025;
inline constexpr int kCannotCloseConvergenceMessage = 1038;
inline constexpr int kConvergenceExtensionText = 1072;  // ".qncnv"
inline constexpr int kFileDoesNotExistMessage = 1075;
inline constexpr int kLockExtensionText = 1089;  // ".lkv"
inline constexpr int kMeshDiffersMessage = 1137;  // the initial-condition files belong to another mesh
inline constexpr int kCannotReadMaterialFileMessage = 1151;
inline constexpr int kCannotReadInitialFileMessage = 1152;
inline constexpr int kCannotReadConvergenceMessage = 1153;
inline constexpr int kSolvingText = 1172;
inline constexpr int kSolveCaptionText = 1191;  // "PELLORA SOLVE"
inline constexpr int kCannotWriteBufferMessage = 1193;
inline constexpr int kCannotCreateThreadMessage = 4002;
inline constexpr int kArchiveAccessMessage = 10001;
// Two data files whose meshes differ.
inline constexpr int kDifferentNodeCountMessage = 10069;
inline constexpr int kDifferentCoordinatesMessage = 10070;  // followed by the node number
inline constexpr int kDifferentElementCountMessage = 10071;
inline constexpr int kDifferentCornerNodesMessage = 10072;  // followed by the element number

// Texts the Parts give without an id.
inline constexpr int kCannotOpenHeadFileMessage = 9801;
inline constexpr int kCannotCloseHeadFileMessage = 9802;
inline constexpr int kCannotCloseMaterialFileMessage = 9803;
inline constexpr int kCannotOpenVelocityFileMessage = 9804;
inline constexpr int kCannotCloseVelocityFileMessage = 9805;
inline constexpr int kCannotOpenFluxFileMessage = 9806;
inline constexpr int kCannotCloseFluxFileMessage = 9807;
inline constexpr int kCannotOpenCoverFluxFileMessage = 9808;
inline constexpr int kCannotCloseCoverFluxFileMessage = 9809;
inline constexpr int kCannotOpenWaterBalanceFileMessage = 9810;
inline constexpr int kCannotCloseWaterBalanceFileMessage = 9814;
inline constexpr int kInitialFilesErrorMessage = 9815;  // "Error in creating initial files"

// The run's own refusals.
inline constexpr int kAnalysisNotAvailableMessage = 9811;  // an analysis type this solver cannot run
// "Material %d has a gas half-life of %g years; it must be a number not below 0. ..."
inline constexpr int kGasHalfLifeMessage = 9772;
inline constexpr int kModelRunningElsewhereMessage = 9816;  // data file, lock file
inline constexpr int kCannotCreateLockFileMessage = 9817;   // lock file, reason
inline constexpr int kArchiveNameTooLongMessage = 9818;     // archive, longest name that can be written back
// A batch run that wrote its results without converging: the first step that ran out of iterations and
// their number.
inline constexpr int kRunNotConvergedMessage = 9819;
// A batch run that wrote its results with a seepage face not settled: the first step whose last review
// still switched nodes, and their number.
inline constexpr int kReviewsNotSettledMessage = 9820;
// A run ended because the sub-steps of a step no longer moved its elapsed time: the step, the sub-steps,
// and the elapsed time they started from and reached.
inline constexpr int kNoProgressMessage = 9821;
// A batch run that wrote its results with a gas solve that reached its iteration limit: the first such
// step and their number.
inline constexpr int kGasNotConvergedMessage = 9822;
