#pragma once
// The function graph window: the working curve of the function editor drawn on value axes with a grid,
// repainted after every change the editor makes, with a toolbar to select or add points, copy and
// print. Mouse and keys edit the points through functions/FunctionGraphView.h inside the editor, so the
// list and the graph show the same points.

#include <QWidget>

#include <functional>

class FunctionEditorForm;
class QPainter;
class QToolBar;

// Runs an edit of the graph inside the editor: the editor reads its widgets, runs the edit on its form
// and writes the widgets back with the list showing the working selection.
using GraphEditRunner = std::function<void(const std::function<void(FunctionEditorForm&)>& edit)>;

// Toolbar commands (also the object names of their buttons, "graphTool<id>").
inline constexpr int kGraphSelectTool = 256;
inline constexpr int kGraphAddPointsTool = 250;
inline constexpr int kGraphCopyTool = 252;
inline constexpr int kGraphPrintTool = 254;

class FunctionGraphWindow : public QWidget {
public:
    // `print` prints the editor's point list and then this graph.
    FunctionGraphWindow(QWidget* owner, GraphEditRunner run, std::function<void()> print);
    ~FunctionGraphWindow() override;

    // Sets the caption from the axis titles and recomputes the axis ranges.
    void SetTitle();
    void RunTool(int tool);
    // Draws the whole graph into `area` of a painter (window, clipboard image or printed page).
    void DrawGraph(QPainter& painter, const QRect& area, bool highlightSelection) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PlaceToolbar();
    void UpdateToolbar();
    void Edit(const std::function<void(FunctionEditorForm&)>& edit);

    GraphEditRunner run_;
    std::function<void()> print_;
    QToolBar* toolbar_ = nullptr;
};

// Places a new graph window beside its owner in the wider free side of the screen, square, centred
// vertically.
void PlaceGraphWindow(QWidget* graph, const QWidget* owner);
