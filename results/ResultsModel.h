#pragma once
// The results program's one model: everything it knows about the open problem (the mesh read from the
// data file, the materials, flux sections and cover layers, the analysis time steps, the steps chosen
// for viewing, the values of the loaded step) and the settings of its views and tools. Every table is a
// RecordTable that always owns room for at least one record; a model reset empties them all.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/GlobalArray.h"
#include "results/ContourLists.h"
#include "results/FlowPathRecords.h"
#include "platform/core/RecordTable.h"
#include "results/ResultsRecords.h"

// The analysis kind of the data file's ANALYSIS line, kept as the code of its text.
enum AnalysisKindCode : std::int32_t {
    kSteadyStateKind = 710,
    kTransientKind = 711,
    kAnalysisTypeThreeKind = 712,
    kOtherAnalysisKind = 718,
};

// The analysis type as the ANALYSIS line numbers it, where the kind above does not tell it apart: a
// density-dependent run, coupled with the transport partner, is type 4.
constexpr std::int32_t kDensityDependentAnalysisType = 4;

// The geometry of the ANALYSIS line.
enum GeometryCode : std::int32_t {
    kTwoDimensionalGeometry = 713,
    kAxisymmetricGeometry = 714,
    kPlanGeometry = 715,
};

// The 21 view values in the order of the settings file's VIEW line; all but IsolineParameter are
// switches.
enum ContourViewFlag : int {
    kShowNodes,
    kShowElements,
    kShowContourLines,
    kShowIsoline,
    kShowVectors,
    kShowSketchObjects,
    kShowAxes,
    kShowContourShading,
    kShowNodeNumbers,
    kShowElementNumbers,
    kShowFluxSections,
    kShowMaterialColours,
    kShowInfiniteSymbols,
    kShowInfiniteElements,
    kShowFlowPaths,
    kShowBoundaryConditions,
    kShowPictures,
    kShowMaterialBoundaries,
    kShowDefineSketchObjects,
    kIsolineParameter,  // the result code of the per-step iso-line: 7 pressure or 22 temperature
    kShowCoverDetail,
};
constexpr int kContourViewFlagCount = 21;
using ContourViewFlags = std::array<std::int32_t, kContourViewFlagCount>;

// What is contoured and how.
struct ContourSettings {
    std::int32_t parameter;  // a ResultParameterCode
    float dataMinimum, dataMaximum;
    float startValue, increment;
    std::int32_t contourCount;
    std::int32_t coloursPerInterval;
    std::int32_t colourRampMethod;
    std::uint32_t startColour, endColour;  // palette-relative RGB
};

// The scale of the velocity arrows: the unit of their largest length (3 millimetres, 5 inches), that
// length, the largest element velocity of the loaded step with its components, and the magnification
// from velocity to page length that makes the largest arrow that long.
struct VectorScale {
    std::int32_t unit;
    float maximumArrowLength;
    float maximumVelocity;
    float maximumVx, maximumVy;
    float magnification;
};

// The graph choices that a model reset gives their first values.
struct GraphSettings {
    std::int32_t yParameter;  // ResultParameterCode of the graph chosen last (reset: first GraphYParameters)
    std::int32_t xParameter;  // its axis (reset: first GraphXParameters)
    char delimiter;
    std::int32_t promptId;
    std::int32_t lineFlags, axisFlags, fontStyle, fontSize;
    std::string fontFace;
    std::int32_t automaticScaling;
};

struct ResultsModel {
    bool allocated = false;

    // The data file: its path, version, texts and analysis.
    std::string dataFilePath;
    float version = 2.0f;
    std::string title1, title2, dateStamp, timeStamp;
    std::int32_t analysisKind = kSteadyStateKind;
    std::int32_t analysisType = 1;  // the ANALYSIS line's own number (kDensityDependentAnalysisType ...)
    // The notice that a data file has no page of its own is given once for that file: choosing other
    // steps of it or reloading it opens it again without repeating the notice. No reset forgets it.
    std::string pageNoticeGivenFor;
    std::int32_t geometry = kTwoDimensionalGeometry;
    float unitWeight = 0.0f;

