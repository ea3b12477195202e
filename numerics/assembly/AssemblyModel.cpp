#include "numerics/assembly/AssemblyModel.h"

#include <atomic>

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
            return 2.46e9;  // J/m3
        case AnalysisUnitSystem::KilojoulesDayMetre:
            return 2.46e6;  // kJ/m3
        case AnalysisUnitSystem::BtuHrftF:
            break;
    }
    return 6.60244e4;  // Btu/ft3
}
