/*
 * Runs a print job from the area choices to the last page. PrintAreaSourcesOf prepares the window
 * and extents, PrintDrawingCommand lets the user choose among them, and PrintWithProgress prints
 * the accepted request while the main window is disabled.
 */
#include "drawing/ui/PrintCommand.h"

#include <QPageLayout>
#include <QPrinter>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "drawing/PageMapping.h"
#include "drawing/PrintTiling.h"
#include "framework/MessageBox.h"
#include "framework/RunningProgram.h"

namespace {

constexpr int kStringNothingToPrint = 1760;

}  // namespace

int PrintWithProgress(QPrinter& printer, PageSettings& settings, const PrintRequest& request,
                      const DrawModelFunction& draw, const QString& document, QWidget* mainWindow) {
    // The printable area in millimetres is turned into tenths below, so 190.5 mm counts as 1905.
    const QRectF printable = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    double dx = 0.0, dy = 0.0;
    if (!PrintAreaSize(settings.mapping, request.x1, request.y1, request.x2, request.y2, request.zoom, dx,
                       dy))
        return 0;
    const int pages = PrintPageCount(dx, dy, static_cast<int>(printable.width() * 10.0),
                                     static_cast<int>(printable.height() * 10.0));
    PrintProgressDialog progress(document, printer.printerName(), printer.outputFileName(), pages,
                                 mainWindow);
    progress.show();
    // The job handles events between pages, so an enabled main window could take input in the
    // middle of it.
    if (mainWindow) mainWindow->setEnabled(false);
    // Disabling a Qt widget also disables its child widgets, and the dialog is a child of the main
    // window. It has to be enabled again afterwards, or Cancel could not be clicked.
    progress.setEnabled(true);
    const int printed = PrintDrawingPages(printer, settings, request, draw, [&](int page, int count) {
        return progress.PageDone(page, count);
    });
    if (mainWindow) {
        mainWindow->setEnabled(true);
        mainWindow->setFocus();
    }
    return printed;
}

int PrintDrawingCommand(QWidget* mainWindow, QPrinter& printer, PageSettings& settings,
                        const PrintAreaSources& sources, const DrawModelFunction& draw,
                        const QString& document) {
    CPrintDialog dialog(&printer, settings.mapping, sources, ThePrintOptions(), mainWindow);
    // The panel is asked before the dialog is shown, so an empty drawing gives only the message.
    if (!dialog.Panel().HasExtents()) {
        ShowStringMessage(ViewWindowOwner(), kStringNothingToPrint);
        return 0;
    }
    // The request is filled when the dialog is accepted, so it is read only after this test.
    if (dialog.exec() != QDialog::Accepted) return 0;
    return PrintWithProgress(printer, settings, dialog.Request(), draw, document, mainWindow);
}

PrintAreaSources PrintAreaSourcesOf(const PageMapping& m, const float extents[4]) {
    // A value as the print dialog shows it: five significant digits.
    auto fiveDigits = [](double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%1.5g", value);
        return std::atof(text);
    };
    // The drawing's extents rounded outwards, minima down and maxima up: rounded to the nearest, a drawing
    // at 500126 would be printed from 500130 and lose its edge.
    auto fiveDigitsOutward = [&](double value, bool up) {
        double rounded = fiveDigits(value);
        // Zero is returned as it is: it has no logarithm, and an empty drawing must keep four
        // zeros to be recognised.
        if (value == 0.0 || !std::isfinite(value) || (up ? rounded >= value : rounded <= value))
            return rounded;
        // One unit of the fifth digit, 10 for 500130. A minimum of 500126 rounds to 500130, which
        // lies inside the drawing, and is moved to 500120; a maximum of 500126 keeps 500130. The
        // sum is rounded again to remove what floating point leaves behind.
        const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(rounded))) - 4.0);
        return fiveDigits(up ? rounded + unit : rounded - unit);
    };
    PrintAreaSources sources;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    PageToWorld(m, 0, -m.pageHeight, x1, y1, 1);
    PageToWorld(m, m.clientWidth, m.clientHeight - m.pageHeight, x2, y2, 1);
    const double window[4] = {x1, y1, x2, y2};
    for (int k = 0; k < 4; ++k) {
        sources.window[k] = fiveDigits(window[k]);
        // The first two extents are minima and go down, the last two are maxima and go up.
        sources.extents[k] = fiveDigitsOutward(extents[k], k >= 2);
    }
    return sources;
}
