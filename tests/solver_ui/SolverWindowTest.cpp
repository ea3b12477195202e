// The solver's main window and run-control dialog, driven offscreen: the file lines, the enabling of
// buttons and menus by run state, a run seen mid-run (held by the pause) and at its end, Stop, the
// link requests held during a run, closing the window during a run, and a batch start that cannot run.

// Before Qt, whose "slots" keyword the model builder uses as a name.
#include "solver/DataFileText.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <cerrno>
#include <functional>
#include <future>
#include <set>
#include <thread>

#include "framework/TempFolder.h"
#include "platform/core/LinkTransport.h"
#include "platform/core/MessageSink.h"
#include "platform/core/ProfileStore.h"
#include "platform/qt/Dialog.h"
#include "platform/qt/Menus.h"
#include "platform/qt/QtUiBridge.h"
#include "resources/StringResources.h"
#include "solver/ConvergenceGraph.h"
#include "solver/RunBridge.h"
#include "solver/RunState.h"
#include "solver/SolverModelStore.h"
#include "solver/ui/ConvergenceGraphWindow.h"
#include "solver/ui/InitialConditionDialogs.h"
#include "solver/ui/RunDialog.h"
#include "solver/ui/SolverCommands.h"
#include "solver/ui/SolverLink.h"
#include "solver/ui/SolverWindow.h"
#include "support/DataFileColumns.h"
#include "support/LinkTestFolder.h"
#include "support/QtTestApplication.h"

using namespace std::chrono_literals;
using namespace pellora::test;

namespace {

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(PELLORA_FIXTURES) + "/solver/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A saturated strip 1 m long under a head held at its left end, in three saved steps with adaptive
// stepping: a transient run that writes the files a restart needs.
std::string AdaptiveStrip() {
    DataFileModel m = SaturatedStrip(4);
    m.steps = {{250.0, 250.0, 1}, {250.0, 500.0, 1}, {250.0, 750.0, 1}};
    m.adaptive = 1;
    m.maxChangePercent = 10.0;
    m.adaptiveMethod = 1;
    m.minimumIncrement = 7.0;
    return DataFileText(m);
}

class SolverWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallSolveStrings();
        ASSERT_TRUE(InstallSolveDialogs());
        folder.Write("dam.qnd", Fixture("steady_two_quads.qnd"));
        folder.Write("other.qnd", Fixture("steady_two_quads.qnd"));
        folder.Write("bad.qnd", Fixture("bad_version.qnd"));
        ASSERT_TRUE(OpenSolverWindows());
        sink->Clear();
        // A quit that an earlier case of this process posted would end a modal dialog's loop at once;
        // the program's own loop clears it.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    void TearDown() override {
        SetRunPaused(false);
        CloseSolverWindows();
        TheSolverApplication().partner = 0;
    }

    pellora::Dialog& RunDialog() { return *TheSolverApplication().runDialog; }
    QMenuBar* Menu() { return TheSolverApplication().mainWindow->Menu(); }

    bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
        return ProcessEventsUntil(done, limit);
    }

    std::vector<std::string> Iterations() { return RunDialog().list(IDC_ITERATION_LIST).items(); }

    // Ends the modal Graph Options once it shows (it is opened by a queued command): after `choose` has
    // set its fields, OK is clicked as the user clicks it, or the dialog is ended with `code`. False
    // when it did not show.
    bool EndGraphOptionsWhenShown(int code = pellora::IDCANCEL,
                                  const std::function<void(pellora::Dialog&)>& choose = {}) {
        bool shown = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* options = qobject_cast<pellora::Dialog*>(QApplication::activeModalWidget());
            if (options && options->templateId() == IDD_GRAPH_OPTIONS && !options->isEnded()) {
                shown = true;
                if (choose) choose(*options);
                if (code == pellora::IDOK)
                    options->button(pellora::IDOK).click();
                else
                    options->end(code);
            }
        });
        poll.start(5);
        WaitFor([&] { return shown; }, 5s);
        WaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 2s);
        return shown;
    }

    // Starts a run of the open file that holds at the calculation thread's first poll.
    void StartPausedRun() {
        SetRunPaused(true);
        RunDialog().button(kStartCommand).click();
        ASSERT_TRUE(IsComputing());
        ASSERT_TRUE(WaitFor([&] { return !Iterations().empty(); }));
    }

    void ResumeAndWaitForTheEnd() {
        SetRunPaused(false);
        ASSERT_TRUE(WaitFor([&] { return !IsComputing() && !SolverRun().thread.joinable(); }));
        WaitFor([] { return false; }, 50ms);  // the held messages that follow the end
    }

    struct Enabled {
        bool start, stop, halt, fileNew, open, exit;
    };
    Enabled Controls() {
        return {RunDialog().button(kStartCommand).isEnabled(), RunDialog().button(kStopCommand).isEnabled(),
                RunDialog().button(kHaltIterationCommand).isEnabled(), pellora::IsMenuItemEnabled(Menu(), kNewCommand),
                pellora::IsMenuItemEnabled(Menu(), kOpenDataFileCommand),
                pellora::IsMenuItemEnabled(Menu(), kExitCommand)};
    }

    pellora::test::ScopedLinkFolder linkFolder;
    std::shared_ptr<pellora::RecordingMessageSink> sink = std::make_shared<pellora::RecordingMessageSink>();
    pellora::ScopedMessageSink scopedSink{sink};
    TempFolder folder;
};

TEST_F(SolverWindowTest, OpenedFileFillsTheFileLinesTitleAndEnablesStart) {
    Enabled empty = Controls();
    EXPECT_FALSE(empty.start);
    EXPECT_FALSE(empty.stop);
    EXPECT_FALSE(empty.fileNew);
    EXPECT_TRUE(empty.open);
    EXPECT_EQ(TheSolverApplication().mainWindow->windowTitle().toStdString(), "PELLORA SOLVE - (untitled)");

    ASSERT_EQ(OpenChosenDataFile(folder.File("dam.qnd")), 1);
    EXPECT_EQ(RunDialog().label(157).text(), "Data File:");
    EXPECT_EQ(RunDialog().label(158).text(), "dam.qnd");
    EXPECT_EQ(RunDialog().label(160).text(), "(none)");
    EXPECT_EQ(RunDialog().label(161).text(), "Initial PWP File:");
    EXPECT_EQ(RunDialog().label(203).text(), "Start Time Step:");
    EXPECT_EQ(RunDialog().label(204).text(), "0  (Steady-State)");
    EXPECT_EQ(TheSolverApplication().mainWindow->windowTitle().toStdString(), "PELLORA SOLVE - dam.qnd");
    Enabled idle = Controls();
    EXPECT_TRUE(idle.start);
    EXPECT_FALSE(idle.stop);
    EXPECT_FALSE(idle.halt);
    EXPECT_TRUE(idle.fileNew);
    EXPECT_TRUE(idle.exit);
    EXPECT_FALSE(RunDialog().button(kGraphCommand).isEnabled());  // a steady file without a log

    // File New empties it all again.
    ASSERT_TRUE(pellora::TriggerMenuItem(Menu(), kNewCommand));
    WaitFor([] { return false; }, 20ms);
    EXPECT_EQ(RunDialog().label(158).text(), "");
    EXPECT_FALSE(RunDialog().button(kStartCommand).isEnabled());
    EXPECT_EQ(TheSolverApplication().mainWindow->windowTitle().toStdString(), "PELLORA SOLVE - (untitled)");
}

