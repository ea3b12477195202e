#pragma once
// The Print dialog's additions and the progress dialog of a print job. The additions are a tab of
// Qt's print dialog: the zoom of the printout (Custom percentage, the view's Default zoom, or Fit to
// Page), the area (All the drawing, the Window shown in the view, or Custom corners in model units)
// and the number of pages they give on the chosen printer. The progress dialog shows the page being
// printed and offers Cancel, which stops the job after that page.
//
// Controls carry their numbers as object names: zoom buttons 1009 Custom, 1008 Default, 1007 Fit to
// Page, percentage 330, page count 272; area buttons 520 All, 1006 Custom, 521 Window; corners 500,
// 501 (lower-left) and 504, 505 (upper-right).

#include <QDialog>
#include <QPrintDialog>
#include <QWidget>

#include <functional>
#include <string>

#include "drawing/PageMapping.h"
#include "drawing/ui/DrawingPrinter.h"

class QLabel;
class QLineEdit;
class QPrinter;
class QRadioButton;

enum class PrintZoomKind : int { Custom = 1, Default = 2, FitToPage = 3 };
enum class PrintAreaKind : int { Custom = 1, All = 4, Window = 5 };

// What the Print dialog remembers while the program runs (reset with the model).
struct PrintOptions {
    PrintZoomKind zoomKind = PrintZoomKind::Default;
    PrintAreaKind areaKind = PrintAreaKind::All;
    float zoomFactor = 1.0f;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the custom area
    bool wholePercent = false;  // the zoom shown as a whole percentage (the results program)
};
PrintOptions& ThePrintOptions();

// The percentage shown for a print zoom: "%3.1f" of it; as a whole percentage, that text without its
// decimal point and tenth (57.96 % shows 58, 57.94 % shows 57).
QString PrintZoomText(double zoom, bool wholePercent);

// The two areas the buttons fill in, model units: lower-left x, y and upper-right x, y.
struct PrintAreaSources {
    double window[4] = {0, 0, 0, 0};
    double extents[4] = {0, 0, 0, 0};  // all 0 for an empty drawing
};

class PrintAreaPanel : public QWidget {
public:
    // `width` and `height`: the printable part of the page in tenths of a millimetre.
    PrintAreaPanel(const PageMapping& mapping, const PrintAreaSources& sources, PrintOptions& options,
                   int width, int height, QWidget* parent = nullptr);

    // The printer changed: the page count (and a fit zoom) follow.
    void SetPrintableSize(int width, int height);
    // Whether the drawing has anything to print.
    bool HasExtents() const;
    // Checks the fields. True with the request and the options stored; false with the message to
    // show (the percentage field is then selected).
    bool Accept(PrintRequest& request, std::string& message);

    QString PageCountText() const;

private:
    void FillCorners(const double corners[4]);
    void CornersChanged();
    void ZoomChanged();
    void ShowPageCount();
    void ShowFitZoom();
    bool Corners(double corners[4]) const;
    double Zoom(bool fit) const;

    const PageMapping& mapping_;
    PrintAreaSources sources_;
    PrintOptions& options_;
    int width_, height_;
    double fitZoom_ = 0.0, defaultZoom_ = 1.0;
    bool filling_ = false;
    QRadioButton *custom_, *standard_, *fit_, *all_, *area_, *window_;
    QLineEdit* percent_;
    QLineEdit* corners_[4];
    QLabel* pages_;
};

// Qt's print dialog with the additions as a tab; OK checks them first.
class CPrintDialog : public QPrintDialog {
public:
    CPrintDialog(QPrinter* printer, const PageMapping& mapping, const PrintAreaSources& sources,
                 PrintOptions& options, QWidget* parent = nullptr);
    PrintAreaPanel& Panel() { return *panel_; }
    const PrintRequest& Request() const { return request_; }
    // Shows a refusal; a box of the program's by default.
    std::function<void(const std::string& message)> showMessage;

    void accept() override;

private:
    PrintAreaPanel* panel_;
    PrintRequest request_;
};

// "Printing Drawing...": "Page n of m", the document, printer and output, and Cancel.
class PrintProgressDialog : public QDialog {
public:
    PrintProgressDialog(const QString& document, const QString& printer, const QString& output, int pages,
                        QWidget* parent = nullptr);
    // The progress of PrintDrawingPages: shows the next page and keeps the window alive; false once
    // Cancel was pressed.
    bool PageDone(int page, int count);
    bool Cancelled() const { return cancelled_; }
    QString PageText() const;

private:
    void ShowPage(int page);

    QLabel* page_;
    int count_;
    bool cancelled_ = false;
};
