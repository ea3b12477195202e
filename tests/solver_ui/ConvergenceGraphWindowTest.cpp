// The convergence graph window on the offscreen platform: what it draws after a run, its image,
// copy and print, closing, and the Graph Options dialog's checks and stores.

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <future>
#include <memory>
#include <string>

#include "framework/StringTable.h"
#include "framework/TempFolder.h"
#include "platform/core/MessageSink.h"
#include "platform/core/chart/ChartCodes.h"
#include "platform/qt/Dialog.h"
#include "platform/qt/Menus.h"
#include "resources/StringResources.h"
#include "solver/ConvergenceGraph.h"
#include "solver/ConvergenceGraphDrawing.h"
#include "solver/SolverModelStore.h"
#include "solver/ui/ConvergenceGraphWindow.h"
#include "support/QtTestApplication.h"

using namespace pellora::test;

namespace {

// Records each box and whether the graph mutex was held while it was up (tried from another thread).
class GraphMutexProbe : public pellora::RecordingMessageSink {
public:
    // The attempt runs on another thread because try_lock on a std::mutex that the calling thread
    // already holds is undefined. Waiting in get() means the answer describes the moment the box
    // comes up, before it is recorded.
    int Show(const pellora::MessageBoxRequest& request) override {
        const bool free = std::async(std::launch::async, [] {
                              std::mutex& mutex = SolverStore().graphMutex;
                              if (!mutex.try_lock()) return false;
                              // Given back at once, so that the probe itself never keeps the graph
                              // from taking the mutex.
                              mutex.unlock();
                              return true;
                          }).get();
        if (!free) ++heldDuringBox;
        return RecordingMessageSink::Show(request);
    }
    std::atomic<int> heldDuringBox{0};
};

class ConvergenceGraphWindowTest : public ::testing::Test {
protected:
    // Declared before scopedSink, which is initialised from it. Keeping the pointer here lets the
    // tests read what was shown.
    std::shared_ptr<pellora::RecordingMessageSink> sink = std::make_shared<pellora::RecordingMessageSink>();
    pellora::ScopedMessageSink scopedSink{sink};
    TempFolder folder;
    CConvergenceGraphWindow* window = nullptr;

    void SetUp() override {
        InstallSolveStrings();
        ASSERT_TRUE(InstallSolveDialogs());
        FreeSolverModelStore();
        ResetSolverModelStore(StoreReset::EmptyTables);
        ResetConvergenceGraphSettings();
        // The base name for the run's files: WriteLog puts run.qncnv beside it, and the last test
        // adds run.qm02.
        SolverStore().resultBase = folder.File("run");
        SolverStore().analysis.analysisType = 2;
        // Set before the window opens, because the history test expects the ending iteration to be
        // this 50 as soon as the window is up.
        SolverStore().convergence.maximumIterations = 50;
        window = OpenConvergenceGraphWindow(nullptr);
        window->resize(640, 480);
        pellora::test::ProcessEvents();
    }
    void TearDown() override {
        // Asks for the open window instead of using the member, since a test may have closed it
        // already and the member would then be stale.
        if (OpenGraphWindow()) OpenGraphWindow()->close();
        pellora::test::ProcessEvents();
        // The store is shared by all tests in the process, so a run flagged as computing must not
        // carry over into the next one.
        SolverStore().computing = 0;
        SolverStore().resultBase.clear();
        FreeSolverModelStore();
    }

