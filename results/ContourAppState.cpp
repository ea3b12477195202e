/*
 * Holds the program's single shared state, created when ContourApp first runs.
 */
#include "results/ContourAppState.h"

#include "framework/PathServices.h"

ContourAppState& ContourApp() {
    static ContourAppState state;
    return state;
}

int FileNamePosition(const std::string& path) {
    return FileNameOffset(path);
}
