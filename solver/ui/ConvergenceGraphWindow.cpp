/*
 * Shows the convergence chart in its own window and takes it through opening, redrawing, printing
 * and closing. The application object holds the open window, while the model store holds its id
 * under the graph mutex, so both must be kept in step. Redraw fills the chart from the settings
 * and the store under that mutex and shows messages only afterwards. Closing saves the placement,
 * clears the graph's data from the store and frees a model that was read just for the graph.
 */
#include "solver/ui/ConvergenceGraphWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "framework/ui/Help.h"
#include "platform/qt/Dialog.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/Menus.h"
#include "platform/qt/SavedPlacement.h"
#include "platform/qt/WindowIds.h"
#include "solver/ConvergenceGraph.h"
#include "solver/ConvergenceGraphDrawing.h"
#include "solver/RunState.h"
#include "solver/SolverModelStore.h"
#include "solver/ui/SolverApplication.h"
#include "solver/ui/SolverHelp.h"

namespace {

constexpr int kGraphTitleText = 1100;  // "Convergence - "
constexpr int kCannotWriteToPrinterMessage = 1282;
constexpr int kPrinterNameTooLongMessage = 1302;
// Consulted only after printing has failed, to choose the message; a longer name is still tried.
constexpr std::size_t kLongestPrinterName = 32;

// Keeps the boxes this thread raises while it draws under the graph mutex, to be shown once the mutex
// is released: a box runs a nested loop, in which a link request or the end of a run takes the mutex
// again on this thread. The boxes of other threads pass straight on.
class HeldBoxes : public pellora::MessageSink {
public:
    // The thread that constructs the sink is the one whose boxes are held, so it must be made on
    // the drawing thread.
    explicit HeldBoxes(std::shared_ptr<pellora::MessageSink> next)
        : next_(std::move(next)), thread_(std::this_thread::get_id()) {}

    int Show(const pellora::MessageBoxRequest& request) override {
        if (std::this_thread::get_id() != thread_) return next_->Show(request);
        held_.push_back(request);
        // The drawing code goes on at once with the default answer. What the user later presses in
        // ShowHeld is dropped, so a held box can inform but not steer the drawing.
        return pellora::DefaultMessageBoxAnswer(request.style);
    }
    void ShowHeld() {
        for (const pellora::MessageBoxRequest& request : held_) next_->Show(request);
        held_.clear();
    }

private:
    std::shared_ptr<pellora::MessageSink> next_;
    std::thread::id thread_;
    std::vector<pellora::MessageBoxRequest> held_;
};

}  // namespace

CConvergenceGraphWindow::CConvergenceGraphWindow(QWidget* owner) : QMainWindow(owner, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("GraphPlot"));
    if (auto menu = pellora::FindMenuTemplate("GraphPlot")) {
        // Menu choices and calls from code share Command. Without a template menu_ stays null, and
        // Menu() then returns null.
        menu_ = pellora::BuildMenuBar(*menu, this, [this](int id) { Command(id); });
        setMenuBar(menu_);
        InstallMenuHelp(menu_);
    }
    chart_ = new pellora::ChartWidget(this);
    setCentralWidget(chart_);
}

CConvergenceGraphWindow::~CConvergenceGraphWindow() {
    SolverModelStore& store = SolverStore();
    std::lock_guard<std::mutex> lock(store.graphMutex);
    // The id is cleared only if it is still this window's: closing has already zeroed it, and
    // deletion comes later, when another window may have registered. A window destroyed without a
    // close event is covered here too.
    if (store.graphWindow == pellora::WindowId(this)) store.graphWindow = 0;
}

pellora::OwnerId CConvergenceGraphWindow::Id() {
    return pellora::WindowId(this);
}

void CConvergenceGraphWindow::Command(int commandId) {
    switch (commandId) {
        case kGraphCopyCommand:
            QApplication::setOverrideCursor(Qt::WaitCursor);
            chart_->CopyToClipboard();
            QApplication::beep();
            QApplication::restoreOverrideCursor();
            break;
        case kGraphCloseCommand:
            close();
            break;
        case kGraphHelpCommand:
            ShowHelpContents();
            break;
        case kGraphPrintCommand:
            PrintConvergenceGraph(*this);
            break;
        case kGraphUpdateCommand:
            Redraw();
            break;
        case kGraphOptionsCommand:
            RunGraphOptionsDialog(*this);
            break;
        default:
            break;
    }
}

// A graph type other than residual draws conductivity. For the residual type, a run in progress or
// an empty log draws the current residuals, and an idle solver with log rows draws the history.
int CConvergenceGraphWindow::Redraw() {
    SolverModelStore& store = SolverStore();
    auto boxes = std::make_shared<HeldBoxes>(pellora::CurrentMessageSink());
    int drawn = 0;
    {
        // The order of these two matters: at the end of the block the mutex is released first and
        // the former sink restored next, so ShowHeld below runs with neither in force.
        pellora::ScopedMessageSink holdBoxes(boxes);
        std::lock_guard<std::mutex> lock(store.graphMutex);
        pellora::ChartModel& chart = chart_->Chart();
        chart.Clear();
        ++redraws_;
        const ConvergenceGraphSettings& s = GraphSettings();
        if (s.graphType != kResidualGraph)
            drawn = DrawConductivityGraph(chart, Id(), ConductivityGraphPoints());
        else if (IsComputing() || ConvergenceLogRows().empty())
            drawn = DrawResidualGraph(chart, Id());
        else
            drawn = DrawHistoryGraph(chart, Id());
    }
    boxes->ShowHeld();
    return drawn;
}

