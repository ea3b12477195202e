#pragma once
// What the per-step set-up routines share: the three views of the model store they work through, and
// the reading and writing of one node's boundary fields with a message on failure.

#include "numerics/boundary/BoundaryModel.h"

struct SetUpViews {
    CSoilModel* soil = nullptr;
    CBoundaryModel* boundary = nullptr;
    CEquationModel* equations = nullptr;
};

// The installed views; false after a message when one is missing.
bool ReadySetUpViews(SetUpViews& views);

// The boundary fields and the soil state of the node with a 0-based index; false after a message.
bool ReadSetUpNode(const SetUpViews& views, int index, BoundaryNode& node, SoilNode& state);
bool WriteSetUpNode(const SetUpViews& views, int index, const BoundaryNode& node);
