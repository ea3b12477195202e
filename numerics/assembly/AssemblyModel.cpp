/*
 * Holds one process-wide pointer to the installed view, swapped and read atomically and never
 * deleted here, and picks the vaporisation latent heat by unit system.
 */
#include "numerics/assembly/AssemblyModel.h"

#include <atomic>

#include "numerics/NumericsConstants.h"
namespace {

std::atomic<CAssemblyModel*> installedModel{nullptr};

}  // namespace

CAssemblyModel* InstallAssemblyModel(CAssemblyModel* model) {
    return installedModel.exchange(model);
}

CAssemblyModel* CurrentAssemblyModel() {
    return installedModel.load();
}

double VapourLatentHeatOf(AnalysisUnitSystem units) {
    switch (units) {
        case AnalysisUnitSystem::JoulesSecondMetre:
            return kVapourLatentHeatJoules;
        case AnalysisUnitSystem::KilojoulesDayMetre:
            return kVapourLatentHeatKilojoules;
        case AnalysisUnitSystem::BtuHrftF:
            break;
    }
    // Btu/ft3, also the result for a value outside the three cases.
    return kVapourLatentHeatBtu;
}
