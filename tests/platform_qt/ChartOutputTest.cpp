/*
 * Follows a finished chart to its outputs: the widget, the clipboard, a painter on a page, and PDF
 * files. One helper defines the same small line chart for all tests, and the chart's Shown() state
 * is what gets rendered or printed. Images are compared pixel by pixel with a direct rendering,
 * while PDFs are read back as bytes and searched for page objects and the page box.
 */
#include "ChartImageProbe.h"

#include "platform/core/chart/ChartModel.h"
#include "platform/qt/chart/ChartOutput.h"
#include "platform/qt/chart/ChartRenderer.h"
#include "platform/qt/chart/ChartWidget.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace pellora;
using namespace pellora::test;

namespace {

// The ASSERT inside needs a void function and returns from this helper alone: if it fails, the
// definition stays open and the calling test carries on.
void DefineChart(ChartModel& chart) {
    chart.Clear();
    chart.BeginDefinition();
    chart.SetMainTitle("Total Iteration");
    chart.SetXAxisTitle("Elapsed Time");
    chart.SetYAxisTitle("Iterations");
    const int colour[] = {ChartBlue};
    chart.SetSeriesColours(colour);
    const double values[] = {3, 5, 4, 8, 2};
    const double times[] = {0.5, 1, 2, 4, 8};
    ASSERT_TRUE(chart.SetYValues(5, 1, values));
    chart.SetXValues(times);
    chart.DrawGraph(ChartKind::Line, ChartStandardFlags | ChartSymbols | ChartGrid | ChartThickLines);
    chart.EndDefinition();
}

// A file that cannot be opened gives an empty array, which then fails the callers' check for
// "%PDF".
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The character after "/Page" must not be an s, so the "/Pages" tree node is not counted. Latin-1
// turns every byte into one character, so binary parts of the file do no harm.
int PdfPages(const QByteArray& pdf) {
    return static_cast<int>(QString::fromLatin1(pdf).count(QRegularExpression("/Type\\s*/Page[^s]")));
}

}  // namespace

TEST(ChartWidget, ShowsTheFinishedDefinitionAndCopiesItToTheClipboard) {
    ChartWidget widget;
    widget.resize(500, 350);
    QImage before = widget.grab().toImage();
    EXPECT_EQ(Count(before, before.rect(), [](QRgb p) { return !IsWhite(p); }), 0)
        << "an undefined chart is blank";

    DefineChart(widget.Chart());
    // QImage equality also compares the pixel format, so the grab is converted before it is
    // compared.
    QImage shown = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage image = widget.Image();
    ASSERT_EQ(shown.size(), QSize(500, 350));
    EXPECT_EQ(shown, image) << "the widget paints exactly the chart image";
    // Two blank images would be equal too; the dark pixels prove that a chart was drawn.
    EXPECT_GT(Count(shown, shown.rect(), IsDark), 200);

    ASSERT_TRUE(widget.CopyToClipboard());
    QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(copied, image) << "Copy puts the chart as shown on the clipboard";
}

TEST(ChartPrint, ChartIsFittedToThePageKeepingItsShapeCentred) {
    ChartModel chart;
    DefineChart(chart);
    // The 400 by 300 chart is scaled by the smaller of the two page ratios. For 800 by 1000 that
    // is min(2, 3.33) = 2, giving 800 by 600 with (1000 - 600) / 2 = 200 above. For 1200 by 450 it
    // is min(3, 1.5) = 1.5, giving 600 by 450 with 300 at the left.
    struct Case {
        QSize page;
        QRect expected;
    } cases[] = {
        {QSize(800, 1000), QRect(0, 200, 800, 600)},  // portrait page: full width, centred vertically
        {QSize(1200, 450), QRect(300, 0, 600, 450)},  // landscape page: full height, centred across
    };
    for (const Case& c : cases) {
        QImage page(c.page, QImage::Format_RGB32);
        // A new QImage has undefined pixels, and InkBounds takes whatever is not white for ink.
        page.fill(Qt::white);
        QPainter painter(&page);
        QRectF place = RenderChartOnPage(painter, QSizeF(c.page), QSizeF(400, 300), chart.Shown());
        painter.end();
        EXPECT_EQ(place.toRect(), c.expected);
        QRect ink = InkBounds(page, page.rect());
        // QRect::contains is false for a null rectangle, so a page left blank fails here as well.
        EXPECT_TRUE(c.expected.contains(ink)) << "nothing drawn outside the fitted chart";
        // The chart drawn there is the chart at that size: same layout, same pixels.
        QImage alone = RenderChartImage(chart.Shown(), c.expected.size());
        EXPECT_EQ(page.copy(c.expected), alone);
        // Moving the chart to its place on the page must not change its inner layout: the plot's
        // centre, measured from the left of the place, equals that of a chart laid out at the
        // origin.
        ChartLayout l = LayoutChart(chart.Shown(), place, &page);
        EXPECT_NEAR(l.plot.center().x() - place.left(),
                    LayoutChart(chart.Shown(), QRectF(QPointF(), place.size()), &alone).plot.center().x(),
                    1e-9);
    }
}

TEST(ChartPrint, PrintsPdfPagesAndReportsPrintersThatCannotOpen) {
    ChartModel chart;
    DefineChart(chart);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    QString path = dir.filePath("two copies.pdf");
    {
        // The writer lives in its own block so that it has let go of the file before the file is
        // read.
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        EXPECT_TRUE(PrintChart(chart.Shown(), QSizeF(500, 350), writer, 2));
    }
    QByteArray pdf = ReadAll(path);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(PdfPages(pdf), 2) << "one page per copy";

    ChartPrintJob job;
    job.outputFile = dir.filePath("landscape.pdf").toStdString();
    job.orientation = ChartPrintOrientation::Landscape;
    EXPECT_TRUE(PrintChartJob(chart.Shown(), QSizeF(500, 350), job));
    QByteArray landscape = ReadAll(dir.filePath("landscape.pdf"));
    ASSERT_TRUE(landscape.startsWith("%PDF"));
    EXPECT_EQ(PdfPages(landscape), 1);
    // The box starts at 0 0, so the two captured numbers are the page's width and height.
    QRegularExpressionMatch box = QRegularExpression("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)")
                                      .match(QString::fromLatin1(landscape));
    ASSERT_TRUE(box.hasMatch());
    EXPECT_GT(box.captured(1).toDouble(), box.captured(2).toDouble()) << "landscape page";

    // The folder does not exist, so the file cannot be created, and the job has to report that by
    // its result.
    job.outputFile = dir.filePath("no such folder/chart.pdf").toStdString();
    EXPECT_FALSE(PrintChartJob(chart.Shown(), QSizeF(500, 350), job));
}
