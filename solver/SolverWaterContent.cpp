/*
 * Looks a water-content function up by number in the store, wraps it in a view and passes that,
 * with the model's maximum suction, to the curve code; value and slope share this path.
 */
#include "solver/SolverWaterContent.h"

#include "framework/MessageBox.h"
#include "solver/SolverMessages.h"
#include "solver/SolverModelStore.h"

// The view borrows the function's point block, so it must not outlive it: resetting or freeing the
// store releases that block.
WaterContentFunctionView<SolverCurvePoint> SolverWaterContentView(const SolverFunction& function) {
    WaterContentFunctionView<SolverCurvePoint> view;
    view.points = function.points;
    // Without a point block the count is forced to 0, whatever the record says.
    view.pointCount = function.points ? function.pointCount : 0;
    view.saturatedWaterContent = function.saturatedValue;
    view.compressibility = function.compressibility;
    view.curveFit = function.curveModel;
    view.fredlundXingA = function.fredlundXingA;
    view.fredlundXingN = function.fredlundXingN;
    view.fredlundXingM = function.fredlundXingM;
    view.slopeSwitchSuction = function.onsetSuction;
    return view;
}

namespace {

const SolverFunction* FindWaterContentFunction(int number) {
    const RecordTable<SolverFunction>& table = SolverStore().sFunctions;
    // With 3 functions, 1 to 3 pass; 0 would slip through the second test alone and index before
    // the table.
    if (number < 1 || static_cast<std::size_t>(number) > table.Count()) {
        ShowFormattedMessage(SolverMessageOwner(), kWaterContentFunctionMissingMessage, number);
        return nullptr;
    }
    return &table[static_cast<std::size_t>(number - 1)];
}

}  // namespace

int EvaluateWaterContent(int number, double p1, double p2, WaterContentChoice choice, double& theta) {
    const SolverFunction* function = FindWaterContentFunction(number);
    // theta keeps its old value here.
    if (!function) return 0;
    // The view as first argument selects the curve overload, so this is no recursion.
    return EvaluateWaterContent(SolverWaterContentView(*function), SolverStore().units.maximumSuction, p1, p2,
                                choice, theta);
}

int EvaluateWaterContentSlope(int number, double p1, double p2, WaterContentChoice choice, double& slope) {
    const SolverFunction* function = FindWaterContentFunction(number);
    if (!function) return 0;
    return EvaluateWaterContentSlope(SolverWaterContentView(*function), SolverStore().units.maximumSuction,
                                     p1, p2, choice, slope);
}
