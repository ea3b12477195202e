/*
 * Shows the current graph in a single top-level window that is reused for as long as it stays
 * open. ShowGraphWindow either rebuilds the chart of the open window or creates a window, builds
 * its chart and only then registers it with the application. TheGraphWindow and CloseGraphWindow
 * work through that registered pointer. Menu choices arrive in Command, which prints, copies,
 * opens the options or closes the window. Closing also deletes it.
 */
#include "results/ui/GraphWindow.h"

#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "platform/qt/Menus.h"
#include "platform/qt/WindowIds.h"
#include "platform/qt/chart/ChartWidget.h"
#include "presentation/GraphChart.h"
#include "presentation/GraphSeries.h"
#include "resources/contour/ContourIds.h"
#include "results/ResultsMessages.h"
#include "results/ui/ContourApplication.h"

namespace {

constexpr int kCannotWriteToPrinterMessage = 1102;
// Both the side of a new window and the distance it is moved left of its owner.
constexpr int kGraphWindowSize = 350;

// Selection and page range are switched off because there is just one chart to print. Cancelling
// returns silently; a failed print shows a message.
void PrintGraph(CGraphPlotWindow& window) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, &window);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted) return;
    if (!window.Chart().Print(printer, std::max(printer.copyCount(), 1)))
        ShowStringMessage(pellora::WindowId(&window), kCannotWriteToPrinterMessage);
}

}  // namespace

CGraphPlotWindow::CGraphPlotWindow(QWidget* owner) : QMainWindow(owner, Qt::Window) {
    // Closing deletes the window, so a plain pointer to it must not be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("GraphPlot"));
    // Without the template the window simply has no menu bar. Otherwise each menu item passes its
    // id to Command.
    if (auto menu = pellora::FindMenuTemplate("GraphPlot"))
        setMenuBar(pellora::BuildMenuBar(*menu, this, [this](int id) { Command(id); }));
    // The window owns the chart as its child, so chart_ needs no delete.
    chart_ = new pellora::ChartWidget(this);
    setCentralWidget(chart_);
}

CGraphPlotWindow::~CGraphPlotWindow() = default;

void CGraphPlotWindow::Command(int id) {
    switch (id) {
        case ID_GRAPH_CLOSE:
            close();
            break;
        case ID_GRAPH_PRINT:
            PrintGraph(*this);
            break;
        case ID_GRAPH_COPY:
            QApplication::setOverrideCursor(Qt::WaitCursor);
            chart_->CopyToClipboard();
            QApplication::restoreOverrideCursor();
            QApplication::beep();
            break;
        case ID_GRAPH_OPTIONS:
            RunGraphOptionsDialog(this);
            break;
        default:
            break;
    }
}

CGraphPlotWindow* TheGraphWindow() {
    return TheContourApplication().graphWindow.data();
}

// An open window keeps its place and size; the owner matters only for a new one.
bool ShowGraphWindow(QWidget* owner) {
    if (TheContourApplication().graphWindow) {
        if (BuildGraphChart(TheContourApplication().graphWindow->Chart().Chart(), true)) {
            TheContourApplication().graphWindow->setWindowTitle(
                QString::fromStdString(TheGraphChartState().mainTitle));
            return true;
        }
        // A chart that could not be rebuilt is not left on screen.
        CloseGraphWindow();
        return false;
    }
    auto* window = new CGraphPlotWindow(owner);
    if (!BuildGraphChart(window->Chart().Chart(), false)) {
        ShowStringMessage(pellora::WindowId(owner), kNoMemoryMessage);
        // Never shown or registered, so it is deleted directly instead of through close().
        delete window;
        return false;
    }
    TheContourApplication().graphWindow = window;
    window->setWindowTitle(QString::fromStdString(TheGraphChartState().mainTitle));
    window->resize(kGraphWindowSize, kGraphWindowSize);
    if (owner) {
        const QRect frame = owner->frameGeometry();
        // An owner at 500 puts the window at 150. At 200 the result would be -150, so the window
        // goes to the owner's right edge instead.
        int left = frame.left() - kGraphWindowSize;
        if (left < 0) left = frame.right();
        window->move(left, frame.top());
    }
    window->show();
    return true;
}

// Does nothing when no window is open, so callers need not check first.
void CloseGraphWindow() {
    if (TheContourApplication().graphWindow) TheContourApplication().graphWindow->close();
}
