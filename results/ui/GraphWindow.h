#pragma once
// The graph window ("GraphPlot"): one chart of the current graph, with a menu that prints it, copies it
// to the clipboard and opens the chart options. It belongs to the Draw Graph dialog, which opens it,
// rebuilds it in place and closes it.

#include <QMainWindow>

namespace pellora {
class ChartWidget;
}

class CGraphPlotWindow : public QMainWindow {
public:
    explicit CGraphPlotWindow(QWidget* owner);
    ~CGraphPlotWindow() override;

    pellora::ChartWidget& Chart() { return *chart_; }
    void Command(int id);

private:
    pellora::ChartWidget* chart_ = nullptr;
};

// The open graph window, or nullptr.
CGraphPlotWindow* TheGraphWindow();

// Draws the current graph: in the open window (its chart cleared first), or in a new window of
// 350 x 350 pixels beside `owner` titled "quantity vs. axis". False when the chart could not be built
// (an open window then closes).
bool ShowGraphWindow(QWidget* owner);
void CloseGraphWindow();

// The Graph Options dialog over the graph window; OK rebuilds its chart.
void RunGraphOptionsDialog(QWidget* owner);
