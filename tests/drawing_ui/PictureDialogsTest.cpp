// The file dialog with its check box, the Print dialog's zoom and area tab, the progress dialog and the
// Bitmap dimensions dialog, driven offscreen through their controls.

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

#include "MillimetrePage.h"
#include "drawing/ui/BitmapSizeDialog.h"
#include "drawing/ui/ExportCommands.h"
#include "drawing/ui/FileDialogs.h"
#include "drawing/ui/PictureFileDialog.h"
#include "drawing/ui/PrintCommand.h"
#include "drawing/ui/PrintDialogs.h"
#include "support/PageTestSupport.h"

using namespace pellora::test;
using pellora::PageRect;

namespace {

// Checks that what is picked or typed in the picture dialogs reaches the plain data behind them: a
// file choice becomes a path, a type and a next step, and the print fields become a PrintRequest.
// The tests build the dialogs directly, then set texts, click buttons or emit signals and read the
// outcome at once. Filter positions count from 1 in requests and results but from 0 in Qt's list
// of name filters, so DXF, the last type below, is 4 in one and index 3 in the other. The export
// settings outlive a single test, so the tests that use them reset them before and after.
const std::string kExportFilter =
    "Windows Bitmaps (*.bmp)|*.bmp|Windows Metafiles (*.wmf)|*.wmf|Enhanced Windows Metafiles (*.emf)|*.emf|"
    "AutoCAD DXF (*.dxf)|*.dxf|";

TEST(FileDialogs, FilterTextsSplitAtTheirOwnLastCharacter) {
    // The character that ends the string is the separator, so '#' splits this text and '|' splits
    // kExportFilter. The '*' and '.' inside a pattern are left alone, and the four pieces here
    // make two pairs of caption and pattern.
    const auto pairs = SplitFilterString("Text (*.txt)#*.txt#All#*#");
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0], (std::pair<std::string, std::string>{"Text (*.txt)", "*.txt"}));
    EXPECT_EQ(pairs[1], (std::pair<std::string, std::string>{"All", "*"}));
    EXPECT_EQ(SplitFilterString(kExportFilter).size(), 4u);
    EXPECT_TRUE(SplitFilterString("").empty());
}

class PictureDialogs : public PageFixture {};

TEST_F(PictureDialogs, TheSelectAreaBoxIsClearedAndDisabledWhileDxfIsChosen) {
    FileDialogRequest request;
    request.kind = FileDialogRequest::SaveWithoutExtension;
    request.title = "Export";
    request.filter = kExportFilter;
    request.filterIndex = 2;
    request.checkCaption = "Select &Area";
    request.checkState = true;
    // Position 4 is DXF, the one type for which the box is cleared and disabled.
    request.uncheckedFilter = 4;
    QCheckBox* box = nullptr;
    std::unique_ptr<QFileDialog> dialog(MakeFileDialog(nullptr, request, &box));
    ASSERT_TRUE(box);
    EXPECT_EQ(dialog->windowTitle(), "Export");
    EXPECT_EQ(dialog->nameFilters().size(), 4);
    EXPECT_EQ(dialog->selectedNameFilter(), "Windows Metafiles (*.wmf)");
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(box->isEnabled());
    // Emitting the signal stands in for a user picking the type in the list.
    emit dialog->filterSelected(dialog->nameFilters()[3]);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(box->isEnabled());
    emit dialog->filterSelected(dialog->nameFilters()[0]);
    // Leaving DXF enables the box again; the test ticks it itself, so nothing here relies on the
    // earlier tick coming back.
    EXPECT_TRUE(box->isEnabled());
    box->setChecked(true);
    dialog->selectNameFilter(dialog->nameFilters()[0]);
    dialog->selectFile(QString::fromStdString(folder_.File("drawing.bmp")));
    // The dialog is never run, so the last argument supplies the accepted state that closing it
    // would have given.
    const FileDialogResult result = FileDialogOutcome(*dialog, box, true);
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.filterIndex, 1);
    EXPECT_TRUE(result.checkState);
    EXPECT_TRUE(result.path.endsWith("drawing.bmp"));
    // Without a caption there is no box.
    request.checkCaption.clear();
    // box still points at the first dialog's check box here, so the null check below also shows
    // that MakeFileDialog overwrites the pointer when it makes no box.
    std::unique_ptr<QFileDialog> plain(MakeFileDialog(nullptr, request, &box));
    EXPECT_EQ(box, nullptr);
}

