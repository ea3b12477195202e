#pragma once
// The results program's one view: the page with the results picture, through which every mouse and
// key action reaches the tool in use (ContourToolMode). A left press, drag and release go to the
// handler of the tool; a right or middle click, Esc, or the focus lost during a drag end the tool.
// The box tools draw their rubber band over the picture and erase it by drawing it again.

#include "drawing/ui/PageView.h"
#include "results/ContourToolMode.h"
#include "results/ui/ContourHooks.h"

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

ContourToolHooks& TheContourToolHooks();
