#include "editor/ui/DefineTables.h"

#include <map>

#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefineFrame.h"
#include "framework/ui/StandardDialogs.h"
#include "functions/ui/FunctionDialogs.h"
#include "platform/core/Assert.h"
#include "resources/define/DefineIds.h"

// The procedures of the list, each defined in its dialog's own file and declared only here.
pellora::DialogProc DefineOptionsDialogProc();
pellora::DialogProc DefineVerifySortDialogProc();
pellora::DialogProc DefineCoverLayersDialogProc();
pellora::DialogProc DefinePageDialogProc();
pellora::DialogProc DefineScaleDialogProc();
pellora::DialogProc DefineAnalysisSettingsDialogProc();
pellora::DialogProc DefineViewInformationDialogProc();
long long ZoomDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event);
long long GridDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event);

namespace {

struct DefineDialog {
    int templateId;
    pellora::DialogProc (*procedure)();
};

template <long long (*Proc)(pellora::Dialog&, const pellora::DialogEvent&)>
pellora::DialogProc Plain() {
    return Proc;
}

pellora::DialogProc NewDialog() {
    return NewDialogProc();
}

const DefineDialog kDialogs[] = {
    {IDD_NEW, NewDialog},
    {IDD_OPTIONS, DefineOptionsDialogProc},
    {IDD_SYSTEM_INFORMATION, Plain<SystemInfoDialogProc>},
    {IDD_VERIFY_SORT, DefineVerifySortDialogProc},
    {IDD_DRAW_COVER_LAYERS, DefineCoverLayersDialogProc},
    {IDD_PAGE, DefinePageDialogProc},
    {IDD_SCALE, DefineScaleDialogProc},
    {IDD_ANALYSIS_SETTINGS, DefineAnalysisSettingsDialogProc},
    {IDD_KEYIN_FUNCTIONS, KeyInFunctionsDialogProc},
    {IDD_ZOOM, Plain<ZoomDialogProc>},
    {IDD_GRID, Plain<GridDialogProc>},
    {IDD_VIEW_INFORMATION, DefineViewInformationDialogProc},
};

std::map<int, pellora::DialogProc>& Procedures() {
    return TheDefineApplication().dialogProcs;
}

}  // namespace

void InstallDefineDialogProcedures() {
    for (const DefineDialog& row : kDialogs) Procedures()[row.templateId] = row.procedure();
}

const pellora::DialogProc* DefineDialogProcedure(int templateId) {
    auto found = Procedures().find(templateId);
    const bool listed = found != Procedures().end() && pellora::FindDialogTemplate(templateId);
    PELLORA_ASSERT(listed, "a dialog that the dispatcher opens is missing from the list of dialogs");
    return listed ? &found->second : nullptr;
}

int RunDefineModalDialog(int templateId, long long initParam) {
    const pellora::DialogProc* procedure = DefineDialogProcedure(templateId);
    if (!procedure) return 0;
    CMainFrame* frame = TheDefineFrame();
    return pellora::Dialog::RunModal(templateId, frame ? frame->View() : nullptr, *procedure, initParam);
}
