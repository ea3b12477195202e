/*
 * Sends a chart to the clipboard or to paper, leaving the drawing itself to the chart renderer.
 * PrintChartJob sets up a printer and passes it to PrintChart, which runs one painter over all
 * copies and calls RenderChartOnPage once for each page. A failure at any step comes back as
 * false.
 */
#include "platform/qt/chart/ChartOutput.h"

#include "platform/core/chart/ChartPageFit.h"
#include "platform/qt/chart/ChartRenderer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace pellora {

bool CopyChartToClipboard(const ChartDefinition& definition, QSize size) {
    // The clipboard needs a GUI application; the cast gives null when there is none or only a
    // console one.
    QClipboard* clipboard =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
    if (!clipboard) return false;
    QImage image = RenderChartImage(definition, size);
    if (image.isNull()) return false;
    clipboard->setImage(image);
    return true;
}

QRectF RenderChartOnPage(QPainter& painter, QSizeF pageSize, QSizeF chartSize,
                         const ChartDefinition& definition) {
    ChartPageRect r =
        FitChartToPage(chartSize.width(), chartSize.height(), pageSize.width(), pageSize.height());
    QRectF place(r.left, r.top, r.Width(), r.Height());
    // An empty rectangle means nothing was drawn, and PrintChart counts that as a failure.
    if (!place.isEmpty()) RenderChart(painter, place, definition);
    return place;
}

bool PrintChart(const ChartDefinition& definition, QSizeF chartSize, QPagedPaintDevice& device, int copies) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    // The painter starts at the printable area's corner; the device's size is that area.
    QSizeF page(device.width(), device.height());
    bool ok = true;
    for (int copy = 0; ok && copy < std::max(1, copies); ++copy) {
        // begin() already opened the first page, so three copies need two new pages.
        if (copy > 0) ok = device.newPage();
        if (ok) ok = !RenderChartOnPage(painter, page, chartSize, definition).isEmpty();
    }
    // end() stands first so that it runs even after a failed page.
    return painter.end() && ok;
}

bool PrintChartJob(const ChartDefinition& definition, QSizeF chartSize, const ChartPrintJob& job) {
    QPrinter printer(QPrinter::HighResolution);
    // With no name the printer stays the system's default.
    if (!job.printerName.empty()) printer.setPrinterName(QString::fromStdString(job.printerName));
    if (!job.outputFile.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(job.outputFile));
    }
    // PrinterDefault matches neither test and leaves the printer's own orientation.
    if (job.orientation == ChartPrintOrientation::Portrait) printer.setPageOrientation(QPageLayout::Portrait);
    if (job.orientation == ChartPrintOrientation::Landscape)
        printer.setPageOrientation(QPageLayout::Landscape);
    if (!printer.isValid()) return false;
    return PrintChart(definition, chartSize, printer, job.copies);
}

}  // namespace pellora
