#pragma once
// Draws a chart definition with QPainter into any rectangle: a widget, an image, a printer page.
// Text, symbols and lines scale with the rectangle, so a printed chart looks like the one on screen.

#include "platform/core/chart/ChartDefinition.h"

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>

class QPaintDevice;
class QPainter;

namespace pellora {

// Where the parts of a chart go inside its rectangle.
struct ChartLayout {
    QRectF chart;
    QRectF plot;       // the framed area the series are drawn in
    QRectF mainTitle;  // empty when there is no such text
    QRectF xTitle;
    QRectF yTitle;  // the band left of the axis labels (text turned upright)
    QRectF legend;
    double standardTextHeight = 0.0;  // pixels of a size-100 text
    double smallestTextHeight = 0.0;  // pixels of the smallest text drawn: 8 points on the device
    ChartAxis xAxis;
    ChartAxis yAxis;

    // The pixel of a data point; NaN coordinates for a value an axis cannot show.
    QPointF Map(double x, double y) const;
};

// The layout `RenderChart` uses for `definition` in `rect` on `device` (whose font metrics count).
ChartLayout LayoutChart(const ChartDefinition& definition, const QRectF& rect, QPaintDevice* device);

// The font of one of the chart's texts in that layout: its size's share of the standard height, but
// never below the smallest height.
QFont ChartTextFont(const ChartDefinition& definition, ChartText text, const ChartLayout& layout);

// Fills `rect` white and draws the chart in it; a chart not drawn yet stays blank.
void RenderChart(QPainter& painter, const QRectF& rect, const ChartDefinition& definition);

// The chart as an image of `size` pixels (null for an empty size).
QImage RenderChartImage(const ChartDefinition& definition, QSize size);

}  // namespace pellora
