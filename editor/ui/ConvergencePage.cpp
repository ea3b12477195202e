// The Convergence page of the Analysis Settings: the iteration limits and tolerances, the limits of
// the conductivity change between iterations, the exit-face reviews and the equation solver.

#include <cstdio>

#include "editor/ui/AnalysisPages.h"
#include "framework/MessageBox.h"
#include "framework/ui/DialogFields.h"
#include "model/AnalysisPageRules.h"
#include "model/ModelStore.h"
#include "resources/define/DefineIds.h"

namespace {

using pellora::Dialog;
using pellora::DialogEvent;
using pellora::DialogMessage;
using pellora::Notify;

// Pairs one field check with the analyses it applies to; Validate walks the table of these and
// skips the rows that don't apply.
struct FieldCheck {
    PageFieldCheck field;
    bool densityDependentToo;  // checked for a density-dependent analysis as well
};

// Row order is the order of checking, and the first failure is the one reported. The four rows
// marked false are the fields that Load blanks for a density-dependent analysis, so that flag and
// Load's list of ids have to change together; otherwise Validate would check a field left empty on
// purpose.
const FieldCheck kChecks[] = {
    {{IDC_CONV_ITERATIONS, IsIntegerText, ValueCheck::Positive, kPositiveIntegerMessage}, false},
    {{IDC_CONV_TOLERANCE, IsRealText, ValueCheck::NonNegative, kNonNegativeRealMessage}, false},
    {{IDC_CONV_MAX_K_CHANGE, IsRealText, ValueCheck::Positive, kPositiveRealMessage}, true},
    {{IDC_CONV_K_CHANGE_RATE, IsRealText, ValueCheck::Positive, kPositiveRealMessage}, true},
    {{IDC_CONV_MIN_K_CHANGE, IsRealText, ValueCheck::Positive, kPositiveRealMessage}, true},
    {{IDC_CONV_SOLVER_ITERATIONS, IsIntegerText, ValueCheck::Positive, kPositiveIntegerMessage}, false},
    {{IDC_CONV_SOLVER_TOLERANCE, IsRealText, ValueCheck::NonNegative, kNonNegativeRealMessage}, false},
    {{IDC_CONV_MAX_REVIEWS, IsIntegerText, ValueCheck::Positive, kPositiveIntegerMessage}, true},
};

// The fields (and their labels) a density-dependent analysis leaves out.
constexpr int kIterationControls[] = {IDC_CONV_ITERATIONS,        IDC_CONV_ITERATIONS_LABEL,
                                      IDC_CONV_TOLERANCE,         IDC_CONV_TOLERANCE_LABEL,
                                      IDC_CONV_SOLVER_ITERATIONS, IDC_CONV_SOLVER_ITERATIONS_LABEL,
                                      IDC_CONV_SOLVER_TOLERANCE,  IDC_CONV_SOLVER_TOLERANCE_LABEL};

// Read from the model on each call, not cached, so the page follows the analysis type stored at
// that moment.
bool DensityDependent() {
    return Model().analysis.analysisType == kDensityDependentAnalysis;
}

// The number is left-justified in five places, so 25 becomes "25" and three trailing blanks.
void SetInteger(Dialog& dialog, int id, int value) {
    char text[32];
    std::snprintf(text, sizeof text, "%-5d", value);
    dialog.edit(id).setText(text);
}

void Load(Dialog& dialog) {
    const ConvergenceSettings& c = Model().convergence;
    SetInteger(dialog, IDC_CONV_ITERATIONS, c.maxIterations);
    SetDlgItemFloat(dialog, IDC_CONV_TOLERANCE, "%1.5g", c.tolerance);
    SetDlgItemFloat(dialog, IDC_CONV_MAX_K_CHANGE, "%1.5g", c.maxKChange);
    SetDlgItemFloat(dialog, IDC_CONV_K_CHANGE_RATE, "%1.5g", c.kChangeRate);
    SetDlgItemFloat(dialog, IDC_CONV_MIN_K_CHANGE, "%1.5g", c.minKChange);
    SetInteger(dialog, IDC_CONV_SOLVER_ITERATIONS, c.solverMaxIterations);
    SetDlgItemFloat(dialog, IDC_CONV_SOLVER_TOLERANCE, "%1.5g", c.solverTolerance);
    SetInteger(dialog, IDC_CONV_MAX_REVIEWS, c.maxReviews);
    dialog.check(IDC_CONV_DIRECT).setChecked(c.iterativeSolver == 0);
    dialog.check(IDC_CONV_ITERATIVE).setChecked(c.iterativeSolver != 0);
    // Blanks the four unused fields after they were filled. Only the display is cleared: Store
    // skips the same four, so their stored values survive.
    if (DensityDependent()) {
        for (int id :
             {IDC_CONV_ITERATIONS, IDC_CONV_TOLERANCE, IDC_CONV_SOLVER_ITERATIONS, IDC_CONV_SOLVER_TOLERANCE})
            dialog.edit(id).setText("");
    }
    dialog.control(IDC_CONV_ITERATIONS).setFocus();
    dialog.edit(IDC_CONV_ITERATIONS).selectAll();
}

// The fields one by one, then the conductivity change across them; false after the message of the
// first failure, with its field selected.
bool Validate(Dialog& dialog) {
    // The single-field checks come first, so the comparison below works on three conductivity
    // fields that have each passed. Those three are checked for every analysis type.
    const bool densityDependent = DensityDependent();
    for (const FieldCheck& f : kChecks) {
        if (densityDependent && !f.densityDependentToo) continue;
        if (!CheckPageField(dialog, f.field)) return false;
    }
    // Returns 0 when the three values fit together, otherwise the id of the message to show. That
    // id also picks the field to select: the maximum change when it is below the minimum, the
    // change rate for any other failure.
    const int failure = CheckConductivityChange(GetDlgItemFloat(dialog, IDC_CONV_MAX_K_CHANGE),
                                                GetDlgItemFloat(dialog, IDC_CONV_MIN_K_CHANGE),
                                                GetDlgItemFloat(dialog, IDC_CONV_K_CHANGE_RATE));
    if (failure == 0) return true;
    ShowStringMessage(dialog.windowId(), failure);
    const int field = failure == kMaxBelowMinChangeMessage ? IDC_CONV_MAX_K_CHANGE : IDC_CONV_K_CHANGE_RATE;
    dialog.control(field).setFocus();
    dialog.edit(field).selectAll();
    return false;
}

// Reads the text as a real and drops any fraction, so it is meant for fields whose integer check
// has already passed.
int Integer(Dialog& dialog, int id) {
    return static_cast<int>(GetDlgItemFloat(dialog, id));
}

// Validates before the first write, so a rejected page leaves the convergence settings untouched
// and the model isn't marked as modified.
void Store(Dialog& dialog) {
    if (!Validate(dialog)) return;
    ConvergenceSettings& c = Model().convergence;
    // For a density-dependent analysis these four fields are blank, and reading them would replace
    // the stored limits and tolerances.
    if (!DensityDependent()) {
        c.maxIterations = Integer(dialog, IDC_CONV_ITERATIONS);
        c.tolerance = static_cast<float>(GetDlgItemFloat(dialog, IDC_CONV_TOLERANCE));
        c.solverMaxIterations = Integer(dialog, IDC_CONV_SOLVER_ITERATIONS);
        c.solverTolerance = static_cast<float>(GetDlgItemFloat(dialog, IDC_CONV_SOLVER_TOLERANCE));
    }
    c.maxKChange = static_cast<float>(GetDlgItemFloat(dialog, IDC_CONV_MAX_K_CHANGE));
    c.kChangeRate = static_cast<float>(GetDlgItemFloat(dialog, IDC_CONV_K_CHANGE_RATE));
    c.minKChange = static_cast<float>(GetDlgItemFloat(dialog, IDC_CONV_MIN_K_CHANGE));
    c.maxReviews = Integer(dialog, IDC_CONV_MAX_REVIEWS);
    c.iterativeSolver = dialog.check(IDC_CONV_ITERATIVE).isChecked() ? 1 : 0;
    SetModelModified();
}

// The order of the two loops matters. The first switches all eight controls by analysis type; the
// second then narrows the four solver ones, which also need the iterative solver. With the direct
// solver in an ordinary analysis, the first loop enables all eight and the second disables four
// again.
void UpdateEnabling(Dialog& dialog) {
    const bool densityDependent = DensityDependent();
    for (int id : kIterationControls) dialog.control(id).setEnabled(!densityDependent);
    const bool iterative = dialog.check(IDC_CONV_ITERATIVE).isChecked() && !densityDependent;
    for (int id : {IDC_CONV_SOLVER_ITERATIONS, IDC_CONV_SOLVER_ITERATIONS_LABEL, IDC_CONV_SOLVER_TOLERANCE,
                   IDC_CONV_SOLVER_TOLERANCE_LABEL})
        dialog.control(id).setEnabled(iterative);
}

// Leaving and storing both go through Validate. A click changes no data here; it is only reported
// as handled, and the enabled state is worked out in UpdateEnabling.
long long ConvergencePage(Dialog& dialog, const DialogEvent& event) {
    return DispatchPageEvent(event, {.load = [&] { Load(dialog); },
                                     .mayLeave = [&] { return Validate(dialog); },
                                     .store = [&] { Store(dialog); },
                                     .command = [&] { return event.notify == Notify::Clicked ? 1LL : 0LL; },
                                     .enable = [&] { UpdateEnabling(dialog); }});
}

}  // namespace

pellora::DialogProc ConvergencePageProc() {
    return ConvergencePage;
}