void CConvergenceGraphWindow::closeEvent(QCloseEvent* event) {
    pellora::SaveWindowPlacement(this, kGraphWindowPlacementKey);
    SolverModelStore& store = SolverStore();
    bool modelLoaded = false;
    {
        // The flag is taken and cleared in one locked step, and the model is freed only after the
        // lock has ended, since std::mutex cannot be locked twice by one thread.
        std::lock_guard<std::mutex> lock(store.graphMutex);
        modelLoaded = GraphSettings().modelLoadedByGraph != 0;
        GraphSettings().modelLoadedByGraph = 0;
        store.graphWindow = 0;
        ClearConvergenceLogRows();
    }
    // The model read for an idle graph is not kept once the graph is gone.
    if (modelLoaded && !IsRunInProgress()) {
        FreeSolverModelStore();
        ResetSolverModelStore(StoreReset::EmptyTables);
    }
    // The handler runs while the window object still exists; WA_DeleteOnClose deletes it only
    // after the accepted close.
    event->accept();
    if (TheSolverApplication().graphWindowClosed) TheSolverApplication().graphWindowClosed();
}

CConvergenceGraphWindow* OpenConvergenceGraphWindow(QWidget* owner) {
    if (TheSolverApplication().graphWindow) return TheSolverApplication().graphWindow;
    auto* window = new CConvergenceGraphWindow(owner);
    TheSolverApplication().graphWindow = window;
    SolverModelStore& store = SolverStore();
    const std::string& path = store.currentDataFile;
    // A negative offset counts as 0 and one past the end leaves the title without a name. For
    // "/data/dam.slv" with offset 6 the title ends in "dam.slv".
    const std::size_t offset = static_cast<std::size_t>(std::max(store.fileNameOffset, 0));
    window->setWindowTitle(QString::fromStdString(
        LoadProgramString(kGraphTitleText) + (offset < path.size() ? path.substr(offset) : std::string())));
    {
        std::lock_guard<std::mutex> lock(store.graphMutex);
        store.graphWindow = window->Id();
        GraphSettings().endingIteration = store.convergence.maximumIterations;
    }
    if (!pellora::RestoreWindowPlacement(window, kGraphWindowPlacementKey)) {
        // With neither a saved placement nor a run dialog, size and position are left to Qt.
        if (pellora::Dialog* run = TheSolverApplication().runDialog) {
            const int side = run->height();
            window->resize(side, side);
            window->move(run->mapToGlobal(QPoint(0, 0)) + QPoint(20, 20));
        }
    }
    window->show();
    return window;
}

CConvergenceGraphWindow* OpenGraphWindow() {
    return TheSolverApplication().graphWindow;
}

void CloseGraphWindowLater(pellora::OwnerId) {
    // Called under the graph mutex, which the window's close takes itself.
    if (CConvergenceGraphWindow* window = TheSolverApplication().graphWindow)
        QMetaObject::invokeMethod(
            window, [window] { window->close(); }, Qt::QueuedConnection);
}

// Replaces the previous handler; an empty function turns the notice off, as closeEvent tests it
// before the call.
void SetGraphWindowClosedHandler(std::function<void()> handler) {
    TheSolverApplication().graphWindowClosed = std::move(handler);
}

int PrintConvergenceGraphJob(CConvergenceGraphWindow& window, const pellora::ChartPrintJob& job) {
    // A name of 32 characters that fails gets the general message, one of 33 the message about
    // long names.
    if (window.Chart().Print(job)) return 1;
    ShowStringMessage(window.Id(), job.printerName.size() > kLongestPrinterName
                                       ? kPrinterNameTooLongMessage
                                       : kCannotWriteToPrinterMessage);
    return 0;
}

int PrintConvergenceGraph(CConvergenceGraphWindow& window) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, &window);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    // Cancelling returns 0 like a failed print, but without a message.
    if (dialog.exec() != QDialog::Accepted) return 0;
    pellora::ChartPrintJob job;
    job.printerName = printer.printerName().toStdString();
    job.outputFile = printer.outputFileName().toStdString();
    job.copies = std::max(printer.copyCount(), 1);
    job.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape
                          ? pellora::ChartPrintOrientation::Landscape
                          : pellora::ChartPrintOrientation::Portrait;
    return PrintConvergenceGraphJob(window, job);
}

// The space is added only after a bold word, so bold and italic give "Bold Italic" and italic
// alone gives "Italic" with no leading blank.
std::string FontStyleName(bool bold, bool italic) {
    std::string name;
    if (bold) name = LoadProgramString(1211);
    if (italic) name += (name.empty() ? "" : " ") + LoadProgramString(1212);
    return name.empty() ? LoadProgramString(1210) : name;
}
