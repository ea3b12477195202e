// The Analysis Settings dialog of the definition program, driven offscreen by its ids: the pages store
// into the model when they are left and on OK, Cancel takes everything back, and each page checks,
// enables and computes what it shows.

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefineCommands.h"
#include "editor/ui/DefineTables.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "framework/ModelMemberFiles.h"
#include "framework/TempFolder.h"
#include "framework/ui/OfficeFileDialogs.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;
using pellora::Dialog;

namespace {

// Checks the dialog through the model it edits: a test prepares Model() and the remembered tab,
// opens the dialog, types and clicks in its pages, then reads back the model, the recorded
// messages and the undo count. The model is written during the session and not just at OK, so the
// order of typing, changing tab and pressing OK or Cancel is part of what each test checks. A
// change of tab can be refused, which is why tests read the current tab afterwards. The
// enumerators are tab indices and must keep the order of the tabs. The start-step tests also need
// a data file and head files on disk, written before the dialog opens.
enum Tab { kProjectIdTab, kTypeTab, kControlTab, kConvergenceTab, kTimeTab };

// Holds one dialog at a time, created directly from its template and not through the menu command,
// so that a test can act on it step by step. OK and Cancel only end the dialog; the object stays
// until Close, which lets a test ask isEnded() afterwards.
class AnalysisSettingsDialogTest : public DefineWindowTest {
protected:
    // The remembered tab belongs to the application and outlives a dialog, so it is set back to
    // the first tab here; otherwise the tab a test opens on would depend on the test before it.
    void SetUp() override {
        DefineWindowTest::SetUp();
        ASSERT_TRUE(Open());
        TheDefineApplication().analysisSettingsTab = 0;
    }
    // The dialog goes first, while the frame and the model it uses are still there. The empty
    // chooser replaces one that may hold references to a finished test's local variables.
    void TearDown() override {
        Close();
        InstallOfficeFileChooser({});
        TheUndoRedo().Reset();
        DefineWindowTest::TearDown();
    }

    // Closes an earlier dialog first, so a Dialog& obtained from Page before this call must not be
    // used after it.
    Dialog& OpenDialog() {
        Close();
        dialog_ = Dialog::Create(IDD_ANALYSIS_SETTINGS, TheDefineFrame(),
                                 *DefineDialogProcedure(IDD_ANALYSIS_SETTINGS), pellora::DialogMode::Modal);
        EXPECT_NE(dialog_, nullptr);
        return *dialog_;
    }
    // Does no harm when no dialog is open: it then only runs the pending events. The pointer is
    // cleared before the events run, so nothing handled there can reach the disposed dialog
    // through dialog_.
    void Close() {
        if (dialog_) dialog_->dispose();
        dialog_ = nullptr;
        ProcessEvents();
    }
    // Searches all pages, hidden ones included, so a test can hold a page while another tab is
    // shown. For an unknown id it records a failure and returns the outer dialog, because a
    // reference has to refer to something.
    Dialog& Page(int templateId) {
        for (Dialog* page : dialog_->findChildren<Dialog*>())
            if (page->templateId() == templateId) return *page;
        ADD_FAILURE() << "no page " << templateId;
        return *dialog_;
    }
    // Asks isHidden and not isVisible: a child widget counts as visible only when its parents are
    // shown too, while isHidden tells the pages apart even if the dialog itself is not on screen.
    // Returns 0 when every page is hidden.
    int ShownTemplate() {
        for (Dialog* page : dialog_->findChildren<Dialog*>())
            if (!page->isHidden()) return page->templateId();
        return 0;
    }
    // This is a request, not a certainty: a page with a bad value keeps its tab. Compare Tab()
    // afterwards where that matters.
    void Choose(int tab) { dialog_->tabs(IDC_ANALYSIS_TABS).choose(tab); }
    int Tab() { return dialog_->tabs(IDC_ANALYSIS_TABS).currentIndex(); }
    void Ok() { dialog_->button(pellora::IDOK).click(); }
    void Cancel() { dialog_->button(pellora::IDCANCEL).click(); }
    // Only sets the text. Checking and storing come later, when the page is left, OK is pressed or
    // one of the page's buttons reads the field.
    static void Type(Dialog& page, int id, const std::string& text) { page.edit(id).setText(text); }

