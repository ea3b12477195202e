/*
 * Holds the pointer to the installed model, read and swapped atomically; the model is never
 * deleted here.
 */
#include "numerics/vegetation/VegetationModel.h"

#include <atomic>

namespace {

std::atomic<CVegetationModel*> installedModel{nullptr};

}  // namespace

CVegetationModel* CurrentVegetationModel() {
    return installedModel.load();
}

CVegetationModel* InstallVegetationModel(CVegetationModel* model) {
    return installedModel.exchange(model);
}
