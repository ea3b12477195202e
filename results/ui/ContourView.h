#pragma once
// The results program's one view: the page with the results picture, through which every mouse and
// key action reaches the tool in use (ContourToolMode). A left press, drag and release go to the
// handler of the tool; a right or middle click, Esc, or the focus lost during a drag end the tool.
// The box tools draw their rubber band over the picture and erase it by drawing it again.

#include <QPointer>

#include <functional>

#include "drawing/ui/PageView.h"
#include "results/ContourToolMode.h"

namespace pellora {
class Dialog;
}

enum class ContourCursor { Arrow, Cross, SelectObject };

class CVorn3View : public PageView {
    Q_OBJECT

public:
    explicit CVorn3View(QWidget* parent = nullptr);
    ~CVorn3View() override;

    // CurrentCursor: shown at once and at every mouse move.
    void SetCurrentCursor(ContourCursor cursor);
    ContourCursor CurrentCursor() const { return cursor_; }

    // The pointer as the last mouse move left it: exact and snapped to the grid, model units.
    double pointerX = 0.0, pointerY = 0.0;
    double snappedX = 0.0, snappedY = 0.0;

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    ContourCursor cursor_ = ContourCursor::Arrow;
};

// The view, or nullptr before it is made and after it is gone.
CVorn3View* TheContourView();

// The one modeless tool dialog (ActiveToolDialog), or nullptr.
pellora::Dialog* ActiveToolDialog();
void SetActiveToolDialog(pellora::Dialog* dialog);

// Mouse routing (left button) and the ending of a tool.
void ContourMouseMove(const PageView::MouseInput& input);
void ContourButtonDown(const PageView::MouseInput& input);
void ContourButtonUp(const PageView::MouseInput& input);
// Ends the current tool: mode None, its dialog closed or cancelled, its feedback erased, the arrow
// cursor. A right or middle press ends it and lets the mouse go on the release.
void EndToolMode();
// Lets the mouse go (tools below 100) and brings back a tool that a box tool ran over.
void ReleaseToolCapture();
// Both, as a command's prelude does.
void EndToolAndRelease();

// The status-bar coordinate readouts for a client point (the snapped pointer, with the unit suffix).
void RefreshPointerReadouts(QPoint client);
// The readout texts of a model point: "X: %s%s" and "Y: %s%s".
void PointerReadoutTexts(double x, double y, std::string& xText, std::string& yText);

// Sets the main window's title from the open file.
void UpdateContourWindowTitle();

// What the tools do on the view, supplied by the parts that own them. A missing operation does
// nothing; an operation that returns 0 ends its tool (it has said why).
struct ContourToolHooks {
    using Click = std::function<int(double x, double y)>;
    Click toggleContourLabel, toggleFluxLabel, selectNodeInfo, selectElementInfo, pickSketchText,
        placeSketchText, sketchAxesClick, sketchLineClick, sketchCircleClick, sketchArcClick,
        selectPictureInList, placePictureClick, pictureReferencePointClick;
    std::function<void(double x, double y, Qt::KeyboardModifiers keys)> graphPickDown, graphPickMove;
    std::function<void(double x, double y)> graphPickUp;
    std::function<void()> endGraphNodePick;
    std::function<int(double x, double y, Qt::KeyboardModifiers keys)> modifyObjectsDown;
    std::function<void(double x, double y, double sx, double sy, Qt::KeyboardModifiers keys)>
        modifyObjectsMove;
    std::function<int(double x, double y)> modifyObjectsUp;
    std::function<void()> endModifyObjectsDrag;
    // Flow paths: the path near a point (-1 for none), its deletion, a new path, those in a box.
    std::function<int(double x, double y)> findNearestFlowPath;
    std::function<void(int path)> deleteFlowPath;
    std::function<void(double x, double y)> traceFlowPath;
    std::function<void(double x1, double y1, double x2, double y2)> removeFlowPathsInRectangle;
    // The box tools' actions on the model box they were given.
    std::function<void(double x1, double y1, double x2, double y2)> zoomToBox, copyBox, printBox, exportBox;
    // The picture that waits for its placement click is dropped (the placement was cancelled).
    std::function<void()> discardWaitingPicture;
    // The Modify Pictures list is filled again (the placement it started was cancelled).
    std::function<void()> refillPictureList;
    // The view regained the focus: look for a newer solution.
    std::function<void()> checkForNewResults;
};
ContourToolHooks& TheContourToolHooks();
