// The Start Time and Open Initial Conditions dialogs, driven offscreen by their control ids: the steps
// and files they offer, what OK and Cancel change, the check of a chosen file, the menu items and the
// stress partner's start step that reach them.

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <thread>

#include "framework/TempFolder.h"
#include "numerics/properties/SoilModel.h"
#include "platform/core/MessageSink.h"
#include "platform/qt/Dialog.h"
#include "platform/qt/Menus.h"
#include "resources/StringResources.h"
#include "solver/InitialConditionNames.h"
#include "solver/SolverModelStore.h"
#include "solver/ui/InitialConditionDialogs.h"
#include "solver/ui/RunDialog.h"
#include "solver/ui/SolverCommands.h"
#include "solver/ui/SolverLink.h"
#include "solver/ui/SolverWindow.h"
#include "support/LinkTestFolder.h"
#include "support/QtTestApplication.h"

using namespace std::chrono_literals;
using namespace pellora::test;
using pellora::Dialog;

namespace {

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(PELLORA_FIXTURES) + "/solver/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A result file of `step` whose step line gives `elapsed`, as a run writes it.
std::string ResultFile(int step, double elapsed) {
    char line[96];
    std::snprintf(line, sizeof line, "%d   %+E  = Step Number, Elapsed time\r\n", step, elapsed);
    return std::string("Cover\r\nOxygen\r\n DATESTAMP 26/12/12\r\n TIMESTAMP 05:24:52\r\n") + line +
           "   \r\n";
}

// Runs `drive` on the modal dialog `templateId` as soon as it is shown (within the event loop of its
// exec), so that a command that runs the dialog can be driven to its end.
void DriveModalDialog(int templateId, std::function<void(Dialog&)> drive) {
    auto* timer = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, templateId, drive, tries] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<Dialog*>(window);
            if (dialog && dialog->templateId() == templateId && dialog->isVisible() && !dialog->isEnded()) {
                timer->stop();
                timer->deleteLater();
                drive(*dialog);
                return;
            }
        }
        if (++*tries > 2000) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(5);
}

class InitialConditionDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallSolveStrings();
        ASSERT_TRUE(InstallSolveDialogs());
        folder.Write("cover.qnd", Fixture("transient_climate.qnd"));
        folder.Write("dam.qnd", Fixture("steady_two_quads.qnd"));
        ASSERT_TRUE(OpenSolverWindows());
        ASSERT_EQ(OpenChosenDataFile(folder.File("cover.qnd")), 1);
        sink->Clear();
    }
    void TearDown() override {
        InstallInitialConditionFileChooser(nullptr);
        CloseSolverWindows();
        TheSolverApplication().partner = 0;
        SolverStore().solveInfo.startStep = 1;
    }

    // The result files of the cover's step `step` (1 to 3, one day each).
    void WriteStepFile(const char* extension, int step) {
        char name[32];
        std::snprintf(name, sizeof name, "cover.%s%02d", extension, step);
        folder.Write(name, ResultFile(step, 86400.0 * step));
    }

    bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
        return ProcessEventsUntil(done, limit);
    }

    QWidget* Main() { return TheSolverApplication().mainWindow; }
    pellora::Dialog& RunDialog() { return *TheSolverApplication().runDialog; }
    const SolveInfoReference& Names() { return SolverStore().solveInfo; }

    pellora::test::ScopedLinkFolder linkFolder;
    std::shared_ptr<pellora::RecordingMessageSink> sink = std::make_shared<pellora::RecordingMessageSink>();
    pellora::ScopedMessageSink scopedSink{sink};
    TempFolder folder;
};