class PrintPanel : public PageFixture {
protected:
    // Both boxes are in model metres, ordered x minimum, y minimum, x maximum, y maximum. At 1:100
    // the 30 by 12 m drawing covers 300 by 120 mm of paper, and the page counts in the tests below
    // follow from that.
    void SetUp() override {
        PageFixture::SetUp();
        UseMillimetrePage(ThePageSettings());
        // The drawing: 30 by 12 m; the window: 10 by 10 m.
        sources_.extents[0] = 0, sources_.extents[1] = 0, sources_.extents[2] = 30, sources_.extents[3] = 12;
        sources_.window[0] = 1, sources_.window[1] = 1, sources_.window[2] = 11, sources_.window[3] = 11;
    }
    // Finds a control by its object name, which is a number in text form. findChild gives null
    // when the name or the widget class does not match, and the callers dereference the result
    // unchecked, so a renamed control crashes the test instead of failing an expectation.
    template <class W>
    static W* Control(QWidget& w, const char* id) {
        return w.findChild<W*>(id);
    }
    PrintAreaSources sources_;
    // The panel writes the accepted choices back here, so this object has to outlive each panel
    // built on it. Every test gets a new fixture and so starts from the default options.
    PrintOptions options_;
};

TEST_F(PrintPanel, ZoomAndAreaChoicesFollowWhatIsTyped) {
    // A printable page of 100 by 100 mm: the drawing is 3 pages across and 1.2 down at zoom 1.
    PrintAreaPanel panel(ThePageSettings().mapping, sources_, options_, 1000, 1000);
    EXPECT_TRUE(Control<QRadioButton>(panel, "520")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(panel, "1008")->isChecked());
    EXPECT_EQ(Control<QLineEdit>(panel, "504")->text(), "30");
    // The printable size is passed in tenths of a millimetre, 1000 for 100 mm. 300 mm across needs
    // 3 pages and 120 mm down needs 2, which makes 6.
    EXPECT_EQ(panel.PageCountText(), "6");
    // Fit to Page: one page; typing the fit zoom selects it, any other value Custom.
    Control<QRadioButton>(panel, "1007")->click();
    EXPECT_EQ(panel.PageCountText(), "1");
    const QString fit = Control<QLineEdit>(panel, "330")->text();
    // The tighter direction decides: 100 / 300 is 33.3 %, while the height alone would allow 100 /
    // 120, or 83.3 %.
    EXPECT_EQ(fit.trimmed(), "33.3");
    // setText emits textChanged but not textEdited, so the panel has to follow the former for
    // these steps to work. At 50 % the drawing is 150 by 60 mm: two pages across, one down.
    Control<QLineEdit>(panel, "330")->setText("50");
    EXPECT_TRUE(Control<QRadioButton>(panel, "1009")->isChecked());
    EXPECT_EQ(panel.PageCountText(), "2");
    Control<QLineEdit>(panel, "330")->setText(fit);
    EXPECT_TRUE(Control<QRadioButton>(panel, "1007")->isChecked());
    Control<QLineEdit>(panel, "330")->setText("-5");
    EXPECT_EQ(panel.PageCountText(), "ERR");
    // Typing the window's corners selects Window; changing one of them, Custom.
    const char* ids[4] = {"500", "501", "504", "505"};
    const char* window[4] = {"1", "1", "11", "11"};
    // The corners are typed one by one, so the area matches the window 1, 1, 11, 11 only after the
    // last field; the choice is checked only then.
    for (int i = 0; i < 4; ++i) Control<QLineEdit>(panel, ids[i])->setText(window[i]);
    EXPECT_TRUE(Control<QRadioButton>(panel, "521")->isChecked());
    Control<QLineEdit>(panel, "505")->setText("12");
    EXPECT_TRUE(Control<QRadioButton>(panel, "1006")->isChecked());
    Control<QRadioButton>(panel, "520")->click();
    EXPECT_EQ(Control<QLineEdit>(panel, "505")->text(), "12");
    EXPECT_TRUE(Control<QRadioButton>(panel, "520")->isChecked());
}

