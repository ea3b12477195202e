/*
 * Draws the edited function as a graph and turns mouse and key input on it into edits of the
 * function's points. The points, curve settings and selection come from EditorState(); the axis
 * ranges, client size and drag positions from GraphView(), so the window itself keeps little more
 * than its toolbar and two callbacks. Input handlers convert the position and pass a command to
 * the runner given by the editor, then repaint. Painting, copying and printing all go through
 * DrawGraph, which sets the client size first because the drawing helpers compute pixels from it.
 */
#include "functions/ui/FunctionGraphWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "curves/EditorCurves.h"
#include "framework/StringTable.h"
#include "functions/FunctionEditorState.h"
#include "functions/FunctionGraphView.h"

namespace {

constexpr int kTitleJoinerText = 1160;  // " vs. "
// Text unit of the axes: 3 % of the plot box, in drawing units.
constexpr double kTextUnit = (kGraphPlotHigh - kGraphPlotLow) * 0.03;

// Takes axis values, which on a logarithmic axis are powers of ten: 2 stands for 100.
QPointF Device(GraphPoint value) {
    const GraphPoint d = GraphValueToDevice(value);
    return {d.x, d.y};
}

// Drawing units to device pixels (the drawing square spans the client area).
double DrawingToPixels(double units) {
    // A thousand drawing units span the shorter side. With a view of 800 by 600 at 1 pixel per
    // unit, 20 drawing units make 20 * 600 * 0.001 = 12 pixels. Fonts and ticks sized this way
    // grow with the window.
    const GraphViewState& v = GraphView();
    return units * std::min(v.width, v.height) * 0.001 * v.pixelsPerUnit;
}

std::string AxisNumber(double value, double increment, bool logarithmic) {
    char text[32];
    if (logarithmic) {
        // The axis value is the exponent, so 2 is written as 100 and -1 as 0.1.
        std::snprintf(text, sizeof text, "%g", std::pow(10.0, value));
    } else {
        // As many decimals as the increment's leading digit needs: 0.05 has a logarithm of about
        // -1.3, rounded down to -2, giving two decimals; 20 gives none. The tiny addition keeps an
        // exact power of ten from falling to the next lower step by rounding error.
        const int decimals =
            increment > 0.0 ? std::clamp(-static_cast<int>(std::floor(std::log10(increment) + 1e-9)), 0, 6)
                            : 0;
        // A value that should be zero but carries a rounding rest is written as plain 0, without a
        // minus sign.
        std::snprintf(text, sizeof text, "%.*f", decimals, std::fabs(value) < increment * 1e-9 ? 0.0 : value);
    }
    return text;
}

void DrawGrid(QPainter& p, const QPen& pen) {
    const GraphViewState& v = GraphView();
    const FunctionEditorState& s = EditorState();
    p.setPen(pen);
    // Draws one line at the start of each step; the far border comes from the frame in DrawAxes.
    auto lines = [&](int steps, double low, double increment, bool logarithmic, bool horizontal) {
        for (int i = 0; i < steps; ++i) {
            const double at = low + i * increment;
            std::vector<double> positions{at};
            // A step of one whole decade gets the usual uneven lines at 2 to 10 times its start:
            // from 0 these are 0.301, 0.477 and so on up to 1, the start of the next decade.
            // Logarithmic axes with another step get one line per step.
            if (logarithmic && increment == 1.0) {
                positions.clear();
                for (int k = 2; k <= 10; ++k) positions.push_back(at + std::log10(k));
            }
            for (double q : positions) {
                if (horizontal)
                    p.drawLine(Device({v.xMin, q}), Device({v.xMax, q}));
                else
                    p.drawLine(Device({q, v.yMin}), Device({q, v.yMax}));
            }
        }
    };
    lines(v.ySteps, v.yMin, v.yIncrement, s.yScale == kLogarithmicScale, true);
    lines(v.xSteps, v.xMin, v.xIncrement, s.xScale == kLogarithmicScale, false);
}

void DrawAxes(QPainter& p, const QColor& ink) {
    const GraphViewState& v = GraphView();
    const FunctionEditorState& s = EditorState();
    // A pen of width 0 is one pixel wide in Qt whatever the scale, on the screen and on paper.
    p.setPen(QPen(ink, 0));
    p.setBrush(Qt::NoBrush);
    // The first corner takes the highest y, because device y grows downwards and the rectangle is
    // given from its upper left corner.
    p.drawRect(QRectF(Device({v.xMin, v.yMax}), Device({v.xMax, v.yMin})));
    const double tick = DrawingToPixels(kTextUnit) * 0.5;
    QFont font = p.font();
    // Follows the size of the plot but stops shrinking at 8 pixels, to stay readable in a small
    // window.
    font.setPixelSize(std::max(8, static_cast<int>(DrawingToPixels(1.5 * kTextUnit) * 0.7)));
    p.setFont(font);
    const QFontMetricsF metrics(font);
    // One more tick than there are steps, as both ends are marked. Ticks point into the plot from
    // both sides, while the numbers stand below and on the left.
    for (int i = 0; i <= v.xSteps; ++i) {
        const double x = v.xMin + i * v.xIncrement;
        const QPointF bottom = Device({x, v.yMin}), top = Device({x, v.yMax});
        p.drawLine(bottom, bottom - QPointF(0, tick));
        p.drawLine(top, top + QPointF(0, tick));
        const QString text =
            QString::fromStdString(AxisNumber(x, v.xIncrement, s.xScale == kLogarithmicScale));
        p.drawText(
            QPointF(bottom.x() - metrics.horizontalAdvance(text) / 2, bottom.y() + tick + metrics.ascent()),
            text);
    }
    for (int i = 0; i <= v.ySteps; ++i) {
        const double y = v.yMin + i * v.yIncrement;
        const QPointF left = Device({v.xMin, y}), right = Device({v.xMax, y});
        p.drawLine(left, left + QPointF(tick, 0));
        p.drawLine(right, right - QPointF(tick, 0));
        const QString text =
            QString::fromStdString(AxisNumber(y, v.yIncrement, s.yScale == kLogarithmicScale));
        p.drawText(
            QPointF(left.x() - tick - metrics.horizontalAdvance(text), left.y() + metrics.ascent() / 2 - 1),
            text);
    }
    // Titles: x under the numbers, y turned up along the left side.
    QFont titleFont = font;
    titleFont.setPixelSize(std::max(9, static_cast<int>(DrawingToPixels(2.0 * kTextUnit) * 0.7)));
    titleFont.setBold(true);
    p.setFont(titleFont);
    const QFontMetricsF titleMetrics(titleFont);
    const QString xTitle = QString::fromStdString(LoadProgramString(s.xTitleId, 49));
    const QString yTitle = QString::fromStdString(LoadProgramString(s.yTitleId, 49));
    const QPointF bottomMid = Device({(v.xMin + v.xMax) / 2, v.yMin});
    p.drawText(QPointF(bottomMid.x() - titleMetrics.horizontalAdvance(xTitle) / 2,
                       bottomMid.y() + tick + metrics.height() + titleMetrics.ascent() + 2),
               xTitle);
    const QPointF leftMid = Device({v.xMin, (v.yMin + v.yMax) / 2});
    // The widest number on the y axis decides how far out the title goes, so the two do not
    // overlap. The texts are made as in the loop above and must stay the same as there.
    double widest = 0.0;
    for (int i = 0; i <= v.ySteps; ++i)
        widest =
            std::max(widest, metrics.horizontalAdvance(QString::fromStdString(AxisNumber(
                                 v.yMin + i * v.yIncrement, v.yIncrement, s.yScale == kLogarithmicScale))));
    p.save();
    // The origin moves to the middle of the left side and is turned, so the title runs upwards and
    // is centred on the axis by starting half its length back. The restore ends the turn for what
    // is drawn next.
    p.translate(leftMid.x() - tick - widest - titleMetrics.descent() - 4, leftMid.y());
    p.rotate(-90);
    p.drawText(QPointF(-titleMetrics.horizontalAdvance(yTitle) / 2, 0), yTitle);
    p.restore();
}

void Marker(QPainter& p, QPointF at, double half, const QBrush& brush) {
    // `half` is half the edge, so the square lies centred on the point.
    p.fillRect(QRectF(at.x() - half, at.y() - half, 2 * half, 2 * half), brush);
}

// An arrow of `length` from `from` at `degrees` (screen, y up), with a filled head.
void Arrow(QPainter& p, QPointF from, double degrees, double length, double head, const QBrush& brush) {
    const double a = degrees * M_PI / 180.0;
    // The sine is subtracted because device y grows downwards: 90 degrees points up on the screen.
    const QPointF tip(from.x() + length * std::cos(a), from.y() - length * std::sin(a));
    p.drawLine(from, tip);
    QPolygonF triangle;
    triangle << tip;
    // The two back corners lie 20 degrees to either side of the shaft, `head` pixels from the tip.
    for (double turn : {160.0, 200.0}) {
        const double b = (degrees + turn) * M_PI / 180.0;
        triangle << QPointF(tip.x() + head * std::cos(b), tip.y() - head * std::sin(b));
    }
    p.setBrush(brush);
    p.drawPolygon(triangle);
    // Left set, the brush would fill the shapes drawn after the arrow.
    p.setBrush(Qt::NoBrush);
}

// The screen gradient of a data gradient: value units per value unit into pixels per pixel.
double ScreenGradient(double m) {
    const GraphViewState& v = GraphView();
    const QPointF a = Device({v.xMin, v.yMin}), b = Device({v.xMax, v.yMax});
    // Example: with x spanning 10 and y spanning 100 on a square plot, the data aspect is 10 and
    // the screen aspect 1, so a gradient of 10 becomes 1, an arrow at 45 degrees. An empty range
    // gives 0, a level arrow, instead of a division by zero.
    const double dataAspect = v.xMax != v.xMin ? (v.yMax - v.yMin) / (v.xMax - v.xMin) : 0.0;
    const double screenAspect = b.x() != a.x() ? (a.y() - b.y()) / (b.x() - a.x()) : 0.0;
    return dataAspect != 0.0 ? m * screenAspect / dataAspect : 0.0;
}

void DrawCurve(QPainter& p, const QColor& curveColour, bool highlight) {
    const FunctionEditorState& s = EditorState();
    const GraphViewState& v = GraphView();
    const int n = s.pointCount;
    // A closed form can be drawn without points. Past this line the branches without one have at
    // least one point, which their access to the first and last row relies on.
    if (n < 1 && !s.closedForm) return;
    const double dpi = p.device()->logicalDpiX();
    // Aims at markers of 1.2 mm, at least 4 pixels but no more than 1.4 mm. At 600 dpi this gives
    // 28 pixels, at 96 dpi 4; at 72 dpi the upper bound wins with 3.
    const double size = std::min(std::max(4.0, std::floor(dpi * 1.2 / 25.4)), std::floor(dpi * 1.4 / 25.4));
    const QBrush brush(curveColour);
    const QPen solid(curveColour, 0);
    p.setPen(solid);
    // The fitted rows are used when the fit has a weight and there is one for each point;
    // otherwise the curve runs through the entered points.
    const bool fitted = s.fitWeight > 0.0f && s.fitted.size() >= static_cast<std::size_t>(n) && n > 0;
    const CurvePoint* curve = fitted ? s.fitted.data() : s.points.data();
    auto pointAt = [&](const CurvePoint* rows, int i) { return Device({rows[i].x, rows[i].y}); };
    // A fitted curve need not meet the entered points, so these are marked here on their own and
    // the marks along the curve are left out below.
    for (int i = 0; fitted && i < n; ++i) Marker(p, pointAt(s.points.data(), i), size / 2, brush);
    // A thousandth of the x range, the step over which the slope of a closed form is measured at
    // the borders.
    const double h = (v.xMax - v.xMin) / 1000.0;
    // Dereferences closedForm, so it may be called only where one is set.
    auto closed = [&](double x) { return s.closedForm->Evaluate(RealValue(x)).value; };

    QPointF start;
    if (s.closedForm) {
        // A closed form starts at the plot's left border, a curve of points at its first point;
        // the left arrow begins there.
        start = Device({v.xMin, closed(v.xMin)});
    } else {
        start = pointAt(curve, 0);
        if (!fitted) Marker(p, start, size / 2, brush);
    }
    // Mode 1 continues the curve level, mode 2 along its slope, and other modes draw no arrow. For
    // the slope a closed form comes first, then the compressibility of a single point, then the
    // curve's slope at its first point. A single point without compressibility gets a level arrow.
    if (s.leftMode == 1 || s.leftMode == 2) {
        double gradient = 0.0;
        if (s.leftMode == 2) {
            if (s.closedForm)
                gradient = (closed(v.xMin + h) - closed(v.xMin)) / h;
            else if (s.compressibility != 0.0f && n == 1)
                gradient = s.compressibility;
            else if (n >= 2)
                gradient = EvaluateCurveSlope(curve, n, curve[0].x);
        }
        // Half a turn makes the arrow run left along the same line: a screen gradient of 1 gives
        // 45 + 180 = 225 degrees, down to the left.
        Arrow(p, start, std::atan2(ScreenGradient(gradient), 1.0) * 180.0 / M_PI + 180.0, 4 * size, 2 * size,
              brush);
    }
    QPointF end = start;
    if (s.closedForm) {
        const double width = std::fabs(Device({v.xMax, 0}).x() - Device({v.xMin, 0}).x());
        // Pieces of about 3 pixels look smooth: a plot 600 pixels wide gets 602 / 3 = 200 of them.
        // At least one piece keeps the division below valid.
        const int pieces = std::max(1, static_cast<int>((width + 2) / 3));
        const double step = (v.xMax - v.xMin) / pieces;
        QPolygonF line;
        for (int i = 0; i <= pieces; ++i) line << Device({v.xMin + i * step, closed(v.xMin + i * step)});
        p.drawPolyline(line);
        end = line.back();
        for (int i = 0; i < n; ++i) Marker(p, pointAt(s.points.data(), i), size / 2, brush);
    } else if (s.stepFlag) {
        QPen dotted(curveColour, 0, Qt::DotLine);
        for (int i = 1; i < n; ++i) {
            const QPointF previous = pointAt(curve, i - 1), here = pointAt(curve, i);
            // The earlier value holds up to the next x, so the corner has the new x and the old y.
            // The hollow square there shows that the old value no longer counts at this x; the
            // filled marker shows the one that does.
            const QPointF corner(here.x(), previous.y());
            p.drawLine(previous, corner);
            p.setPen(QPen(curveColour, 0));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(corner.x() - size / 2, corner.y() - size / 2, size, size));
            p.setBrush(Qt::NoBrush);
            p.setPen(dotted);
            p.drawLine(corner, here);
            // The next level part has to be solid again, after the dotted riser.
            p.setPen(solid);
            Marker(p, here, size / 2, brush);
        }
        end = pointAt(curve, n - 1);
    } else {
        for (int i = 0; i + 1 < n; ++i) {
            const QPointF a = pointAt(curve, i), b = pointAt(curve, i + 1);
            // One piece for about 3 pixels of the longer extent, between 1 and 20: points 45
            // pixels apart get 15. The pieces are evaluated on the whole curve and not between the
            // two points alone.
            const int pieces = std::clamp(
                static_cast<int>(std::max(std::fabs(b.x() - a.x()), std::fabs(b.y() - a.y())) / 3), 1, 20);
            QPolygonF line;
            for (int k = 0; k <= pieces; ++k) {
                const double x = curve[i].x + (curve[i + 1].x - curve[i].x) * k / pieces;
                line << Device({x, EvaluateCurve(curve, n, x, 0.0, 0.0)});
            }
            p.drawPolyline(line);
            if (!fitted) Marker(p, b, size / 2, brush);
        }
        end = pointAt(curve, n - 1);
    }
    if (s.rightMode == 1 || s.rightMode == 2) {
        double gradient = 0.0;
        QBrush arrowBrush = brush;
        if (s.rightMode == 2) {
            // On this side a compressibility goes before a closed form and before the curve's own
            // slope, and its arrow is green to tell it from a continued curve. On the left it
            // counts only for a single point without a closed form.
            if (s.compressibility != 0.0f) {
                gradient = s.compressibility;
                p.setPen(QPen(Qt::darkGreen, 0));
                arrowBrush = QBrush(Qt::darkGreen);
            } else if (s.closedForm) {
                gradient = (closed(v.xMax + h) - closed(v.xMax)) / h;
            } else if (n >= 2) {
                gradient = EvaluateCurveSlope(curve, n, curve[n - 1].x);
            }
        }
        Arrow(p, end, std::atan2(ScreenGradient(gradient), 1.0) * 180.0 / M_PI, 4 * size, 2 * size,
              arrowBrush);
        p.setPen(solid);
    }
    if (!highlight) return;
    p.save();
    // White drawn as a difference inverts what is beneath, so the marks show up on any colour. At
    // a size of 4 they reach 3 pixels from the centre and stand out around the marker's 2.
    p.setCompositionMode(QPainter::CompositionMode_Difference);
    for (int i = 0; i < s.selectedCount && static_cast<std::size_t>(i) < s.selection.size(); ++i) {
        const int index = s.selection[static_cast<std::size_t>(i)];
        // Rows that no longer exist are passed over. The marks go on the entered points even when
        // a fitted curve is drawn, as the selection refers to those.
        if (index < 0 || index >= n) continue;
        const QPointF at = pointAt(s.points.data(), index);
        p.fillRect(QRectF(at.x() - (size - 1), at.y() - (size - 1), 2 * (size - 1), 2 * (size - 1)),
                   Qt::white);
    }
    p.restore();
}

}  // namespace

