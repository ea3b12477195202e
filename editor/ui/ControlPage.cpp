// The Control page of the Analysis Settings: the view (two-dimensional or axisymmetric) and the
// optional processes: ground freezing with its Gauss regions per iteration, vegetation, gas diffusion
// of oxygen or radon, and runoff of surface water.

#include <cstdio>
#include <string>

#include "editor/ui/AnalysisPages.h"
#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "framework/ui/DialogFields.h"
#include "model/AnalysisPageRules.h"
#include "model/ModelStore.h"
#include "resources/define/DefineIds.h"

namespace {

using pellora::Dialog;
using pellora::DialogEvent;
using pellora::DialogMessage;
using pellora::Notify;

constexpr int kWarningCaption = 10057;
constexpr int kThirdIdentifier = 367;

void ShowGaussRegions(Dialog& dialog, std::int32_t regions) {
    char text[32];
    std::snprintf(text, sizeof text, "%-5d", regions);
    dialog.edit(IDC_CONTROL_GAUSS_REGIONS).setText(text);
}

// The number of Gauss regions is a whole number of one or more: a page holding anything else is not
// left, so that the value shown is always the value stored. Without ground freezing the field cannot
// be edited and its value is not used: a bad text there goes back to the stored value.
bool GaussRegionsValid(Dialog& dialog) {
    std::int32_t regions = 0;
    if (!dialog.check(IDC_CONTROL_FREEZING).isChecked() &&
        !ParseGaussRegions(dialog.edit(IDC_CONTROL_GAUSS_REGIONS).text().c_str(), regions))
        ShowGaussRegions(dialog, Model().analysis.gaussRegions);
    const auto wholeNumber = [](const char* text, ValueCheck) {
        std::int32_t value = 0;
        return ParseGaussRegions(text, value) ? 1 : 0;
    };
    return ValidateDlgField(dialog, IDC_CONTROL_GAUSS_REGIONS, wholeNumber, ValueCheck::Positive,
                            kPositiveIntegerMessage) != 0;
}

void Load(Dialog& dialog) {
    const AnalysisSettings& a = Model().analysis;
    dialog.check(IDC_CONTROL_TWO_DIMENSIONAL).setChecked(a.analysisView == kTwoDimensionalView);
    dialog.check(IDC_CONTROL_AXISYMMETRIC).setChecked(a.analysisView == kAxisymmetricView);
    dialog.check(IDC_CONTROL_FREEZING).setChecked(a.groundFreezing != 0);
    dialog.check(IDC_CONTROL_VEGETATION).setChecked(a.vegetation != 0);
    dialog.check(IDC_CONTROL_RUNOFF).setChecked(a.runoff != 0);
    ShowGaussRegions(dialog, a.gaussRegions);
    dialog.check(IDC_CONTROL_GAS).setChecked(a.gasDiffusion != 0);
    dialog.check(IDC_CONTROL_OXYGEN).setChecked(a.gasDiffusion == 1);
    dialog.check(IDC_CONTROL_RADON).setChecked(a.gasDiffusion == 2);
}

// Asks before a switch into or out of the plan view removes the unit flux conditions; false keeps
// the old view.
bool ConfirmViewChange(Dialog& dialog, int oldView, int newView) {
    if (!SwitchesPlanView(oldView, newView) || !HasHydraulicEdgeConditions(Model())) return true;
    const std::string caption = LoadProgramString(kWarningCaption);
    const std::string text = LoadProgramString(kPlanViewSwitchMessage);
    const int answer = ShowCaptionedMessage(
        dialog.windowId(), pellora::MB_OKCANCEL | pellora::MB_DEFBUTTON2 | pellora::MB_ICONWARNING,
        caption.c_str(), text.c_str());
    if (answer != pellora::IDOK) return false;
    RemoveUnitFluxConditions(Model());
    return true;
}

void Store(Dialog& dialog) {
    AnalysisSettings& a = Model().analysis;
    a.groundFreezing = dialog.check(IDC_CONTROL_FREEZING).isChecked() ? 1 : 0;
    a.vegetation = dialog.check(IDC_CONTROL_VEGETATION).isChecked() ? 1 : 0;
    a.runoff = dialog.check(IDC_CONTROL_RUNOFF).isChecked() ? 1 : 0;
    a.gasDiffusion = GasDiffusionCode(dialog.check(IDC_CONTROL_GAS).isChecked(),
                                      dialog.check(IDC_CONTROL_OXYGEN).isChecked(),
                                      dialog.check(IDC_CONTROL_RADON).isChecked());
    if (!GaussRegionsValid(dialog)) return;
    ParseGaussRegions(dialog.edit(IDC_CONTROL_GAUSS_REGIONS).text().c_str(), a.gaussRegions);
    int view = kPlanView;
    if (dialog.check(IDC_CONTROL_TWO_DIMENSIONAL).isChecked()) view = kTwoDimensionalView;
    if (dialog.check(IDC_CONTROL_AXISYMMETRIC).isChecked()) view = kAxisymmetricView;
    if (!ConfirmViewChange(dialog, a.analysisView, view)) return;
    a.analysisView = view;
    a.thirdIdentifier = kThirdIdentifier;
    SetModelModified();
}

void UpdateEnabling(Dialog& dialog) {
    dialog.control(IDC_CONTROL_GAUSS_REGIONS).setEnabled(dialog.check(IDC_CONTROL_FREEZING).isChecked());
    const bool gas = dialog.check(IDC_CONTROL_GAS).isChecked();
    dialog.control(IDC_CONTROL_OXYGEN).setEnabled(gas);
    dialog.control(IDC_CONTROL_RADON).setEnabled(gas);
    if (dialog.check(IDC_CONTROL_AXISYMMETRIC).isChecked()) {
        dialog.check(IDC_CONTROL_RUNOFF).setChecked(false);
        dialog.control(IDC_CONTROL_RUNOFF).setEnabled(false);
    } else {
        dialog.control(IDC_CONTROL_RUNOFF).setEnabled(true);
    }
}

long long Command(Dialog& dialog, const DialogEvent& event) {
    if (event.notify != Notify::Clicked) return 0;
    if (event.id == IDC_CONTROL_GAS) {
        dialog.check(IDC_CONTROL_OXYGEN).setChecked(dialog.check(IDC_CONTROL_GAS).isChecked());
        dialog.check(IDC_CONTROL_RADON).setChecked(false);
    }
    return 1;
}

long long ControlPage(Dialog& dialog, const DialogEvent& event) {
    return DispatchPageEvent(event, {.load = [&] { Load(dialog); },
                                     .mayLeave = [&] { return GaussRegionsValid(dialog); },
                                     .store = [&] { Store(dialog); },
                                     .command = [&] { return Command(dialog, event); },
                                     .enable = [&] { UpdateEnabling(dialog); }});
}

}  // namespace

pellora::DialogProc ControlPageProc() {
    return ControlPage;
}