TEST_F(PrintPanel, OkRefusesBadFieldsAndKeepsTheChoices) {
    PrintAreaPanel panel(ThePageSettings().mapping, sources_, options_, 1000, 1000);
    PrintRequest request;
    std::string message;
    Control<QLineEdit>(panel, "330")->setText("0");
    EXPECT_FALSE(panel.Accept(request, message));
    EXPECT_EQ(message, "Data value must be a valid floating point number > 0.");
    // The field holds a percentage. This value is positive, so it passes the first check and is
    // stopped by the largest zoom the page can take.
    Control<QLineEdit>(panel, "330")->setText("1e9");
    EXPECT_FALSE(panel.Accept(request, message));
    // rfind with position 0 tests only how the message starts, as the limit that follows depends
    // on the page.
    EXPECT_EQ(message.rfind("The maximum scaling factor for this page size is ", 0), 0u);
    Control<QLineEdit>(panel, "500")->setText("x");
    Control<QLineEdit>(panel, "330")->setText("200");
    EXPECT_FALSE(panel.Accept(request, message));
    EXPECT_EQ(message, "Data value must be a valid floating point number.");
    Control<QLineEdit>(panel, "500")->setText("2");
    ASSERT_TRUE(panel.Accept(request, message));
    // Only the left edge was typed; the right edge is still the drawing's 30. The typed 200 %
    // arrives as the factor 2.
    EXPECT_EQ(request.x1, 2.0);
    EXPECT_EQ(request.x2, 30.0);
    EXPECT_FLOAT_EQ(request.zoom, 2.0f);
    EXPECT_EQ(options_.zoomKind, PrintZoomKind::Custom);
    EXPECT_EQ(options_.areaKind, PrintAreaKind::Custom);
    // The next dialog starts from what was kept.
    PrintAreaPanel again(ThePageSettings().mapping, sources_, options_, 1000, 1000);
    EXPECT_EQ(Control<QLineEdit>(again, "500")->text(), "2");
    EXPECT_EQ(Control<QLineEdit>(again, "330")->text().trimmed(), "200");
    EXPECT_TRUE(Control<QRadioButton>(again, "1006")->isChecked());
}

TEST_F(PrintPanel, ProgressCountsPagesAndCancelStopsTheJob) {
    PrintProgressDialog progress("dam.qnd", "Office", "out.pdf", 3);
    EXPECT_EQ(progress.PageText(), "Page 1 of 3");
    EXPECT_EQ(Control<QLabel>(progress, "1052")->text(), "of 'dam.qnd' on the");
    // PageDone takes the number of pages finished, so the text moves on to the next one. Its
    // result tells the printing loop whether to go on.
    EXPECT_TRUE(progress.PageDone(1, 3));
    EXPECT_EQ(progress.PageText(), "Page 2 of 3");
    Control<QAbstractButton>(progress, "2")->click();
    EXPECT_FALSE(progress.PageDone(2, 3));
    EXPECT_TRUE(progress.Cancelled());
}

TEST_F(PrintPanel, AJobOnAPdfPrinterPrintsItsPagesAndLeavesTheWindowEnabled) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(folder_.File("job.pdf")));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    QWidget main;
    int drawn = 0;
    const int pages = PrintWithProgress(
        printer, ThePageSettings(), PrintRequest{0, 0, 30, 12, 1.0f},
        [&](pellora::DeviceContext&, const PageRect&) { ++drawn; }, "dam.qnd", &main);
    // 300 by 120 mm on 190 by 277: two pages across.
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(drawn, 2);
    EXPECT_TRUE(main.isEnabled());
    const std::string pdf = folder_.Read("job.pdf");
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
}

