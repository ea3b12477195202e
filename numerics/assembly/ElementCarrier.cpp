/*
 * Looks up an element, then the material it names, stopping with a message at the first one
 * missing.
 */
#include "numerics/assembly/ElementCarrier.h"

#include "numerics/properties/SoilMessages.h"

int ReadAssemblyElement(const CSoilModel& soil, OwnerId owner, long e, SoilElement& element, bool& active) {
    if (!soil.ReadElement(e, element)) {
        ShowFormattedMessage(owner, kSoilMissingElementMessage, e + 1);
        return 0;
    }
    SoilMaterial material{};
    if (!soil.ReadMaterial(element.material, material)) {
        ShowFormattedMessage(owner, kSoilMissingMaterialMessage, e + 1, element.material);
        return 0;
    }
    // Written only on success; a 0 return leaves the caller's value.
    active = material.conductivityFunction != 0;
    return 1;
}
