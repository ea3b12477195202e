/*
 * Builds a point's 2 x 2 conductivity tensor from the scalar stored in the water table, so the
 * water offsets and point state must have been set up before it is called.
 */
#include "numerics/points/ConductivityTensor.h"

#include "framework/MessageBox.h"
#include "numerics/points/GaussPointTables.h"
#include "numerics/points/WaterPointTerms.h"
#include "numerics/properties/SoilMessages.h"
#include "numerics/properties/SoilModel.h"

int ComputeConductivityTensor(double K[2][2], long element, int point) {
    // Zeroed before the checks, so a caller that gets 0 back holds a zero tensor and not stale
    // values.
    K[0][0] = K[0][1] = K[1][0] = K[1][1] = 0.0;
    CSoilModel* model = CurrentSoilModel();
    SoilElement e{};
    SoilMaterial material{};
    // The order matters: the material index comes from e, which ReadElement fills.
    if (model == nullptr || !model->ReadElement(element, e) || !model->ReadMaterial(e.material, material)) {
        ShowFormattedMessage(SoilMessageOwner(), kSoilMissingElementMessage, element + 1);
        return 0;
    }
    GaussPointTables& tables = model->GaussTables();
    if (element < 0 || static_cast<std::size_t>(element) >= tables.waterOffsets.Count() || point < 0 ||
        point >= e.pointCount) {
        ShowFormattedMessage(SoilMessageOwner(), kSoilMissingElementMessage, element + 1);
        return 0;
    }
    const long entry = GaussEntry(tables.waterOffsets[static_cast<std::size_t>(element)], e.pointCount,
                                  WaterBlock::Conductivity, point);
    if (entry < 0 || static_cast<std::size_t>(entry) >= tables.water.Count()) {
        ShowFormattedMessage(SoilMessageOwner(), kSoilMissingElementMessage, element + 1);
        return 0;
    }
    const double k = tables.water[static_cast<std::size_t>(entry)];
    // The ratio gives the second principal conductivity: k = 2e-6 with ratio 0.1 passes 2e-6 and
    // 2e-7.
    RotateConductivity(K, k, k * material.conductivityRatio, material.anisotropyAngle);
    return 1;
}