TEST_F(InitialConditionDialogsTest, StartTimeOffersEveryStepWithWhetherItsHeadFileIsSaved) {
    WriteStepFile("qh", 1);
    WriteStepFile("qh", 3);
    WriteStepFile("qm", 2);  // a material-property file alone does not count
    QPointer<Dialog> dialog = CreateStartTimeDialog(Main());
    ASSERT_TRUE(dialog);
    auto steps = dialog->combo(IDC_START_STEP_COMBO);
    ASSERT_EQ(steps.count(), 3);
    EXPECT_EQ(steps.itemText(0), " 1           8.6400E+04           8.6400E+04      Yes");
    EXPECT_EQ(steps.itemText(1), " 2           8.6400E+04           1.7280E+05      No");
    EXPECT_EQ(steps.itemText(2), " 3           8.6400E+04           2.5920E+05      Yes");
    EXPECT_EQ(steps.currentIndex(), 0);  // the start step
    EXPECT_TRUE(dialog->savePng(std::string(PELLORA_TEST_OUTPUT) + "/start_time.png"));
    dialog->dispose();

    // A later start step is selected when the dialog opens again; an emptied table is read again.
    ASSERT_EQ(SetStartStep(3), 0);
    SolverStore().timeSteps.Free();
    dialog = CreateStartTimeDialog(Main());
    EXPECT_EQ(dialog->combo(IDC_START_STEP_COMBO).count(), 3);
    EXPECT_EQ(dialog->combo(IDC_START_STEP_COMBO).currentIndex(), 2);
    dialog->dispose();
}

TEST_F(InitialConditionDialogsTest, StartTimeOkSetsTheStepAndItsDefaultFilesOrWarns) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> files;  // extension and step
        int choose;                                      // the row chosen, 0-based
        int button;                                      // IDOK or IDCANCEL
        int startStep;
        const char* head;  // the initial head file's name afterwards ("" none)
        const char* conductivity;
        bool warned;
    };
    const Case cases[] = {
        {"both files of the step before",
         {{"qh", 1}, {"qm", 1}},
         1,
         pellora::IDOK,
         2,
         "cover.qh01",
         "cover.qm01",
         false},
        {"head file without its material file", {{"qh", 2}}, 2, pellora::IDOK, 3, "cover.qh02", "", true},
        {"no files", {}, 2, pellora::IDOK, 3, "", "", true},
        {"the start step again", {}, 0, pellora::IDOK, 1, "", "", false},
        {"cancel", {{"qh", 1}, {"qm", 1}}, 1, pellora::IDCANCEL, 1, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* stale : {"cover.qh01", "cover.qm01", "cover.qh02"})
            std::remove(folder.File(stale).c_str());
        for (const auto& [extension, step] : c.files) WriteStepFile(extension, step);
        SetStartStep(1);
        sink->Clear();
        QPointer<Dialog> dialog = CreateStartTimeDialog(Main());
        dialog->combo(IDC_START_STEP_COMBO).choose(c.choose);
        dialog->button(c.button).click();
        EXPECT_TRUE(dialog->isEnded());
        EXPECT_EQ(dialog->endCode(), c.button);
        dialog->dispose();

        EXPECT_EQ(Names().startStep, c.startStep);
        EXPECT_EQ(SolverStore().currentStep, c.startStep - 1);
        EXPECT_EQ(Names().initialHeadFile, *c.head ? folder.File(c.head) : "");
        EXPECT_EQ(Names().materialPropertyFile, *c.conductivity ? folder.File(c.conductivity) : "");
        EXPECT_EQ(RunDialog().label(204).text(), std::to_string(c.startStep));
        EXPECT_EQ(RunDialog().label(160).text(), *c.head ? c.head : "(none)");
        ASSERT_EQ(sink->Count(), c.warned ? 1u : 0u);
        if (c.warned) {
            const pellora::MessageBoxRequest shown = sink->Shown()[0];
            EXPECT_EQ(shown.text.rfind("Some of the default initial condition files cannot be found.\n", 0),
                      0u);
            EXPECT_EQ(shown.caption, "PELLORA SOLVE");
            EXPECT_EQ(shown.style & 0xF0u, static_cast<unsigned>(pellora::MB_ICONWARNING));
        }
    }
}

