#pragma once
// The function editor's working state: the one function open in the editor (the editor is modal), its
// points in curve coordinates with their slopes, the smoothed copy, the selection, the values that
// belong to its kind and its closed-form water-content curve. The graph window and the estimators read
// it; OK stores it into the model (functions/FunctionStorage.h).
//
// Curve coordinates: x is log10 of the suction with log suction on, log10 of the grain size for grain
// size functions and the listed x otherwise; y is log10 of the conductivity for conductivity functions
// and the listed y otherwise.

#include <functional>
#include <memory>
#include <vector>

#include "curves/CFuncFredXing.h"
#include "model/ModelRecords.h"

class FunctionEditorForm;

// What the editor asks of its graph window; the window code installs these, and a missing one does
// nothing (no window).
struct FunctionGraphHooks {
    std::function<bool()> open;  // opens the window for the working function; true when it is open
    std::function<void()> repaint;
    std::function<void()> close;
};

// Axis scales of the graph.
inline constexpr int kLinearScale = 1;
inline constexpr int kLogarithmicScale = 2;

// Continuation mode 1 holds the curve flat beyond its points when the saturated value is computed; any
// other mode continues along the curve (water content above its last point: along M_v when it is set).
inline constexpr int kFlatContinuation = 1;

struct FunctionEditorState : FredXingEditedFunction {
    FunctionKind kind = FunctionKind::Conductivity;
    int number = 0;  // 1-based number of the function in its table
    FunctionEditorForm* dialog = nullptr;

    // Working points in curve coordinates, ascending x; `pointCount` rows are in use (the blocks hold
    // one row more). `fitted` is the smoothed copy, valid while the fit weight is above 0.
    std::vector<CurvePoint> points;
    int pointCount = 0;
    std::vector<CurvePoint> fitted;
    std::vector<int> selection;  // selected list rows
    int selectedCount = 0;

    float fitWeight = 0.0f;
    float segmentExponent = 1.5f;
    // The estimation settings; their last word is the saturated value, the value of the working curve
    // at pressure 0 (the conductivity itself, not its logarithm).
    FunctionEstimation estimation{};
    float compressibility = 0.0f;  // M_v
    int stepFlag = 0;
    int logSuction = 0;
    int rootDepthDistribution = 0;
    std::unique_ptr<mvx::CFunc2D> closedForm;  // given to the record by OK
    int leftMode = kFlatContinuation;
    int rightMode = kFlatContinuation;

    int xScale = kLinearScale;
    int yScale = kLinearScale;
    int xTitleId = 0;
    int yTitleId = 0;
    int titleJoinerId = 0;
    bool graphOpen = false;
    FunctionGraphHooks graph;

    // Boundary functions: the Boundary Type position at load and now, and the q code at load (3 or 5).
    int boundaryPositionAtLoad = 0;
    int boundaryPosition = 0;
    int qCodeAtLoad = 0;

    // Rows that Use Log Suction holds back, and the first row's y when they were taken.
    std::vector<std::string> heldRows;
    float heldFirstY = 0.0f;

    float& Saturated() { return estimation.estimatedSaturatedValue; }
    // The curve the graph draws and the saturated value reads: the smoothed copy while the fit weight
    // is above 0, else the working points.
    const CurvePoint* Curve() const { return fitWeight > 0.0f ? fitted.data() : points.data(); }

    void OpenGraph();
    void RepaintGraph();
    void CloseGraph();

    // FredXingEditedFunction: what the closed-form curve reads of the function being edited.
    double SaturatedValue() const override { return estimation.estimatedSaturatedValue; }
    double Compressibility() const override { return compressibility; }
    bool UsesLogSuction() const override { return logSuction != 0; }
    int PointCount() const override { return pointCount; }
    double PointX(int index) const override { return points[static_cast<std::size_t>(index)].x; }
    int EngineeringUnit() const override;
};

// The editor's one working state. Its closed-form curves read it (it is installed as their edited
// function the first time it is asked for).
FunctionEditorState& EditorState();

// Empties the working state for the next opening of the editor (the graph hooks stay).
void ResetEditorState();
