#include "solver/ui/SolverTables.h"

#include <iterator>

#include "platform/core/Assert.h"
#include "resources/solve/SolveIds.h"

// The procedures and command handlers of the lists, each defined in its own file and declared here,
// the one place that lists them. A procedure whose dialog keeps state while it is open is made by its
// function (pellora::StatefulDialogProc).
long long RunDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event);
long long StartTimeDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event);
pellora::DialogProc OpenInitialConditionsDialogProc();
pellora::DialogProc GraphOptionsDialogProc();

long long ExitRequestCommand(long long exitCode);
long long NewCommand(long long);
long long OpenDataFileCommand(long long);
long long OpenInitialConditionsCommand(long long);
long long ExitCommand(long long);
long long HelpTopicsCommand(long long);
long long OpenAndReadCommand(long long);
long long StartTimeCommand(long long partnerStep);
long long UsingHelpCommand(long long);

namespace {

struct SolverDialog {
    int templateId;
    pellora::DialogProc (*procedure)();  // makes the procedure, at each opening
};

template <long long (*Proc)(pellora::Dialog&, const pellora::DialogEvent&)>
pellora::DialogProc Plain() {
    return Proc;
}

const SolverDialog kDialogs[] = {
    {IDD_RUN, Plain<RunDialogProc>},
    {IDD_RUN_WITH_STEPS, Plain<RunDialogProc>},
    {IDD_START_TIME, Plain<StartTimeDialogProc>},
    {IDD_OPEN_INITIAL_CONDITIONS, OpenInitialConditionsDialogProc},
    {IDD_GRAPH_OPTIONS, GraphOptionsDialogProc},
};

// The menu's commands in the order of the menu, then those posted by code.
const SolverCommandRow kCommands[] = {
    {IDM_NEW, NewCommand, true},
    {IDM_OPEN_DATA_FILE, OpenDataFileCommand, true},
    {IDM_START_TIME, StartTimeCommand, true},
    {IDM_OPEN_INITIAL_CONDITIONS, OpenInitialConditionsCommand, true},
    {IDM_EXIT, ExitCommand, true},
    {IDM_HELP_TOPICS, HelpTopicsCommand, true},
    {IDM_USING_HELP, UsingHelpCommand, true},
    {ID_EXIT_REQUEST, ExitRequestCommand, false},
    {ID_OPEN_AND_READ, OpenAndReadCommand, false},
};

}  // namespace

pellora::DialogProc SolverDialogProcedure(int templateId) {
    for (const SolverDialog& row : kDialogs)
        if (row.templateId == templateId) return row.procedure();
    PELLORA_ASSERT(false, "a dialog the solver opens is missing from its list of dialogs");
    return {};
}

pellora::Dialog* CreateSolverDialog(int templateId, QWidget* owner, pellora::DialogMode mode) {
    pellora::DialogProc procedure = SolverDialogProcedure(templateId);
    if (!procedure) return nullptr;
    return pellora::Dialog::Create(templateId, owner, std::move(procedure), mode);
}

int RunSolverModalDialog(int templateId, QWidget* owner) {
    pellora::DialogProc procedure = SolverDialogProcedure(templateId);
    if (!procedure) return -1;
    return pellora::Dialog::RunModal(templateId, owner, std::move(procedure));
}

const SolverCommandRow* FindSolverCommand(int id) {
    for (const SolverCommandRow& row : kCommands)
        if (row.id == id) return &row;
    return nullptr;
}

const SolverCommandRow* SolverCommandsBegin() {
    return std::begin(kCommands);
}

const SolverCommandRow* SolverCommandsEnd() {
    return std::end(kCommands);
}
