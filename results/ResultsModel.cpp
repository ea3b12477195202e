/*
 * Owns the single results model and takes it through its life: reset to starting values, use, and
 * release. A reset optionally frees the old model, then restores the scalar settings, the view
 * settings and the empty tables, and finally may read the saved defaults over them. Both
 * operations also reach state kept outside the model, such as the page settings and the sketch
 * objects. The allocated flag ties them together: a completed reset sets it, and freeing requires
 * it and clears it.
 */
#include "results/ResultsModel.h"

#include "drawing/Axes.h"
#include "drawing/CustomStrings.h"
#include "drawing/PageSettings.h"
#include "drawing/SegmentStore.h"
#include "drawing/SketchObjects.h"
#include "framework/ProjectFiles.h"
#include "framework/StringTable.h"
#include "results/CurrentTextSettings.h"
#include "results/DefaultSettings.h"
#include "results/ResultParameterLists.h"
#include "results/ResultsMessages.h"

namespace {

// The reset values of the page until the settings or page file gives the real ones: a 10 by 8 inch
// page, inches at 1:1.
constexpr double kResetPageWidth = 10.0;
// Page sizes are in inches, matching the unit that ResetResultsModel sets beside them.
constexpr double kResetPageHeight = 8.0;

constexpr std::int32_t kResetIsolineParameter = 7;  // the computed water table
constexpr std::int32_t kVectorUnitMillimetres = 3;
constexpr float kResetArrowLength = 10.0f;
constexpr float kResetNumberTextSize = 6.0f;
constexpr float kResetLabelTextSize = 10.0f;
constexpr std::int32_t kGraphPromptId = 1183;
constexpr std::int32_t kGraphLineFlags = 27;
constexpr std::int32_t kGraphAxisFlags = 8;
constexpr std::int32_t kGraphFontSize = 100;
constexpr int kGraphFontFaceText = 1323;  // "Arial"

// Clears each settings group as a whole before giving it its non-zero values, so a field not named
// here ends up 0 or empty. Page fonts and axes live in ThePageSettings, not in the model, and are
// reset field by field.
void ResetViewSettings(ResultsModel& m) {
    m.view.fill(0);
    for (ContourViewFlag on : {kShowNodes, kShowElements, kShowContourLines, kShowIsoline, kShowVectors,
                               kShowSketchObjects, kShowAxes, kShowContourShading, kShowFluxSections,
                               kShowFlowPaths, kShowBoundaryConditions, kShowPictures, kShowCoverDetail})
        m.view[on] = 1;
    // This entry shares the array with the switches but holds a result code, so it is set apart
    // from the loop that writes 1.
    m.view[kIsolineParameter] = kResetIsolineParameter;

    m.contour = ContourSettings{};
    // Calling front() requires the parameter list to have at least one entry; the same holds for
    // the two graph lists below.
    m.contour.parameter = ContourParameters().front().code;
    m.contour.coloursPerInterval = 1;
    m.contour.startColour = pellora::PaletteRgb(128, 192, 255);
    m.contour.endColour = pellora::PaletteRgb(255, 128, 128);

    // With the unit set to millimetres, the longest arrow starts at 10 mm. The maximum velocity
    // and magnification stay 0 here.
    m.vectorScale = VectorScale{};
    m.vectorScale.unit = kVectorUnitMillimetres;
    m.vectorScale.maximumArrowLength = kResetArrowLength;

    PageSettings& page = ThePageSettings();
    page.font.nodeNumberSize = page.font.elementNumberSize = kResetNumberTextSize;
    page.font.axesSize = kResetLabelTextSize;
    m.contourLabelSize = m.fluxLabelSize = kResetLabelTextSize;
    AxesDisplay& axes = page.axes;
    axes.left = axes.right = axes.top = axes.bottom = axes.numbers = 0;
    axes.incrementCountX = axes.incrementCountY = 0;
    axes.xMinimum = axes.xMaximum = axes.yMinimum = axes.yMaximum = 0.0;
    axes.selected = 0;

    m.graph = GraphSettings{};
    m.graph.yParameter = GraphYParameters().front().code;
    m.graph.xParameter = GraphXParameters().front().code;
    m.graph.delimiter = '\t';
    m.graph.promptId = kGraphPromptId;
    m.graph.lineFlags = kGraphLineFlags;
    m.graph.axisFlags = kGraphAxisFlags;
    m.graph.fontSize = kGraphFontSize;
    m.graph.fontFace = LoadProgramString(kGraphFontFaceText);
    m.graph.automaticScaling = 1;
}

// Every table of the model with room for one record and count 0.
bool CreateTables(ResultsModel& m) {
    // The chain stops at the first table that cannot be had. AllocGlobalArray builds a fresh table
    // before replacing the old one, so the failing table and those after it keep their former
    // contents.
    return AllocGlobalArray(m.timeSteps, 0) && AllocGlobalArray(m.elementInfo, 0) &&
           AllocGlobalArray(m.steps, 0) && AllocGlobalArray(m.fluxSections, 0) &&
           AllocGlobalArray(m.nodes, 0) && AllocGlobalArray(m.coverNodes, 0) &&
           AllocGlobalArray(m.nodeResults, 0) && AllocGlobalArray(m.fluxLabels, 0) &&
           AllocGlobalArray(m.contourLabels, 0) && AllocGlobalArray(m.isolineLabels, 0) &&
           AllocGlobalArray(m.flowPaths, 0) && AllocGlobalArray(m.elements, 0) && AllocGlobalArray(m.outlines, 0) &&
           AllocGlobalArray(m.regionMarks, 0) && AllocGlobalArray(m.materials, 0) &&
           AllocGlobalArray(m.edges, 0);
}

}  // namespace

