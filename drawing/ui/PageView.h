#pragma once
// The view of the page that both drawing programs show their picture in: the page in page units
// (tenths of a millimetre of the zoomed page, y upwards) with its scroll bars, the program's picture
// drawn through a device context, the grid points, and the feedback overlay of the interactive tools.
// Mouse input arrives with the client pixel, the view point (page units) and the model point; the view
// keeps a cursor per interaction mode and captures the mouse for tools that need every move.
//
// The view paints its page into an image of its client area and repaints only what was invalidated;
// the overlay is painted over it on every paint.

#include <QAbstractScrollArea>
#include <QCursor>
#include <QImage>

#include <functional>
#include <map>
#include <memory>

#include "drawing/PageFrame.h"
#include "drawing/PageSettings.h"
#include "drawing/RubberBand.h"
#include "platform/qt/OverlayContext.h"

class PageView : public QAbstractScrollArea {
    Q_OBJECT

public:
    // The view works on `settings` (the program's page settings), which must outlive it. The view
    // installs itself as the page's measuring context and pixel converter.
    explicit PageView(PageSettings& settings, QWidget* parent = nullptr);
    ~PageView() override;

    // Draws the program's picture into `paint` (view coordinates); the page frame is drawn before it
    // and the grid points after it.
    using PagePainter = std::function<void(pellora::DeviceContext& dc, const pellora::PageRect& paint)>;
    void SetPagePainter(PagePainter painter) { pagePainter_ = std::move(painter); }

    struct MouseInput {
        Qt::MouseButton button = Qt::NoButton;  // the button pressed or released; none for a move
        Qt::MouseButtons buttons;               // the buttons held
        Qt::KeyboardModifiers keys;
        QPoint pixel;    // client pixel
        PagePoint view;  // view coordinates
        double x = 0.0;  // model coordinates
        double y = 0.0;
    };
    struct InputHandlers {
        std::function<void(const MouseInput&)> buttonDown;
        std::function<void(const MouseInput&)> mouseMove;
        std::function<void(const MouseInput&)> buttonUp;
        std::function<void(int key, Qt::KeyboardModifiers keys)> keyDown;
        // The focus went to no window of the program while the mouse was captured.
        std::function<void()> captureLost;
    };
    void SetInputHandlers(InputHandlers handlers) { input_ = std::move(handlers); }

    // Every move reaches the view until ReleaseMouse, also with no button held.
    void CaptureMouse();
    void ReleaseMouse();
    bool MouseCaptured() const { return captured_; }

    // The cursor of each interaction mode; a mode without one shows the arrow.
    void SetModeCursor(int mode, const QCursor& cursor);
    void SetInteractionMode(int mode);
    int InteractionMode() const { return mode_; }

    // The feedback overlay in view coordinates: a figure drawn twice with RasterOp::Invert is gone.
    pellora::DeviceContext& Overlay();
    const pellora::OverlayContext& OverlayFigures() const { return overlay_; }

    // One step of a rubber band in the feedback overlay (DrawRubberBandShape); the client's size in
    // page units is refreshed in the mapping first.
    void DrawRubberBand(RubberBand& band, int pen, RubberBandShape shape, bool final);

    // The modeless dialog of the tool in use, or nullptr: Tab in the view moves the focus into it.
    void SetToolDialogSource(std::function<QWidget*()> source) { toolDialog_ = std::move(source); }

    // The whole page is painted again (and the overlay emptied), or only a part of it.
    void InvalidatePage();
    void InvalidateArea(const pellora::PageRect& viewArea);

    // Sets the zoom (lowered to the largest the page allows), recomputes the mapping and repaints.
    void SetZoom(float zoom);
    // Scrolls as a scroll bar or key would.
    void ScrollVertical(ScrollRequest request, int thumb = 0, int amount = 0);
    void ScrollHorizontal(ScrollRequest request, int thumb = 0, int amount = 0);

    // Conversions between client pixels, view coordinates and the model.
    PagePoint ClientToView(QPoint pixel) const;
    QPoint ViewToClient(PagePoint view) const;
    void ClientToModel(QPoint pixel, double& x, double& y) const;
    // Whether two view points are nearer than the pick radius.
    bool WithinPickRadius(PagePoint a, PagePoint b) const;

    double PixelsPerUnitX() const;
    double PixelsPerUnitY() const;
    PagePoint WindowOrigin() const;
    const PageScrollBars& ScrollBars() const { return bars_; }
    // The page as last painted (without the overlay).
    const QImage& PageImage() const { return page_; }

    // The pick radius the view sets after each paint, page units.
    static constexpr int kPickRadius = 20;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;

private:
    MouseInput Input(QMouseEvent* event, Qt::MouseButton button) const;
    void RenderPage(const QRect& area);
    void ApplyScrollBars();
    void OnBarAction(bool vertical, int action);

    PageSettings& settings_;
    PagePainter pagePainter_;
    InputHandlers input_;
    std::function<QWidget*()> toolDialog_;
    pellora::OverlayContext overlay_;
    QImage page_;
    QRegion dirty_;
    PageScrollBars bars_;
    std::map<int, QCursor> cursors_;
    int mode_ = 0;
    bool captured_ = false;
    bool settingBars_ = false;
};
