#include "solver/ui/ConvergenceGraphWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include <mutex>

#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "framework/ui/Help.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/Menus.h"
#include "platform/qt/WindowIds.h"
#include "solver/ConvergenceGraph.h"
#include "solver/ConvergenceGraphDrawing.h"
#include "solver/SolverModelStore.h"
#include "solver/ui/SolverHelp.h"

namespace {

constexpr int kCannotWriteToPrinterMessage = 1282;
constexpr int kPrinterNameTooLongMessage = 1302;
constexpr std::size_t kLongestPrinterName = 32;

QPointer<CConvergenceGraphWindow> g_window;
std::function<void()> g_closedHandler;

}  // namespace

CConvergenceGraphWindow::CConvergenceGraphWindow(QWidget* owner) : QMainWindow(owner, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("GraphPlot"));
    if (auto menu = pellora::FindMenuTemplate("GraphPlot")) {
        menu_ = pellora::BuildMenuBar(*menu, this, [this](int id) { Command(id); });
        setMenuBar(menu_);
        InstallMenuHelp(menu_);
    }
    chart_ = new pellora::ChartWidget(this);
    setCentralWidget(chart_);
    resize(560, 420);
}

CConvergenceGraphWindow::~CConvergenceGraphWindow() {
    SolverModelStore& store = SolverStore();
    std::lock_guard<std::mutex> lock(store.graphMutex);
    if (store.graphWindow == pellora::WindowId(this)) store.graphWindow = 0;
}

pellora::OwnerId CConvergenceGraphWindow::Id() { return pellora::WindowId(this); }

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

int CConvergenceGraphWindow::Redraw() {
    SolverModelStore& store = SolverStore();
    std::lock_guard<std::mutex> lock(store.graphMutex);
    pellora::ChartModel& chart = chart_->Chart();
    chart.Clear();
    const ConvergenceGraphSettings& s = GraphSettings();
    if (s.graphType != kResidualGraph) return DrawConductivityGraph(chart, Id(), ConductivityGraphPoints());
    if (store.computing) return DrawResidualGraph(chart, Id());
    return DrawHistoryGraph(chart, Id());
}

void CConvergenceGraphWindow::closeEvent(QCloseEvent* event) {
    SolverModelStore& store = SolverStore();
    bool modelLoaded = false;
    {
        std::lock_guard<std::mutex> lock(store.graphMutex);
        modelLoaded = GraphSettings().modelLoadedByGraph != 0;
        GraphSettings().modelLoadedByGraph = 0;
        store.graphWindow = 0;
        ClearConvergenceLogRows();
    }
    // The model read for an idle graph is not kept once the graph is gone.
    if (modelLoaded && !store.computing) {
        FreeSolverModelStore();
        ResetSolverModelStore(1);
    }
    event->accept();
    if (g_closedHandler) g_closedHandler();
}

CConvergenceGraphWindow* OpenConvergenceGraphWindow(QWidget* owner) {
    if (g_window) return g_window;
    auto* window = new CConvergenceGraphWindow(owner);
    g_window = window;
    SolverModelStore& store = SolverStore();
    {
        std::lock_guard<std::mutex> lock(store.graphMutex);
        store.graphWindow = window->Id();
        GraphSettings().endingIteration = store.convergence.maximumIterations;
    }
    window->show();
    return window;
}

CConvergenceGraphWindow* OpenGraphWindow() { return g_window; }

void SetGraphWindowClosedHandler(std::function<void()> handler) { g_closedHandler = std::move(handler); }

int PrintConvergenceGraphJob(CConvergenceGraphWindow& window, const pellora::ChartPrintJob& job) {
    if (window.Chart().Print(job)) return 1;
    ShowStringMessage(window.Id(), job.printerName.size() > kLongestPrinterName ? kPrinterNameTooLongMessage
                                                                               : kCannotWriteToPrinterMessage);
    return 0;
}

int PrintConvergenceGraph(CConvergenceGraphWindow& window) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, &window);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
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

std::string FontStyleName(bool bold, bool italic) {
    std::string name;
    if (bold) name = LoadProgramString(1211);
    if (italic) name += (name.empty() ? "" : " ") + LoadProgramString(1212);
    return name.empty() ? LoadProgramString(1210) : name;
}