// The model is constructed on the first call and lives until the program ends; every caller shares
// this one object.
ResultsModel& TheResultsModel() {
    static ResultsModel model;
    return model;
}

// The result starts at 1 and may drop to -1, while the two early returns give 0 and leave the
// remaining steps undone.
int ResetResultsModel(int freeFirst, int readDefaults) {
    ResultsModel& m = TheResultsModel();
    // FreeResultsModel returns 0 when nothing is allocated, so a first reset must pass 0 for
    // freeFirst or it ends here with nothing reset.
    if (freeFirst && FreeResultsModel() == 0) return 0;
    int result = 1;

    m.contourModified = false;
    m.flowPathTraces.clear();
    m.dataFilePath.clear();
    m.version = 2.0f;
    m.title1.clear();
    m.title2.clear();
    m.dateStamp.clear();
    m.timeStamp.clear();

    PageSettings& page = ThePageSettings();
    page.mapping.zoom = 1.0f;
    page.page.unit = EngineeringUnit::Inches;
    page.page.width = kResetPageWidth;
    page.page.height = kResetPageHeight;
    page.scale.unit = EngineeringUnit::Inches;
    page.scale.horizontalScale = page.scale.verticalScale = 1.0f;
    // Runs once unit, size, scale and zoom are all in place, since it is handed that same page. A
    // failure is only remembered, and the reset continues.
    if (UpdatePageMapping(page) == -1) result = -1;

    ResetViewSettings(m);

    // These are indices, for which 0 would be a valid slot, so -1 stands for none; loadedStep
    // below follows the same rule.
    m.infoFirst = m.infoLast = -1;
    m.poleX = m.poleY = 0.0f;
    m.infiniteElementCount = 0;
    // The texts have consecutive string ids starting at 1050, so entry 2 loads id 1052. Changing
    // the array's size changes how many ids are read.
    for (std::size_t k = 0; k < m.fileTexts.size(); ++k)
        m.fileTexts[k] = LoadProgramString(kDataFileFilterText + static_cast<int>(k));

    // Holds one table per flux section, so it is emptied along with the flux section table that
    // CreateTables renews.
    m.fluxSegments.clear();
    m.loadedStep = -1;
    m.waterBalance = MeshWaterBalance{};
    m.vectorsLoaded = m.fluxesLoaded = false;
    if (!CreateTables(m)) return 0;

    m.contourStep = m.contourCountRead = 0;
    ResetSketchObjects(TheSketchObjects());
    TheCurrentTextSettings().size = kResetTextSize;
    // Comes after all the reset values and the new tables, so that nothing above overwrites what
    // the saved defaults supply.
    if (readDefaults) ReadDefaultSettings();
    // Set only once the tables exist; from here on FreeResultsModel will do its work.
    m.allocated = true;
    return result;
}

int FreeResultsModel() {
    ResultsModel& m = TheResultsModel();
    // Makes a repeated call harmless: the second finds the flag cleared and returns 0 without
    // touching anything.
    if (!m.allocated) return 0;
    DeleteAllSegments();
    InitSegmentStore();
    ResetAxisSideSegments();
    // A freed table has no block at all, not even the one record it otherwise keeps, so a reset
    // must create the tables again before the model is used.
    FreeGlobalArray(m.timeSteps);
    FreeGlobalArray(m.nodes);
    FreeGlobalArray(m.coverNodes);
    FreeGlobalArray(m.nodeResults);
    FreeGlobalArray(m.elements);
    FreeGlobalArray(m.outlines);
    FreeGlobalArray(m.regionMarks);
    FreeGlobalArray(m.materials);
    FreeGlobalArray(m.fluxLabels);
    FreeGlobalArray(m.contourLabels);
    FreeGlobalArray(m.isolineLabels);
    FreeGlobalArray(m.flowPaths);
    // Clearing the vector destroys the segment tables it holds, so they need no FreeGlobalArray
    // calls of their own.
    m.fluxSegments.clear();
    m.contourLines.clear();
    m.stepIsolines.clear();
    m.flowPathTraces.clear();
    m.shading.clear();
    FreeGlobalArray(m.fluxSections);
    FreeGlobalArray(m.elementInfo);
    FreeGlobalArray(m.steps);
    FreeGlobalArray(m.edges);
    TheCustomStrings().RemoveAll();
    ResetSketchObjects(TheSketchObjects());
    CloseAllArchives();
    m.allocated = false;
    return 1;
}
