/*
 * Holds one process-wide window pointer, exchanged and read atomically, without owning the window.
 */
#include "solver/RunWindow.h"

#include <atomic>

namespace {

std::atomic<CRunWindow*> g_window{nullptr};

}  // namespace

CRunWindow* InstallRunWindow(CRunWindow* window) {
    return g_window.exchange(window);
}

CRunWindow* CurrentRunWindow() {
    return g_window.load();
}
