/*
 * Shows the drawing page in a scrolling widget and hands mouse and key input to callbacks with its
 * pixel, page and model positions. The page is drawn into a cached image, and only its dirty part
 * is drawn again; the overlay for rubber bands is painted on top of that image, so it can change
 * without redrawing the model. Zoom and scroll live in the shared page settings, and the scroll
 * bars merely reflect them. Changes mark an area dirty, and the next paint event renders it and
 * then updates the bars.
 */
#include "drawing/ui/PageView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "drawing/DrawingState.h"
#include "platform/qt/QtDeviceContext.h"

namespace {

constexpr double kUnitsPerInch = 254.0;

// Pixels of the view's client area to page units, at the view's resolution.
class ViewConverter : public ViewPixelConverter {
public:
    // Holds a plain reference to the view, so it must not outlive it; the view's destructor
    // uninstalls it.
    explicit ViewConverter(const PageView& view) : view_(view) {}
    PagePoint PixelToLogical(int dx, int dy, PagePoint windowOrigin) const override {
        // A context without a painter serves only for its coordinate arithmetic. The origin is the
        // caller's, not the view's current one.
        pellora::QtDeviceContext dc(nullptr, view_.PixelsPerUnitX(), view_.PixelsPerUnitY());
        dc.SetWindowOrigin(windowOrigin);
        return dc.DeviceToLogical(pellora::DevicePoint{dx, dy});
    }

private:
    const PageView& view_;
};

ScrollRequest RequestOf(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            return ScrollRequest::LineForward;
        case QAbstractSlider::SliderSingleStepSub:
            return ScrollRequest::LineBack;
        case QAbstractSlider::SliderPageStepAdd:
            return ScrollRequest::PageForward;
        case QAbstractSlider::SliderPageStepSub:
            return ScrollRequest::PageBack;
        case QAbstractSlider::SliderToMinimum:
            return ScrollRequest::Start;
        case QAbstractSlider::SliderToMaximum:
            return ScrollRequest::End;
        // Dragging the slider lands here, as does any action without a case of its own.
        default:
            return ScrollRequest::ThumbTrack;
    }
}

}  // namespace

PageView::PageView(PageSettings& settings, QWidget* parent)
    : QAbstractScrollArea(parent), settings_(settings) {
    // Without tracking, moves would arrive only while a button is held.
    viewport()->setMouseTracking(true);
    // Each paint covers the whole viewport with the page image, so Qt need not erase the
    // background first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    overlay_ = pellora::OverlayContext(PixelsPerUnitX());
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { OnBarAction(true, action); });
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { OnBarAction(false, action); });
    // The converter and the measuring context are installed outside this object and both refer to
    // the view, which is why the destructor takes them out again.
    InstallViewPixelConverter(std::make_shared<ViewConverter>(*this));
    InstallViewMeasuringContext([this] {
        return pellora::MakeQtMeasuringContext(PixelsPerUnitX(), PixelsPerUnitY(), WindowOrigin());
    });
}

PageView::~PageView() {
    InstallViewPixelConverter(nullptr);
    InstallViewMeasuringContext(nullptr);
}

double PageView::PixelsPerUnitX() const {
    return viewport()->logicalDpiX() / kUnitsPerInch;
}

double PageView::PixelsPerUnitY() const {
    return viewport()->logicalDpiY() / kUnitsPerInch;
}

PagePoint PageView::WindowOrigin() const {
    const PageMapping& m = settings_.mapping;
    // With a client height of 1500 and a page height of 2970 the origin is at y = -1470. It
    // changes with the mapping, so it is computed at each use and not stored.
    return PagePoint{0, m.clientHeight - m.pageHeight};
}

PagePoint PageView::ClientToView(QPoint pixel) const {
    pellora::QtDeviceContext dc(nullptr, PixelsPerUnitX(), PixelsPerUnitY());
    dc.SetWindowOrigin(WindowOrigin());
    return dc.DeviceToLogical(pellora::DevicePoint{pixel.x(), pixel.y()});
}

QPoint PageView::ViewToClient(PagePoint view) const {
    pellora::QtDeviceContext dc(nullptr, PixelsPerUnitX(), PixelsPerUnitY());
    dc.SetWindowOrigin(WindowOrigin());
    const pellora::DevicePoint d = dc.LogicalToDevice(view);
    return QPoint(d.x, d.y);
}

void PageView::ClientToModel(QPoint pixel, double& x, double& y) const {
    const PagePoint v = ClientToView(pixel);
    PageToWorld(settings_.mapping, v.x, v.y, x, y, 1);
}

bool PageView::WithinPickRadius(PagePoint a, PagePoint b) const {
    const long long dx = a.x - b.x, dy = a.y - b.y;
    const long long r = settings_.mapping.pickRadius;
    // Comparing squares avoids a root. The limit itself is outside: with a radius of 10, an offset
    // of 6 and 8 gives 100, which is not below 100.
    return dx * dx + dy * dy < r * r;
}

