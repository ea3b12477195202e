#pragma once
// Seams to what the rest of a program does around its page: the program installs them at start-up;
// an empty one is skipped.

#include <functional>

struct PageMapping;

struct PageHooks {
    // The program's page mapping was recomputed (the model takes its coincidence tolerances from it).
    std::function<void(const PageMapping& mapping)> mappingUpdated;
    // Rebuilds the axes and their display segments from the page's axes settings.
    std::function<void()> rebuildAxes;
    // Redraws the whole view.
    std::function<void()> invalidateView;
    // Whether the Modify Objects tool runs: the other program's objects are then drawn grey.
    std::function<bool()> modifyObjectsActive;
};
PageHooks& ThePageHooks();