TEST_F(InitialConditionDialogsTest, MenuOffersBothDialogsOnlyForAnIdleTransientFile) {
    QMenuBar* menu = TheSolverApplication().mainWindow->Menu();
    EXPECT_TRUE(pellora::IsMenuItemEnabled(menu, kStartTimeCommand));
    EXPECT_TRUE(pellora::IsMenuItemEnabled(menu, kOpenInitialConditionsCommand));

    // Start Time from the menu: the chosen step becomes the start step.
    WriteStepFile("qh", 1);
    WriteStepFile("qm", 1);
    DriveModalDialog(kStartTimeTemplate, [](Dialog& dialog) {
        dialog.combo(IDC_START_STEP_COMBO).choose(1);
        dialog.button(pellora::IDOK).click();
    });
    ASSERT_TRUE(pellora::TriggerMenuItem(menu, kStartTimeCommand));
    ASSERT_TRUE(WaitFor([&] { return Names().startStep == 2; }));
    EXPECT_EQ(RunDialog().label(160).text(), "cover.qh01");

    // Open Initial Conditions from the menu: Clear All and OK empty the names.
    DriveModalDialog(kOpenInitialConditionsTemplate, [](Dialog& dialog) {
        dialog.button(IDC_CLEAR_ALL).click();
        dialog.button(pellora::IDOK).click();
    });
    ASSERT_TRUE(pellora::TriggerMenuItem(menu, kOpenInitialConditionsCommand));
    ASSERT_TRUE(WaitFor([&] { return Names().initialHeadFile.empty(); }));
    EXPECT_EQ(RunDialog().label(160).text(), "(none)");

    // A steady-state file starts at no step and from no initial-condition file of a step.
    ASSERT_EQ(OpenChosenDataFile(folder.File("dam.qnd")), 1);
    EXPECT_FALSE(pellora::IsMenuItemEnabled(menu, kStartTimeCommand));
    EXPECT_FALSE(pellora::IsMenuItemEnabled(menu, kOpenInitialConditionsCommand));
    // Nor does the solver without a file.
    SendSolverCommand(kNewCommand);
    EXPECT_FALSE(pellora::IsMenuItemEnabled(menu, kStartTimeCommand));
    EXPECT_FALSE(pellora::IsMenuItemEnabled(menu, kOpenInitialConditionsCommand));
}

TEST_F(InitialConditionDialogsTest, StressPartnersStartStepSetsTheStepWithoutTheDialog) {
    const unsigned coupling = SolverMessageId(kStressLinkMessageText);
    ASSERT_NE(coupling, 0u);
    WriteStepFile("qh", 1);
    WriteStepFile("qm", 1);
    SolverStore().analysis.analysisType = static_cast<int>(AnalysisType::Consolidation);
    TheSolverApplication().partner = 424242;  // a partner that is not listening: nothing is sent to it here
    struct Case {
        int step;
        long long answer;
        const char* head;
    };
    const Case cases[] = {
        {1, 0, ""},            // the start step already: nothing to do
        {2, 1, "cover.qh01"},  // both default files of step 1 exist
        {3, 0, ""},            // the files of step 2 do not
        {3, 0, ""},            // the start step already
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(SolverWindowProc(SolverMessage{coupling, kStressStartAtStep, c.step, {}}), c.answer);
        EXPECT_EQ(Names().startStep, c.step);
        EXPECT_EQ(Names().initialHeadFile, *c.head ? folder.File(c.head) : "");
        EXPECT_EQ(RunDialog().label(204).text(), std::to_string(c.step));
    }
    EXPECT_EQ(sink->Count(), 0u);  // the partner is answered, not the user

    // Without a partner the step is the user's to choose.
    TheSolverApplication().partner = 0;
    DriveModalDialog(kStartTimeTemplate, [](Dialog& dialog) {
        dialog.combo(IDC_START_STEP_COMBO).choose(1);
        dialog.button(pellora::IDOK).click();
    });
    EXPECT_EQ(SolverWindowProc(SolverMessage{coupling, kStressStartAtStep, 3, {}}), 1);
    EXPECT_EQ(Names().startStep, 2);
    DriveModalDialog(kStartTimeTemplate, [](Dialog& dialog) { dialog.button(pellora::IDCANCEL).click(); });
    EXPECT_EQ(SendSolverCommand(kStartTimeCommand, 3), 0);
    EXPECT_EQ(Names().startStep, 2);
}

