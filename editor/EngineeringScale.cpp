/*
 * Keeps the program's single engineering scale and installs the hooks through which the model
 * reads and sets its units there, so both sides work on one value.
 */
#include "editor/EngineeringScale.h"

#include "model/ModelStore.h"

EngineeringScale& TheEngineeringScale() {
    static EngineeringScale scale;
    return scale;
}

void ConnectEngineeringScaleToModel() {
    ModelHooks().engineeringUnit = [] { return TheEngineeringScale().unit; };
    ModelHooks().unitSystem = [] { return TheEngineeringScale().unitSystem; };
    ModelHooks().setEngineeringUnit = [](EngineeringUnit unit) { TheEngineeringScale().unit = unit; };
    ModelHooks().setUnitSystem = [](int unitSystem) { TheEngineeringScale().unitSystem = unitSystem; };
}
