/*
 * Keeps one process-wide model pointer without owning it; the atomic exchange lets callers restore
 * the previous model.
 */
#include "numerics/climate/ClimateModel.h"

#include <atomic>

namespace {

std::atomic<CClimateModel*> installedModel{nullptr};

}  // namespace

CClimateModel* CurrentClimateModel() {
    return installedModel.load();
}

CClimateModel* InstallClimateModel(CClimateModel* model) {
    return installedModel.exchange(model);
}