TEST_F(InitialConditionDialogsTest, OpenInitialConditionsOffersHeadAndPwpFilesAndKeepsChangesUntilOk) {
    WriteStepFile("qh", 1);
    WriteStepFile("qm", 1);
    ASSERT_EQ(SetStartStep(2), 1);
    folder.Write("other.qh04", ResultFile(4, 1.0));
    folder.Write("other.qm04", ResultFile(4, 1.0));
    std::vector<InitialConditionFileRequest> requests;
    std::string next;
    InstallInitialConditionFileChooser([&](QWidget*, const InitialConditionFileRequest& request) {
        requests.push_back(request);
        return next;
    });

    QPointer<Dialog> dialog = CreateOpenInitialConditionsDialog(Main());
    auto type = dialog->combo(IDC_FILE_TYPE_COMBO);
    ASSERT_EQ(type.count(), 2);
    EXPECT_EQ(type.itemText(0), "Head");
    EXPECT_EQ(type.itemText(1), "ZELMAR PWP");
    EXPECT_EQ(type.currentIndex(), 0);
    auto shown = [&] {
        return std::vector<std::string>{dialog->label(IDC_HEAD_FILE_TEXT).text(), dialog->label(IDC_K_FILE_TEXT).text(),
                                        dialog->label(IDC_PWP_FILE_TEXT).text()};
    };
    using Shown = std::vector<std::string>;
    EXPECT_EQ(shown(), (Shown{"cover.qh01", "cover.qm01", "(none)"}));  // the defaults of start step 2

    // A pore-water-pressure file clears the K file; then this problem's head file of step 1 brings its
    // K file along and clears the pressures; the head file of another problem clears the K file.
    type.choose(1);
    next = folder.File("cover.u01");
    dialog->button(IDC_OPEN_FILE).click();
    EXPECT_EQ(shown(), (Shown{"cover.qh01", "(none)", "cover.u01"}));
    type.choose(0);
    next = folder.File("cover.qh01");
    dialog->button(IDC_OPEN_FILE).click();
    EXPECT_EQ(shown(), (Shown{"cover.qh01", "cover.qm01", "(none)"}));
    next = folder.File("other.qh04");
    dialog->button(IDC_OPEN_FILE).click();
    EXPECT_EQ(shown(), (Shown{"other.qh04", "(none)", "(none)"}));
    next.clear();  // the user cancels the chooser
    dialog->button(IDC_OPEN_FILE).click();
    EXPECT_EQ(shown(), (Shown{"other.qh04", "(none)", "(none)"}));

    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].title, "Open Initial Conditions");
    EXPECT_EQ(requests[0].filter, "ZELMAR PWP Files (*.u*)|*.u*|");
    EXPECT_EQ(requests[0].typeLetter, 'u');
    EXPECT_EQ(requests[1].filter, "Head Files (*.qh*)|*.qh*|");
    EXPECT_EQ(requests[1].typeLetter, 'h');

    // Nothing reaches the solver before OK.
    EXPECT_EQ(Names().initialHeadFile, folder.File("cover.qh01"));  // the default of start step 2
    dialog->button(pellora::IDCANCEL).click();
    EXPECT_TRUE(dialog->isEnded());
    dialog->dispose();
    EXPECT_EQ(Names().initialHeadFile, folder.File("cover.qh01"));
    EXPECT_EQ(Names().materialPropertyFile, folder.File("cover.qm01"));

    // Again from the names; a mix of heads and pressures, and OK.
    dialog = CreateOpenInitialConditionsDialog(Main());
    dialog->combo(IDC_FILE_TYPE_COMBO).choose(1);
    next = folder.File("cover.u01");
    dialog->button(IDC_OPEN_FILE).click();
    dialog->combo(IDC_FILE_TYPE_COMBO).choose(0);
    next = folder.File("other.qh04");
    dialog->button(IDC_OPEN_FILE).click();
    EXPECT_EQ(shown(), (Shown{"other.qh04", "(none)", "cover.u01"}));
    EXPECT_TRUE(dialog->savePng(std::string(PELLORA_TEST_OUTPUT) + "/open_initial_conditions.png"));
    dialog->combo(IDC_FILE_TYPE_COMBO).choose(1);
    dialog->button(pellora::IDOK).click();
    dialog->dispose();
    EXPECT_EQ(Names().initialHeadFile, folder.File("other.qh04"));
    EXPECT_EQ(Names().materialPropertyFile, "");
    EXPECT_EQ(Names().pwpFile, folder.File("cover.u01"));
    // The run dialog shows heads and pressures (the PWP file exists only by name here: the third line
    // follows the files that exist).
    EXPECT_EQ(RunDialog().label(160).text(), "other.qh04");
    EXPECT_EQ(RunDialog().label(161).text(), "Initial PWP File:");

    // The type chosen last is offered again; Clear empties only that type, Clear All the rest.
    dialog = CreateOpenInitialConditionsDialog(Main());
    EXPECT_EQ(dialog->combo(IDC_FILE_TYPE_COMBO).currentIndex(), 1);
    dialog->button(IDC_CLEAR_TYPE).click();
    EXPECT_EQ(shown(), (Shown{"other.qh04", "(none)", "(none)"}));
    dialog->combo(IDC_FILE_TYPE_COMBO).choose(0);
    next = folder.File("cover.qh01");
    dialog->button(IDC_OPEN_FILE).click();
    dialog->combo(IDC_FILE_TYPE_COMBO).choose(0);
    dialog->button(pellora::IDOK).click();
    dialog->dispose();
    EXPECT_EQ(RunDialog().label(161).text(), "Initial K From:");
    EXPECT_EQ(RunDialog().label(162).text(), "cover.qm01");

    dialog = CreateOpenInitialConditionsDialog(Main());
    dialog->button(IDC_CLEAR_ALL).click();
    EXPECT_EQ(shown(), (Shown{"(none)", "(none)", "(none)"}));
    dialog->button(pellora::IDOK).click();
    dialog->dispose();
    EXPECT_EQ(RunDialog().label(160).text(), "(none)");
    EXPECT_EQ(RunDialog().label(162).text(), "(none)");
    EXPECT_EQ(sink->Count(), 0u);
}

