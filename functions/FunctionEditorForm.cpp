/*
 * Builds the set of controls that the editor has for one function kind and answers lookups by
 * control id. The kind picks a template once, at construction, and the template decides which ids
 * enter the map. Later calls read or change those entries but add none, so an id's presence tells
 * which template is open.
 */
#include "functions/FunctionEditorForm.h"

#include "functions/FunctionEditorIds.h"
#include "platform/core/Assert.h"

int FunctionEditorTemplate(FunctionKind kind) {
    switch (kind) {
        case FunctionKind::WaterContent:
            return kWaterContentTemplate;
        case FunctionKind::Boundary:
            return kBoundaryFunctionTemplate;
        case FunctionKind::RootDepth:
            return kRootDepthTemplate;
        default:
            return kFunctionTemplate;
    }
}

FunctionEditorForm::FunctionEditorForm(FunctionKind kind) : templateId_(FunctionEditorTemplate(kind)) {
    // Indexing the map with a new id inserts a default control, empty, shown and enabled; the bare
    // statement in these loops is what creates it.
    for (int id : {kPointListId, kFunctionNumberId, kColumnHeadingXId, kColumnHeadingYId, kFitPercentId,
                   kFitTrackbarId, kSegmentPercentId, kSegmentTrackbarId, kDescriptionId, kCopyRowId,
                   kDeleteRowsId, kDeleteAllRowsId, kEditRowNumberId, kEditRowXId, kEditRowYId, kViewGraphId})
        controls_[id];
    switch (templateId_) {
        case kWaterContentTemplate:
            for (int id : {kCurveFitComboId, kCurveFitGroupId, kParameterAId, kParameterNId, kParameterMId,
                           kParameterALabelId, kParameterNLabelId, kParameterMLabelId, kFitParametersLabelId,
                           kGenerateId})
                controls_[id];
            // A water-content function has the curve-fit controls and also those of the general
            // template.
            [[fallthrough]];
        case kFunctionTemplate:
            for (int id :
                 {kSaturatedValueId, kSaturatedLabelId, kSecondValueId, kSecondLabelId, kUseLogSuctionId,
                  kEstimateId})
                controls_[id];
            break;
        case kBoundaryFunctionTemplate:
            for (int id : {kBoundaryTypeComboId, kCycleFunctionId, kFunctionTypeComboId,
                           kHeadNoOutflowCheckId, kVolumeNoOutflowCheckId, kHeadAtElevationCheckId})
                controls_[id];
            break;
        case kRootDepthTemplate:
            // Triangular starts checked and rectangular unchecked, so one shape is selected from
            // the start.
            controls_[kTriangularId].checked = true;
            controls_[kRectangularId];
            break;
    }
}

EditorControl& FunctionEditorForm::Control(int id) {
    auto found = controls_.find(id);
    PELLORA_ASSERT(found != controls_.end(), "the function editor's template has no such control");
    return found->second;
}

const EditorControl& FunctionEditorForm::Control(int id) const {
    auto found = controls_.find(id);
    PELLORA_ASSERT(found != controls_.end(), "the function editor's template has no such control");
    return found->second;
}

std::vector<int> FunctionEditorForm::ControlIds() const {
    std::vector<int> ids;
    // The map iterates by key, which gives the ascending order.
    for (const auto& [id, control] : controls_) ids.push_back(id);
    return ids;
}

bool FunctionEditorForm::IsActive(int id) const {
    auto found = controls_.find(id);
    // An id outside the template gives false here, whereas Control asserts on it.
    return found != controls_.end() && found->second.visible && found->second.enabled;
}

std::string FunctionEditorForm::ItemText(int itemId, std::size_t maxLength) const {
    auto found = controls_.find(itemId);
    if (found == controls_.end()) return {};
    // Longer text is cut: "12345" with maxLength 3 gives "123". Empty text stays empty.
    return found->second.text.substr(0, maxLength);
}
