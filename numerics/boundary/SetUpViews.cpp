/*
 * Fetches the model views for a set-up pass and wraps the access to single nodes, turning indices
 * from 0 into node numbers from 1 and reporting a failed access.
 */
#include "numerics/boundary/SetUpViews.h"

#include "numerics/boundary/BoundaryMessages.h"

bool ReadySetUpViews(SetUpViews& views) {
    // Soil and boundary views are checked first; if they fail, `equations` is not filled in.
    if (!BoundaryModelsReady(views.soil, views.boundary)) return false;
    views.equations = CurrentEquationModel();
    if (views.equations) return true;
    ShowStringMessage(SoilMessageOwner(), kBoundaryModelMissingMessage);
    return false;
}

// Both reads must succeed; after a failure `node` may already be filled while `state` is not.
bool ReadSetUpNode(const SetUpViews& views, int index, BoundaryNode& node, SoilNode& state) {
    if (views.boundary->ReadBoundaryNode(index + 1L, node) && views.soil->ReadNode(index + 1L, state))
        return true;
    ShowFormattedMessage(SoilMessageOwner(), kBoundaryMissingNodeMessage, index + 1L);
    return false;
}

bool WriteSetUpNode(const SetUpViews& views, int index, const BoundaryNode& node) {
    if (views.boundary->WriteBoundaryNode(index + 1L, node)) return true;
    ShowFormattedMessage(SoilMessageOwner(), kBoundaryMissingNodeMessage, index + 1L);
    return false;
}