void PageView::CaptureMouse() {
    // The capture is recorded even when the viewport is hidden and cannot grab the mouse.
    captured_ = true;
    if (viewport()->isVisible()) viewport()->grabMouse();
}

void PageView::ReleaseMouse() {
    // Releases only a capture taken through CaptureMouse, so calling it twice does no harm.
    if (captured_ && viewport()->isVisible()) viewport()->releaseMouse();
    captured_ = false;
}

void PageView::SetModeCursor(int mode, const QCursor& cursor) {
    cursors_[mode] = cursor;
    // A cursor for another mode is just stored; SetInteractionMode applies it when that mode
    // begins.
    if (mode == mode_) viewport()->setCursor(cursor);
}

void PageView::SetInteractionMode(int mode) {
    mode_ = mode;
    auto it = cursors_.find(mode);
    viewport()->setCursor(it != cursors_.end() ? it->second : QCursor(Qt::ArrowCursor));
}

pellora::DeviceContext& PageView::Overlay() {
    // Callers draw after this returns. The update only schedules a paint event, so the repaint
    // comes later and shows what they drew.
    overlay_.SetWindowOrigin(WindowOrigin());
    viewport()->update();
    return overlay_;
}

void PageView::DrawRubberBand(RubberBand& band, int pen, RubberBandShape shape, bool final) {
    PageMapping& m = settings_.mapping;
    pellora::QtDeviceContext dc(nullptr, PixelsPerUnitX(), PixelsPerUnitY());
    // The context has its origin at zero, so the viewport's lower-right pixel converts straight to
    // the client size. Page y falls downwards on the screen, hence the minus sign for the height.
    const PagePoint corner =
        dc.DeviceToLogical(pellora::DevicePoint{viewport()->width(), viewport()->height()});
    m.clientWidth = corner.x;
    m.clientHeight = -corner.y;
    // The client height must be set by now, because Overlay takes its window origin from it.
    DrawRubberBandShape(Overlay(), band, pen, shape, final);
}

// Tab moves from the view into the visible tool dialog, in both directions; without such a dialog
// Qt's usual order applies.
bool PageView::focusNextPrevChild(bool next) {
    QWidget* dialog = toolDialog_ ? toolDialog_() : nullptr;
    if (!dialog || !dialog->isVisible()) return QAbstractScrollArea::focusNextPrevChild(next);
    // The control that last had the focus in the dialog, else its first that takes Tab.
    QWidget* target = dialog->focusWidget();
    // The focus chain is a ring, so coming back to the dialog ends the search; the dialog itself
    // then takes the focus.
    for (QWidget* w = dialog->nextInFocusChain(); !target && w != dialog; w = w->nextInFocusChain())
        if (dialog->isAncestorOf(w) && w->isVisibleTo(dialog) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus))
            target = w;
    dialog->activateWindow();
    (target ? target : dialog)->setFocus(Qt::TabFocusReason);
    return true;
}

void PageView::InvalidatePage() {
    // The overlay's shapes were placed for the old view, so they go along with the cached page.
    overlay_.Clear();
    dirty_ = QRegion(viewport()->rect());
    viewport()->update();
}

void PageView::InvalidateArea(const pellora::PageRect& viewArea) {
    const QPoint a = ViewToClient(PagePoint{viewArea.left, viewArea.top});
    const QPoint b = ViewToClient(PagePoint{viewArea.right, viewArea.bottom});
    // The page's y axis runs against the pixels', so the converted corners may be swapped;
    // normalizing orders them. The extra pixel on each side takes in rounding and the edges of
    // lines.
    const QRect r = QRect(a, b).normalized().adjusted(-1, -1, 1, 1);
    dirty_ += r;
    viewport()->update(r);
}

void PageView::SetZoom(float zoom) {
    const float before = settings_.mapping.zoom;
    settings_.mapping.zoom = zoom;
    // A zoom that the mapping refuses is replaced by the previous one.
    if (UpdatePageMapping(settings_) != 1) settings_.mapping.zoom = before;
    InvalidatePage();
}

void PageView::ScrollVertical(ScrollRequest request, int thumb, int amount) {
    if (ScrollVertically(settings_.mapping, bars_.vertical, request, thumb, amount) == ScrollOutcome::Moved)
        InvalidatePage();
}

void PageView::ScrollHorizontal(ScrollRequest request, int thumb, int amount) {
    if (ScrollHorizontally(settings_.mapping, bars_.horizontal, request, thumb, amount) ==
        ScrollOutcome::Moved)
        InvalidatePage();
}

void PageView::OnBarAction(bool vertical, int action) {
    // Actions are ignored while ApplyScrollBars is writing to the bars, so showing a position
    // cannot scroll the page again.
    if (settingBars_) return;
    QScrollBar* bar = vertical ? verticalScrollBar() : horizontalScrollBar();
    const ScrollRequest request = RequestOf(action);
    // When actionTriggered is emitted, Qt has already moved the slider position but not yet the
    // value, so value() would be one step behind.
    const int thumb = bar->sliderPosition();
    if (vertical)
        ScrollVertical(request, thumb);
    else
        ScrollHorizontal(request, thumb);
}

