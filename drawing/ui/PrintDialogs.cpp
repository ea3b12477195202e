/*
 * Collects the zoom and area of a print job and shows its progress. The panel sits as a tab in the
 * print dialog, and its edits are the source of truth: the radio buttons and the page count are
 * derived from their text, and a flag keeps the panel's own changes to that text from being taken
 * for typing. Accepting the dialog makes the panel check the edits and fill the request. The
 * progress dialog is driven from the printing loop, which calls it after each page and learns from
 * the answer whether to go on.
 */
#include "drawing/ui/PrintDialogs.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "drawing/PrintTiling.h"
#include "framework/FormatLine.h"
#include "framework/MessageBox.h"
#include "framework/RunningProgram.h"
#include "framework/StringTable.h"
#include "framework/ui/ApplicationOwned.h"

namespace {

constexpr int kStringNotAFloat = 1051;
constexpr int kStringNotAPositiveFloat = 1052;
constexpr int kStringLargestZoom = 1277;
constexpr int kStringPage = 1108;
constexpr int kStringOf = 1109;
constexpr int kStringOfDocument = 1761;
constexpr int kStringOnThe = 1762;

// A value as the edits show it: five significant digits.
double FiveDigits(double v) {
    return std::strtod(FormatLine("%1.5g", v).c_str(), nullptr);
}

QString Format(const char* format, double v) {
    return QString::fromStdString(FormatLine(format, v));
}

// Spaces around the number are ignored, which matters because some formats pad it on the left.
// Infinity and NaN are refused although Qt can parse them.
bool ReadReal(const QLineEdit* edit, double& value) {
    bool ok = false;
    value = edit->text().trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

QRadioButton* Radio(const char* id, const QString& text, QWidget* parent) {
    auto* b = new QRadioButton(text, parent);
    b->setObjectName(id);
    return b;
}

}  // namespace

PrintOptions& ThePrintOptions() {
    return ApplicationOwned<PrintOptions>();
}

// With whole percent the last two characters are cut off, not rounded: 0.756 gives 75.6 and then
// 75. The shown zoom is therefore never above the figure with one decimal.
QString PrintZoomText(double zoom, bool wholePercent) {
    char text[64];
    std::snprintf(text, sizeof text, "%3.1f", zoom * 100.0);
    std::string shown = text;
    if (wholePercent && shown.size() >= 2) shown.resize(shown.size() - 2);
    return QString::fromStdString(shown);
}

PrintAreaPanel::PrintAreaPanel(const PageMapping& mapping, const PrintAreaSources& sources,
                               PrintOptions& options, int width, int height, QWidget* parent)
    : QWidget(parent),
      mapping_(mapping),
      sources_(sources),
      options_(options),
      width_(width),
      height_(height) {
    // The sources are brought to the precision of the edits first, or an untouched window or
    // extent would not be recognised when its text is read back.
    for (double& v : sources_.window) v = FiveDigits(v);
    for (double& v : sources_.extents) v = FiveDigits(v);
    auto* zoomBox = new QGroupBox(tr("Zoom"), this);
    custom_ = Radio("1009", tr("Cus&tom: "), zoomBox);
    standard_ = Radio("1008", tr("&Default"), zoomBox);
    fit_ = Radio("1007", tr("&Fit to Page"), zoomBox);
    percent_ = new QLineEdit(zoomBox);
    percent_->setObjectName("330");
    pages_ = new QLabel(zoomBox);
    pages_->setObjectName("272");
    auto* zl = new QGridLayout(zoomBox);
    zl->addWidget(custom_, 0, 0);
    zl->addWidget(percent_, 0, 1);
    zl->addWidget(new QLabel("%", zoomBox), 0, 2);
    zl->addWidget(standard_, 1, 0);
    zl->addWidget(fit_, 2, 0);
    zl->addWidget(new QLabel(tr("Pages:"), zoomBox), 3, 0);
    zl->addWidget(pages_, 3, 1);
    auto* areaBox = new QGroupBox(tr("Area"), this);
    all_ = Radio("520", tr("&All"), areaBox);
    area_ = Radio("1006", tr("Cu&stom"), areaBox);
    window_ = Radio("521", tr("&Window"), areaBox);
    auto* al = new QGridLayout(areaBox);
    al->addWidget(all_, 0, 0);
    al->addWidget(area_, 1, 0);
    al->addWidget(window_, 2, 0);
    const char* ids[4] = {"500", "501", "504", "505"};
    const QString labels[4] = {tr("Lower left X:"), tr("Y:"), tr("Upper right X:"), tr("Y:")};
    for (int i = 0; i < 4; ++i) {
        corners_[i] = new QLineEdit(areaBox);
        corners_[i]->setObjectName(ids[i]);
        al->addWidget(new QLabel(labels[i], areaBox), 3 + i / 2, (i % 2) * 2);
        al->addWidget(corners_[i], 3 + i / 2, (i % 2) * 2 + 1);
        // Connected before the corners are first filled, so FillCorners has to hold these signals
        // back.
        connect(corners_[i], &QLineEdit::textChanged, this, [this] { CornersChanged(); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(zoomBox);
    layout->addWidget(areaBox);

    // The corners by the remembered kind of area.
    if (options_.areaKind == PrintAreaKind::Custom) {
        const double custom[4] = {options_.x1, options_.y1, options_.x2, options_.y2};
        FillCorners(custom);
    } else {
        FillCorners(options_.areaKind == PrintAreaKind::Window ? sources_.window : sources_.extents);
    }
    // The area button is chosen from the corner values, not from the remembered kind: a remembered
    // custom area equal to the present window comes up as Window.
    CornersChanged();
    defaultZoom_ = mapping_.zoom;
    filling_ = true;
    // The custom format pads to three characters, so 50 percent is written with a leading space
    // that the readers trim.
    percent_->setText(options_.zoomKind == PrintZoomKind::Custom
                          ? Format("%3.0f", options_.zoomFactor * 100.0)
                          : PrintZoomText(defaultZoom_, options_.wholePercent));
    filling_ = false;
    // The fitting zoom is worked out anew instead of taken from the options, since the corners or
    // the paper may differ from last time.
    if (options_.zoomKind == PrintZoomKind::FitToPage)
        ShowFitZoom();
    else
        (options_.zoomKind == PrintZoomKind::Custom ? custom_ : standard_)->setChecked(true);
    ShowPageCount();

    connect(percent_, &QLineEdit::textChanged, this, [this] { ZoomChanged(); });
    // Qt emits clicked for the user's clicks but not for setChecked, so the buttons checked by the
    // panel itself do not come back through these handlers.
    connect(fit_, &QRadioButton::clicked, this, [this] { ShowFitZoom(); });
    connect(standard_, &QRadioButton::clicked, this, [this] {
        filling_ = true;
        percent_->setText(PrintZoomText(defaultZoom_, options_.wholePercent));
        filling_ = false;
        ShowPageCount();
    });
    // The four corners are replaced as one step and judged once afterwards; judged edit by edit, a
    // mixture of old and new values would pass for a custom area.
    connect(all_, &QRadioButton::clicked, this, [this] { FillCorners(sources_.extents), CornersChanged(); });
    connect(window_, &QRadioButton::clicked, this,
            [this] { FillCorners(sources_.window), CornersChanged(); });
}

void PrintAreaPanel::FillCorners(const double corners[4]) {
    // The former state is put back instead of false, so a caller that is itself filling stays
    // protected.
    const bool was = filling_;
    filling_ = true;
    for (int i = 0; i < 4; ++i) corners_[i]->setText(Format("%1.5g", corners[i]));
    filling_ = was;
}

// On false some of the values may already be written, so the array must not be used.
bool PrintAreaPanel::Corners(double c[4]) const {
    for (int i = 0; i < 4; ++i)
        if (!ReadReal(corners_[i], c[i])) return false;
    return true;
}

// Four zeros stand for an empty drawing; a single corner value other than zero is enough to count
// as extents.
bool PrintAreaPanel::HasExtents() const {
    const double* e = sources_.extents;
    return e[0] != 0.0 || e[1] != 0.0 || e[2] != 0.0 || e[3] != 0.0;
}

// Unreadable corners give 0. As a fitting zoom this is shown as zero percent, which ShowPageCount
// then reports as ERR.
double PrintAreaPanel::Zoom(bool fit) const {
    double c[4];
    if (!Corners(c)) return 0.0;
    if (fit) return FitPrintZoom(mapping_, c[0], c[1], c[2], c[3], width_, height_);
    return mapping_.zoom;
}

// Matches the corners against the window first and the extents second, so Window is chosen when
// both are equal. Values that match neither, or cannot be read, select the custom area.
void PrintAreaPanel::CornersChanged() {
    if (filling_) return;
    double c[4];
    if (Corners(c)) {
        auto same = [&](const double* s) {
            return c[0] == s[0] && c[1] == s[1] && c[2] == s[2] && c[3] == s[3];
        };
        (same(sources_.window) ? window_ : same(sources_.extents) ? all_ : area_)->setChecked(true);
    } else {
        area_->setChecked(true);
    }
    // Another area needs another fitting zoom; with the other zoom choices the percentage stays
    // and only the page count changes.
    if (fit_->isChecked())
        ShowFitZoom();
    else
        ShowPageCount();
}

void PrintAreaPanel::ShowFitZoom() {
    fitZoom_ = Zoom(true);
    fit_->setChecked(true);
    filling_ = true;
    percent_->setText(PrintZoomText(fitZoom_, options_.wholePercent));
    filling_ = false;
    // Needed even though a changed text already updates the count: if the new zoom has the same
    // text, Qt sends no textChanged, while the corners may have changed the number of pages.
    ShowPageCount();
}

void PrintAreaPanel::ZoomChanged() {
    if (!filling_) {
        // The fitting zoom is refreshed before the comparison. The typed text is compared as text,
        // first with it and then with the default: with whole percent and a default zoom of 1,
        // typing 100 selects Default unless 100 is also the fit.
        fitZoom_ = Zoom(true);
        const QString typed = percent_->text().trimmed();
        if (typed == PrintZoomText(fitZoom_, options_.wholePercent).trimmed())
            fit_->setChecked(true);
        else if (typed == PrintZoomText(defaultZoom_, options_.wholePercent).trimmed())
            standard_->setChecked(true);
        else
            custom_->setChecked(true);
    }
    ShowPageCount();
}

void PrintAreaPanel::ShowPageCount() {
    double z = 0.0, c[4], dx = 0.0, dy = 0.0;
    // The corners are read only if the percentage was readable, and the size below is computed
    // only if both were, so no unset value is used.
    bool ok = ReadReal(percent_, z) && Corners(c);
    z /= 100.0;
    // A zoom must lie above 0 and at most at the mapping's largest, the same limits that Accept
    // applies.
    ok = ok && z > 0.0 && z <= mapping_.largestZoom &&
         PrintAreaSize(mapping_, c[0], c[1], c[2], c[3], z, dx, dy);
    const int pages = ok ? PrintPageCount(dx, dy, width_, height_) : 0;
    pages_->setText(pages > 0 ? QString::number(pages) : QStringLiteral("ERR"));
}

// The sizes are in tenths of a millimetre, as the print dialog passes them to the constructor. A
// fitting zoom depends on them and is recomputed, which also updates the count.
void PrintAreaPanel::SetPrintableSize(int width, int height) {
    width_ = width;
    height_ = height;
    if (fit_->isChecked())
        ShowFitZoom();
    else
        ShowPageCount();
}

QString PrintAreaPanel::PageCountText() const {
    return pages_->text();
}

// Checks the corners, then the percentage, then the largest zoom, and stops at the first failure
// with its message. The request and the options are written only after all three have passed, so a
// refused entry leaves them as they were.
bool PrintAreaPanel::Accept(PrintRequest& request, std::string& message) {
    double c[4], z = 0.0;
    if (!Corners(c)) {
        message = LoadProgramString(kStringNotAFloat);
        return false;
    }
    if (!ReadReal(percent_, z) || z <= 0.0) {
        message = LoadProgramString(kStringNotAPositiveFloat);
        // The text is selected and focused so that typing replaces the refused value.
        percent_->selectAll();
        percent_->setFocus();
        return false;
    }
    if (z / 100.0 > mapping_.largestZoom) {
        message = LoadProgramString(kStringLargestZoom) +
                  Format("%3.0f", mapping_.largestZoom * 100.0).toStdString();
        percent_->selectAll();
        percent_->setFocus();
        return false;
    }
    // The zoom comes from the text shown, not from the computed fit: a fit of 75.6 percent shown
    // as 75 is printed at 0.75.
    request = PrintRequest{c[0], c[1], c[2], c[3], static_cast<float>(z / 100.0)};
    options_.zoomKind = custom_->isChecked()     ? PrintZoomKind::Custom
                        : standard_->isChecked() ? PrintZoomKind::Default
                                                 : PrintZoomKind::FitToPage;
    options_.areaKind = all_->isChecked()    ? PrintAreaKind::All
                        : area_->isChecked() ? PrintAreaKind::Custom
                                             : PrintAreaKind::Window;
    // The factor and the corners are stored for each choice, but the constructor reads them back
    // only when the remembered kind is Custom.
    options_.zoomFactor = static_cast<float>(z / 100.0);
    options_.x1 = static_cast<float>(c[0]);
    options_.y1 = static_cast<float>(c[1]);
    options_.x2 = static_cast<float>(c[2]);
    options_.y2 = static_cast<float>(c[3]);
    return true;
}

namespace {

void PrintableSize(const QPrinter* printer, int& width, int& height) {
    const QRectF r = printer->pageLayout().paintRect(QPageLayout::Millimeter);
    // The fraction is dropped, so the size never exceeds the printable area: 190.57 mm becomes
    // 1905.
    width = static_cast<int>(r.width() * 10.0);
    height = static_cast<int>(r.height() * 10.0);
}

}  // namespace

CPrintDialog::CPrintDialog(QPrinter* printer, const PageMapping& mapping, const PrintAreaSources& sources,
                           PrintOptions& options, QWidget* parent)
    : QPrintDialog(printer, parent) {
    int width = 0, height = 0;
    PrintableSize(printer, width, height);
    panel_ = new PrintAreaPanel(mapping, sources, options, width, height);
    // Qt takes the label of an option tab from the widget's window title.
    panel_->setWindowTitle(tr("Zoom and Area"));
    setOptionTabs({panel_});
    setOption(QAbstractPrintDialog::PrintPageRange, false);
    showMessage = [](const std::string& text) {
        // The text is passed as an argument, so a percent sign in it is not read as part of a
        // format.
        ShowMessageBox(ViewWindowOwner(), pellora::MB_OK | pellora::MB_ICONEXCLAMATION, "%s", text.c_str());
    };
}

void CPrintDialog::accept() {
    std::string message;
    // A refused panel shows its message and returns without the base class's accept, which keeps
    // the dialog open for correction.
    if (!panel_->Accept(request_, message)) {
        if (showMessage) showMessage(message);
        return;
    }
    QPrintDialog::accept();
}

PrintProgressDialog::PrintProgressDialog(const QString& document, const QString& printer,
                                         const QString& output, int pages, QWidget* parent)
    : QDialog(parent), count_(pages) {
    setWindowTitle(tr("Printing Drawing..."));
    setMinimumWidth(320);
    auto* layout = new QVBoxLayout(this);
    page_ = new QLabel(this);
    page_->setObjectName("272");
    auto* doc = new QLabel(QString::fromStdString(LoadProgramString(kStringOfDocument)) + document +
                               QString::fromStdString(LoadProgramString(kStringOnThe)),
                           this);
    doc->setObjectName("1052");
    auto* dev = new QLabel(printer, this);
    dev->setObjectName("1053");
    auto* out = new QLabel(output, this);
    out->setObjectName("1054");
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName("2");
    for (QWidget* w : std::initializer_list<QWidget*>{page_, doc, dev, out, cancel}) layout->addWidget(w);
    // Only sets a flag; PageDone hands it to the printing loop, so the page in progress is
    // finished first.
    connect(cancel, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    ShowPage(1);
    cancel->setFocus();
}

void PrintProgressDialog::ShowPage(int page) {
    // After the last page the loop asks for one more, such as 4 of 3; it is ignored and the label
    // stays at 3.
    if (page > count_) return;
    page_->setText(QString::fromStdString(LoadProgramString(kStringPage)) + QString::number(page) +
                   QString::fromStdString(LoadProgramString(kStringOf)) + QString::number(count_));
}

QString PrintProgressDialog::PageText() const {
    return page_->text();
}

bool PrintProgressDialog::PageDone(int page, int count) {
    // The count given by the running job replaces the one computed before it started.
    count_ = count;
    ShowPage(page + 1);
    // The printing loop does not return to Qt's event loop, so a click on Cancel and the new label
    // are handled here. The flag must be read after this call to include that click.
    QApplication::processEvents();
    return !cancelled_;
}