    // A run's log with two steps of three and four iterations.
    void WriteLog() {
        const std::string rule(75, '=');
        std::string text = "T\r\nC\r\n\r\n\r\n  \r\n  \r\nConvergence information.\r\n" + rule + "\r\ncolumns\r\n" +
                           rule + "\r\n";
        // Step 1 has iterations 1 to 3 at elapsed time 10, step 2 has iterations 1 to 4 at 20. The
        // row index i gives the iteration: i = 2 gives 3, i = 3 starts again at 1, and i = 6 gives
        // 4. The residual falls through both steps, from 1 to 1/7. Tests rely on the 7 rows in all
        // and the 4 of step 2.
        const int steps[] = {1, 1, 1, 2, 2, 2, 2};
        char line[160];
        for (int i = 0; i < 7; ++i) {
            std::snprintf(line, sizeof line, "   %5d        %12.6E      %5d        %12.6E        %2d     \r\n",
                          steps[i], steps[i] * 10.0, i < 3 ? i + 1 : i - 2, 1.0 / (i + 1), 0);
            text += line;
        }
        folder.Write("run.qncnv", text);
    }

    // QRect's bottom and right are the last row and column inside it, hence the <= in both loops.
    // Pixels outside the image are skipped, so a region may be larger than the image.
    static int Count(const QImage& image, QRect region, bool (*pred)(QRgb)) {
        int n = 0;
        for (int y = region.top(); y <= region.bottom(); ++y)
            for (int x = region.left(); x <= region.right(); ++x)
                if (image.valid(x, y) && pred(image.pixel(x, y))) ++n;
        return n;
    }
    // The chart colour is packed with red in the high byte, then green, then blue. Each channel
    // may be off by up to 29, which leaves room for slightly blended edges.
    static bool IsSeriesGreen(QRgb p) {
        const std::uint32_t rgb = pellora::ChartColourRgb(pellora::ChartGreen);
        return std::abs(qRed(p) - int(rgb >> 16)) < 30 && std::abs(qGreen(p) - int((rgb >> 8) & 0xFF)) < 30 &&
               std::abs(qBlue(p) - int(rgb & 0xFF)) < 30;
    }
    static bool IsDark(QRgb p) { return qGray(p) < 110; }

    // True when exactly one box was shown and its text begins with the given program string;
    // anything may follow the string.
    bool ShownOnly(int id) const {
        auto texts = sink->Texts();
        return texts.size() == 1 && texts[0].rfind(LoadProgramString(id), 0) == 0;
    }
};

TEST_F(ConvergenceGraphWindowTest, HistoryAfterARunIsDrawnRenderedCopiedAndPrinted) {
    EXPECT_EQ(SolverStore().graphWindow, window->Id());
    EXPECT_EQ(GraphSettings().endingIteration, 50);
    EXPECT_EQ(OpenConvergenceGraphWindow(nullptr), window);  // at most one

    WriteLog();
    ASSERT_EQ(ReloadConvergenceLog(), 1);
    // With the earlier steps included, step 2 is drawn with all 7 logged rows instead of its own
    // 4.
    GraphSettings().includePreviousSteps = 1;
    ASSERT_EQ(SelectGraphStep(2), 1);
    ASSERT_TRUE(pellora::TriggerMenuItem(window->Menu(), kGraphUpdateCommand));
    const auto& shown = window->Chart().Chart().Shown();
    ASSERT_TRUE(shown.Drawn());
    EXPECT_EQ(shown.mainTitle, "     Time Step Number 2");
    EXPECT_EQ(shown.SeriesPoints(0).size(), 7u);
    EXPECT_TRUE(sink->Texts().empty());

    const QImage image = window->Chart().Image();
    ASSERT_FALSE(image.isNull());
    // Kept for looking at; no check depends on the saved file.
    image.save(QString(PELLORA_TEST_OUTPUT) + "/convergence_history.png");
    EXPECT_GT(Count(image, image.rect(), IsSeriesGreen), 50);                       // the series
    EXPECT_GT(Count(image, QRect(0, 0, image.width(), image.height() / 8), IsDark), 20);  // the title

    // Without colour the series is black.
    GraphSettings().display = kGraphShowSymbols | kGraphShowLines;
    window->Redraw();
    EXPECT_EQ(Count(window->Chart().Image(), image.rect(), IsSeriesGreen), 0);

    // Copy puts the chart's image on the clipboard.
    QGuiApplication::clipboard()->clear();
    // The clipboard was emptied first, so the image found there can only have come from this
    // command.
    ASSERT_TRUE(pellora::TriggerMenuItem(window->Menu(), kGraphCopyCommand));
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), window->Chart().size());

    // Printing into a file gives a PDF.
    pellora::ChartPrintJob job;
    job.outputFile = folder.File("graph.pdf");
    EXPECT_EQ(PrintConvergenceGraphJob(*window, job), 1);
    std::ifstream pdf(job.outputFile, std::ios::binary);
    std::string head(4, '\0');
    pdf.read(head.data(), 4);
    EXPECT_EQ(head, "%PDF");
}

