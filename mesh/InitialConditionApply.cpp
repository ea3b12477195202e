/*
 * Keeps the template of initial conditions and copies it into the picked nodes of the model.
 * ChooseInitialCondition fills the template and ApplyInitialConditions reads it, so the choice
 * must come first and with the same kind. The thermal and gas parts are separate pairs of flag and
 * value, and the kind decides which of them is touched.
 */
#include "mesh/InitialConditionApply.h"

#include <algorithm>
#include <climits>

#include "model/ModelStore.h"

namespace {

constexpr std::int32_t kRedrawMargin = 20;  // page units around the written nodes

// Each test names the one kind that leaves a part alone, so None writes both. It removes
// conditions only because ChooseInitialCondition has set both flags to 0.
void WriteInitialCondition(DefineNode& node, InitialConditionKind kind, const InitialConditionTemplate& t) {
    if (kind != InitialConditionKind::GasConcentration) {
        node.initialType = static_cast<InitialConditionType>(t.thermalFlag);
        node.initialValue = t.thermalValue;
    }
    if (kind != InitialConditionKind::Temperature) {
        node.gasInitialType = t.gasFlag;
        node.gasInitialValue = t.gasValue;
    }
}

}  // namespace

InitialConditionTemplate& TheInitialConditionTemplate() {
    static InitialConditionTemplate t{0.0f, 1, 0, 0.0f, 1};
    return t;
}

void ResetInitialConditionTemplate() {
    TheInitialConditionTemplate() = {0.0f, 1, 0, 0.0f, 1};
}

void ChooseInitialCondition(InitialConditionKind kind, float value) {
    InitialConditionTemplate& t = TheInitialConditionTemplate();
    switch (kind) {
        case InitialConditionKind::None:
            t.thermalFlag = t.gasFlag = 0;
            t.thermalValue = t.gasValue = 0.0f;
            break;
        case InitialConditionKind::Temperature:
            t.thermalFlag = 1;
            t.thermalValue = value;
            break;
        case InitialConditionKind::GasConcentration:
            t.gasFlag = 1;
            t.gasValue = value;
            break;
    }
}

BoundaryApplyResult ApplyInitialConditions(InitialConditionKind kind) {
    const InitialConditionTemplate& t = TheInitialConditionTemplate();
    std::int32_t left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    bool written = false;
    for (const DefineElement& e : Model().elements) {
        if (e.number == 0) continue;
        for (std::int32_t number : e.nodes) {
            DefineNode* node = Model().nodes.ByNumber(number);
            // A node shared by several elements is met more than once and simply gets the same
            // values again.
            if (!node || node->number == 0 || node->workMark == 0) continue;
            WriteInitialCondition(*node, kind, t);
            left = std::min(left, node->pagePosition[0]);
            right = std::max(right, node->pagePosition[0]);
            top = std::min(top, node->pagePosition[1]);
            bottom = std::max(bottom, node->pagePosition[1]);
            written = true;
        }
    }
    // With nothing written the limits still hold their INT_MAX and INT_MIN starts, which form no
    // box. A single node at (100, 50) gives 80, 30, 120, 70.
    if (!written) return {false, 0, 0, 0, 0};
    SetModelModified();
    return {true, left - kRedrawMargin, top - kRedrawMargin, right + kRedrawMargin, bottom + kRedrawMargin};
}
