/*
 * Holds the one installed gas model in an atomic pointer that owns nothing.
 */
#include "numerics/gas/GasModel.h"

#include <atomic>

namespace {

std::atomic<CGasModel*> installedModel{nullptr};

}  // namespace

CGasModel* CurrentGasModel() {
    return installedModel.load();
}

CGasModel* InstallGasModel(CGasModel* model) {
    return installedModel.exchange(model);
}