TEST_F(PictureDialogs, ChosenPicturesAreLoadedUnplacedAndExportChoicesRemembered) {
    folder_.Write("site.wmf", "not a metafile");
    EXPECT_FALSE(PictureFromChosenFile(folder_.File("site.wmf"), DxfFitPage{}));
    ASSERT_EQ(Sink().Count(), 1u);
    EXPECT_EQ(Sink().Texts()[0], "Bad metafile format. Please check file version.");
    // A DXF file is pairs of lines, a group code and its value. This one has only a header with
    // the corners (0, 0) and (5, 5) and no entities, which is enough for it to load.
    folder_.Write("site.dxf",
                  "0\nSECTION\n2\nHEADER\n9\n$EXTMIN\n10\n0\n20\n0\n9\n$EXTMAX\n10\n5\n20\n5\n0\nENDSEC\n");
    const std::optional<PictureNode> dxf = PictureFromChosenFile(folder_.File("site.dxf"), DxfFitPage{});
    ASSERT_TRUE(dxf);
    // The DXF drawing is held as a metafile from loading on, and placed stays 0 until it is given
    // a position on the page.
    EXPECT_EQ(dxf->kind, PictureKind::EnhancedMetafile);
    EXPECT_EQ(dxf->placed, 0);
    EXPECT_EQ(RememberedPictureFilter(), 3);

    TheExportSettings() = ExportSettings{};
    const FileDialogRequest request = ExportDialogRequest("dam");
    EXPECT_EQ(request.title, "Export");
    EXPECT_EQ(request.checkCaption, "Select &Area");
    EXPECT_EQ(request.uncheckedFilter, 4);
    struct Case {
        bool accepted;
        int type;
        bool box;
        ExportStep step;
    } cases[] = {{false, 1, true, ExportStep::Cancelled},
                 {true, 1, true, ExportStep::SelectArea},
                 {true, 4, true, ExportStep::ExportNow},
                 {true, 2, false, ExportStep::ExportNow}};
    // The order of the cases matters: the last accepted one leaves type 2 in the shared settings,
    // and the checks after the loop expect the next dialog to propose it. A ticked box leads to
    // SelectArea for type 1 but is ignored for type 4, DXF.
    for (const Case& c : cases) {
        FileDialogResult r;
        r.accepted = c.accepted;
        r.filterIndex = c.type;
        r.checkState = c.box;
        r.path = "/tmp/x";
        EXPECT_EQ(TakeExportChoice(r), c.step) << c.type;
    }
    EXPECT_EQ(TheExportSettings().fileType, 2);
    EXPECT_EQ(ExportDialogRequest("dam").filterIndex, 2);
    TheExportSettings() = ExportSettings{};
}

TEST(ExportChoice, TheModelFileIsNeverProposedAndANameGetsTheTypesExtension) {
    TheExportSettings() = ExportSettings{};
    struct Name {
        const char* current;
        // Only a dot in the last part of the path starts an extension, so the folder "/a.b" keeps
        // its name.
        const char* proposed;
    } names[] = {{"/data/dam.qnd", "/data/dam"}, {"dam.qnz", "dam"}, {"dam", "dam"}, {"/a.b/dam", "/a.b/dam"}};
    for (const Name& n : names) EXPECT_EQ(ExportDialogRequest(n.current).initialName, n.proposed) << n.current;
    const std::string filter = "Bitmaps (*.bmp)|*.bmp|Any (*.*)|*.*|PDF Documents (*.pdf)|*.pdf|";
    struct Case {
        const char* typed;
        int type;
        const char* written;
    } cases[] = {{"/tmp/site", 1, "/tmp/site.bmp"},      {"/tmp/site", 3, "/tmp/site.pdf"},
                 {"/tmp/site.png", 3, "/tmp/site.png"},  {"/tmp/site", 2, "/tmp/site"},
                 {"/tmp/a.b/site", 1, "/tmp/a.b/site.bmp"}, {"/tmp/site", 9, "/tmp/site"}};
    // An extension is added only when the name has none: ".png" stays even with PDF chosen. Type 2
    // matches any file and so has none to add, and type 9 lies beyond the three filters; both
    // leave the name as typed.
    for (const Case& c : cases) {
        FileDialogResult r;
        r.accepted = true;
        r.filterIndex = c.type;
        r.path = c.typed;
        TakeExportChoice(r, filter);
        EXPECT_EQ(TheExportSettings().path, c.written) << c.typed << " " << c.type;
    }
    TheExportSettings() = ExportSettings{};
}

