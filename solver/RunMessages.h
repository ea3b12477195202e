#pragma once
// String ids (resources/solve/strings.txt) of the messages and texts of a run: its start, the
// calculation thread, the drivers, the convergence log and the result files.

inline constexpr int kReStartAtStepText = 818;        // " . "
inline constexpr int kTimeSequenceChangedText = 819;  // "The time sequence has been changed in DEFINE. ..."
inline constexpr int kOrReStartAtText = 820;          // " or re-start at time step "
inline constexpr int kCannotOpenMaterialFileMessage = 1023;
inline constexpr int kCannotOpenInitialFileMessage = 1024;
inline constexpr int kCannotOpenConvergenceMessage = 1025;
inline constexpr int kCannotCloseConvergenceMessage = 1038;
inline constexpr int kConvergenceExtensionText = 1072;  // ".qncnv"
inline constexpr int kInvalidDataFileNameMessage = 1074;
inline constexpr int kLockExtensionText = 1089;  // ".lkv"
inline constexpr int kCannotReadConvergenceMessage = 1153;
inline constexpr int kSolvingText = 1172;
inline constexpr int kSolveCaptionText = 1191;  // "PELLORA SOLVE"
inline constexpr int kCannotWriteBufferMessage = 1193;
inline constexpr int kCannotCreateThreadMessage = 4002;
inline constexpr int kArchiveAccessMessage = 10001;

// Texts the Parts give without an id.
inline constexpr int kCannotOpenHeadFileMessage = 9801;
inline constexpr int kCannotCloseHeadFileMessage = 9802;
inline constexpr int kCannotCloseMaterialFileMessage = 9803;

// The run's own refusals.
inline constexpr int kAnalysisNotAvailableMessage = 9811;  // an analysis type this solver cannot run
inline constexpr int kGasNotAvailableMessage = 9812;
inline constexpr int kInitialFilesNotAvailableMessage = 9813;