    Dialog* dialog_ = nullptr;
};

TEST_F(AnalysisSettingsDialogTest, TheMenuCommandOpensTheDialogOnItsFirstTabWithEveryPage) {
    // Set when the callback has run. Without checking it, a command that opened nothing would
    // pass, since the expectations on the tabs are inside the callback.
    bool seen = false;
    std::vector<std::string> titles;
    WhenDialogShows(
        IDD_ANALYSIS_SETTINGS,
        [&](Dialog& dialog) {
            const pellora::TabsHandle tabs = dialog.tabs(IDC_ANALYSIS_TABS);
            auto* widget = qobject_cast<QTabWidget*>(tabs.widget());
            for (int i = 0; i < tabs.count(); ++i) titles.push_back(widget->tabText(i).toStdString());
            EXPECT_EQ(tabs.currentIndex(), 0);
            dialog.button(pellora::IDCANCEL).click();
        },
        &seen);
    DefineOnCmdMsg(ID_KEYIN_ANALYSIS);
    ASSERT_TRUE(seen);
    EXPECT_EQ(titles, (std::vector<std::string>{"Project ID", "Type", "Control", "Convergence", "Time"}));
}

TEST_F(AnalysisSettingsDialogTest, CancelTakesBackWhatALeftPageStoredAndTheDialogReopensOnTheLastTab) {
    std::strcpy(Model().analysis.title, "Dam");
    // Cleared before opening, so that the check after Cancel shows the model is left unmodified
    // although a page had stored its title.
    Model().modified = 0;
    OpenDialog();
    Type(Page(IDD_ANALYSIS_PROJECT_ID), IDC_PROJECT_TITLE, "Levee");
    Choose(kTypeTab);
    EXPECT_STREQ(Model().analysis.title, "Levee") << "leaving the page stored it";
    EXPECT_EQ(ShownTemplate(), IDD_ANALYSIS_TYPE);
    Cancel();
    EXPECT_TRUE(dialog_->isEnded());
    EXPECT_STREQ(Model().analysis.title, "Dam");
    EXPECT_EQ(Model().modified, 0);

    OpenDialog();
    // Cancel restores the model but not the remembered tab: the new dialog opens on Type, the tab
    // that was shown when the last one was cancelled.
    EXPECT_EQ(Tab(), kTypeTab);
    EXPECT_EQ(ShownTemplate(), IDD_ANALYSIS_TYPE);
}

TEST_F(AnalysisSettingsDialogTest, OkStoresEveryPageAsOneUndoStep) {
    OpenDialog();
    // Counted with the dialog already open. Two pages are left on the way and each is stored then,
    // yet the count after OK may be higher by one only, and a single Undo must bring back the
    // steady-state type.
    const int undo = TheUndoRedo().GetUndoCount();
    Type(Page(IDD_ANALYSIS_PROJECT_ID), IDC_PROJECT_COMMENTS, std::string(85, 'c'));
    Choose(kTypeTab);
    Page(IDD_ANALYSIS_TYPE).check(IDC_TYPE_TRANSIENT).click();
    Choose(kConvergenceTab);
    Type(Page(IDD_ANALYSIS_CONVERGENCE), IDC_CONV_ITERATIONS, "75");
    Ok();
    EXPECT_TRUE(dialog_->isEnded());
    // Of the 85 characters typed, 79 are kept: a comment that is too long is cut without refusing
    // OK.
    EXPECT_EQ(std::string(Model().analysis.comments), std::string(79, 'c'));
    EXPECT_EQ(Model().analysis.analysisType, kTransientAnalysis);
    EXPECT_EQ(Model().convergence.maxIterations, 75);
    EXPECT_EQ(Model().modified, 1);
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), undo + 1);
    TheUndoRedo().Undo();
    EXPECT_EQ(Model().analysis.analysisType, kSteadyStateAnalysis);
}

TEST_F(AnalysisSettingsDialogTest, ProjectIdListsTheCurrentSettings) {
    Model().analysis.analysisType = kConsolidationAnalysis;
    Model().analysis.analysisView = kAxisymmetricView;
    OpenDialog();
    const std::vector<std::string> lines = Page(IDD_ANALYSIS_PROJECT_ID).list(IDC_PROJECT_SETTINGS).items();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "File Name\t(untitled)");
    EXPECT_EQ(lines[3], "Analysis Type\tConsolidation");
    EXPECT_EQ(lines[4], "Analysis View\tAxisymmetric");
    // Confirming without touching the Type page keeps a type it does not offer.
    Ok();
    EXPECT_EQ(Model().analysis.analysisType, kConsolidationAnalysis);
    EXPECT_EQ(Model().analysis.analysisView, kAxisymmetricView);
}

