/*
 * Holds the process's one user interface, created as the silent default on first use; a mutex
 * guards fetching and replacing the pointer.
 */
#include "framework/ProjectFileUi.h"

#include <mutex>

namespace {
std::mutex uiMutex;
std::shared_ptr<ProjectFileUi>& Installed() {
    static std::shared_ptr<ProjectFileUi> ui = std::make_shared<ProjectFileUi>();
    return ui;
}
}  // namespace

ProjectFileUi& CurrentProjectFileUi() {
    std::lock_guard<std::mutex> lock(uiMutex);
    return *Installed();
}

std::shared_ptr<ProjectFileUi> InstallProjectFileUi(std::shared_ptr<ProjectFileUi> ui) {
    std::lock_guard<std::mutex> lock(uiMutex);
    if (!ui) ui = std::make_shared<ProjectFileUi>();
    // After the swap `ui` holds the previous interface, which the caller can reinstall later.
    std::swap(Installed(), ui);
    return ui;
}
