#pragma once
// The line reader's and writer's messages, by program (the programs number their texts apart).

#include "framework/RunningProgram.h"

inline int LineFileNoMemoryId() {
    return ProgramStringId(1869, 1138, 1109);
}
inline int LineFileWriteFailedId() {
    return ProgramStringId(1865, 1192, 1103);
}
inline int LineFileReadFailedId() {
    return ProgramStringId(1036, 1020, 1042);
}