TEST_F(ConvergenceGraphWindowTest, PrintedChartFitsThePageKeepingItsShapeCentred) {
    WriteLog();
    ASSERT_EQ(ReloadConvergenceLog(), 1);
    ASSERT_EQ(SelectGraphStep(1), 1);
    GraphSettings().includePreviousSteps = 1;
    ASSERT_EQ(SelectGraphStep(2), 1);
    window->Redraw();
    QPdfWriter writer(QString::fromStdString(folder.File("fit.pdf")));
    QPainter painter(&writer);
    const QSizeF page(1000.0, 500.0);
    // The page allows a scale of 1000/400 = 2.5 across and 500/300 = 1.667 down, and the smaller
    // one decides. The chart becomes 666.67 by 500, with 166.67 free on either side and nothing
    // above.
    const QRectF placed =
        pellora::RenderChartOnPage(painter, page, QSizeF(400.0, 300.0), window->Chart().Chart().Shown());
    EXPECT_DOUBLE_EQ(placed.height(), 500.0);
    EXPECT_DOUBLE_EQ(placed.width(), 500.0 * 400.0 / 300.0);
    EXPECT_DOUBLE_EQ(placed.left(), (1000.0 - placed.width()) * 0.5);
    EXPECT_DOUBLE_EQ(placed.top(), 0.0);
}

// The first job has two things wrong, a 33-character printer name and a folder that does not
// exist, yet only the message about the name appears. With a short name, the output file's failure
// is the one reported.
TEST_F(ConvergenceGraphWindowTest, PrinterFailuresAreReported) {
    pellora::ChartPrintJob job;
    job.outputFile = folder.File("no/such/folder/graph.pdf");
    job.printerName = std::string(33, 'p');
    EXPECT_EQ(PrintConvergenceGraphJob(*window, job), 0);
    EXPECT_TRUE(ShownOnly(1302));
    sink->Clear();
    job.printerName = "office";
    EXPECT_EQ(PrintConvergenceGraphJob(*window, job), 0);
    EXPECT_TRUE(ShownOnly(1282));
}

TEST_F(ConvergenceGraphWindowTest, ClosingForgetsTheLogAndTellsTheRunDialog) {
    WriteLog();
    ASSERT_EQ(ReloadConvergenceLog(), 1);
    bool told = false;
    // The handler holds a reference to a local variable, so it is taken out again before the test
    // ends.
    SetGraphWindowClosedHandler([&] { told = true; });
    ASSERT_TRUE(pellora::TriggerMenuItem(window->Menu(), kGraphCloseCommand));
    // Lets the close finish before its effects are checked.
    pellora::test::ProcessEvents();
    EXPECT_TRUE(told);
    EXPECT_EQ(OpenGraphWindow(), nullptr);
    EXPECT_EQ(SolverStore().graphWindow, 0);
    EXPECT_TRUE(ConvergenceLogRows().empty());
    EXPECT_TRUE(ConvergenceStepBoundaries().empty());
    SetGraphWindowClosedHandler(nullptr);
}

