#pragma once
// A chart leaving the screen: as an image on the clipboard, and printed, fitted to the page keeping
// its shape and centred.

#include "platform/core/chart/ChartDefinition.h"

#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <string>

class QPagedPaintDevice;
class QPainter;

namespace pellora {

// Puts the chart, drawn at `size` pixels, on the clipboard as an image. False when there is no
// clipboard or nothing to draw on.
bool CopyChartToClipboard(const ChartDefinition& definition, QSize size);

// Draws the chart on a page of `pageSize` (painter units), as large as fits keeping the shape of
// `chartSize`, centred; returns where it went (empty when nothing fits).
QRectF RenderChartOnPage(QPainter& painter, QSizeF pageSize, QSizeF chartSize,
                         const ChartDefinition& definition);

// Prints `copies` pages (at least one), each with the chart fitted to the page's printable area.
// `chartSize` is the chart's size on screen: only its shape counts. False when the device cannot
// be painted on.
bool PrintChart(const ChartDefinition& definition, QSizeF chartSize, QPagedPaintDevice& device, int copies);

enum class ChartPrintOrientation : int {
    PrinterDefault = 0,
    Portrait = 2,
    Landscape = 4,
};

// A print job by printer name, or into a PDF file when `outputFile` is not empty.
struct ChartPrintJob {
    std::string printerName;
    std::string outputFile;
    ChartPrintOrientation orientation = ChartPrintOrientation::PrinterDefault;
    int copies = 1;
};

// Opens the job's printer and prints the chart; false when the printer (or file) cannot be opened.
bool PrintChartJob(const ChartDefinition& definition, QSizeF chartSize, const ChartPrintJob& job);

}  // namespace pellora