void PageView::scrollContentsBy(int, int) {
    // The origin moves by the scroll requests; the bars only show it.
}

void PageView::RenderPage(const QRect& area) {
    QPainter painter(&page_);
    painter.setClipRect(area);
    painter.fillRect(area, Qt::white);
    pellora::QtDeviceContext dc(&painter, PixelsPerUnitX(), PixelsPerUnitY());
    // QRect's right and bottom are the last pixels inside, the page rectangle's the first outside:
    // 0 to 99 becomes 0 to 100.
    pellora::PageRect paint{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
    // Also fills bars_ for ApplyScrollBars and may change the scroll origin. When it fails, only
    // the white ground and what it drew remain.
    if (!DrawPageFrame(dc, settings_, page_.width(), page_.height(), paint, bars_)) return;
    if (pagePainter_) pagePainter_(dc, paint);
    // The grid comes after the page painter, so its points lie over the drawing.
    DrawGridPoints(dc, settings_, paint);
    settings_.mapping.pickRadius = kPickRadius;
}

void PageView::paintEvent(QPaintEvent*) {
    const QSize size = viewport()->size();
    if (page_.size() != size) {
        // At least one pixel each way, since an image without size cannot be painted on. A new
        // image has undefined contents, so all of it becomes dirty.
        page_ = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        // Dots per metre from dots per inch: 96 dpi gives 960000 / 254 = 3779.
        page_.setDotsPerMeterX(viewport()->logicalDpiX() * 10000 / 254);
        page_.setDotsPerMeterY(viewport()->logicalDpiY() * 10000 / 254);
        dirty_ = QRegion(page_.rect());
    }
    // With nothing dirty, as after an overlay change, the cached page is copied without calling
    // the page painter.
    if (!dirty_.isEmpty()) {
        const int scrollX = settings_.mapping.scrollX, scrollY = settings_.mapping.scrollY;
        RenderPage(dirty_.boundingRect());
        // Painting may have moved the page (centred, or held against the window's edge).
        if (settings_.mapping.scrollX != scrollX || settings_.mapping.scrollY != scrollY)
            RenderPage(page_.rect());
        dirty_ = QRegion();
        ApplyScrollBars();
    }
    QPainter painter(viewport());
    painter.drawImage(0, 0, page_);
    overlay_.Paint(painter, PixelsPerUnitX(), PixelsPerUnitY(), WindowOrigin());
}

void PageView::ApplyScrollBars() {
    settingBars_ = true;
    auto apply = [](QScrollBar* bar, const ScrollRangeMap& map, bool enabled) {
        // The range goes before the value, because Qt holds a value within the current range. A
        // disabled bar gets the range 0 to 0.
        bar->setRange(0, enabled ? map.barMaximum : 0);
        bar->setValue(map.thumb);
        bar->setEnabled(enabled);
    };
    apply(verticalScrollBar(), bars_.vertical, bars_.verticalEnabled);
    apply(horizontalScrollBar(), bars_.horizontal, bars_.horizontalEnabled);
    settingBars_ = false;
}

void PageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    InvalidatePage();
}

PageView::MouseInput PageView::Input(QMouseEvent* event, Qt::MouseButton button) const {
    MouseInput in;
    in.button = button;
    in.buttons = event->buttons();
    in.keys = event->modifiers();
    in.pixel = event->position().toPoint();
    // The page and model positions both come from this one pixel, so a handler can use whichever
    // it needs.
    in.view = ClientToView(in.pixel);
    PageToWorld(settings_.mapping, in.view.x, in.view.y, in.x, in.y, 1);
    return in;
}

void PageView::mousePressEvent(QMouseEvent* event) {
    if (input_.buttonDown) input_.buttonDown(Input(event, event->button()));
}

void PageView::mouseMoveEvent(QMouseEvent* event) {
    // A move has no button of its own; the buttons held down are in the buttons field.
    if (input_.mouseMove) input_.mouseMove(Input(event, Qt::NoButton));
}

void PageView::mouseReleaseEvent(QMouseEvent* event) {
    if (input_.buttonUp) input_.buttonUp(Input(event, event->button()));
}

void PageView::keyPressEvent(QKeyEvent* event) {
    // Help belongs to the frame around the view.
    if (event->key() == Qt::Key_F1) {
        // An ignored key goes on to the parent widget; other keys stop here, with or without a
        // handler.
        event->ignore();
        return;
    }
    if (input_.keyDown) input_.keyDown(event->key(), event->modifiers());
}

void PageView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // Focus passing to another widget of the program keeps the capture; the loss is reported only
    // when no widget of the program has the focus.
    if (captured_ && !QApplication::focusWidget() && input_.captureLost) input_.captureLost();
}