// A box runs a nested loop, in which a link request or the end of the run may take the graph mutex
// again on this thread: the graph's boxes about missing data come once the mutex is released.
TEST_F(ConvergenceGraphWindowTest, NoDataBoxesAreShownWithTheGraphMutexReleased) {
    auto probe = std::make_shared<GraphMutexProbe>();
    // Takes the place of the fixture's sink until the test ends, which is why that one must stay
    // empty below.
    pellora::ScopedMessageSink scoped(probe);
    struct Case {
        const char* name;
        int computing;
        int graphType;
        int message;
    };
    // With computing at 0 the graph draws from the log, which is not written here; at 1 it draws
    // from the store's live arrays, which are still empty.
    const Case cases[] = {{"history without a log", 0, kResidualGraph, 4045},
                          {"residuals before any iteration", 1, kResidualGraph, 4045},
                          {"conductivity without points", 1, kConductivityGraph, 4044}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        probe->Clear();
        // The counter belongs to the probe, apart from the recorded boxes, so it is reset by
        // itself.
        probe->heldDuringBox = 0;
        SolverStore().computing = c.computing;
        GraphSettings().graphType = c.graphType;
        // Redraw returns 1 even when all it could do was show the box.
        EXPECT_EQ(window->Redraw(), 1);
        ASSERT_EQ(probe->Count(), 1u);
        EXPECT_EQ(probe->Texts()[0].rfind(LoadProgramString(c.message), 0), 0u) << probe->Texts()[0];
        EXPECT_EQ(probe->heldDuringBox.load(), 0);
        EXPECT_TRUE(sink->Texts().empty());
    }
}

TEST_F(ConvergenceGraphWindowTest, GraphOptionsRefuseBadFieldsAndStoreGoodOnes) {
    WriteLog();
    ASSERT_EQ(ReloadConvergenceLog(), 1);
    SolverStore().computing = 1;
    SolverStore().currentStep = 2;
    pellora::Dialog* dialog = CreateGraphOptionsDialog(*window);
    ASSERT_NE(dialog, nullptr);
    dialog->savePng(std::string(PELLORA_TEST_OUTPUT) + "/graph_options.png");
    // While a run is computing, the step list is disabled and the iteration range is offered. The
    // next test sees the range field hidden once the run is over.
    EXPECT_FALSE(dialog->combo(205).isEnabled());
    EXPECT_TRUE(dialog->control(201).isVisible());
    EXPECT_TRUE(dialog->check(150).isChecked());
    EXPECT_FALSE(dialog->check(187).isChecked());

    struct Case {
        const char *starting, *ending, *interval;
        int message;
    };
    // A field that is not a number gives 1119, whether it is the start or the interval. A start of
    // 0 gives 1176, and a start of 12 beyond the end of 10 gives 1175.
    const Case cases[] = {{"a", "10", "1", 1119}, {"0", "10", "1", 1176}, {"12", "10", "1", 1175},
                          {"1", "10", "x", 1119}};
    for (const Case& c : cases) {
        sink->Clear();
        dialog->edit(201).setText(c.starting);
        dialog->edit(152).setText(c.ending);
        dialog->edit(183).setText(c.interval);
        dialog->sendCommand(1);
        EXPECT_TRUE(ShownOnly(c.message)) << c.starting << " " << c.ending << " " << c.interval;
        // A refusal leaves the dialog open with its fields, and the next row goes into the same
        // dialog.
        EXPECT_FALSE(dialog->isEnded());
    }

    // Good fields: stored, the residual graph drawn, the dialog ends.
    auto& graph = SolverStore().graph;
    // The live graph reads these two arrays side by side, so both get the same count of 6.
    graph.iterations.SetCount(6);
    graph.residuals.SetCount(6);
    for (int i = 0; i < 6; ++i) {
        graph.iterations[i] = i + 1;
        graph.residuals[i] = 1.0 / (i + 1);
    }
    sink->Clear();
    dialog->edit(201).setText("2");
    dialog->edit(152).setText("5");
    dialog->edit(183).setText("3");
    // Takes away the lines, so the stored flags are symbols and colour, and the chart becomes a
    // scatter.
    dialog->check(232).setChecked(false);
    dialog->sendCommand(1);
    EXPECT_TRUE(sink->Texts().empty());
    EXPECT_TRUE(dialog->isEnded());
    EXPECT_EQ(GraphSettings().startingIteration, 2);
    EXPECT_EQ(GraphSettings().endingIteration, 5);
    EXPECT_EQ(GraphSettings().updateInterval, 3);
    EXPECT_EQ(GraphSettings().display, unsigned(kGraphShowSymbols | kGraphShowColour));
    const auto& shown = window->Chart().Chart().Shown();
    // Iterations 2 to 5 of the 6 make 4 points. The update interval of 3 does not thin them out.
    EXPECT_EQ(shown.SeriesPoints(0).size(), 4u);
    EXPECT_EQ(shown.kind, pellora::ChartKind::Scatter);
    dialog->dispose();
}

