/*
 * Fits the closed-form curve to the editor's working points. The parameter fields give the start
 * values, the points become suction and water content pairs, and the result replaces the attached
 * curve and the text of the fields.
 */
#include "functions/FredlundXingGenerate.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "curves/CFuncFredXing.h"
#include "framework/MessageBox.h"
#include "functions/FredlundXingFit.h"
#include "functions/FunctionEditorIds.h"
#include "functions/FunctionEditorState.h"

int GenerateFredlundXingFit(FunctionEditorForm& dialog) {
    FunctionEditorState& state = EditorState();
    RealValue a = ConvertFieldReal(dialog.Control(kParameterAId).text.c_str());
    RealValue n = ConvertFieldReal(dialog.Control(kParameterNId).text.c_str());
    RealValue m = ConvertFieldReal(dialog.Control(kParameterMId).text.c_str());
    std::vector<FredlundXingPoint> points;
    for (int i = 0; i < state.pointCount; ++i) {
        const CurvePoint& p = state.points[static_cast<std::size_t>(i)];
        // With log suction an x of 2 is a suction of 100; without it an x of -50 is a suction of
        // 50.
        double suction = state.logSuction ? std::pow(10.0, p.x) : -static_cast<double>(p.x);
        if (suction > 0.0) points.push_back({static_cast<float>(suction), p.y});
    }
    // Points of equal suction keep their list order.
    std::stable_sort(
        points.begin(), points.end(),
        [](const FredlundXingPoint& l, const FredlundXingPoint& r) { return l.suction < r.suction; });
    int result = FitFredlundXingToPoints(state.SaturatedValue(), points.data(),
                                         static_cast<int>(points.size()), state.EngineeringUnit(), a, n, m);
    if (!result) ShowStringMessage(dialog.owner, kFitDidNotConvergeMessage);
    // After a failed fit a, n and m hold the start values the fit used.
    state.closedForm = std::make_unique<CFuncFredXing>(a, n, m);
    dialog.Control(kParameterAId).text = FormatRealValue(a, 5);
    dialog.Control(kParameterNId).text = FormatRealValue(n, 5);
    dialog.Control(kParameterMId).text = FormatRealValue(m, 5);
    state.RepaintGraph();
    return result;
}