FunctionGraphWindow::FunctionGraphWindow(QWidget* owner, GraphEditRunner run, std::function<void()> print)
    : QWidget(owner, Qt::Window), run_(std::move(run)), print_(std::move(print)) {
    setObjectName(QStringLiteral("functionGraph"));
    // Closing deletes the window, so whoever keeps a pointer to it needs a guarded one.
    setAttribute(Qt::WA_DeleteOnClose);
    // Lets the window take the keyboard focus, without which the arrow and Delete keys would not
    // reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    toolbar_ = new QToolBar(QStringLiteral("Tools"), this);
    const struct {
        int tool;
        const char* text;
        bool checkable;
    } tools[] = {{kGraphSelectTool, "Select", true},
                 {kGraphAddPointsTool, "Add Points", true},
                 {kGraphCopyTool, "Copy", false},
                 {kGraphPrintTool, "Print", false}};
    for (const auto& t : tools) {
        QAction* action = toolbar_->addAction(QString::fromUtf8(t.text));
        action->setCheckable(t.checkable);
        action->setData(t.tool);
        toolbar_->widgetForAction(action)->setObjectName(QStringLiteral("graphTool%1").arg(t.tool));
        const int tool = t.tool;
        connect(action, &QAction::triggered, this, [this, tool] { RunTool(tool); });
    }
    // The graph opens with nothing picked, whatever rows the list had marked.
    EditorState().selectedCount = 0;
    SetTitle();
    // Sets the edit mode in the shared view as well as the button, since the mode may be left from
    // an earlier window.
    RunTool(kGraphSelectTool);
}