TEST_F(ConvergenceGraphWindowTest, GraphOptionsAfterARunListTheLoggedSteps) {
    WriteLog();
    ASSERT_EQ(ReloadConvergenceLog(), 1);
    AllocateSolverTable(SolverStore().timeSteps, 2);
    SolverStore().timeSteps[0].elapsedTime = 10.0;
    SolverStore().timeSteps[1].elapsedTime = 20.0;
    // Only step 2 is marked as saved, and only step 2 gets a material-property file below, so the
    // conductivity list must come down to that one step.
    SolverStore().timeSteps[1].save = 1;
    pellora::Dialog* dialog = CreateGraphOptionsDialog(*window);
    ASSERT_NE(dialog, nullptr);
    auto combo = dialog->combo(205);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), "    1         1.0000E+01");
    EXPECT_EQ(combo.currentIndex(), 1);  // the last logged step
    EXPECT_EQ(dialog->control(1003).text(), "Convergence Information");
    EXPECT_FALSE(dialog->control(201).isVisible());
    EXPECT_TRUE(dialog->control(1020).isVisible());

    // Step 1 alone: every row at one elapsed time, nothing to draw.
    combo.choose(0);
    dialog->check(1020).setChecked(false);
    dialog->sendCommand(1);
    EXPECT_TRUE(ShownOnly(4046));
    EXPECT_FALSE(window->Chart().Chart().Shown().Drawn());
    dialog->dispose();

    // Step 2 with the steps before it.
    sink->Clear();
    // A new dialog, made after the old one is disposed of, so that its fields are filled afresh.
    dialog = CreateGraphOptionsDialog(*window);
    dialog->combo(205).choose(1);
    EXPECT_EQ(dialog->edit(152).text(), "4");  // the rows of step 2
    dialog->check(1020).setChecked(true);
    dialog->check(1018).click();
    dialog->sendCommand(1);
    EXPECT_TRUE(sink->Texts().empty());
    EXPECT_TRUE(dialog->isEnded());
    const auto& shown = window->Chart().Chart().Shown();
    EXPECT_EQ(shown.mainTitle, "     Time Step Number 2");
    EXPECT_EQ(shown.yAxisTitle, "Final Residual");
    // 3 rows of step 1 and 4 of step 2.
    EXPECT_EQ(shown.SeriesPoints(0).size(), 7u);
    dialog->dispose();

    // The conductivity types list only steps with a material-property file.
    folder.Write("run.qm02", "x\r\n");
    dialog = CreateGraphOptionsDialog(*window);
    // Switches the dialog to a conductivity graph: the step list is filled again and the choice of
    // earlier steps is hidden.
    dialog->sendCommand(1004);
    ASSERT_EQ(dialog->combo(205).count(), 1);
    // An entry begins with its step number padded with blanks, which atoi skips; it stops at the
    // blank after the number.
    EXPECT_EQ(std::atoi(dialog->combo(205).itemText(0).c_str()), 2);
    EXPECT_TRUE(dialog->control(1005).isVisible());
    EXPECT_FALSE(dialog->control(1020).isVisible());
    dialog->dispose();
}

}  // namespace