TEST_F(SolverWindowTest, FileThatCannotBeReadIsReportedOnceAndLeavesTheSolverEmpty) {
    EXPECT_EQ(OpenChosenDataFile(folder.File("bad.qnd")), 0);
    EXPECT_EQ(sink->Count(), 1u);
    EXPECT_EQ(RunDialog().label(158).text(), "");
    EXPECT_FALSE(RunDialog().button(kStartCommand).isEnabled());

    // The same file through the link's open request: one message, and no run can start.
    sink->Clear();
    SolverWindowProc(SolverMessage{SolverMessageId(kOpenFileMessageText), 0, 0, folder.File("bad.qnd")});
    WaitFor([] { return false; }, 30ms);
    EXPECT_EQ(sink->Count(), 1u);
    EXPECT_TRUE(SolverStore().currentDataFile.empty());
}

TEST_F(SolverWindowTest, RunDialogMidRunAndAtItsEnd) {
    ASSERT_EQ(OpenChosenDataFile(folder.File("dam.qnd")), 1);
    StartPausedRun();
    EXPECT_EQ(Iterations().front(), "Solving...");
    Enabled running = Controls();
    EXPECT_FALSE(running.start);
    EXPECT_TRUE(running.stop);
    EXPECT_TRUE(running.halt);
    EXPECT_FALSE(running.fileNew);
    EXPECT_FALSE(running.open);
    EXPECT_FALSE(running.exit);
    EXPECT_TRUE(RunDialog().button(kGraphCommand).isEnabled());
    EXPECT_EQ(RunDialog().label(1002).image(), "PELLORA2_RUNNING");

    const std::string png = std::string(PELLORA_TEST_OUTPUT) + "/run_dialog_mid_run.png";
    ASSERT_TRUE(RunDialog().savePng(png));
    QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), RunDialog().size());
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 3u);  // text, lists and buttons, not an empty picture

    ResumeAndWaitForTheEnd();
    std::vector<std::string> lines = Iterations();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "Solving...");
    EXPECT_EQ(lines.back(), "Done.");
    EXPECT_NE(lines[1].find('\t'), std::string::npos);  // step, review, iteration, residual
    EXPECT_TRUE(std::filesystem::exists(folder.File("dam.qh00")));
    EXPECT_TRUE(std::filesystem::exists(folder.File("dam.qm00")));
    Enabled after = Controls();
    EXPECT_TRUE(after.start);
    EXPECT_FALSE(after.stop);
    EXPECT_TRUE(after.fileNew);
    EXPECT_EQ(RunDialog().label(1002).image(), "PELLORA2_RUNNING2");
    ASSERT_TRUE(RunDialog().savePng(std::string(PELLORA_TEST_OUTPUT) + "/run_dialog_done.png"));
}

TEST_F(SolverWindowTest, GraphButtonOpensTheGraphWindowOnceAndComesBackWhenItCloses) {
    ASSERT_EQ(OpenChosenDataFile(folder.File("dam.qnd")), 1);
    StartPausedRun();
    RunDialog().button(kGraphCommand).click();
    ASSERT_NE(OpenGraphWindow(), nullptr);
    EXPECT_FALSE(RunDialog().button(kGraphCommand).isEnabled());  // one graph window at a time
    ResumeAndWaitForTheEnd();
    ASSERT_NE(OpenGraphWindow(), nullptr);
    EXPECT_EQ(Iterations().back(), "Done.");

    // Idle: the log is read again and Graph Options opens over the window to choose what to show. A
    // steady log holds one step, too few for a history: no box says so before the user has chosen.
    EXPECT_EQ(SendRunDialogCommand(kGraphCommand), 1);
    EXPECT_TRUE(EndGraphOptionsWhenShown());
    EXPECT_EQ(sink->Count(), 0u) << sink->Texts()[0];
    EXPECT_FALSE(pellora::IsMenuItemEnabled(OpenGraphWindow()->Menu(), kGraphUpdateCommand));
    OpenGraphWindow()->close();
    WaitFor([] { return false; }, 20ms);
    EXPECT_EQ(OpenGraphWindow(), nullptr);
    EXPECT_TRUE(RunDialog().button(kStartCommand).isEnabled());
}

// The lines of a run belong to its file: opening another file, or the same one again, starts empty.
TEST_F(SolverWindowTest, OpeningAFileEmptiesTheRunLists) {
    ASSERT_EQ(OpenChosenDataFile(folder.File("dam.qnd")), 1);
    StartPausedRun();
    ResumeAndWaitForTheEnd();
    for (const char* name : {"other.qnd", "dam.qnd"}) {
        SCOPED_TRACE(name);
        SendRunDialogCommand(kAppendBalanceLineCommand, 0, "1.0E-05");
        ASSERT_FALSE(Iterations().empty());
        ASSERT_EQ(OpenChosenDataFile(folder.File(name)), 1);
        EXPECT_TRUE(Iterations().empty());
        EXPECT_EQ(RunDialog().list(IDC_BALANCE_LIST).count(), 0);
        SendRunDialogCommand(kAppendIterationLineCommand, 0, "a line of the run");
    }
}

