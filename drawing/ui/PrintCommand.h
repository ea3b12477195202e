#pragma once
// The Print and Print Selected commands: "Nothing to print." for an empty drawing, the Print dialog
// with its zoom and area tab, then the job with its progress dialog while the main window is disabled.

#include <QString>

#include "drawing/ui/DrawingPrinter.h"
#include "drawing/ui/PrintDialogs.h"

class QPrinter;
class QWidget;

// What the print dialog's area choices start from: the view's window and the drawing's extents
// (`extents` x1, y1, x2, y2; all 0 for an empty drawing) in model units, to five significant digits.
PrintAreaSources PrintAreaSourcesOf(const PageMapping& mapping, const float extents[4]);

// Prints the request on the printer (or its PDF file) with the progress dialog; the pages printed.
// Cancel in the progress dialog stops the job after the page being printed.
int PrintWithProgress(QPrinter& printer, PageSettings& settings, const PrintRequest& request,
                      const DrawModelFunction& draw, const QString& document, QWidget* mainWindow);

// The command: shows "Nothing to print." and returns 0 for an empty drawing; 0 when the dialog is
// cancelled; else the pages printed.
int PrintDrawingCommand(QWidget* mainWindow, QPrinter& printer, PageSettings& settings,
                        const PrintAreaSources& sources, const DrawModelFunction& draw,
                        const QString& document);
