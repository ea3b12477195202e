/*
 * Keeps the one installed model in an atomic pointer that it never deletes; whoever installs a
 * model gets the earlier one back and can reinstall it later.
 */
#include "numerics/properties/SoilModel.h"

#include <atomic>

namespace {

std::atomic<CSoilModel*> installedModel{nullptr};

}  // namespace

AnalysisUnitSystem UnitSystemFromUnitText(const char* unitText) {
    if (unitText && unitText[0] == 'J') return AnalysisUnitSystem::JoulesSecondMetre;
    if (unitText && unitText[0] == 'k') return AnalysisUnitSystem::KilojoulesDayMetre;
    return AnalysisUnitSystem::BtuHrftF;
}

CSoilModel* CurrentSoilModel() { return installedModel.load(); }

CSoilModel* InstallSoilModel(CSoilModel* model) { return installedModel.exchange(model); }

OwnerId SoilMessageOwner() {
    // Read once, so the null test and the call use the same pointer.
    CSoilModel* model = CurrentSoilModel();
    return model ? model->MessageOwner() : 0;
}