// A run sends a line at every iteration. A line after a quiet while is listed and drawn at once; the lines
// that follow it within the list's redraw while wait for its end (at most two drawings in any such while)
// and are then listed together, in order, and drawn.
TEST_F(SolverWindowTest, LinesOfABurstAreListedAndDrawnTogether) {
    ASSERT_EQ(OpenChosenDataFile(folder.File("dam.qnd")), 1);
    TheSolverApplication().mainWindow->show();
    auto* list = qobject_cast<QAbstractScrollArea*>(RunDialog().item(IDC_ITERATION_LIST));
    ASSERT_NE(list, nullptr);
    WaitFor([] { return false; }, 150ms);
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter;
    list->viewport()->installEventFilter(&counter);
    const auto start = std::chrono::steady_clock::now();
    constexpr int kLines = 60;
    for (int i = 1; i <= kLines; ++i) {
        SendRunDialogCommand(kAppendIterationLineCommand, 0, "1\t1\t" + std::to_string(i) + "\t1.0E-01");
        QCoreApplication::processEvents();
        if (i == 1) ASSERT_EQ(Iterations().size(), 1u);
        ASSERT_LE(Iterations().size(), static_cast<std::size_t>(i));
    }
    const auto burst = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    const int duringBurst = counter.paints;
    EXPECT_LE(duringBurst, 2 * (static_cast<int>(burst.count()) / 50 + 1)) << burst.count() << " ms";
    // Nothing is left waiting: the list is drawn again as soon as the while has passed.
    EXPECT_TRUE(WaitFor([&] { return list->updatesEnabled(); }, 1s));
    WaitFor([] { return false; }, 100ms);
    EXPECT_GE(counter.paints, 1);
    const std::vector<std::string> lines = Iterations();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kLines));
    for (int i = 1; i <= kLines; ++i)
        EXPECT_EQ(lines[static_cast<std::size_t>(i - 1)], "1\t1\t" + std::to_string(i) + "\t1.0E-01");
    // Drawn again, the list shows its last line, though it took the burst's lines while not drawn.
    auto* widget = qobject_cast<QListWidget*>(list);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->viewport()->rect().contains(widget->visualItemRect(widget->item(kLines - 1))));
    list->viewport()->removeEventFilter(&counter);
}