TEST_F(InitialConditionDialogsTest, StressCoupledAnalysisOffersHeadFilesOnly) {
    SolverStore().analysis.analysisType = static_cast<int>(AnalysisType::Consolidation);
    QPointer<Dialog> dialog = CreateOpenInitialConditionsDialog(Main());
    ASSERT_EQ(dialog->combo(IDC_FILE_TYPE_COMBO).count(), 1);
    EXPECT_EQ(dialog->combo(IDC_FILE_TYPE_COMBO).itemText(0), "Head");
    EXPECT_EQ(dialog->combo(IDC_FILE_TYPE_COMBO).currentIndex(), 0);
    dialog->dispose();
}

TEST_F(InitialConditionDialogsTest, ChosenFileIsCheckedAgainstTheStartStepAndItsElapsedTime) {
    SetStartStep(2);
    WriteStepFile("qh", 1);
    WriteStepFile("qh", 2);
    folder.Write("late.qh01", ResultFile(1, 86400.0));
    folder.Write("cover.qh01x", "");
    folder.Write("cover.u01", ResultFile(1, 86400.0));
    struct Case {
        std::string path;
        char letter;
        int accepted;
        const char* message;  // start of the refusal, or "" when accepted
    };
    const Case cases[] = {
        {folder.File("cover.qh01"), 'h', 1, ""},
        {folder.File("cover.qh02"), 'h', 0, "The initial conditions file time step number must be one less"},
        {folder.File("cover.qhin"), 'h', 0, "The initial conditions file time step number must be one less"},
        {folder.File("cover.qh1"), 'h', 0, "This initial conditions file has an invalid extension."},
        {folder.File("cover.qh01x"), 'h', 0, "This initial conditions file has an invalid extension."},
        {folder.File("cover.u01"), 'h', 0, "This initial conditions file has an invalid extension."},
        {folder.File("late.qh01"), 'h', 1, ""},  // another problem: its extension alone is checked
        {folder.File("cover.u01"), 'u', 1, ""},
        {folder.File("cover.u07"), 'u', 1, ""},  // no step check for pressures, and no step 7 to time
        {folder.File("cover.qh01"), 'u', 0, "This initial conditions file has an invalid extension."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + c.letter);
        sink->Clear();
        EXPECT_EQ(CheckChosenInitialConditionFile(0, c.path, c.letter), c.accepted);
        ASSERT_EQ(sink->Count(), c.accepted ? 0u : 1u);
        if (!c.accepted) {
            EXPECT_EQ(sink->Texts()[0].rfind(c.message, 0), 0u) << sink->Texts()[0];
        }
    }

    // A head file of the right step whose elapsed time is not that of the step.
    folder.Write("cover.qh01", ResultFile(1, 90000.0));
    sink->Clear();
    EXPECT_EQ(CheckChosenInitialConditionFile(0, folder.File("cover.qh01"), 'h'), 0);
    ASSERT_EQ(sink->Count(), 1u);
    EXPECT_EQ(sink->Texts()[0].rfind(
                  "This initial conditions file contains results for an incorrect elapsed time.", 0),
              0u);
}