// Leaving the page and pressing OK apply the same checks, so each bad case tries both. The rate
// limits are inclusive: 1 and 2 pass, 0.5 and 2.5 do not. With a maximum of 2 and a minimum of 0
// the order of the two is right, so it is the rule that values be positive that refuses the page.
TEST_F(AnalysisSettingsDialogTest, ConvergenceRefusesToBeLeftUntilTheConductivityChangeIsSound) {
    TheDefineApplication().analysisSettingsTab = kConvergenceTab;
    OpenDialog();
    Dialog& page = Page(IDD_ANALYSIS_CONVERGENCE);
    struct Case {
        const char *max, *min, *rate;
        const char* message;  // empty: accepted
    } cases[] = {
        {"1", "2", "1.1", "Maximum change must be greater than minimum change."},
        {"2", "1", "2.5", "The rate of change must be between 1 and 2."},
        {"2", "1", "0.5", "The rate of change must be between 1 and 2."},
        {"2", "0", "1.5", "Data value must be a valid floating point number > 0."},
        {"2", "1", "1", ""},
        {"2", "1", "2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.max) + " " + c.min + " " + c.rate);
        // A refused case leaves the message from its OK in the sink, so it is emptied before the
        // next case compares the whole list.
        sink_->Clear();
        Type(page, IDC_CONV_MAX_K_CHANGE, c.max);
        Type(page, IDC_CONV_MIN_K_CHANGE, c.min);
        Type(page, IDC_CONV_K_CHANGE_RATE, c.rate);
        Choose(kTimeTab);
        if (*c.message) {
            EXPECT_EQ(sink_->Texts(), std::vector<std::string>{c.message});
            EXPECT_EQ(Tab(), kConvergenceTab);
            Ok();
            EXPECT_FALSE(dialog_->isEnded());
        } else {
            EXPECT_TRUE(sink_->Texts().empty());
            EXPECT_EQ(Tab(), kTimeTab);
            EXPECT_FLOAT_EQ(Model().convergence.kChangeRate, std::stof(c.rate));
            // An accepted case has moved on to Time; going back lets the next case try to leave
            // Convergence again.
            Choose(kConvergenceTab);
        }
    }
}

TEST_F(AnalysisSettingsDialogTest, ConvergenceSolverFieldsFollowTheIterativeSolver) {
    TheDefineApplication().analysisSettingsTab = kConvergenceTab;
    OpenDialog();
    Dialog& page = Page(IDD_ANALYSIS_CONVERGENCE);
    EXPECT_FALSE(page.control(IDC_CONV_SOLVER_ITERATIONS).isEnabled());
    page.check(IDC_CONV_ITERATIVE).click();
    EXPECT_TRUE(page.control(IDC_CONV_SOLVER_TOLERANCE).isEnabled());
    Ok();
    EXPECT_EQ(Model().convergence.iterativeSolver, 1);
}

// Five texts are refused for different reasons: no number, zero, a fraction that must not be cut
// to 2, a negative number, and 3000000000, which is above 2147483647, the largest 32-bit int.
// After each the model still has its 10 regions. The field can be edited only while ground
// freezing is checked.
TEST_F(AnalysisSettingsDialogTest, GaussRegionsMustBeAPositiveWholeNumberBeforeThePageIsLeft) {
    TheDefineApplication().analysisSettingsTab = kControlTab;
    OpenDialog();
    Dialog& page = Page(IDD_ANALYSIS_CONTROL);
    EXPECT_FALSE(page.control(IDC_CONTROL_GAUSS_REGIONS).isEnabled());
    page.check(IDC_CONTROL_FREEZING).click();
    EXPECT_TRUE(page.control(IDC_CONTROL_GAUSS_REGIONS).isEnabled());
    for (const char* bad : {"abc", "0", "2.5", "-4", "3000000000"}) {
        SCOPED_TRACE(bad);
        sink_->Clear();
        Type(page, IDC_CONTROL_GAUSS_REGIONS, bad);
        Choose(kTimeTab);
        EXPECT_EQ(Tab(), kControlTab);
        EXPECT_EQ(sink_->Texts(), std::vector<std::string>{"Data value must be an integer > 0."});
        EXPECT_EQ(Model().analysis.gaussRegions, 10);
    }
    Type(page, IDC_CONTROL_GAUSS_REGIONS, "250000");
    Choose(kTimeTab);
    EXPECT_EQ(Tab(), kTimeTab);
    EXPECT_EQ(Model().analysis.gaussRegions, 250000);
    EXPECT_EQ(Model().analysis.groundFreezing, 1);

    // Without ground freezing a bad text cannot be mended in the field, and goes back to the value.
    Choose(kControlTab);
    // Typed while the field is still enabled; the next click disables it with the bad text inside.
    // OK must then succeed without a message and keep the 250000 stored earlier.
    Type(page, IDC_CONTROL_GAUSS_REGIONS, "x");
    page.check(IDC_CONTROL_FREEZING).click();
    sink_->Clear();
    Ok();
    EXPECT_TRUE(dialog_->isEnded());
    EXPECT_TRUE(sink_->Texts().empty());
    EXPECT_EQ(Model().analysis.gaussRegions, 250000);
    EXPECT_EQ(Model().analysis.groundFreezing, 0);
}

TEST_F(AnalysisSettingsDialogTest, ControlPageRunoffGasAndThePlanViewWarning) {
    TheDefineApplication().analysisSettingsTab = kControlTab;
    OpenDialog();
    Dialog& page = Page(IDD_ANALYSIS_CONTROL);
    EXPECT_TRUE(page.check(IDC_CONTROL_RUNOFF).isChecked());
    // Choosing the axisymmetric view both clears and disables the runoff box, so a model that had
    // runoff on ends with 0 after OK.
    page.check(IDC_CONTROL_AXISYMMETRIC).click();
    EXPECT_FALSE(page.check(IDC_CONTROL_RUNOFF).isChecked());
    EXPECT_FALSE(page.control(IDC_CONTROL_RUNOFF).isEnabled());
    page.check(IDC_CONTROL_GAS).click();
    // Switching gas diffusion on selects oxygen by itself; choosing radon afterwards is what
    // stores 2.
    EXPECT_TRUE(page.check(IDC_CONTROL_OXYGEN).isChecked());
    page.check(IDC_CONTROL_RADON).click();
    Ok();
    EXPECT_EQ(Model().analysis.analysisView, kAxisymmetricView);
    EXPECT_EQ(Model().analysis.runoff, 0);
    EXPECT_EQ(Model().analysis.gasDiffusion, 2);

    // A plan-view model with a unit flux on an edge: Cancel in the warning keeps the plan view.
    Model().analysis.analysisView = kPlanView;
    Model().edges.SetCount(1);
    Model().edges[0] = DefineEdge{};
    Model().edges[0].hasWaterFlux = 1;
    Model().edges[0].waterFlux = 0.1f;
    struct Case {
        int answer;
        int view;
        int flux;
    } cases[] = {{pellora::IDCANCEL, kPlanView, 1}, {pellora::IDOK, kTwoDimensionalView, 0}};
    // The order of the cases matters, as both work on the same model. Cancel comes first and
    // leaves plan view and flux in place, so the OK case starts from the same state and then
    // removes the flux.
    for (const Case& c : cases) {
        OpenDialog();
        Dialog& control = Page(IDD_ANALYSIS_CONTROL);
        // The page shows neither of these two views as chosen for a plan-view model, so the click
        // below is a real change of view and brings up the warning.
        EXPECT_FALSE(control.check(IDC_CONTROL_TWO_DIMENSIONAL).isChecked());
        EXPECT_FALSE(control.check(IDC_CONTROL_AXISYMMETRIC).isChecked());
        control.check(IDC_CONTROL_TWO_DIMENSIONAL).click();
        sink_->Clear();
        // The answer has to be given in advance, because the warning is raised and answered inside
        // Ok().
        sink_->Answer(c.answer);
        Ok();
        ASSERT_EQ(sink_->Texts(),
                  std::vector<std::string>{"Switching to or from Plan View\nwill remove all q boundaries."});
        EXPECT_EQ(Model().analysis.analysisView, c.view);
        EXPECT_EQ(Model().edges[0].hasWaterFlux, c.flux);
    }
}

// A row shows number, increment, elapsed time and whether it is saved. Each increment is the
// previous one times the factor, limited by the cap: from 1 by 2 with cap 3 come 1, 2, 3, 3 and
// the times 1, 3, 6, 9. The first increment is not capped: 5 with cap 3 gives 5, 3, 3. Saving from
// step 3 with multiple 2 marks steps 3 and 5 out of six.
TEST_F(AnalysisSettingsDialogTest, TimeGeneratorRowsCapAndSavingPattern) {
    TheDefineApplication().analysisSettingsTab = kTimeTab;
    OpenDialog();
    Dialog& page = Page(IDD_ANALYSIS_TIME);
    EXPECT_EQ(page.control(IDC_TIME_CAP).text(), "none");
    EXPECT_FALSE(page.control(IDC_TIME_CAP).isEnabled());
    EXPECT_FALSE(page.control(IDC_TIME_ADAPTIVE).isEnabled()) << "a steady-state model";
    struct Case {
        const char *count, *start, *increment, *factor, *cap, *saveStart, *multiple;
        std::vector<std::string> rows;
    } cases[] = {
        {"4",
         "0",
         "1",
         "2",
         nullptr,
         "1",
         "1",
         {"    1\t1\t1\tYes", "    2\t2\t3\tYes", "    3\t4\t7\tYes", "    4\t8\t15\tYes"}},
        {"4",
         "0",
         "1",
         "2",
         "3",
         "1",
         "1",
         {"    1\t1\t1\tYes", "    2\t2\t3\tYes", "    3\t3\t6\tYes", "    4\t3\t9\tYes"}},
        {"3", "0", "5", "2", "3", "1", "1", {"    1\t5\t5\tYes", "    2\t3\t8\tYes", "    3\t3\t11\tYes"}},
        {"6",
         "0",
         "1",
         "1",
         nullptr,
         "3",
         "2",
         {"    1\t1\t1\tNo", "    2\t1\t2\tNo", "    3\t1\t3\tYes", "    4\t1\t4\tNo", "    5\t1\t5\tYes",
          "    6\t1\t6\tNo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.count) + " steps by " + c.factor +
                     (c.cap ? std::string(" cap ") + c.cap : ""));
        Type(page, IDC_TIME_COUNT, c.count);
        Type(page, IDC_TIME_START, c.start);
        Type(page, IDC_TIME_INITIAL_INCREMENT, c.increment);
        Type(page, IDC_TIME_FACTOR, c.factor);
        Type(page, IDC_TIME_SAVE_START, c.saveStart);
        Type(page, IDC_TIME_SAVE_MULTIPLE, c.multiple);
        // The box keeps its state from the case before, and a click toggles it, so it is clicked
        // only when it differs from what this case needs. The cap is typed after that, once its
        // field is in use.
        if (page.check(IDC_TIME_CAPPED).isChecked() != (c.cap != nullptr))
            page.check(IDC_TIME_CAPPED).click();
        if (c.cap) Type(page, IDC_TIME_CAP, c.cap);
        page.button(IDC_TIME_GENERATE).click();
        EXPECT_EQ(page.list(IDC_TIME_STEPS).items(), c.rows);
    }
    Ok();
    // What OK stores is the list of the last case: six steps of 1, ending at time 6, with step 3
    // saved and step 4 not.
    ASSERT_EQ(Model().time.steps.Count(), 6u);
    EXPECT_FLOAT_EQ(Model().time.steps[5].elapsed, 6.0f);
    EXPECT_EQ(Model().time.steps[2].save, 1);
    EXPECT_EQ(Model().time.steps[3].save, 0);
    EXPECT_EQ(Model().time.maxIncrement, 0.0f) << "Max Inc. Size unchecked";
    EXPECT_EQ(Model().time.generateCount, 6);
}

// Starts from increments 1, 2, 4 with times 1, 3, 7. Each edit renumbers the rows and adds the
// elapsed times up again: inserting 10 at row 2 gives 1, 11, 13, 17, and copying 0.5 over row 3
// gives 1, 11, 11.5, 15.5.
TEST_F(AnalysisSettingsDialogTest, TimeRowsCopyInsertAndDelete) {
    TheDefineApplication().analysisSettingsTab = kTimeTab;
    OpenDialog();
    Dialog& page = Page(IDD_ANALYSIS_TIME);
    Type(page, IDC_TIME_COUNT, "3");
    Type(page, IDC_TIME_FACTOR, "2");
    page.button(IDC_TIME_GENERATE).click();
    pellora::ListHandle list = page.list(IDC_TIME_STEPS);

    list.choose(1);
    EXPECT_EQ(page.control(IDC_TIME_STEP_NUMBER).text(), "2");
    EXPECT_EQ(page.control(IDC_TIME_STEP_INCREMENT).text(), "2");
    Type(page, IDC_TIME_STEP_INCREMENT, "10");
    page.combo(IDC_TIME_STEP_SAVE).choose(1);
    page.button(IDC_TIME_INSERT).click();
    EXPECT_EQ(list.items(), (std::vector<std::string>{"    1\t1\t1\tYes", "    2\t10\t11\tNo",
                                                      "    3\t2\t13\tYes", "    4\t4\t17\tYes"}));
    EXPECT_EQ(list.selectedIndices(), std::vector<int>{1});

    // Copy writes to the row whose number is in the field, here 3, although row 2 is the one
    // selected. The save choice is still No from the insertion, so row 3 becomes No too.
    Type(page, IDC_TIME_STEP_NUMBER, "3");
    Type(page, IDC_TIME_STEP_INCREMENT, "0.5");
    page.button(IDC_TIME_COPY).click();
    EXPECT_EQ(list.items(), (std::vector<std::string>{"    1\t1\t1\tYes", "    2\t10\t11\tNo",
                                                      "    3\t0.5\t11.5\tNo", "    4\t4\t15.5\tYes"}));

    sink_->Clear();
    Type(page, IDC_TIME_STEP_INCREMENT, "0");
    page.button(IDC_TIME_COPY).click();
    EXPECT_EQ(sink_->Texts(),
              std::vector<std::string>{"Data value must be a valid floating point number > 0."});
    EXPECT_EQ(list.count(), 4);

    // Two rows selected: no single row to copy; Delete removes both and stores the rest at once.
    list.setSelected(-1, false);
    list.setSelected(0, true);
    list.setSelected(2, true);
    // The selection was changed from code, so the notice is sent by hand to make the page look at
    // it again and disable Copy.
    page.sendCommand(IDC_TIME_STEPS, 0, {}, pellora::Notify::SelectionChange);
    EXPECT_FALSE(page.control(IDC_TIME_COPY).isEnabled());
    page.button(IDC_TIME_DELETE).click();
    EXPECT_EQ(list.items(), (std::vector<std::string>{"    1\t10\t10\tNo", "    2\t4\t14\tYes"}));
    EXPECT_TRUE(page.control(IDC_TIME_INSERT).isEnabled());
    // Read before OK or Cancel: Delete has already stored the two remaining rows, with times 10
    // and 10 + 4 = 14. Cancel then returns to the empty table the dialog was opened on.
    ASSERT_EQ(Model().time.steps.Count(), 2u);
    EXPECT_FLOAT_EQ(Model().time.steps[1].elapsed, 14.0f);
    Cancel();
    EXPECT_EQ(Model().time.steps.Count(), 0u) << "Cancel takes even a deleted row back";
}

// While adaptive stepping is on, a minimum increment of 0 keeps the Time page from being left.
// Changing the type to steady on another page must reach this one: on return the box is cleared
// and disabled along with its fields. The minimum of 0.1 stored earlier is kept all the same.
TEST_F(AnalysisSettingsDialogTest, AdaptiveSteppingIsOfferedForTransientAnalysesOnly) {
    Model().analysis.analysisType = kTransientAnalysis;
    Model().time.adaptive = 1;
    TheDefineApplication().analysisSettingsTab = kTimeTab;
    OpenDialog();
    Dialog& time = Page(IDD_ANALYSIS_TIME);
    EXPECT_TRUE(time.control(IDC_TIME_ADAPTIVE).isEnabled());
    EXPECT_TRUE(time.control(IDC_TIME_HEAD_CHANGE).isEnabled());
    sink_->Clear();
    Type(time, IDC_TIME_MIN_INCREMENT, "0");
    Choose(kTypeTab);
    EXPECT_EQ(Tab(), kTimeTab);
    EXPECT_EQ(sink_->Texts(),
              std::vector<std::string>{"Data value must be a valid floating point number > 0."});
    Type(time, IDC_TIME_MIN_INCREMENT, "0.1");
    Choose(kTypeTab);
    Page(IDD_ANALYSIS_TYPE).check(IDC_TYPE_STEADY).click();
    Choose(kTimeTab);
    EXPECT_FALSE(time.control(IDC_TIME_ADAPTIVE).isEnabled());
    EXPECT_FALSE(time.check(IDC_TIME_ADAPTIVE).isChecked());
    EXPECT_FALSE(time.control(IDC_TIME_HEAD_CHANGE).isEnabled());
    Ok();
    EXPECT_EQ(Model().time.adaptive, 0);
    EXPECT_FLOAT_EQ(Model().time.minIncrement, 0.1f);
}

// A transient data file of five steps as its last run saved them, with the head files of `withResults`.
class StartStepPageTest : public AnalysisSettingsDialogTest {
protected:
    // Writes five steps with increment k and elapsed time k(k+1)/2, that is 1, 3, 6, 10, 15. Only
    // the file's save flags follow `saved`; the model's table is the same on every call, so
    // differences in what the page offers come from the files. Existing head files are not
    // removed, and the "0" before the step number suits one-digit steps only.
    void Prepare(const std::vector<int>& saved, const std::vector<int>& withResults) {
        std::string text = "ANALYSIS\n2 1\nTIME 5\n";
        for (int k = 1; k <= 5; ++k) {
            const bool save = std::find(saved.begin(), saved.end(), k) != saved.end();
            text += std::to_string(k) + " " + std::to_string(k) + " " + std::to_string(k * (k + 1) / 2) +
                    " " + (save ? "1" : "0") + "\n";
        }
        folder_.Write("dam.qnd", text);
        for (int step : withResults) folder_.Write("dam.qh0" + std::to_string(step), "heads\n");
        Model().dataFilePath = folder_.File("dam.qnd");
        Model().analysis.analysisType = kTransientAnalysis;
        Model().analysis.startStep = 0;
        TimeStepTable& steps = Model().time.steps;
        steps.SetCount(5);
        for (int k = 1; k <= 5; ++k) steps[k - 1] = TimeStep{static_cast<float>(k), k * (k + 1) / 2.0f, 1, 0};
        TheDefineApplication().analysisSettingsTab = kTypeTab;
    }
    std::vector<std::string> Items(Dialog& page, int id) {
        std::vector<std::string> items;
        pellora::ComboHandle combo = page.combo(id);
        for (int i = 0; i < combo.count(); ++i) items.push_back(combo.itemText(i));
        return items;
    }
    TempFolder folder_;
};

// Builds the text of one start-step entry: the step, then two right-aligned columns 20 wide with a
// space between them. The result is 43 characters for a two-digit step, well inside the buffer.
std::string Item(const char* step, const char* increment, const char* elapsed) {
    char text[80];
    std::snprintf(text, sizeof text, "%s%20s %20s", step, increment, elapsed);
    return text;
}

// Step 1 is offered in every case, and step k + 1 when step k is both saved in the file and has
// its head file. With 1 and 2 saved but results for 2 and 3, only step 2 has both, so the list is
// 1 and 3. Step 6 does not exist in the table: it repeats the last increment of 5, giving 15 + 5 =
// 20.
TEST_F(StartStepPageTest, OffersTheStepsAfterSavedStepsWithResults) {
    struct Case {
        std::vector<int> saved, withResults;
        std::vector<std::string> items;
    } cases[] = {
        {{1, 2},
         {1, 2},
         {Item("01", "1.0000E+00", "1.0000E+00"), Item("02", "2.0000E+00", "3.0000E+00"),
          Item("03", "3.0000E+00", "6.0000E+00")}},
        // All saved: a start after the last step, one increment on.
        {{1, 2, 3, 4, 5},
         {1, 2, 3, 4, 5},
         {Item("01", "1.0000E+00", "1.0000E+00"), Item("02", "2.0000E+00", "3.0000E+00"),
          Item("03", "3.0000E+00", "6.0000E+00"), Item("04", "4.0000E+00", "1.0000E+01"),
          Item("05", "5.0000E+00", "1.5000E+01"), Item("06", "5.0000E+00", "2.0000E+01")}},
        // A saved step without its results, and results of a step the file does not save.
        {{1, 2}, {2, 3}, {Item("01", "1.0000E+00", "1.0000E+00"), Item("03", "3.0000E+00", "6.0000E+00")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.items.size()) + " items");
        // The folder serves all cases and Prepare only adds files, so head files left by the
        // previous case would add entries to this one.
        for (int step = 1; step <= 5; ++step)
            std::remove(folder_.File("dam.qh0" + std::to_string(step)).c_str());
        Prepare(c.saved, c.withResults);
        OpenDialog();
        Dialog& page = Page(IDD_ANALYSIS_TYPE);
        EXPECT_EQ(Items(page, IDC_TYPE_START_STEP), c.items);
        EXPECT_EQ(page.combo(IDC_TYPE_START_STEP).currentIndex(), 0) << "step 0 starts at 1";
        // Read before OK: opening the dialog has already turned the start step 0 into 1.
        EXPECT_EQ(Model().analysis.startStep, 1);
        // OpenDialog would close it as well, but only after Prepare had changed the model under a
        // dialog still open.
        Close();
    }
}

TEST_F(StartStepPageTest, ALaterStartContinuesFromTheDataFileItselfUnlessItsResultsAreGone) {
    Prepare({1, 2}, {1, 2});
    OpenDialog();
    Dialog& page = Page(IDD_ANALYSIS_TYPE);
    // The third entry is start step 3, which needs the results of step 2. The page therefore picks
    // the model's own data file and, in its list of saved steps, index 1, which is step 2. The
    // field shows the bare file name while the stored file has the full path.
    page.combo(IDC_TYPE_START_STEP).choose(2);
    EXPECT_EQ(page.control(IDC_TYPE_FILE_PATH).text(), "dam.qnd");
    EXPECT_EQ(Items(page, IDC_TYPE_FILE_STEP), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(page.combo(IDC_TYPE_FILE_STEP).currentIndex(), 1);
    Ok();
    EXPECT_EQ(Model().analysis.startStep, 3);
    const CMVOfficeFile& committed = TheModelMemberFiles().files[kInitialConditionsFile];
    EXPECT_EQ(committed.GetPath(), Model().dataFilePath);
    EXPECT_EQ(committed.GetCurrentStep(), 2);

    // The results of step 1 deleted meanwhile: choosing step 2 leaves the start step as it was.
    OpenDialog();
    // Deleted after the dialog was opened, so the list still offers step 2 and the missing file is
    // met only when it is chosen.
    std::remove(folder_.File("dam.qh01").c_str());
    Page(IDD_ANALYSIS_TYPE).combo(IDC_TYPE_START_STEP).choose(1);
    Ok();
    EXPECT_EQ(Model().analysis.startStep, 3);
}

TEST_F(StartStepPageTest, BrowsingToTheModelsOwnDataFileIsRefusedAndClearsTheFile) {
    Prepare({1, 2}, {1, 2});
    folder_.Write("other.qnd", "ANALYSIS\n2 1\nTIME 2\n1 1 1 1\n2 1 2 1\n");
    OpenDialog();
    Dialog& page = Page(IDD_ANALYSIS_TYPE);
    std::string asked;
    // The chooser replaces the system's file dialog, records the title and filter it was asked for
    // and returns a fixed path, so nothing waits for a user.
    InstallOfficeFileChooser(
        [&](QWidget*, const std::string& filter, const std::string& title, const std::string&) {
            asked = title + " | " + filter;
            return folder_.File("other.qnd");
        });
    page.button(IDC_TYPE_FILE_BROWSE).click();
    EXPECT_EQ(asked, "Select a PELLORA file | PELLORA Files|*.qnz;*.qnd|");
    EXPECT_EQ(page.control(IDC_TYPE_FILE_PATH).text(), "other.qnd");
    EXPECT_EQ(Items(page, IDC_TYPE_FILE_STEP), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(page.control(IDC_TYPE_FILE_STEP).isEnabled());

    InstallOfficeFileChooser([&](QWidget*, const std::string&, const std::string&, const std::string&) {
        return Model().dataFilePath;
    });
    sink_->Clear();
    page.button(IDC_TYPE_FILE_BROWSE).click();
    ASSERT_EQ(sink_->Count(), 1u);
    // rfind with position 0 can match only at the start, so this compares the beginning of the
    // message and leaves the rest of its text free.
    EXPECT_EQ(sink_->Texts()[0].rfind("Selected initial condition file is the same as the data file.", 0),
              0u);
    EXPECT_EQ(page.control(IDC_TYPE_FILE_PATH).text(), "");
    EXPECT_EQ(page.combo(IDC_TYPE_FILE_STEP).count(), 0);
    EXPECT_FALSE(page.control(IDC_TYPE_FILE_STEP).isEnabled());
    Ok();
    // The refusal empties the choice and does not fall back on other.qnd, and OK stores that empty
    // path.
    EXPECT_TRUE(TheModelMemberFiles().files[kInitialConditionsFile].GetPath().empty());
}

TEST_F(StartStepPageTest, SteadyStateDisablesTheStartAndTheFile) {
    Prepare({1, 2}, {1, 2});
    OpenDialog();
    Dialog& page = Page(IDD_ANALYSIS_TYPE);
    // Checked first, so that the disabled controls below are shown to be the effect of choosing
    // steady state.
    EXPECT_TRUE(page.control(IDC_TYPE_START_STEP).isEnabled());
    page.check(IDC_TYPE_STEADY).click();
    for (int id : {IDC_TYPE_START_STEP, IDC_TYPE_FILE_BROWSE, IDC_TYPE_FILE_CLEAR, IDC_TYPE_FILE_PATH,
                   IDC_TYPE_FILE_NOTE})
        EXPECT_FALSE(page.control(id).isEnabled()) << id;
}

}  // namespace

namespace {

// Pictures of every page of a transient model with time steps, left in the test's output folder to be
// looked at (at any scale the environment sets).
TEST_F(StartStepPageTest, EveryPageIsDrawn) {
    Prepare({1, 2}, {1, 2});
    std::strcpy(Model().analysis.title, "Embankment on clay");
    Model().time.adaptive = 1;
    bool seen = false;
    int saved = 0;
    WhenDialogShows(
        IDD_ANALYSIS_SETTINGS,
        [&](Dialog& dialog) {
            // File names by tab index, so they must stay in the order of the tabs.
            const char* names[] = {"project-id", "type", "control", "convergence", "time"};
            for (int tab = 0; tab < 5; ++tab) {
                dialog.tabs(IDC_ANALYSIS_TABS).choose(tab);
                // Lets the newly chosen page finish its layout and painting before its picture is
                // taken.
                ProcessEvents();
                const std::string path =
                    std::string(PELLORA_TEST_OUTPUT) + "/define-analysis-" + names[tab] + ".png";
                // Only pictures that were written are counted, so one that fails shows up as a
                // total below 5 after the dialog has closed.
                if (dialog.savePng(path)) ++saved;
            }
            dialog.button(pellora::IDCANCEL).click();
        },
        &seen);
    DefineOnCmdMsg(ID_KEYIN_ANALYSIS);
    ASSERT_TRUE(seen);
    EXPECT_EQ(saved, 5);
}

}  // namespace
