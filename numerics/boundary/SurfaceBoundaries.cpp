/*
 * Keeps one handler pointer for the whole process; the atomic exchange replaces it and returns the
 * previous one in a single step.
 */
#include "numerics/boundary/SurfaceBoundaries.h"

#include <atomic>

namespace {

std::atomic<CSurfaceBoundaries*> installedHandlers{nullptr};

}  // namespace

CSurfaceBoundaries* CurrentSurfaceBoundaries() {
    return installedHandlers.load();
}

CSurfaceBoundaries* InstallSurfaceBoundaries(CSurfaceBoundaries* handlers) {
    return installedHandlers.exchange(handlers);
}
