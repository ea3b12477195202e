/*
 * Links dialog template ids to the procedures that run them. InstallDefineDialogProcedures walks
 * the constant table, calls the factory in each row and stores the result in a map held by the
 * application object. RunDefineModalDialog then looks an id up through DefineDialogProcedure and
 * opens the dialog over the frame's view. The installation has to run before the first lookup,
 * which otherwise finds an empty map. A new dialog needs both a declaration and a row in the
 * table.
 */
#include "editor/ui/DefineTables.h"

#include <map>

#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefineFrame.h"
#include "framework/ui/StandardDialogs.h"
#include "functions/ui/ClimateDialogs.h"
#include "functions/ui/FunctionDialogs.h"
#include "platform/core/Assert.h"
#include "resources/define/DefineIds.h"

// The procedures of the list, each defined in its dialog's own file and declared only here.
pellora::DialogProc DefineOptionsDialogProc();
// With no shared header the compiler cannot compare these with their definitions here, so a
// changed signature must be changed in both places.
pellora::DialogProc DefineVerifySortDialogProc();
pellora::DialogProc DefineCoverLayersDialogProc();
pellora::DialogProc DefinePageDialogProc();
pellora::DialogProc DefineScaleDialogProc();
pellora::DialogProc DefineAnalysisSettingsDialogProc();
pellora::DialogProc DefineModifyObjectsDialogProc();
pellora::DialogProc DefineViewInformationDialogProc();
// The declarations have two shapes. One without parameters is a factory that returns a procedure;
// one taking the dialog and the event, as here, is the procedure itself and needs Plain to enter
// the table.
long long ZoomDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event);
long long GridDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event);
pellora::DialogProc KeyInMaterialPropertiesDialogProc();
pellora::DialogProc DrawBoundaryConditionsDialogProc();
long long NodeBoundaryReviewDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event);
long long EdgeBoundaryReviewDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event);
pellora::DialogProc DefineRegionMeshDialogProc();
pellora::DialogProc DefineKeyInNodesDialogProc();
pellora::DialogProc DefineKeyInElementsDialogProc();
long long DefinePlanViewDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event);
long long DefineElementPropertiesDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event);
long long DefineInfiniteElementsDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event);
pellora::DialogProc DefineDrawFluxSectionsDialogProc();
pellora::DialogProc DefineKeyInFluxSectionsDialogProc();
pellora::DialogProc DefineKeyInFluxSectionPointsDialogProc();
pellora::DialogProc DefineDrawWaterTableDialogProc();
pellora::DialogProc DefineKeyInWaterTableDialogProc();
pellora::DialogProc DefineInitialConditionsDialogProc();
pellora::DialogProc DefineModifyTextDialogProc();
pellora::DialogProc DefineProjectLabelDialogProc();
pellora::DialogProc DefinePreferencesDialogProc();
long long DefineSketchLinePropertiesDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event);
pellora::DialogProc DefineAxesDialogProc();
pellora::DialogProc DefineAxisSizeDialogProc();
pellora::DialogProc DefineModifyPicturesDialogProc();
long long DefineScalePictureDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event);
pellora::DialogProc DefineDrawElementsDialogProc();
pellora::DialogProc DefineSingleElementSettingsDialogProc();

