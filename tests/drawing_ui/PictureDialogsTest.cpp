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
#include "drawing/ui/FileDialogs.h"
#include "drawing/ui/PrintDialogs.h"
#include "support/PageTestSupport.h"

using namespace pellora::test;

namespace {

const std::string kExportFilter =
    "Windows Bitmaps (*.bmp)|*.bmp|Windows Metafiles (*.wmf)|*.wmf|Enhanced Windows Metafiles (*.emf)|*.emf|"
    "AutoCAD DXF (*.dxf)|*.dxf|";

TEST(FileDialogs, FilterTextsSplitAtTheirOwnLastCharacter) {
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
    request.uncheckedFilter = 4;
    QCheckBox* box = nullptr;
    std::unique_ptr<QFileDialog> dialog(MakeFileDialog(nullptr, request, &box));
    ASSERT_TRUE(box);
    EXPECT_EQ(dialog->windowTitle(), "Export");
    EXPECT_EQ(dialog->nameFilters().size(), 4);
    EXPECT_EQ(dialog->selectedNameFilter(), "Windows Metafiles (*.wmf)");
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(box->isEnabled());
    emit dialog->filterSelected(dialog->nameFilters()[3]);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(box->isEnabled());
    emit dialog->filterSelected(dialog->nameFilters()[0]);
    EXPECT_TRUE(box->isEnabled());
    box->setChecked(true);
    dialog->selectNameFilter(dialog->nameFilters()[0]);
    dialog->selectFile(QString::fromStdString(folder_.File("drawing.bmp")));
    const FileDialogResult result = FileDialogOutcome(*dialog, box, true);
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.filterIndex, 1);
    EXPECT_TRUE(result.checkState);
    EXPECT_TRUE(result.path.endsWith("drawing.bmp"));
    // Without a caption there is no box.
    request.checkCaption.clear();
    std::unique_ptr<QFileDialog> plain(MakeFileDialog(nullptr, request, &box));
    EXPECT_EQ(box, nullptr);
}

class PrintPanel : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        UseMillimetrePage(ThePageSettings());
        // The drawing: 30 by 12 m; the window: 10 by 10 m.
        sources_.extents[0] = 0, sources_.extents[1] = 0, sources_.extents[2] = 30, sources_.extents[3] = 12;
        sources_.window[0] = 1, sources_.window[1] = 1, sources_.window[2] = 11, sources_.window[3] = 11;
    }
    template <class W>
    static W* Control(QWidget& w, const char* id) {
        return w.findChild<W*>(id);
    }
    PrintAreaSources sources_;
    PrintOptions options_;
};

TEST_F(PrintPanel, ZoomAndAreaChoicesFollowWhatIsTyped) {
    // A printable page of 100 by 100 mm: the drawing is 3 pages across and 1.2 down at zoom 1.
    PrintAreaPanel panel(ThePageSettings().mapping, sources_, options_, 1000, 1000);
    EXPECT_TRUE(Control<QRadioButton>(panel, "520")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(panel, "1008")->isChecked());
    EXPECT_EQ(Control<QLineEdit>(panel, "504")->text(), "30");
    EXPECT_EQ(panel.PageCountText(), "6");
    // Fit to Page: one page; typing the fit zoom selects it, any other value Custom.
    Control<QRadioButton>(panel, "1007")->click();
    EXPECT_EQ(panel.PageCountText(), "1");
    const QString fit = Control<QLineEdit>(panel, "330")->text();
    EXPECT_EQ(fit.trimmed(), "33.3");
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
    Control<QLineEdit>(panel, "330")->setText("1e9");
    EXPECT_FALSE(panel.Accept(request, message));
    EXPECT_EQ(message.rfind("The maximum scaling factor for this page size is ", 0), 0u);
    Control<QLineEdit>(panel, "500")->setText("x");
    Control<QLineEdit>(panel, "330")->setText("200");
    EXPECT_FALSE(panel.Accept(request, message));
    EXPECT_EQ(message, "Data value must be a valid floating point number.");
    Control<QLineEdit>(panel, "500")->setText("2");
    ASSERT_TRUE(panel.Accept(request, message));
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
    EXPECT_TRUE(progress.PageDone(1, 3));
    EXPECT_EQ(progress.PageText(), "Page 2 of 3");
    Control<QAbstractButton>(progress, "2")->click();
    EXPECT_FALSE(progress.PageDone(2, 3));
    EXPECT_TRUE(progress.Cancelled());
}

TEST(BitmapDimensions, TheOtherFieldFollowsTheAspectRatio) {
    BitmapSizeDialog dialog(1000, 666, 1.0);
    EXPECT_EQ(dialog.WidthEdit().text(), "1000");
    EXPECT_EQ(dialog.HeightEdit().text(), "666");
    dialog.WidthEdit().setText("500");
    dialog.FieldDone(true);
    EXPECT_EQ(dialog.HeightEdit().text(), "333");
    EXPECT_EQ(dialog.SizeLine(), "File size: 488 KB");
    EXPECT_DOUBLE_EQ(dialog.Scale(), 0.5);
    dialog.HeightEdit().setText("-3");
    dialog.FieldDone(false);
    EXPECT_DOUBLE_EQ(dialog.Scale(), 0.5);
}

}  // namespace
