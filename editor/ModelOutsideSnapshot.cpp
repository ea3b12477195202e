/*
 * Holds by value a few model fields, the page settings and the custom strings, and writes the same
 * set back; Restore without an earlier Take would write the members' initial values, and a field
 * added to one method belongs in both.
 */
#include "editor/ModelOutsideSnapshot.h"

#include <cstring>

#include "model/ModelStore.h"

void ModelOutsideSnapshot::Take() {
    const DefineModelStore& m = Model();
    startStep_ = m.analysis.startStep;
    std::memcpy(climateDescription_, m.climate.description, sizeof climateDescription_);
    climateSetNumber_ = m.climate.setNumber;
    page_ = ThePageSettings();
    strings_ = TheCustomStrings();
}

void ModelOutsideSnapshot::Restore() const {
    DefineModelStore& m = Model();
    m.analysis.startStep = startStep_;
    std::memcpy(m.climate.description, climateDescription_, sizeof climateDescription_);
    m.climate.setNumber = climateSetNumber_;
    ThePageSettings() = page_;
    TheCustomStrings() = strings_;
}
