/*
 * Ties the page settings and the model together through function hooks, so that model code can
 * reset the page and get or set units without naming the page objects. ConnectPageSettingsToModel
 * fills the hooks and has to run before they can do this work. Data also flows the other way: a
 * new page mapping sets the model's coincidence tolerances, and a changed custom string marks the
 * model modified. ApplyDefaultPageLayout builds the page from the model's nodes and then calls the
 * same mapping hook itself.
 */
#include "editor/PageSettingsConnection.h"

#include <vector>

#include "drawing/CustomStrings.h"
#include "drawing/DrawingPalette.h"
#include "drawing/DynText.h"
#include "drawing/PageDefaults.h"
#include "drawing/PageFileObjects.h"
#include "drawing/PageHooks.h"
#include "drawing/PageLayout.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "model/ModelStore.h"
#include "model/NodeSearch.h"

namespace {

// Any value other than the three named ones counts as density-dependent, so an unknown type raises
// no error here.
ProjectAnalysisType AnalysisTypeOf(std::int32_t type) {
    switch (type) {
        case kSteadyStateAnalysis:
            return ProjectAnalysisType::SteadyState;
        case kTransientAnalysis:
            return ProjectAnalysisType::Transient;
        case kConsolidationAnalysis:
            return ProjectAnalysisType::Consolidation;
        default:
            return ProjectAnalysisType::DensityDependent;
    }
}

ProjectAnalysisView AnalysisViewOf(std::int32_t view) {
    switch (view) {
        case kTwoDimensionalView:
            return ProjectAnalysisView::TwoDimensional;
        case kAxisymmetricView:
            return ProjectAnalysisView::Axisymmetric;
        default:
            return ProjectAnalysisView::Plan;
    }
}

// A text field of the model up to its terminator.
std::string FieldText(const char* field, std::size_t size) {
    // The size bounds the scan, so a field filled to its last character, with no terminator, is
    // read whole and no further.
    std::size_t length = 0;
    while (length < size && field[length]) ++length;
    return std::string(field, length);
}

// Built afresh from the model on each call, so labels that ask for it get the title, dates and
// path as they stand then.
ProjectIdentification ModelIdentification() {
    const DefineModelStore& model = Model();
    const AnalysisSettings& a = model.analysis;
    ProjectIdentification id;
    id.title = FieldText(a.title, sizeof a.title);
    id.comments = FieldText(a.comments, sizeof a.comments);
    id.dataFilePath = model.dataFilePath;
    id.savedDate = FieldText(a.dateStamp, sizeof a.dateStamp);
    id.savedTime = FieldText(a.timeStamp, sizeof a.timeStamp);
    id.analysisType = AnalysisTypeOf(a.analysisType);
    id.analysisView = AnalysisViewOf(a.analysisView);
    return id;
}

// The saved defaults may name centimetres, millimetres or inches, which the results program takes; this
// program's models, and its own page file, are in metres or feet, so the unit goes by the unit system, as
// for a sibling's page. Otherwise the page file of a new model could not be read again.
int ResetModelPage(int useSavedDefaults) {
    int result = ResetPageSettings(useSavedDefaults);
    EngineeringScale& scale = ThePageSettings().scale;
    if (scale.unit == EngineeringUnit::Metres || scale.unit == EngineeringUnit::Feet) return result;
    // Saved inches become feet under the Btu-feet-hours system and metres under every other one.
    scale.unit = scale.unitSystem == kUnitsBtuFeetHours ? EngineeringUnit::Feet : EngineeringUnit::Metres;
    // The unit has just changed, so the mapping is computed again before the axes are rebuilt on
    // it. Its outcome replaces that of the reset, with anything but 1 reported as 0.
    result = UpdatePageMapping() == 1 ? 1 : 0;
    if (ThePageHooks().rebuildAxes) ThePageHooks().rebuildAxes();
    return result;
}

}  // namespace

void ConnectPageSettingsToModel() {
    ModelLifecycleHooks& hooks = ModelHooks();
    hooks.resetPageSettings = ResetModelPage;
    // The unit hooks look up the page settings at each call and keep no copy, so both sides see
    // one value.
    hooks.engineeringUnit = [] { return ThePageSettings().scale.unit; };
    hooks.unitSystem = [] { return ThePageSettings().scale.unitSystem; };
    hooks.setEngineeringUnit = [](EngineeringUnit unit) { ThePageSettings().scale.unit = unit; };
    hooks.setUnitSystem = [](int unitSystem) { ThePageSettings().scale.unitSystem = unitSystem; };
    // Materials take the default colours in turn until the model gives them their own.
    hooks.materialColour = [](int number) {
        // Numbers start at 1 and wrap round the table: 1 takes entry 0, and kDrawingColourCount +
        // 1 takes entry 0 again. Zero and negative numbers also take entry 0, which keeps the
        // index in range.
        return MaterialColourTable[static_cast<std::size_t>(number > 0 ? (number - 1) % kDrawingColourCount : 0)];
    };
    hooks.releaseEditorState = [] {
        TheCustomStrings().RemoveAll();
        TheObjectSections().ResetObjects(ThePageSettings());
    };
    ThePageHooks().mappingUpdated = [](const PageMapping& mapping) {
        PageCoincidenceTolerances() = CoincidenceTolerances{mapping.toleranceX, mapping.toleranceY};
    };
    TheCustomStrings().SetChangeObserver(SetModelModified);
    InstallProjectIdentificationSource(ModelIdentification);
}

int ApplyDefaultPageLayout() {
    std::vector<ModelPoint> points;
    const NodeTable& nodes = Model().nodes;
    // Records numbered 0 are free; their coordinates must not stretch the layout.
    for (std::size_t i = 0; i < nodes.Count(); ++i)
        if (nodes[i].number != 0) points.push_back({nodes[i].x, nodes[i].y});
    // The three arguments select the overload from drawing/PageLayout.h, so this is not a
    // recursive call.
    int result = ApplyDefaultPageLayout(ThePageSettings(), Model().analysis.waterUnitWeight, points);
    if (result == 1 && ThePageHooks().mappingUpdated)
        ThePageHooks().mappingUpdated(ThePageSettings().mapping);
    return result;
}
