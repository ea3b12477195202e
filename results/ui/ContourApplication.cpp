/*
 * Builds the shared application object on the first call and keeps it until exit.
 */
#include "results/ui/ContourApplication.h"

ContourApplication& TheContourApplication() {
    static ContourApplication application;
    return application;
}
