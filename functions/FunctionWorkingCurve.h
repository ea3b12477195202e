#pragma once
// The function editor's working curve: loading a function into the working state and its form,
// rebuilding the curve from the point list, and the saturated value, the value of the curve at pressure
// 0 that the editor keeps in step with it (field 434).

#include "functions/FunctionEditorForm.h"
#include "functions/FunctionEditorState.h"
#include "functions/FunctionGraphView.h"

// Fills the working state and the form from function EditorState().number of `table`, or sets up a
// new function when the table has none of that number. The kind, the number and the column heading ids
// are set by the caller first.
void LoadFunctionIntoEditor(FunctionEditorForm& dialog, const FunctionTable& table);

// Rebuilds the working points from the list rows: rows without a logarithm are left out (log suction:
// a pressure of 0 or more; grain size: a size of 0 or less), the rest sorted by x and written back
// renumbered. Returns the number of working points, or -1 after a message: 1258 "Functions cannot
// contain vertical lines." for a repeated x, 1052 for a conductivity of 0 or less (it has no
// logarithm), 1869 when memory runs out. After a failure the list and the working curve are as they
// were.
int BuildCurveFromList(FunctionEditorForm& dialog);

// Recomputes the slopes and the smoothed copy, and with `updateSaturatedValue` the saturated value.
void RecomputeEditedCurve(bool updateSaturatedValue);

// The value of the working curve at pressure 0 into the saturated value (unchanged with log suction).
// 1 when there are working points, 0 otherwise.
int ComputeSaturatedValue(FunctionEditorForm& dialog);

// Shifts the curve through the value typed in 434 at pressure 0, adding a point at 0 when none is
// there (not with log suction). 1 after shifting, 0 when nothing was done (no such field, or no working
// points or no value to shift from: then only the saturated value is taken), -1 after the field's
// message or 1869.
int ApplySaturatedValue(FunctionEditorForm& dialog);

// Enables Use Log Suction where it applies, shows the saturated value in 434 and the closed-form
// controls of the water-content template; closes the graph of an invalid closed-form curve.
void UpdateEditorControls(FunctionEditorForm& dialog);

// Sorts the working points by x (stable), carries the selection with its points and writes the list
// from them. While the graph is open, a point at the x of its predecessor goes one pixel to the right.
// The editor, the estimators and the graph all sort through here.
void SortCurvePoints(FunctionEditorForm& dialog);

// A working point as the list shows it, and back (false when the listed value has no logarithm where
// the curve takes one).
GraphPoint ListedPointOf(const FunctionEditorState& state, GraphPoint curve);
bool CurvePointOfListed(const FunctionEditorState& state, GraphPoint listed, GraphPoint& curve);

// Checks a value field (a point's y, or the saturated value) by the kind's rule. True when it holds;
// false after the message, with the field selected.
bool ValidateFunctionValueField(FunctionEditorForm& dialog, int field);

// One number in a printf format of one conversion, as a field shows it ("%1.5g").
std::string Formatted(const char* format, double value);

// The list row of a point as the user sees it: "%5d\t%11.4e\t%11.4e".
std::string FormatFunctionRow(int number, double x, double y);
// Reads x and y of a list row; false when it holds no such values.
bool ReadFunctionRow(const std::string& row, double& x, double& y);

// The point list's y heading of a Boundary Type position ("H", "Q", "q", "Temp" ...).
const char* BoundaryYHeading(int position);

// Minimum number of points of a kind: 2 for boundary, modifier and grain-size functions, else 1.
int MinimumFunctionPoints(FunctionKind kind);
