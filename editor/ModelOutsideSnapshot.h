#pragma once
// What a whole-state snapshot leaves out (ModelSnapshot.h) and a new model resets: the start step, the
// climate data set's description and set number, the page settings (view options, grid, zoom and the
// page's mapping with them) and the custom strings. A file read in place of the model takes them aside
// with the snapshot, so that a file that cannot be read puts the model back whole.

#include <cstdint>

#include "drawing/CustomStrings.h"
#include "drawing/PageSettings.h"
#include "model/ModelRecords.h"

class ModelOutsideSnapshot {
public:
    // Copies them from the program's model, page settings and custom strings.
    void Take();
    // Puts them back; after the snapshot's own Restore, which leaves them as the new model had them.
    void Restore() const;

private:
    std::int32_t startStep_ = 0;
    char climateDescription_[sizeof ClimateDataSet::description] = {};
    std::int32_t climateSetNumber_ = 0;
    PageSettings page_;
    CCustomStrings strings_;
};