namespace {

// A row holds a factory instead of a finished procedure, so the table is just ids and function
// pointers and no DialogProc is built until the installation runs.
struct DefineDialog {
    int templateId;
    pellora::DialogProc (*procedure)();
};

// Turns a bare procedure into a factory. As the procedure is a template argument, each one gets
// its own function without parameters, which fits the table's pointer type:
// Plain<ZoomDialogProc>() returns ZoomDialogProc wrapped as a DialogProc. A capturing lambda would
// not convert to that pointer.
template <long long (*Proc)(pellora::Dialog&, const pellora::DialogEvent&)>
pellora::DialogProc Plain() {
    return Proc;
}

pellora::DialogProc NewDialog() {
    return NewDialogProc();
}

// The order of rows has no effect, since they end up in a map keyed by id. Ids must be unique:
// with two rows for one id, the later would silently replace the earlier.
const DefineDialog kDialogs[] = {
    {IDD_NEW, NewDialog},
    {IDD_OPTIONS, DefineOptionsDialogProc},
    {IDD_SYSTEM_INFORMATION, Plain<SystemInfoDialogProc>},
    {IDD_VERIFY_SORT, DefineVerifySortDialogProc},
    {IDD_DRAW_COVER_LAYERS, DefineCoverLayersDialogProc},
    {IDD_PAGE, DefinePageDialogProc},
    {IDD_SCALE, DefineScaleDialogProc},
    {IDD_ANALYSIS_SETTINGS, DefineAnalysisSettingsDialogProc},
    {IDD_KEYIN_FUNCTIONS, KeyInFunctionsDialogProc},
    {IDD_ZOOM, Plain<ZoomDialogProc>},
    {IDD_GRID, Plain<GridDialogProc>},
    {IDD_KEYIN_MATERIALS, KeyInMaterialPropertiesDialogProc},
    {IDD_DRAW_BOUNDARY_CONDITIONS, DrawBoundaryConditionsDialogProc},
    {IDD_NODE_BOUNDARY_REVIEW, Plain<NodeBoundaryReviewDialogProc>},
    {IDD_EDGE_BOUNDARY_REVIEW, Plain<EdgeBoundaryReviewDialogProc>},
    {IDD_REGION_MESH, DefineRegionMeshDialogProc},
    {IDD_KEYIN_NODES, DefineKeyInNodesDialogProc},
    {IDD_KEYIN_ELEMENTS, DefineKeyInElementsDialogProc},
    {IDD_GENERATE_PLAN_VIEW, Plain<DefinePlanViewDialogProc>},
    {IDD_DRAW_ELEMENT_PROPERTIES, Plain<DefineElementPropertiesDialogProc>},
    {IDD_INFINITE_ELEMENTS, Plain<DefineInfiniteElementsDialogProc>},
    {IDD_CLIMATE_DATA, ClimateDataDialogProc},
    {IDD_DRAW_FLUX_SECTIONS, DefineDrawFluxSectionsDialogProc},
    {IDD_KEYIN_FLUX_SECTIONS, DefineKeyInFluxSectionsDialogProc},
    {IDD_KEYIN_FLUX_SECTION_POINTS, DefineKeyInFluxSectionPointsDialogProc},
    {IDD_DRAW_WATER_TABLE, DefineDrawWaterTableDialogProc},
    {IDD_KEYIN_WATER_TABLE, DefineKeyInWaterTableDialogProc},
    {IDD_INITIAL_CONDITIONS, DefineInitialConditionsDialogProc},
    {IDD_MODIFY_OBJECTS, DefineModifyObjectsDialogProc},
    {IDD_VIEW_INFORMATION, DefineViewInformationDialogProc},
    {IDD_MODIFY_TEXT, DefineModifyTextDialogProc},
    {IDD_PROJECT_LABEL_PAGE, DefineProjectLabelDialogProc},
    {IDD_PREFERENCES, DefinePreferencesDialogProc},
    {IDD_SKETCH_LINE_PROPERTIES, Plain<DefineSketchLinePropertiesDialogProc>},
    {IDD_AXES, DefineAxesDialogProc},
    {IDD_AXIS_SIZE, DefineAxisSizeDialogProc},
    {IDD_MODIFY_PICTURES, DefineModifyPicturesDialogProc},
    {IDD_SCALE_PICTURE, Plain<DefineScalePictureDialogProc>},
    {IDD_DRAW_ELEMENTS, DefineDrawElementsDialogProc},
    {IDD_SINGLE_ELEMENT_SETTINGS, DefineSingleElementSettingsDialogProc},
};

// The map belongs to the application object, so the procedures, and pointers to them, last no
// longer than it does.
std::map<int, pellora::DialogProc>& Procedures() {
    return TheDefineApplication().dialogProcs;
}

}  // namespace

void InstallDefineDialogProcedures() {
    // Each factory runs once per installation. Installing again would overwrite the stored
    // procedures with new ones, along with any state they carry.
    for (const DefineDialog& row : kDialogs) Procedures()[row.templateId] = row.procedure();
}

// The pointer returned leads into the map. Adding entries to a std::map does not move the existing
// ones, so it stays valid as long as its entry is there.
const pellora::DialogProc* DefineDialogProcedure(int templateId) {
    auto found = Procedures().find(templateId);
    // An id has to pass two tests: a procedure in the map and a known dialog template. The
    // template is looked up only when the first test succeeds.
    const bool listed = found != Procedures().end() && pellora::FindDialogTemplate(templateId);
    PELLORA_ASSERT(listed, "a dialog that the dispatcher opens is missing from the list of dialogs");
    // Covers the case where execution goes on after a failed assertion: the caller gets nullptr
    // instead of a dereferenced end iterator.
    return listed ? &found->second : nullptr;
}

int RunDefineModalDialog(int templateId, long long initParam) {
    const pellora::DialogProc* procedure = DefineDialogProcedure(templateId);
    // An unknown id returns 0 without opening anything, so 0 alone does not tell the caller that a
    // dialog was shown.
    if (!procedure) return 0;
    CMainFrame* frame = TheDefineFrame();
    // Without a frame the dialog gets no parent. The initial parameter is passed on unchanged, so
    // its meaning is a matter between the caller and that dialog's procedure.
    return pellora::Dialog::RunModal(templateId, frame ? frame->View() : nullptr, *procedure, initParam);
}
