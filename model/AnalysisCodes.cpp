/*
 * Maps the model's type and view ids to small file codes and back, in two pairs of functions that
 * must stay inverse to each other for the known values.
 */
#include "model/AnalysisCodes.h"

int CodeOfAnalysisType(std::int32_t id) {
    switch (id) {
        case kSteadyStateAnalysis:
            return 1;
        case kTransientAnalysis:
            return 2;
        case kConsolidationAnalysis:
            return 3;
        default:
            return 4;  // density-dependent
    }
}

std::int32_t AnalysisTypeOfCode(int code) {
    switch (code) {
        case 1:
            return kSteadyStateAnalysis;
        case 2:
            return kTransientAnalysis;
        case 3:
            return kConsolidationAnalysis;
        default:
            return kDensityDependentAnalysis;
    }
}

int CodeOfAnalysisView(std::int32_t id) {
    // Every id but the first two is written as 3, so the plan view needs no test of its own.
    return id == kTwoDimensionalView ? 1 : id == kAxisymmetricView ? 2 : 3;
}

std::int32_t AnalysisViewOfCode(int code) {
    return code == 1 ? kTwoDimensionalView : code == 2 ? kAxisymmetricView : kPlanView;
}
