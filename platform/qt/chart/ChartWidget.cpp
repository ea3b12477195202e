/*
 * Ties the chart model to the screen: a change of the shown chart schedules a repaint, which draws
 * what is shown by then.
 */
#include "platform/qt/chart/ChartWidget.h"

#include "platform/qt/chart/ChartRenderer.h"

#include <QPainter>

namespace pellora {

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);  // the chart fills every pixel
    chart_.SetShownChanged([this] { update(); });
}

void ChartWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    RenderChart(painter, QRectF(rect()), chart_.Shown());
}

}  // namespace pellora