FunctionGraphWindow::~FunctionGraphWindow() {
    FunctionEditorState& state = EditorState();
    // The shared state outlives the window, so the mode and a drag still under way are ended here;
    // the next graph would otherwise start in the middle of them.
    state.selectedCount = 0;
    state.graphOpen = false;
    GraphView().mode = GraphEditMode::None;
    GraphView().leftDown = GraphView().captured = false;
}

void FunctionGraphWindow::SetTitle() {
    const FunctionEditorState& s = EditorState();
    std::string joiner = LoadProgramString(kTitleJoinerText, 275);
    if (joiner.empty()) joiner = " vs. ";
    setWindowTitle(QString::fromStdString(LoadProgramString(s.yTitleId, 275) + joiner +
                                          LoadProgramString(s.xTitleId, 275)));
    // An inch has 254 tenths of a millimetre, so the factor is pixels per 0.1 mm, about 0.378 at
    // 96 dpi. The size is set before the ranges are computed afresh for the current points.
    SetGraphClientSize(width(), height(), logicalDpiX() / 254.0);
    ComputeGraphRanges(nullptr);
    update();
}

void FunctionGraphWindow::RunTool(int tool) {
    switch (tool) {
        case kGraphAddPointsTool:
            SetGraphEditMode(GraphEditMode::AddPoints);
            setCursor(Qt::CrossCursor);
            break;
        case kGraphSelectTool:
            SetGraphEditMode(GraphEditMode::Select);
            setCursor(Qt::ArrowCursor);
            break;
        case kGraphCopyTool: {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // The image has the pixels of the screen, not just the logical size, so the copy stays
            // sharp on a dense display.
            QImage image(size() * devicePixelRatioF(), QImage::Format_ARGB32);
            image.setDevicePixelRatio(devicePixelRatioF());
            image.fill(Qt::white);
            QPainter painter(&image);
            DrawGraph(painter, rect(), false);
            // The painter must let go of the image before it is handed on.
            painter.end();
            if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setImage(image);
            QApplication::restoreOverrideCursor();
            QApplication::beep();
            break;
        }
        case kGraphPrintTool:
            // Keeps the tools from being used while the print callback runs; it may show windows
            // of its own.
            toolbar_->setEnabled(false);
            if (print_) print_();
            toolbar_->setEnabled(true);
            break;
        default:
            break;
    }
    // Qt toggles a checkable action when it is clicked, so a click on the active tool would
    // uncheck it. Setting the marks from the mode puts that right.
    UpdateToolbar();
    update();
}

