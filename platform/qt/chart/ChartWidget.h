#pragma once
// The chart of a chart window: a child widget that owns the chart model, repaints when a definition
// is finished or the chart cleared, and copies or prints what it shows at its own size.

#include "platform/core/chart/ChartModel.h"
#include "platform/qt/chart/ChartOutput.h"
#include "platform/qt/chart/ChartRenderer.h"

#include <QImage>
#include <QWidget>

class QPagedPaintDevice;

namespace pellora {

class ChartWidget : public QWidget {
public:
    explicit ChartWidget(QWidget* parent = nullptr);

    ChartModel& Chart() { return chart_; }
    const ChartModel& Chart() const { return chart_; }

    // The chart on show, as it looks in the widget.
    QImage Image() const { return RenderChartImage(chart_.Shown(), size()); }
    bool CopyToClipboard() const { return CopyChartToClipboard(chart_.Shown(), size()); }
    bool Print(QPagedPaintDevice& device, int copies) const {
        return PrintChart(chart_.Shown(), QSizeF(size()), device, copies);
    }
    bool Print(const ChartPrintJob& job) const { return PrintChartJob(chart_.Shown(), QSizeF(size()), job); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChartModel chart_;
};

}  // namespace pellora
