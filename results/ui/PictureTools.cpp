/*
 * Connects the picture tool and the project labels to the results program. The labels receive a
 * function instead of a finished record, so each call to it reads the results model as it stands
 * then.
 */
#include "results/ui/PictureTools.h"

#include "drawing/DynText.h"
#include "results/ContourCommandStates.h"
#include "results/ResultsModel.h"
#include "results/ui/ModifyPicturesDialog.h"
#include "results/ui/ProjectLabelPage.h"

namespace {

// A kind that matches none of the three named ones is reported as density dependent, so a newly
// added kind needs its own case here.
ProjectAnalysisType AnalysisTypeOf(std::int32_t kind) {
    switch (kind) {
        case kSteadyStateKind:
            return ProjectAnalysisType::SteadyState;
        case kTransientKind:
            return ProjectAnalysisType::Transient;
        case kAnalysisTypeThreeKind:
            return ProjectAnalysisType::Consolidation;
        default:
            return ProjectAnalysisType::DensityDependent;
    }
}

// Falls back to the plan view for a geometry that is neither two-dimensional nor axisymmetric.
ProjectAnalysisView AnalysisViewOf(std::int32_t geometry) {
    switch (geometry) {
        case kTwoDimensionalGeometry:
            return ProjectAnalysisView::TwoDimensional;
        case kAxisymmetricGeometry:
            return ProjectAnalysisView::Axisymmetric;
        default:
            return ProjectAnalysisView::Plan;
    }
}

// What the data file of the open problem says of it; no file name while no problem is open.
ProjectIdentification OpenProblemIdentification() {
    const ResultsModel& m = TheResultsModel();
    ProjectIdentification id;
    id.title = m.title1;
    id.comments = m.title2;
    // Only the path depends on an open problem; the other fields are copied from the model either
    // way.
    id.dataFilePath = ProblemOpen() ? m.dataFilePath : std::string();
    id.savedDate = m.dateStamp;
    id.savedTime = m.timeStamp;
    id.analysisType = AnalysisTypeOf(m.analysisKind);
    id.analysisView = AnalysisViewOf(m.geometry);
    return id;
}

}  // namespace

void InstallPictureTools() {
    InstallModifyPicturesTool();
    InstallProjectIdentificationSource(OpenProblemIdentification);
}
