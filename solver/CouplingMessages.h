#pragma once
// String ids (resources/solve/strings.txt) of the messages and texts of the runs coupled with the
// transport and stress partners.

inline constexpr int kStressKeyBlockText = 810;   // "KEY"; 801 and 811-816 name the partner's other blocks
inline constexpr int kStressDataBlockText = 801;  // "NDF"
inline constexpr int kContinuedIterationsText = 9846;  // "Continued iterations."
inline constexpr int kHaltingStepText = 1104;          // "Halting iteration to complete current time step..."
inline constexpr int kHaltingSavedStepText = 1105;     // "Halting iteration and writing files to complete..."
inline constexpr int kSharingMemoryMessage = 1285;     // "Error occurred when sharing memory between ..."
inline constexpr int kCannotOpenMappedFileMessage = 1286;
inline constexpr int kStressDataFileReadMessage = 1287;  // followed by the line
inline constexpr int kCannotOpenStressDataFileMessage = 1288;
inline constexpr int kCannotCreateEventMessage = 4001;
inline constexpr int kCannotCreateMutexMessage = 4003;
inline constexpr int kCannotCreateFileMappingMessage = 4011;
inline constexpr int kCannotMapViewMessage = 4016;
inline constexpr int kFileMappingExistsMessage = 4020;
inline constexpr int kCannotOpenTransportFileMessage = 4021;  // "Cannot open *.zkr file."

// Texts given without an id.
inline constexpr int kCannotSetEventMessage = 9840;
// The solver's own: a partner that stopped answering, blocks that do not fit the model, a concentration
// that is not a number, a stress-coupled run without a partner data file of its steps.
inline constexpr int kPartnerTimedOutMessage = 9842;     // seconds waited
inline constexpr int kPartnerWaitEndedMessage = 9843;    // Stop or closing ended the wait
inline constexpr int kTransportBlockSizeMessage = 9844;  // block name, bytes it has, bytes the model needs
inline constexpr int kConcentrationNotNumberMessage = 9845;  // node number