TEST_F(InitialConditionDialogsTest, FileDialogOffersTheTypesFilesAndStaysOpenOnARefusal) {
    SetStartStep(2);
    WriteStepFile("qh", 1);
    WriteStepFile("qh", 2);
    CInitialConditionFileDialog chooser(Main(),
                                        {"Open Initial Conditions", "Head Files (*.qh*)|*.qh*|", 'h'});
    EXPECT_EQ(chooser.windowTitle().toStdString(), "Open Initial Conditions");
    EXPECT_EQ(chooser.nameFilters(), QStringList{QStringLiteral("Head Files (*.qh*)")});
    EXPECT_EQ(chooser.directory().absolutePath().toStdString(), folder.Path());

    chooser.show();
    chooser.selectFile(QString::fromStdString(folder.File("cover.qh02")));
    chooser.accept();
    EXPECT_TRUE(chooser.isVisible());  // refused: the user chooses again
    EXPECT_EQ(chooser.result(), 0);
    ASSERT_EQ(sink->Count(), 1u);
    chooser.selectFile(QString::fromStdString(folder.File("cover.qh01")));
    chooser.accept();
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_EQ(chooser.selectedFiles(), QStringList{QString::fromStdString(folder.File("cover.qh01"))});
    EXPECT_EQ(sink->Count(), 1u);
}

TEST(QtNameFiltersTest, TableFiltersBecomeQtFilters) {
    struct Case {
        const char* filter;
        QStringList expected;
    };
    const Case cases[] = {
        {"PELLORA Files (*.qnz,*.qnd)  |*.qnz;*.qnd|", {"PELLORA Files (*.qnz *.qnd)"}},
        {"Head Files (*.qh*)|*.qh*|", {"Head Files (*.qh*)"}},
        {"ZELMAR PWP Files (*.u*)|*.u*|All Files|*.*|", {"ZELMAR PWP Files (*.u*)", "All Files (*.*)"}},
        {"", {}},
        {"no patterns", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(QtNameFilters(c.filter), c.expected) << c.filter;
}

}  // namespace
