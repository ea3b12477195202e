/*
 * Holds the single window set, built on the first call.
 */
#include "results/ui/ContourWindows.h"

ContourWindows& TheContourWindows() {
    static ContourWindows windows;
    return windows;
}