    pellora::RecordTable<ContourNode> nodes;
    pellora::RecordTable<NodeResults> nodeResults;  // as many as nodes
    pellora::RecordTable<ContourElement> elements;
    pellora::RecordTable<ContourMaterial> materials;  // at most 255
    pellora::RecordTable<ContourFluxSection> fluxSections;
    std::vector<pellora::RecordTable<ContourFluxSegment>> fluxSegments;  // one table per flux section
    pellora::RecordTable<CoverNode> coverNodes;  // the cover layers + 1 (the ground surface)
    pellora::RecordTable<ContourEdge> edges;
    pellora::RecordTable<GaussRegionOutline> outlines;  // one per element
    pellora::RecordTable<GaussRegionMarks> regionMarks;
    float poleX = 0.0f, poleY = 0.0f;  // of the infinite elements
    std::int32_t infiniteElementCount = 0;

    pellora::RecordTable<ContourTimeStep> timeSteps;
    pellora::RecordTable<ResultStep> steps;  // chosen for viewing
    std::int32_t loadedStep = -1;            // index into steps
    MeshWaterBalance waterBalance{};
    bool vectorsLoaded = false;
    bool fluxesLoaded = false;

    pellora::RecordTable<ElementInfoRecord> elementInfo;  // the element information window
    std::int32_t infoFirst = -1, infoLast = -1;           // its element slots

    pellora::RecordTable<FluxLabelPosition> fluxLabels;  // read from the settings file, placed at open
    pellora::RecordTable<ContourLabelEntry> contourLabels;  // labelled contour pieces of the settings file
    pellora::RecordTable<IsolineLabelEntry> isolineLabels;  // labelled per-step iso-line pieces
    pellora::RecordTable<FlowPathStart> flowPaths;          // start points of the flow paths
    // The step the contours belong to, and the number of contours last read from the settings file
    // (written back while several steps are shown, so a single step's contours survive).
    std::int32_t contourStep = 0;
    std::int32_t contourCountRead = 0;

    // Settings of the views and tools.
    bool contourModified = false;
    ContourViewFlags view{};
    ContourSettings contour{};
    VectorScale vectorScale{};
    float contourLabelSize = 0.0f, fluxLabelSize = 0.0f;  // points
    GraphSettings graph{};

    // The contours of the contoured quantity (current step), the per-step iso-lines and the shading.
    ContourLineList contourLines;
    ContourLineList stepIsolines;
    ShadingPolygonList shading;

    // The flow paths as last traced, each with its start point (what the settings file keeps).
    std::vector<FlowPath> flowPathTraces;

    // File-name texts of the string table: "*.qnd", ".qn2", ".qn3", ".qh", ".qv", ".qf", ".qm".
    std::array<std::string, 7> fileTexts;
};

// The program's model.
ResultsModel& TheResultsModel();

// Empties the model and gives every setting its reset value. With `freeFirst` the model is freed first
// (FreeResultsModel); with `readDefaults` the saved default settings are read. Returns 1; -1 when the
// page mapping reports failure (the reset goes on); 0 when freeing failed or a table could not be had
// (after "Not enough memory available.").
int ResetResultsModel(int freeFirst, int readDefaults);

// Frees every table of the model and what it holds elsewhere (sketch objects, display segments, custom
// strings, open project archives). 1; 0 when nothing was allocated yet.
int FreeResultsModel();

// Resizes the table to `count` records (at least one), new records zero-filled, and sets its count:
// 1, or 0 after "Not enough memory available." with the table as it was (0 without a message for a
// negative count).
template <class T>
int ReallocGlobalArray(pellora::RecordTable<T>& table, long count) {
    return ResizeGlobalArray(table, count);
}

// A fresh zero-filled table of `count` records (at least one), as ReallocGlobalArray fails.
template <class T>
int AllocGlobalArray(pellora::RecordTable<T>& table, long count) {
    pellora::RecordTable<T> fresh;
    if (!ResizeGlobalArray(fresh, count)) return 0;
    table = std::move(fresh);
    return 1;
}

// Frees the table: no block, count 0. Returns 1.
template <class T>
int FreeGlobalArray(pellora::RecordTable<T>& table) {
    table.Free();
    return 1;
}