void FunctionGraphWindow::UpdateToolbar() {
    const GraphEditMode mode = GraphView().mode;
    for (QAction* action : toolbar_->actions()) {
        const int tool = action->data().toInt();
        // Dragging a box is part of the Select tool, so its button stays down meanwhile.
        if (tool == kGraphSelectTool)
            action->setChecked(mode == GraphEditMode::Select || mode == GraphEditMode::BoxSelect);
        if (tool == kGraphAddPointsTool) action->setChecked(mode == GraphEditMode::AddPoints);
    }
}

void FunctionGraphWindow::PlaceToolbar() {
    toolbar_->adjustSize();
    // The toolbar is in no layout, so it is centred here again after each resize.
    toolbar_->move((width() - toolbar_->width()) / 2, 0);
}

void FunctionGraphWindow::DrawGraph(QPainter& painter, const QRect& area, bool highlightSelection) const {
    // The target may be a printer or an image of another size and resolution. The view is copied
    // first and put back at the end, because the mouse handlers convert positions with the
    // window's own values.
    const GraphViewState saved = GraphView();
    const double pixelsPerUnit = painter.device()->logicalDpiX() / 254.0;
    SetGraphClientSize(area.width(), area.height(), pixelsPerUnit);
    painter.save();
    // The drawing is computed from the origin, so the shift puts it into the given area.
    painter.translate(area.topLeft());
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Monochrome devices get a dotted black grid and a black curve.
    const bool mono = painter.device()->depth() == 1;
    DrawGrid(painter, mono ? QPen(Qt::black, 0, Qt::DotLine) : QPen(Qt::cyan, 0));
    DrawAxes(painter, Qt::black);
    DrawCurve(painter, mono ? Qt::black : Qt::red, highlightSelection);
    painter.restore();
    GraphView() = saved;
}

