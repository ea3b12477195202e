#pragma once
// The convergence graph window ("GraphPlot"): a chart under a menu (Print, Close, Copy, Options,
// Update, Help). During a run it shows the residuals of the current step and is redrawn at the
// calculation thread's request; after a run, the history of the reloaded log; in either state it can
// show conductivity against suction instead. At most one exists.

#include <QMainWindow>

#include <functional>
#include <string>

#include "platform/core/MessageSink.h"
#include "platform/qt/chart/ChartOutput.h"
#include "platform/qt/chart/ChartWidget.h"
#include "resources/solve/SolveIds.h"

class QMenuBar;

// Graph window menu commands.
enum ConvergenceGraphCommand : int {
    kGraphCopyCommand = IDM_GRAPH_COPY,
    kGraphCloseCommand = IDM_GRAPH_CLOSE,
    kGraphHelpCommand = IDM_GRAPH_HELP,
    kGraphPrintCommand = IDM_GRAPH_PRINT,
    kGraphUpdateCommand = IDM_GRAPH_UPDATE,
    kGraphOptionsCommand = IDM_GRAPH_OPTIONS,
};

class CConvergenceGraphWindow : public QMainWindow {
public:
    explicit CConvergenceGraphWindow(QWidget* owner);
    ~CConvergenceGraphWindow() override;

    pellora::ChartWidget& Chart() { return *chart_; }
    QMenuBar* Menu() const { return menu_; }
    pellora::OwnerId Id();

    // A menu command, as chosen by the user.
    void Command(int commandId);
    // Clears the chart and draws the graph of the chosen type (Update, and the thread's redraw
    // request): during a run the residuals of its step; after it the history of the log once the
    // Graph command or the options have read it, else still the residuals of the run's last step.
    // 1, or 0 when the conductivity points could not be built.
    int Redraw();
    // How many times the chart was built.
    int RedrawCount() const { return redraws_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    pellora::ChartWidget* chart_ = nullptr;
    QMenuBar* menu_ = nullptr;
    int redraws_ = 0;
};

// The profile key of the graph window's placement.
inline constexpr const char* kGraphWindowPlacementKey = "Convergence graph";

// Opens the graph window (or returns the open one). The ending iteration becomes the data file's
// maximum number of iterations. It opens where the user last left it; the first time, 20 pixels right
// of and below the run dialog's top-left corner, as wide and as high as the run dialog is high.
CConvergenceGraphWindow* OpenConvergenceGraphWindow(QWidget* owner);
// The open graph window, or nullptr.
CConvergenceGraphWindow* OpenGraphWindow();
// Closes the open graph window once control is back in the event loop: the model store's reset
// takes the window with it.
void CloseGraphWindowLater(pellora::OwnerId window);

// Called after the graph window has closed (the run dialog enables its Graph button again).
void SetGraphWindowClosedHandler(std::function<void()> handler);

// Print: the print dialog, then the job. 1 when printed, 0 otherwise.
int PrintConvergenceGraph(CConvergenceGraphWindow& window);
// Prints the shown chart on the job's printer (or into its file), fitted to the page keeping its shape
// and centred. 0 after "Cannot write to printer." or, for a printer name over 32 characters, the
// message that such names are not supported.
int PrintConvergenceGraphJob(CConvergenceGraphWindow& window, const pellora::ChartPrintJob& job);

// The Graph Options dialog (template 102), modal over the graph window.
int RunGraphOptionsDialog(CConvergenceGraphWindow& window);

// The style word of a font: "Bold", "Italic", "Bold Italic" or "Regular".
std::string FontStyleName(bool bold, bool italic);

// The options dialog built but not run, for driving it from code.
namespace pellora {
class Dialog;
}
pellora::Dialog* CreateGraphOptionsDialog(CConvergenceGraphWindow& window);

// The conductivity graph's data after a run: the data file read again, its functions prepared and
// the step's material-property file loaded. 1, or 0 after a message.
int LoadConductivityStep(int step);
