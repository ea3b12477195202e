#pragma once
// The function graph window's headless half: its axis ranges, the mappings between curve values, the
// 0..1000 drawing square, window units (tenths of a millimetre, y up from the bottom left) and device
// pixels, and the point editing that mouse and keys drive. The window (functions/ui) only paints and
// forwards events; everything here runs and is tested without it.

#include <vector>

#include "functions/FunctionEditorForm.h"

// The plot box inside the 0..1000 drawing square, both directions.
inline constexpr double kGraphPlotLow = 165.0;
inline constexpr double kGraphPlotHigh = 835.0;
// Pick radius and keyboard steps, window units (0.1 mm).
inline constexpr double kGraphPickRadius = 20.0;
inline constexpr double kGraphSmallStep = 20.0;
inline constexpr double kGraphLargeStep = 100.0;
// Grain-size functions are drawn over 0..100 % passing whatever their data.
inline constexpr int kPercentPassingTitleId = 61253;

enum class GraphEditMode : int { None = 0, AddPoints = 1, Select = 2, BoxSelect = 3 };
enum class GraphKey : int { PageUp, PageDown, End, Home, Left, Up, Right, Down, Delete };

struct GraphPoint {
    double x = 0.0;
    double y = 0.0;
};

struct GraphViewState {
    double width = 0.0;  // W and H of the client area, window units
    double height = 0.0;
    double pixelsPerUnit = 96.0 / 254.0;  // device pixels per window unit
    double xMin = 0.0, xMax = 1.0, yMin = 0.0, yMax = 1.0;
    int xSteps = 1, ySteps = 1;
    double xIncrement = 1.0, yIncrement = 1.0;
    GraphEditMode mode = GraphEditMode::None;
    bool leftDown = false;
    bool captured = false;
    GraphPoint anchor, previousEnd, currentEnd;  // drag geometry, window units
};

// The one graph view (one graph window at a time).
GraphViewState& GraphView();

// Sets the client area from its size in device pixels and the pixels per window unit.
void SetGraphClientSize(double widthPixels, double heightPixels, double pixelsPerUnit);

// The smallest and largest x and y of the working points ({x0, y0, x1, y1}), y widened by the smoothed
// copy while the fit weight is above 0; false without working points.
bool GraphDataRange(double range[4]);
// Chooses round axis ranges around the working points, or around `fixed` ({x0, y0, x1, y1}) when given.
void ComputeGraphRanges(const double* fixed);
// Widens the axes when the plot range (closed form or data) reaches past them; never shrinks them.
void WidenGraphRangesToData();

// Mappings. Drawing space is 0..1000 over the client area with the axes on 165..835.
GraphPoint ValueToDrawing(GraphPoint value);
GraphPoint GraphToWindow(GraphPoint drawing);  // rounded to whole units
GraphPoint WindowToGraph(GraphPoint window);
GraphPoint GraphWindowToValue(GraphPoint window);
GraphPoint ValueToGraphWindow(GraphPoint value);
GraphPoint DeviceToGraphWindow(GraphPoint device);
GraphPoint GraphWindowToDevice(GraphPoint window);
GraphPoint DeviceToGraphValue(GraphPoint device);
GraphPoint GraphValueToDevice(GraphPoint value);

// A value as the point list shows it: written with "%11.4e" and read back.
double RoundedAsListed(double value);

// The working point nearest to `window` within the pick radius (a later point only when strictly
// nearer), or -1.
int FindNearestGraphPoint(GraphPoint window);

// Point editing. Each returns true when the editor should select the rows of the working selection
// (the graph changed it).
bool GraphLeftButtonDown(FunctionEditorForm& dialog, GraphPoint window);
bool GraphLeftButtonUp(FunctionEditorForm& dialog, GraphPoint window);
// Right or middle button: AddPoints returns to Select; Select drops the selection.
bool GraphOtherButtonDown();
// Nudges the selection (Select mode, a selection); Delete deletes the selected rows through the editor.
bool GraphKeyDown(FunctionEditorForm& dialog, GraphKey key, int repeat);
// Switches between AddPoints and Select as the toolbar does.
void SetGraphEditMode(GraphEditMode mode);
// Points strictly inside the box between two values, in point order.
std::vector<int> PointsInsideBox(GraphPoint a, GraphPoint b);