void FunctionGraphWindow::paintEvent(QPaintEvent*) {
    SetGraphClientSize(width(), height(), logicalDpiX() / 254.0);
    // Done on the live view before DrawGraph saves it, so the widened ranges last and the mouse
    // positions agree with what is drawn.
    WidenGraphRangesToData();
    QPainter painter(this);
    DrawGraph(painter, rect(), true);
    const GraphViewState& v = GraphView();
    // While the left button is down the drag is drawn on top: a box when selecting an area, or a
    // line from the picked point to the cursor. The box is normalized because it may be pulled up
    // or to the left.
    if (!v.leftDown) return;
    painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
    const GraphPoint a = GraphWindowToDevice(v.anchor), b = GraphWindowToDevice(v.currentEnd);
    if (v.mode == GraphEditMode::BoxSelect)
        painter.drawRect(QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y)).normalized());
    else if (v.mode == GraphEditMode::Select && EditorState().selectedCount > 0)
        painter.drawLine(QPointF(a.x, a.y), QPointF(b.x, b.y));
}

void FunctionGraphWindow::resizeEvent(QResizeEvent*) {
    SetGraphClientSize(width(), height(), logicalDpiX() / 254.0);
    PlaceToolbar();
}

void FunctionGraphWindow::Edit(const std::function<void(FunctionEditorForm&)>& edit) {
    // The command may change the mode or the points, so the buttons and the picture are renewed
    // after it.
    if (run_) run_(edit);
    UpdateToolbar();
    update();
}