TEST(BitmapDimensions, TheOtherFieldFollowsTheAspectRatio) {
    BitmapSizeDialog dialog(1000, 666, 1.0);
    EXPECT_EQ(dialog.WidthEdit().text(), "1000");
    EXPECT_EQ(dialog.HeightEdit().text(), "666");
    dialog.WidthEdit().setText("500");
    // setText does not emit editingFinished, so the test calls FieldDone itself: true for the
    // width, false for the height. The height becomes 666 * 500 / 1000 = 333.
    dialog.FieldDone(true);
    EXPECT_EQ(dialog.HeightEdit().text(), "333");
    // 500 * 333 pixels at three bytes each are 499500 bytes, or 487.8 KB, shown rounded.
    EXPECT_EQ(dialog.SizeLine(), "File size: 488 KB");
    EXPECT_DOUBLE_EQ(dialog.Scale(), 0.5);
    dialog.HeightEdit().setText("-3");
    dialog.FieldDone(false);
    // A negative height is not taken over, so the scale keeps its last valid value.
    EXPECT_DOUBLE_EQ(dialog.Scale(), 0.5);
}

}  // namespace

namespace {

// Pictures of the dialogs for a person to look at, in the test output folder (or PELLORA_SCREENS), at
// the scale QT_SCALE_FACTOR gives.
TEST_F(PrintPanel, ScreenshotsOfThePrintTabTheProgressAndTheBitmapDimensions) {
    const QByteArray screens = qgetenv("PELLORA_SCREENS");
    // QImage::save creates no folders, so a folder named by the variable must already exist or the
    // save below fails the test.
    const std::string out = screens.isEmpty() ? folder_.Path() : screens.toStdString();
    // Used only in the file names, so that pictures at different scales can lie side by side; Qt
    // reads the variable itself when the application starts.
    const std::string scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                  ? qEnvironmentVariable("QT_SCALE_FACTOR").toStdString()
                                  : "1";
    auto save = [&](QWidget& w, const std::string& name) {
        // The dialogs are never shown, so no layout pass has sized them yet; adjustSize does that
        // before grab renders them.
        w.adjustSize();
        const QImage image = w.grab().toImage();
        EXPECT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(QString::fromStdString(out + "/" + name + "_x" + scale + ".png")));
    };
    PrintAreaPanel panel(ThePageSettings().mapping, sources_, options_, 1900, 2770);
    save(panel, "print_zoom_area");
    PrintProgressDialog progress("dam.qnd", "Office", "/home/me/dam.pdf", 4);
    save(progress, "print_progress");
    BitmapSizeDialog bitmap(1000, 666, 1.0);
    save(bitmap, "bitmap_dimensions");
}

}  // namespace

TEST(PrintZoomTexts, AWholePercentageDropsTheTenthAfterRoundingToIt) {
    // 57.96 is rounded to 58.0 first and then loses its tenth, giving 58. 57.94 becomes 57.9 and
    // then 57, where rounding straight to a whole number would give 58.
    EXPECT_EQ(PrintZoomText(0.5796, true), "58");
    EXPECT_EQ(PrintZoomText(0.5794, true), "57");
    EXPECT_EQ(PrintZoomText(1.0, true), "100");
    EXPECT_EQ(PrintZoomText(0.5796, false), "58.0");
}
