/*
 * Holds the running program and the two window owners in process-wide atomics, so one thread can
 * read a value while another sets it, without a lock. Each is stored separately: two calls in a
 * row are not one consistent snapshot.
 */
#include "framework/RunningProgram.h"

#include <atomic>

namespace {
std::atomic<PelloraProgram> g_program{PelloraProgram::Define};
std::atomic<pellora::OwnerId> g_mainWindow{0};
std::atomic<pellora::OwnerId> g_viewWindow{0};
}  // namespace

void SetRunningProgram(PelloraProgram program) {
    g_program = program;
}
PelloraProgram RunningProgram() {
    return g_program;
}

int ProgramStringId(int defineId, int solveId, int contourId) {
    switch (RunningProgram()) {
        case PelloraProgram::Solve:
            return solveId;
        case PelloraProgram::Contour:
            return contourId;
        // Define is the fallback for a value that is neither Solve nor Contour.
        default:
            return defineId;
    }
}

void SetMainWindowOwner(pellora::OwnerId owner) {
    g_mainWindow = owner;
}
pellora::OwnerId MainWindowOwner() {
    return g_mainWindow;
}
void SetViewWindowOwner(pellora::OwnerId owner) {
    g_viewWindow = owner;
}
pellora::OwnerId ViewWindowOwner() {
    return g_viewWindow;
}