// A graph window kept open after the run keeps the run's last picture. The run's data are gone with it,
// so Update cannot blank the window: after a transient run the window reads the log, as Graph would,
// and Update redraws it; after a steady run there is nothing to draw again and Update is grey.
TEST_F(SolverWindowTest, UpdateOnAGraphKeptOpenAfterTheRunNeverBlanksIt) {
    folder.Write("strip.qnd", AdaptiveStrip());
    for (const char* name : {"dam.qnd", "strip.qnd"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(OpenChosenDataFile(folder.File(name)), 1);
        StartPausedRun();
        RunDialog().button(kGraphCommand).click();
        ResumeAndWaitForTheEnd();
        CConvergenceGraphWindow* graph = OpenGraphWindow();
        ASSERT_NE(graph, nullptr);
        const auto& shown = graph->Chart().Chart().Shown();
        EXPECT_TRUE(shown.Drawn());  // the run's last picture
        EXPECT_EQ(sink->Count(), 0u) << sink->Texts()[0];
        EXPECT_FALSE(pellora::TriggerMenuItem(graph->Menu(), kGraphUpdateCommand));
        EXPECT_TRUE(shown.Drawn());
        // After a transient run the log is read for the options to choose from.
        EXPECT_EQ(ConvergenceLogRows().empty(), std::string(name) == "dam.qnd");
        graph->close();
        WaitFor([] { return OpenGraphWindow() == nullptr; }, 1s);
    }
}

// The graph window opens beside the run dialog, as wide as the run dialog is high and as high, and
// where the user last left it once it has been moved.
TEST_F(SolverWindowTest, GraphWindowOpensBesideTheRunDialogAndThenWhereItWasLeft) {
    pellora::InstallProfileStore(std::make_shared<pellora::MemoryProfileStore>());
    ASSERT_EQ(OpenChosenDataFile(folder.File("dam.qnd")), 1);
    StartPausedRun();
    RunDialog().button(kGraphCommand).click();
    CConvergenceGraphWindow* graph = OpenGraphWindow();
    ASSERT_NE(graph, nullptr);
    const QPoint corner = RunDialog().mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(graph->pos(), corner + QPoint(20, 20));
    EXPECT_EQ(graph->size(), QSize(RunDialog().height(), RunDialog().height()));

    const QRect moved(corner + QPoint(70, 50), QSize(500, 300));
    graph->resize(moved.size());
    graph->move(moved.topLeft());
    graph->close();
    ResumeAndWaitForTheEnd();
    SendRunDialogCommand(kGraphCommand);
    EndGraphOptionsWhenShown();
    ASSERT_NE(OpenGraphWindow(), nullptr);
    EXPECT_EQ(QRect(OpenGraphWindow()->pos(), OpenGraphWindow()->size()), moved);
    pellora::InstallProfileStore(nullptr);
}

// The calculation thread asks for redraws without waiting for the window; however often it asks
// before the window has drawn, the window draws once.
TEST_F(SolverWindowTest, TheThreadsRedrawRequestsAreMergedAndNeverWaitForTheWindow) {
    ASSERT_EQ(OpenChosenDataFile(folder.File("dam.qnd")), 1);
    CConvergenceGraphWindow* graph = OpenConvergenceGraphWindow(TheSolverApplication().mainWindow);
    ASSERT_NE(graph, nullptr);
    WaitFor([] { return false; }, 20ms);
    const int before = graph->RedrawCount();
    auto asking = std::async(std::launch::async, [] {
        for (int i = 0; i < 100; ++i) RequestGraphRedraw();
    });
    // Nothing is handled on this thread meanwhile: a thread that waited for the window would hang here.
    const bool returned = asking.wait_for(5s) == std::future_status::ready;
    if (!returned) WaitFor([&] { return asking.wait_for(0ms) == std::future_status::ready; });
    ASSERT_TRUE(returned);
    EXPECT_EQ(graph->RedrawCount(), before);
    WaitFor([] { return false; }, 50ms);
    EXPECT_EQ(graph->RedrawCount(), before + 1);
    // A request after that redraw brings the next one.
    RequestGraphRedraw();
    WaitFor([] { return false; }, 50ms);
    EXPECT_EQ(graph->RedrawCount(), before + 2);
}

// A box names a system error only when a call made for the message it answers has failed: what the
// event loop or an earlier message left in errno is not shown.
TEST_F(SolverWindowTest, BoxesShowNoSystemErrorLeftOverFromSomethingElse) {
    ASSERT_EQ(OpenChosenDataFile(folder.File("dam.qnd")), 1);
    CConvergenceGraphWindow* graph = OpenConvergenceGraphWindow(TheSolverApplication().mainWindow);
    QPointer<pellora::Dialog> options = CreateGraphOptionsDialog(*graph);
    options->edit(IDC_STARTING_ITERATION).setText("x");
    sink->Clear();
    errno = EAGAIN;  // as a read of the event loop's wake-up descriptor leaves it
    options->button(pellora::IDOK).click();
    ASSERT_EQ(sink->Count(), 1u);
    EXPECT_EQ(sink->Texts()[0], "Data value must be a positive integer.");
    EXPECT_EQ(sink->Shown()[0].caption, "Error");
    options->dispose();
}

// The graph window names the data file it shows, and a reset of the model takes the window with it,
// so that the Graph button and the next run's redraw requests follow the window that is open.
TEST_F(SolverWindowTest, GraphWindowNamesItsFileAndGoesWithTheModelsReset) {
    const std::function<void()> resets[] = {
        [&] { ASSERT_TRUE(pellora::TriggerMenuItem(Menu(), kNewCommand)); },
        [&] { ASSERT_EQ(OpenChosenDataFile(folder.File("other.qnd")), 1); },
        [&] { EXPECT_EQ(SolverWindowProc(SolverMessage{SolverMessageId(kNewFileMessageText), 0, 0, {}}), 3); },
    };
    const char* names[] = {"File New", "another file opened", "the link's new file"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        ASSERT_EQ(OpenChosenDataFile(folder.File("dam.qnd")), 1);
        StartPausedRun();
        RunDialog().button(kGraphCommand).click();
        ASSERT_NE(OpenGraphWindow(), nullptr);
        EXPECT_EQ(OpenGraphWindow()->windowTitle().toStdString(), "Convergence - dam.qnd");
        ResumeAndWaitForTheEnd();
        ASSERT_NE(OpenGraphWindow(), nullptr);

        resets[i]();
        EXPECT_TRUE(WaitFor([] { return OpenGraphWindow() == nullptr; }, 2s));
        EXPECT_EQ(SolverStore().graphWindow, 0);
    }
}

// Graph Options may be open over the graph window when a peer's new file resets the model: both go.
TEST_F(SolverWindowTest, GraphOptionsOpenAtAResetGoWithTheGraphWindow) {
    ASSERT_EQ(OpenChosenDataFile(folder.File("dam.qnd")), 1);
    StartPausedRun();
    RunDialog().button(kGraphCommand).click();
    ResumeAndWaitForTheEnd();
    ASSERT_NE(OpenGraphWindow(), nullptr);
    // A quit that an earlier case of this process posted would end the dialog's loop at once; the
    // program's own loop clears it.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();

    QObject scope;
    QTimer::singleShot(0, &scope,
                       [] { SolverWindowProc(SolverMessage{SolverMessageId(kNewFileMessageText), 0, 0, {}}); });
    // Should the window stay, the options end here instead of holding the test.
    QTimer::singleShot(5000, &scope, [] {
        if (auto* options = qobject_cast<pellora::Dialog*>(QApplication::activeModalWidget())) options->end(99);
    });
    EXPECT_EQ(RunGraphOptionsDialog(*OpenGraphWindow()), pellora::IDCANCEL);
    EXPECT_EQ(OpenGraphWindow(), nullptr);
    EXPECT_TRUE(SolverStore().currentDataFile.empty());
}

TEST_F(SolverWindowTest, StopEndsTheRunWithoutResults) {
    ASSERT_EQ(OpenChosenDataFile(folder.File("dam.qnd")), 1);
    StartPausedRun();
    RunDialog().button(kStopCommand).click();
    EXPECT_EQ(Iterations().back(), "Stopping...");
    EXPECT_FALSE(RunDialog().button(kStopCommand).isEnabled());
    ResumeAndWaitForTheEnd();
    EXPECT_FALSE(std::filesystem::exists(folder.File("dam.qh00")));
    EXPECT_TRUE(RunDialog().button(kStartCommand).isEnabled());
}

TEST_F(SolverWindowTest, HaltIterationSaysSoAndStaysDisabled) {
    ASSERT_EQ(OpenChosenDataFile(folder.File("dam.qnd")), 1);
    StartPausedRun();
    RunDialog().button(kHaltIterationCommand).click();
    EXPECT_EQ(SolverRun().halt.load(), 1);
    const std::string last = Iterations().back();
    EXPECT_TRUE(last == "Halting iteration to complete current time step..." ||
                last == "Halting iteration and writing files to complete time step...")
        << last;
    EXPECT_FALSE(RunDialog().button(kHaltIterationCommand).isEnabled());
    ResumeAndWaitForTheEnd();
}

TEST_F(SolverWindowTest, LinkRequestsDuringARunAreHeldAndHandledInOrderAfterIt) {
    ASSERT_EQ(OpenChosenDataFile(folder.File("dam.qnd")), 1);
    StartPausedRun();
    // A new file while the run goes on: answered at once, carried out after the run.
    EXPECT_EQ(SolverWindowProc(SolverMessage{SolverMessageId(kNewFileMessageText), 0, 0, {}}), 3);
    EXPECT_EQ(SolverWindowProc(SolverMessage{pellora::WM_COPYDATA, 77, 0, folder.File("other.qnd")}), 0);
    // A re-solve request during a run is ignored.
    EXPECT_EQ(SolverWindowProc(SolverMessage{SolverMessageId(kResolveMessageText), 0, 0, {}}), 0);
    EXPECT_EQ(HeldLinkMessageCount(), 2);
    EXPECT_EQ(SolverStore().currentDataFile, folder.File("dam.qnd"));

    ResumeAndWaitForTheEnd();
    ASSERT_TRUE(WaitFor([&] { return SolverStore().currentDataFile == folder.File("other.qnd"); }, 2s))
        << SolverStore().currentDataFile << " held " << HeldLinkMessageCount() << " " << (sink->Count() ? sink->Texts()[0] : "");
    EXPECT_EQ(HeldLinkMessageCount(), 0);
    EXPECT_FALSE(IsComputing());
    EXPECT_TRUE(Iterations().empty());  // no second run was started, and the first one's lines went with its file
    EXPECT_EQ(RunDialog().label(158).text(), "other.qnd");
    EXPECT_TRUE(IsDataFileLoaded());

    // Idle with a file: a re-solve starts a run.
    SolverWindowProc(SolverMessage{SolverMessageId(kResolveMessageText), 0, 0, {}});
    ASSERT_TRUE(WaitFor([] { return std::filesystem::exists(SolverStore().currentDataFile.substr(0, SolverStore().currentDataFile.size() - 4) + ".qh00"); }));
    ASSERT_TRUE(WaitFor([&] { return !IsComputing() && !SolverRun().thread.joinable(); }));
}

// A file chosen in File Open while a run goes on (one that a re-solve request started under the file
// dialog) is read only after the run: until then the running thread keeps its model.
TEST_F(SolverWindowTest, FileChosenDuringARunIsOpenedAfterIt) {
    ASSERT_EQ(OpenChosenDataFile(folder.File("dam.qnd")), 1);
    StartPausedRun();
    const std::size_t nodes = SolverStore().nodes.Count();
    EXPECT_EQ(OpenChosenDataFile(folder.File("other.qnd")), 0);
    ASSERT_EQ(SolverStore().currentDataFile, folder.File("dam.qnd"));
    EXPECT_EQ(SolverStore().nodes.Count(), nodes);
    EXPECT_TRUE(IsComputing());
    EXPECT_EQ(HeldLinkMessageCount(), 2);  // the New and the file

    ResumeAndWaitForTheEnd();
    EXPECT_TRUE(std::filesystem::exists(folder.File("dam.qh00")));  // the run ended with its results
    ASSERT_TRUE(WaitFor([&] { return SolverStore().currentDataFile == folder.File("other.qnd"); }, 2s));
    EXPECT_EQ(HeldLinkMessageCount(), 0);
    EXPECT_EQ(RunDialog().label(158).text(), "other.qnd");
    EXPECT_GT(SolverStore().nodes.Count(), 0u);
    EXPECT_TRUE(RunDialog().button(kStartCommand).isEnabled());
    EXPECT_EQ(sink->Count(), 0u);
}

// Start Time or Open Initial Conditions left open while a re-solve request starts a run: their OK
// changes neither the start step nor the initial-condition files that the running thread reads.
TEST_F(SolverWindowTest, InitialConditionDialogsOkDuringARunChangesNothing) {
    folder.Write("strip.qnd", AdaptiveStrip());
    const std::string chosen = folder.File("strip.qh01");
    InstallInitialConditionFileChooser(
        [chosen](QWidget*, const InitialConditionFileRequest&) { return chosen; });
    struct ChooserReset {
        ~ChooserReset() { InstallInitialConditionFileChooser(nullptr); }
    } chooserReset;
    struct Case {
        const char* name;
        pellora::Dialog* (*create)(QWidget*);
        void (*choose)(pellora::Dialog&);
    };
    const Case cases[] = {
        {"Start Time", CreateStartTimeDialog,
         [](pellora::Dialog& dialog) { dialog.combo(IDC_START_STEP_COMBO).choose(1); }},
        {"Open Initial Conditions", CreateOpenInitialConditionsDialog,
         [](pellora::Dialog& dialog) { dialog.button(IDC_OPEN_FILE).click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(OpenChosenDataFile(folder.File("strip.qnd")), 1);
        QPointer<pellora::Dialog> dialog = c.create(TheSolverApplication().mainWindow);
        ASSERT_TRUE(dialog);
        c.choose(*dialog);
        const SolveInfoReference& names = SolverStore().solveInfo;
        const int startBeforeRun = names.startStep;
        const std::string headBeforeRun = names.initialHeadFile;
        StartPausedRun();
        const int startStep = names.startStep, currentStep = SolverStore().currentStep;
        const std::string head = names.initialHeadFile, conductivity = names.materialPropertyFile;
        const std::string shownStart = RunDialog().label(204).text();
        dialog->button(pellora::IDOK).click();
        EXPECT_TRUE(dialog->isEnded());
        EXPECT_EQ(dialog->endCode(), pellora::IDCANCEL);
        dialog->dispose();
        EXPECT_EQ(names.startStep, startStep);
        EXPECT_EQ(SolverStore().currentStep, currentStep);
        EXPECT_EQ(names.initialHeadFile, head);
        EXPECT_EQ(names.materialPropertyFile, conductivity);
        EXPECT_EQ(RunDialog().label(204).text(), shownStart);

        ResumeAndWaitForTheEnd();
        EXPECT_EQ(Iterations().back(), "Done.");
        EXPECT_EQ(names.startStep, startBeforeRun);
        EXPECT_EQ(names.initialHeadFile, headBeforeRun);
        EXPECT_EQ(sink->Count(), 0u);
    }
}

// Stop clears the computing flag at once, but the thread still works on the model until it ends and
// has been waited for: whatever would change or free the model waits for that too.
TEST_F(SolverWindowTest, BetweenStopAndTheEndOfTheThreadTheModelIsLeftToTheThread) {
    ASSERT_EQ(OpenChosenDataFile(folder.File("dam.qnd")), 1);
    // The graph window of the last run holds the model it read for its history.
    StartPausedRun();
    ResumeAndWaitForTheEnd();
    EXPECT_EQ(SendRunDialogCommand(kGraphCommand), 1);
    ASSERT_NE(OpenGraphWindow(), nullptr);
    ASSERT_EQ(GraphSettings().modelLoadedByGraph, 1);
    EXPECT_TRUE(EndGraphOptionsWhenShown());
    sink->Clear();

    StartPausedRun();
    RunDialog().button(kStopCommand).click();
    ASSERT_FALSE(IsComputing());
    ASSERT_TRUE(SolverRun().thread.joinable());  // not yet waited for: no event has been handled
    const std::size_t nodes = SolverStore().nodes.Count();
    ASSERT_GT(nodes, 0u);

    // The link's new file is held as during the run.
    EXPECT_EQ(SolverWindowProc(SolverMessage{SolverMessageId(kNewFileMessageText), 0, 0, {}}), 3);
    EXPECT_EQ(SolverWindowProc(SolverMessage{pellora::WM_COPYDATA, 77, 0, folder.File("other.qnd")}), 0);
    EXPECT_EQ(HeldLinkMessageCount(), 2);
    EXPECT_EQ(SolverStore().currentDataFile, folder.File("dam.qnd"));
    // Closing the graph window does not free the model it once read.
    OpenGraphWindow()->close();
    EXPECT_EQ(SolverStore().nodes.Count(), nodes);
    // The Graph command only opens the window; it reads no model of its own.
    EXPECT_EQ(SendRunDialogCommand(kGraphCommand), 1);
    EXPECT_EQ(GraphSettings().modelLoadedByGraph, 0);
    EXPECT_EQ(SolverStore().nodes.Count(), nodes);

    ResumeAndWaitForTheEnd();
    ASSERT_TRUE(WaitFor([&] { return SolverStore().currentDataFile == folder.File("other.qnd"); }, 2s));
    EXPECT_EQ(HeldLinkMessageCount(), 0);
    EXPECT_EQ(RunDialog().label(158).text(), "other.qnd");
}

// A stopped run whose thread has ended but whose finish is still queued: a Start now would make a
// second thread, which that finish would then wait for while the thread waits for the window.
TEST_F(SolverWindowTest, StartBeforeTheStoppedRunsFinishIsHandledIsRefused) {
    ASSERT_EQ(OpenChosenDataFile(folder.File("dam.qnd")), 1);
    StartPausedRun();
    // The thread's finish is held back here and queued once the thread has ended.
    InstallMainWindowBridge(nullptr);
    RunDialog().button(kStopCommand).click();
    ASSERT_TRUE(WaitFor([] { return !SolverRun().threadRunning.load(); }));
    ASSERT_TRUE(SolverRun().thread.joinable());
    InstallMainWindowBridge(TheSolverApplication().mainWindowBridge);
    TheSolverApplication().mainWindowBridge->Post(kCalcThreadFinished, 0);

    for (int command : {static_cast<int>(kStartCommand), static_cast<int>(kCoupledStartDialogCommand)}) {
        SCOPED_TRACE(command);
        SendRunDialogCommand(command, 1);
        const bool started = IsComputing();
        if (started) StopRunAndWait();  // keeps the test from hanging
        ASSERT_FALSE(started);
    }
    ResumeAndWaitForTheEnd();
    EXPECT_EQ(Iterations().back(), "Done.");
    EXPECT_EQ(sink->Count(), 0u);

    // Once the finish has been handled, Start runs again.
    StartPausedRun();
    ResumeAndWaitForTheEnd();
    EXPECT_TRUE(std::filesystem::exists(folder.File("dam.qh00")));
}

// A start that fails once the run has begun says why in a box; requests that arrive while the box is
// up are held as during a run, and handed on when the start has been given up.
TEST_F(SolverWindowTest, RequestsHeldDuringAFailedStartAreHandedOnAfterIt) {
    class ArrivingDuringTheBox : public pellora::RecordingMessageSink {
    public:
        std::function<void()> arrive;
        int Show(const pellora::MessageBoxRequest& request) override {
            if (auto now = std::move(arrive)) {
                arrive = nullptr;
                now();
            }
            return RecordingMessageSink::Show(request);
        }
    };
    auto boxes = std::make_shared<ArrivingDuringTheBox>();
    pellora::ScopedMessageSink scope(boxes);
    folder.Write("strip.qnd", AdaptiveStrip());
    ASSERT_EQ(OpenChosenDataFile(folder.File("strip.qnd")), 1);
    // The initial heads cannot be written where a folder takes their name.
    std::filesystem::create_directory(folder.File("strip.qhin"));
    boxes->arrive = [] {
        ASSERT_TRUE(IsComputing());
        SolverWindowProc(SolverMessage{SolverMessageId(kNewFileMessageText), 0, 0, {}});
    };
    EXPECT_EQ(SendRunDialogCommand(kStartCommand), 0);
    ASSERT_GE(boxes->Count(), 1u);
    EXPECT_FALSE(IsComputing());
    EXPECT_TRUE(WaitFor([] { return HeldLinkMessageCount() == 0; }, 1s));
    EXPECT_TRUE(SolverStore().currentDataFile.empty());
}

TEST_F(SolverWindowTest, ApplicationClosedDuringARunEndsTheSolverAfterIt) {
    ASSERT_EQ(OpenChosenDataFile(folder.File("dam.qnd")), 1);
    StartPausedRun();
    EXPECT_EQ(SolverWindowProc(SolverMessage{SolverMessageId(kClosedMessageText), 0, 0, {}}), 3);
    WaitFor([] { return false; }, 30ms);
    EXPECT_TRUE(TheSolverApplication().mainWindow->isVisible());
    ResumeAndWaitForTheEnd();
    ASSERT_TRUE(WaitFor([] { return TheSolverApplication().closing; }));
    EXPECT_TRUE(std::filesystem::exists(folder.File("dam.qh00")));
    EXPECT_EQ(TheSolverApplication().exitCode, 0);
}

// The title bar's close, like Exit, is refused while a run computes; once Stop has been pressed the
// window closes, waiting for the thread first.
TEST_F(SolverWindowTest, ClosingTheWindowIsRefusedWhileARunComputesAndWaitsForTheStoppedThread) {
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "batch run" : "interactive run");
        TearDown();
        ASSERT_TRUE(OpenSolverWindows());
        ASSERT_EQ(OpenChosenDataFile(folder.File("dam.qnd")), 1);
        TheSolverApplication().exitWhenDone = batch;
        StartPausedRun();
        EXPECT_FALSE(pellora::IsMenuItemEnabled(Menu(), kExitCommand));
        EXPECT_FALSE(TheSolverApplication().mainWindow->close());
        EXPECT_TRUE(TheSolverApplication().mainWindow->isVisible());
        EXPECT_TRUE(IsComputing());
        EXPECT_FALSE(TheSolverApplication().closing);

        RunDialog().button(kStopCommand).click();
        EXPECT_TRUE(TheSolverApplication().mainWindow->close());
        EXPECT_FALSE(SolverRun().thread.joinable());
        EXPECT_FALSE(IsComputing());
        EXPECT_TRUE(TheSolverApplication().closing);
        EXPECT_FALSE(std::filesystem::exists(folder.File("dam.lkv")));
        // A stopped batch run did not write its results.
        EXPECT_EQ(TheSolverApplication().exitCode, batch ? 1 : 0);
    }
}

TEST_F(SolverWindowTest, BatchStartOfAMissingOrUnreadableFileEndsWithAFailure) {
    for (const char* name : {"missing.qnd", "bad.qnd"}) {
        SCOPED_TRACE(name);
        TearDown();
        ASSERT_TRUE(OpenSolverWindows());
        sink->Clear();
        TheSolverApplication().exitWhenDone = true;
        SolverWindowProc(SolverMessage{SolverMessageId(kOpenFileMessageText), 0, 0, folder.File(name)});
        PostRunDialogCommand(kStartCommand);
        ASSERT_TRUE(WaitFor([] { return TheSolverApplication().closing; }));
        EXPECT_EQ(TheSolverApplication().exitCode, 1);
        EXPECT_EQ(sink->Count(), 1u);  // why, said once
    }
}

TEST_F(SolverWindowTest, AdaptiveSteppingSwitchesToTheLayoutWithTheStepList) {
    ASSERT_EQ(OpenChosenDataFile(folder.File("dam.qnd")), 1);
    EXPECT_FALSE(RunDialog().hasItem(191));
    SolverStore().time.adaptive = 1;
    EXPECT_EQ(SwitchRunDialogTemplate(), 1);
    EXPECT_EQ(RunDialog().templateId(), 103);
    EXPECT_TRUE(RunDialog().hasItem(191));
    EXPECT_EQ(RunDialog().label(158).text(), "dam.qnd");  // the file lines are shown again
    EXPECT_EQ(SwitchRunDialogTemplate(), 0);
    SendRunDialogCommand(kAppendStepLineCommand, 0, "1\t2\t3");
    EXPECT_EQ(RunDialog().list(191).items(), std::vector<std::string>{"1\t2\t3"});
    SolverStore().time.adaptive = 0;
    EXPECT_EQ(SwitchRunDialogTemplate(), 1);
    EXPECT_EQ(RunDialog().templateId(), 110);
    EXPECT_TRUE(TheSolverApplication().mainWindow->isVisible());
}

TEST_F(SolverWindowTest, PartnerPauseHoldsTheThreadAtItsNextPollAndResumeLetsItFinish) {
    const unsigned coupling = SolverMessageId(kStressLinkMessageText);
    ASSERT_NE(coupling, 0u);
    ASSERT_EQ(OpenChosenDataFile(folder.File("dam.qnd")), 1);
    StartPausedRun();  // held as the partner's pause holds it
    EXPECT_EQ(SolverWindowProc(SolverMessage{coupling, kStressResumeOrPause, 0, {}}), 1);
    EXPECT_TRUE(IsRunPaused());
    WaitFor([] { return false; }, 50ms);
    EXPECT_TRUE(IsComputing());  // still held, and the window still answers
    EXPECT_EQ(Iterations().size(), 1u);
    EXPECT_EQ(SolverWindowProc(SolverMessage{coupling, kStressAcknowledge, 0, {}}), 1);
    EXPECT_EQ(SolverWindowProc(SolverMessage{coupling, 999, 0, {}}), 0);

    EXPECT_EQ(SolverWindowProc(SolverMessage{coupling, kStressResumeOrPause, 1, {}}), 1);
    ASSERT_TRUE(WaitFor([&] { return !IsComputing() && !SolverRun().thread.joinable(); }));
    EXPECT_EQ(Iterations().back(), "Done.");
    EXPECT_TRUE(std::filesystem::exists(folder.File("dam.qh00")));

    // Stop while paused: the thread wakes and ends.
    StartPausedRun();
    EXPECT_EQ(SolverWindowProc(SolverMessage{coupling, kStressStopQuietly, 0, {}}), 1);
    ASSERT_TRUE(WaitFor([&] { return !IsComputing() && !SolverRun().thread.joinable(); }));
    EXPECT_FALSE(IsRunPaused());
}

TEST_F(SolverWindowTest, AdaptiveFileRunsWithTheStepListAndItsSavedStepsAreOfferedInStartTime) {
    folder.Write("strip.qnd", AdaptiveStrip());
    ASSERT_EQ(OpenChosenDataFile(folder.File("strip.qnd")), 1);
    EXPECT_TRUE(pellora::IsMenuItemEnabled(Menu(), kStartTimeCommand));
    EXPECT_TRUE(pellora::IsMenuItemEnabled(Menu(), kOpenInitialConditionsCommand));
    StartPausedRun();
    EXPECT_EQ(RunDialog().templateId(), kRunTemplateWithSteps);
    // The start and its files are not changed under a run.
    EXPECT_FALSE(pellora::IsMenuItemEnabled(Menu(), kStartTimeCommand));
    EXPECT_FALSE(pellora::IsMenuItemEnabled(Menu(), kOpenInitialConditionsCommand));
    ResumeAndWaitForTheEnd();
    EXPECT_TRUE(pellora::IsMenuItemEnabled(Menu(), kStartTimeCommand));
    EXPECT_TRUE(pellora::IsMenuItemEnabled(Menu(), kOpenInitialConditionsCommand));
    EXPECT_EQ(RunDialog().templateId(), kRunTemplateWithSteps);
    EXPECT_GE(RunDialog().list(191).count(), 3);  // at least one line per step
    EXPECT_EQ(Iterations().back(), "Done.");
    ASSERT_EQ(sink->Count(), 0u) << sink->Texts()[0];
    for (const char* saved : {"strip.qh01", "strip.qm01", "strip.qh02", "strip.qm02", "strip.qh03"})
        EXPECT_TRUE(std::filesystem::exists(folder.File(saved))) << saved;
    // The run has written the file's first convergence log: Graph can show it at once, and after the
    // file is opened again.
    EXPECT_TRUE(RunDialog().button(kGraphCommand).isEnabled());
    ASSERT_EQ(OpenChosenDataFile(folder.File("strip.qnd")), 1);
    EXPECT_TRUE(RunDialog().button(kGraphCommand).isEnabled());

    // Every step's heads are saved now; step 3 starts from those of step 2.
    QPointer<pellora::Dialog> startTime = CreateStartTimeDialog(TheSolverApplication().mainWindow);
    auto steps = startTime->combo(IDC_START_STEP_COMBO);
    ASSERT_EQ(steps.count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(steps.itemText(i).substr(steps.itemText(i).size() - 3), "Yes") << i;
    steps.choose(2);
    startTime->button(pellora::IDOK).click();
    startTime->dispose();
    EXPECT_EQ(sink->Count(), 0u);
    EXPECT_EQ(SolverStore().solveInfo.initialHeadFile, folder.File("strip.qh02"));
    EXPECT_EQ(SolverStore().solveInfo.materialPropertyFile, folder.File("strip.qm02"));
    EXPECT_EQ(RunDialog().label(204).text(), "3");
    EXPECT_EQ(RunDialog().label(161).text(), "Initial K From:");
}

// A file whose convergence log was written in an earlier session: Graph opens the options to choose
// what to show, with no box about missing data, and their OK draws the log's history.
TEST_F(SolverWindowTest, GraphOfAFileWithAnEarlierLogOpensItsOptionsWithoutABox) {
    folder.Write("strip.qnd", AdaptiveStrip());
    ASSERT_EQ(OpenChosenDataFile(folder.File("strip.qnd")), 1);
    StartPausedRun();
    ResumeAndWaitForTheEnd();
    // As in a later session: the file opened afresh, nothing of the run left in memory.
    ASSERT_EQ(OpenChosenDataFile(folder.File("strip.qnd")), 1);
    sink->Clear();
    ASSERT_TRUE(RunDialog().button(kGraphCommand).isEnabled());
    RunDialog().button(kGraphCommand).click();
    ASSERT_NE(OpenGraphWindow(), nullptr);
    // The history of every logged step.
    EXPECT_TRUE(EndGraphOptionsWhenShown(pellora::IDOK, [](pellora::Dialog& options) {
        options.check(IDC_INCLUDE_PREVIOUS).setChecked(true);
    }));
    EXPECT_EQ(sink->Count(), 0u) << sink->Texts()[0];
    ASSERT_NE(OpenGraphWindow(), nullptr);
    EXPECT_TRUE(OpenGraphWindow()->Chart().Chart().Shown().Drawn());
    EXPECT_TRUE(pellora::IsMenuItemEnabled(OpenGraphWindow()->Menu(), kGraphUpdateCommand));
}

// Pictures of the run dialog mid-run (both layouts), the graph window and Graph Options (during a run
// and after it) for people to look at: into the folder PELLORA_SCREENS names (run under a display at
// each scale), else beside the test.
TEST_F(SolverWindowTest, ScreenshotsOfTheRunDialogTheGraphWindowAndGraphOptions) {
    const QByteArray screens = qgetenv("PELLORA_SCREENS");
    const std::string out = screens.isEmpty() ? std::string(PELLORA_TEST_OUTPUT) : screens.toStdString();
    const std::string scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                  ? qEnvironmentVariable("QT_SCALE_FACTOR").toStdString()
                                  : std::string("1");
    auto save = [&](QWidget* w, const std::string& name) {
        WaitFor([] { return false; }, 100ms);
        const QImage image = w->grab().toImage();
        const std::string path = out + "/" + name + "_x" + scale + ".png";
        ASSERT_TRUE(image.save(QString::fromStdString(path))) << path;
        EXPECT_EQ(image.size(), w->size() * w->devicePixelRatio());
    };
    auto saveOptions = [&](const std::string& name) {
        QPointer<pellora::Dialog> options = CreateGraphOptionsDialog(*OpenGraphWindow());
        options->show();
        save(options, name);
        options->dispose();
    };
    TheSolverApplication().mainWindow->show();

    // A steady run: the layout without the time-step list, its lists as a run fills them.
    ASSERT_EQ(OpenChosenDataFile(folder.File("dam.qnd")), 1);
    StartPausedRun();
    for (int i = 1; i <= 12; ++i)
        SendRunDialogCommand(kAppendIterationLineCommand, 0,
                             "0\t1\t" + std::to_string(i) + "\t" + std::to_string(0.5 / i) + "E-01");
    for (int i = 0; i < 3; ++i) SendRunDialogCommand(kAppendBalanceLineCommand, 0, "1.2345E-06");
    save(TheSolverApplication().mainWindow, "run_dialog");
    RunDialog().button(kGraphCommand).click();
    ASSERT_NE(OpenGraphWindow(), nullptr);
    saveOptions("graph_options_running");
    ResumeAndWaitForTheEnd();
    OpenGraphWindow()->close();
    WaitFor([] { return OpenGraphWindow() == nullptr; }, 1s);

    // A transient run with adaptive steps: the layout with the time-step list; then the graph window
    // kept open after the run, and the options as Graph opens them.
    folder.Write("strip.qnd", AdaptiveStrip());
    ASSERT_EQ(OpenChosenDataFile(folder.File("strip.qnd")), 1);
    StartPausedRun();
    for (int i = 0; i < 3; ++i) SendRunDialogCommand(kAppendBalanceLineCommand, 0, "1.2345E-06");
    save(TheSolverApplication().mainWindow, "run_dialog_steps");
    RunDialog().button(kGraphCommand).click();
    ASSERT_NE(OpenGraphWindow(), nullptr);
    ResumeAndWaitForTheEnd();
    save(OpenGraphWindow(), "graph_window");
    saveOptions("graph_options");
}

// "CalcThreadMsg" belongs to the calculation thread: the same text from a peer of the link is refused
// (its finish would make the window wait for a running thread, or end a run that never began).
TEST_F(SolverWindowTest, PeersCannotSendTheCalculationThreadsMessage) {
    ASSERT_EQ(OpenChosenDataFile(folder.File("dam.qnd")), 1);
    ASSERT_NE(TheSolverApplication().endpoint, nullptr);
    const std::size_t nodes = SolverStore().nodes.Count();
    ASSERT_GT(nodes, 0u);
    for (int code : {static_cast<int>(kCalcThreadFinished), static_cast<int>(kCalcThreadRedrawGraph)})
        ASSERT_TRUE(
            pellora::PostLinkMessage(TheSolverApplication().endpoint->Id(), CalcThreadMessageId(), code, 1));
    WaitFor([] { return false; }, 200ms);
    EXPECT_TRUE(Iterations().empty());  // no "Done."
    EXPECT_EQ(SolverStore().nodes.Count(), nodes);
    EXPECT_TRUE(RunDialog().button(kStartCommand).isEnabled());
}

TEST_F(SolverWindowTest, RaiseRequestOfASecondLaunchRestoresTheWindow) {
    TheSolverApplication().mainWindow->showMinimized();
    ASSERT_TRUE(TheSolverApplication().mainWindow->isMinimized());
    EXPECT_EQ(SolverWindowProc(SolverMessage{pellora::WM_APP_RAISE, 0, 0, {}}), 0);
    EXPECT_FALSE(TheSolverApplication().mainWindow->isMinimized());
    EXPECT_TRUE(TheSolverApplication().mainWindow->isVisible());
}

TEST_F(SolverWindowTest, EndingTheSessionIsRefusedOnlyDuringARun) {
    EXPECT_EQ(QueryEndSession(), 1);
    ASSERT_EQ(OpenChosenDataFile(folder.File("dam.qnd")), 1);
    EXPECT_EQ(QueryEndSession(), 1);
    EXPECT_EQ(sink->Count(), 0u);
    StartPausedRun();
    EXPECT_EQ(QueryEndSession(), 0);
    ASSERT_EQ(sink->Count(), 1u);
    const pellora::MessageBoxRequest shown = sink->Shown()[0];
    EXPECT_EQ(shown.text, "Computation in progress.\nPress STOP before closing Windows.");
    EXPECT_EQ(shown.caption, "PELLORA SOLVE - ");
    EXPECT_EQ(shown.style & 0xF0u, static_cast<unsigned>(pellora::MB_ICONWARNING));
    EXPECT_TRUE(IsComputing());  // the run goes on
    EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(folder.File("dam.lkv")); }, 5s));  // the run's lock
    ResumeAndWaitForTheEnd();
    EXPECT_EQ(QueryEndSession(), 1);
    EXPECT_FALSE(std::filesystem::exists(folder.File("dam.lkv")));
}

}  // namespace