void FunctionGraphWindow::mousePressEvent(QMouseEvent* event) {
    const GraphPoint window = DeviceToGraphWindow({event->position().x(), event->position().y()});
    if (event->button() == Qt::LeftButton) {
        Edit([window](FunctionEditorForm& form) { GraphLeftButtonDown(form, window); });
        // On a picked point the cursor jumps onto it, so a click without a drag comes up there.
        const GraphViewState& v = GraphView();
        if (v.mode == GraphEditMode::Select && EditorState().selectedCount > 0) {
            const GraphPoint at = GraphWindowToDevice(v.anchor);
            QCursor::setPos(mapToGlobal(
                QPoint(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)))));
            setCursor(Qt::CrossCursor);
        }
        setFocus();
        return;
    }
    // Needs no form but still goes through Edit, so that the list and the buttons show its effect.
    // The cursor is chosen afterwards from the mode it left.
    Edit([](FunctionEditorForm&) { GraphOtherButtonDown(); });
    setCursor(GraphView().mode == GraphEditMode::AddPoints ? Qt::CrossCursor : Qt::ArrowCursor);
}

void FunctionGraphWindow::mouseMoveEvent(QMouseEvent* event) {
    GraphViewState& v = GraphView();
    if (!v.leftDown) return;
    // A move changes nothing but the drag's end in the view; the function is edited when the
    // button is released.
    v.previousEnd = v.currentEnd;
    v.currentEnd = DeviceToGraphWindow({event->position().x(), event->position().y()});
    update();
}

void FunctionGraphWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        GraphView().captured = false;
        return;
    }
    GraphPoint window = DeviceToGraphWindow({event->position().x(), event->position().y()});
    const GraphViewState& v = GraphView();
    // Less than a pixel from the anchor is the click itself.
    const GraphPoint anchor = GraphWindowToDevice(v.anchor);
    // The press put the cursor on whole pixels, up to half a pixel off in each direction, which is
    // at most 0.71 from the anchor. Taking the anchor itself keeps a plain click from shifting the
    // point.
    if (std::hypot(anchor.x - event->position().x(), anchor.y - event->position().y()) < 1.0)
        window = v.anchor;
    Edit([window](FunctionEditorForm& form) { GraphLeftButtonUp(form, window); });
    if (GraphView().mode == GraphEditMode::Select) setCursor(Qt::ArrowCursor);
}

void FunctionGraphWindow::keyPressEvent(QKeyEvent* event) {
    GraphKey key;
    switch (event->key()) {
        case Qt::Key_PageUp:
            key = GraphKey::PageUp;
            break;
        case Qt::Key_PageDown:
            key = GraphKey::PageDown;
            break;
        case Qt::Key_End:
            key = GraphKey::End;
            break;
        case Qt::Key_Home:
            key = GraphKey::Home;
            break;
        case Qt::Key_Left:
            key = GraphKey::Left;
            break;
        case Qt::Key_Up:
            key = GraphKey::Up;
            break;
        case Qt::Key_Right:
            key = GraphKey::Right;
            break;
        case Qt::Key_Down:
            key = GraphKey::Down;
            break;
        case Qt::Key_Delete:
            key = GraphKey::Delete;
            break;
        default:
            // Other keys go to the base class, so they are handled or passed on as usual.
            QWidget::keyPressEvent(event);
            return;
    }
    // The keys act on picked points; without any, or with another tool, they end here without
    // effect.
    if (GraphView().mode != GraphEditMode::Select || EditorState().selectedCount < 1) return;
    // While a key is held Qt may merge several repeats into one event, and the count makes up for
    // them.
    const int repeat = event->isAutoRepeat() ? std::max(1, event->count()) : 1;
    Edit([key, repeat](FunctionEditorForm& form) { GraphKeyDown(form, key, repeat); });
}

void PlaceGraphWindow(QWidget* graph, const QWidget* owner) {
    const QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect frame = owner ? owner->frameGeometry() : QRect(available.center(), QSize(0, 0));
    const int leftSpace = frame.left() - available.left();
    const int rightSpace = available.right() - frame.right();
    // The roomier side wins, the right one on a tie. On a screen of 1920 by 1040 with the owner
    // from 700 to 1099, the right has 820 and the left 700, so a square of 820 goes to the right,
    // 110 from the top.
    const bool right = rightSpace >= leftSpace;
    int side = std::min(right ? rightSpace : leftSpace, available.height());
    side = std::max(side, 320);  // a crowded screen still gets a usable graph
    // On the left the graph ends at the owner's edge. If its side was raised to 320 beyond the
    // space there, it starts at the screen's edge and covers part of the owner.
    const int x = right ? frame.right() : available.left() + std::max(0, leftSpace - side);
    graph->resize(side, side);
    graph->move(x, available.top() + (available.height() - side) / 2);
}
