// File > Export of the results program on the solved linear field, driven through its dialog: the
// dialog's title, proposed name, file types and area box; each type written and read back (Qt and
// pdftoppm for images and pages, our own readers for the metafile and the DXF drawing), of the whole
// picture and of a dragged area; and an export that cannot be written.

#include "results_ui/ContourWindowTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "drawing/DxfPictureImport.h"
#include "drawing/EnhancedMetafile.h"
#include "drawing/ui/ExportCommands.h"
#include "presentation/DrawingExtents.h"
#include "results/ContourCommandIds.h"
#include "support/DxfReader.h"

using namespace pellora;
using namespace pellora::test;

namespace {

// Each test queues a callback on a timer, sends the export command, and lets the callback fill in
// and close the modal dialog the command opens, since the sending code is blocked until then. The
// files that come out go to the test's own folder and are read back to compare their proportions
// and colours with the picture's. Path and type live in settings shared by the whole process, so
// the fixture resets them before and after each test. The values from kBmp = 1 follow the order of
// the dialog's type list, so a type less one is its row there.
enum ExportType { kBmp = 1, kWmf, kEmf, kDxf, kPng, kPdf, kSvg };

// Binary mode keeps line ends and bytes as they are on disk. A file that cannot be opened gives an
// empty string, so a caller's content check fails instead of the read.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Qt gives both figures from 0 to 255. White, grey and black have saturation 0 and fail; pure red
// has 255 for both and passes, while a very dark blue fails on its value.
bool Coloured(const QColor& c) {
    return c.saturation() > 100 && c.value() > 100;
}

// A null image has no rows, so it counts 0.
int ColouredPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += Coloured(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

class ResultsExport : public ContourWindowTest {
protected:
    void SetUp() override {
        ContourWindowTest::SetUp();
        data_ = OpenSolvedProblem(false);
        ASSERT_FALSE(data_.empty());
        // The opened problem is still being loaded while this flag is set. Going on earlier would
        // let a test export before the picture is complete.
        ProcessEventsUntil([] { return !ContourApp().reloadInProgress; });
        ProcessEvents();
        // The pixel counts in the tests look for strong colours, which come from the shading.
        TheResultsModel().view[kShowContourShading] = 1;
        // A path or type left by an earlier test would otherwise change what the dialog proposes.
        TheExportSettings() = ExportSettings{};
    }
    void TearDown() override {
        TheExportSettings() = ExportSettings{};
        ContourWindowTest::TearDown();
    }

    // Runs `act` on the Export file dialog once it is shown.
    static void WhenExportShown(std::function<void(QFileDialog&)> act, int tries = 50) {
        // The callback is captured by value because this method has returned before the timer
        // fires. With 50 tries there are at most 51 looks, 10 ms apart, so about half a second
        // passes before the failure is recorded.
        QTimer::singleShot(10, [act, tries] {
            // The cast gives null both when no modal widget is up and when it is some other
            // dialog, and either case leads to another try.
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                // The callback has to accept or reject the dialog, or the command that opened it
                // does not return.
                act(*dialog);
                return;
            }
            if (tries > 0)
                WhenExportShown(act, tries - 1);
            else
                ADD_FAILURE() << "the Export dialog was not shown";
        });
    }
    // Chooses the type as the user does, in the dialog's type list.
    static void ChooseType(QFileDialog& dialog, int type) {
        auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
        // A failed assertion leaves only this method, so the calling callback still goes on to
        // close the dialog.
        ASSERT_TRUE(types);
        // Setting the index in code does not emit the activated signals, which Qt keeps for a
        // choice by the user. They are sent by hand so that whatever listens to them reacts. kPng
        // is 5 and so selects row 4.
        types->setCurrentIndex(type - 1);
        emit types->activated(type - 1);
        emit types->textActivated(types->currentText());
    }
    // The box is found by its object name; the result is null if the dialog has none, and callers
    // test for that.
    static QCheckBox* AreaBox(QFileDialog& dialog) { return dialog.findChild<QCheckBox*>("203"); }
    // Types the name into the dialog's name box, as the user does. (QFileDialog::selectFile leaves the
    // box alone while it has the focus, which it takes as soon as the dialog is active: the proposed
    // name would be exported instead.)
    static void TypeName(QFileDialog& dialog, const std::string& path) {
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(name);
        name->setText(QString::fromStdString(path));
    }
    // File > Export of `path` as `type`, with or without the area box.
    void Export(const std::string& path, int type, bool area = false) {
        WhenExportShown([path, type, area](QFileDialog& dialog) {
            // The type goes first, because choosing one can disable and clear the area box.
            ChooseType(dialog, type);
            if (QCheckBox* box = AreaBox(dialog)) box->setChecked(area);
            TypeName(dialog, path);
            // QFileDialog makes accept protected while QDialog has it public. The call through the
            // base is virtual, so the file dialog's own handling of the typed name still runs.
            static_cast<QDialog&>(dialog).accept();
        });
        ASSERT_TRUE(ContourOnCmdMsg(kExportCommand));
        ProcessEvents();
    }
    void DragOnView(QPointF a, QPointF b) {
        ViewMouse(QEvent::MouseButtonPress, a);
        ViewMouse(QEvent::MouseMove, b);
        ViewMouse(QEvent::MouseButtonRelease, b);
    }
    // The width over the height of the drawing's extents on the page.
    static double ExtentsAspect() {
        float box[4];
        EXPECT_EQ(ComputeDrawingExtents(box), 1);
        // The aspect is the difference of elements 2 and 0 over that of elements 3 and 1, so a box
        // of 1, 1, 6, 5 gives 5 / 4 = 1.25.
        return (box[2] - box[0]) / (box[3] - box[1]);
    }

    std::string data_;
};

TEST_F(ResultsExport, TheDialogIsTitledExportProposesTheModelNameAndOffersEveryType) {
    QString title, proposed;
    QStringList filters;
    bool boxShown = false, boxOffForDxf = false, boxBackForPng = false;
    // Capturing locals by reference works because the command below returns only once the dialog
    // is closed. The callback just records, and the checks come afterwards.
    WhenExportShown([&](QFileDialog& dialog) {
        title = dialog.windowTitle();
        // For people to look at: the dialog as it opens.
        dialog.grab().save(QString::fromLatin1(PELLORA_TEST_OUTPUT "/export.png"));
        filters = dialog.nameFilters();
        // value(0) gives an empty string for an empty list, where indexing would be out of range.
        proposed = dialog.selectedFiles().value(0);
        QCheckBox* box = AreaBox(dialog);
        boxShown = box && box->text() == "Select &Area";
        if (box) {
            // Ticking the box first makes the later unticked state proof that choosing DXF cleared
            // it.
            box->setChecked(true);
            ChooseType(dialog, kDxf);
            boxOffForDxf = !box->isEnabled() && !box->isChecked();
            ChooseType(dialog, kPng);
            boxBackForPng = box->isEnabled();
        }
        // Rejecting leaves without an export, so no message and no change to the model file are
        // expected below.
        dialog.reject();
    });
    ASSERT_TRUE(ContourOnCmdMsg(kExportCommand));
    EXPECT_EQ(title, "Export");
    EXPECT_EQ(filters, (QStringList{"Windows Bitmaps (*.bmp)", "Windows Metafiles (*.wmf)",
                                    "Enhanced Windows Metafiles (*.emf)", "AutoCAD DXF (*.dxf)",
                                    "PNG Images (*.png)", "PDF Documents (*.pdf)", "SVG Drawings (*.svg)"}));
    // The model's own name without its extension, so that Save cannot write over the model.
    const std::filesystem::path data(data_);
    EXPECT_EQ(std::filesystem::path(proposed.toStdString()).filename(), data.stem());
    EXPECT_TRUE(boxShown);
    EXPECT_TRUE(boxOffForDxf);
    EXPECT_TRUE(boxBackForPng);
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(std::filesystem::exists(data_));
}

TEST_F(ResultsExport, EachTypeOfTheWholePictureIsWrittenAndReadsBack) {
    const double aspect = ExtentsAspect();
    // A name typed without its extension gets the type's.
    for (int type : {kPng, kPdf, kSvg, kEmf, kDxf, kBmp, kWmf})
        Export(folder_.File("whole" + std::to_string(type)), type);
    EXPECT_TRUE(Shown().empty());
    // The number in the name keeps the types apart: kPng is typed as whole5 and looked for as
    // whole5.png.
    auto file = [this](int type, const char* extension) {
        return folder_.File("whole" + std::to_string(type) + extension);
    };

    const QImage png(QString::fromStdString(file(kPng, ".png")), "PNG");
    ASSERT_FALSE(png.isNull());
    // The longer side is fixed at 1000 pixels and the other follows the aspect, so 1.25 gives 1000
    // by 800. The tolerance below is relative, 2% of the aspect.
    EXPECT_EQ(std::max(png.width(), png.height()), 1000);
    EXPECT_NEAR(static_cast<double>(png.width()) / png.height(), aspect, 0.02 * aspect);
    EXPECT_GT(ColouredPixels(png), png.width() * png.height() / 10) << "the contour shading";
    const QImage bmp(QString::fromStdString(file(kBmp, ".bmp")), "BMP");
    // A bitmap that failed to load has an empty size, so this comparison also catches that.
    EXPECT_EQ(bmp.size(), png.size());

    QSvgRenderer svg(QString::fromStdString(file(kSvg, ".svg")));
    ASSERT_TRUE(svg.isValid());
    EXPECT_NEAR(static_cast<double>(svg.viewBox().width()) / svg.viewBox().height(), aspect, 0.02 * aspect);
    // A new QImage holds undefined pixels. White fill gives a background that adds nothing to the
    // coloured count.
    QImage drawn(png.size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter painter(&drawn);
        svg.render(&painter);
    }
    EXPECT_GT(ColouredPixels(drawn), drawn.width() * drawn.height() / 10);

    PictureBytes emf;
    ASSERT_EQ(LoadEnhancedMetafile(file(kEmf, ".emf"), emf), PictureFileStatus::Loaded);
    EmfHeader header;
    ASSERT_TRUE(CheckEnhancedMetafile(ByteView(emf.data(), emf.size()), header));
    // Right over bottom equals width over height only for a frame that starts at 0, 0, which this
    // check takes for granted.
    EXPECT_NEAR(static_cast<double>(header.frame[2]) / header.frame[3], aspect, 0.02 * aspect);
    EXPECT_GT(header.records, 100u);

    const std::string dxfText = ReadAll(file(kDxf, ".dxf"));
    const DxfFile dxf = ReadDxf(dxfText);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(dxf.faults.empty()) << dxf.faults.front();
    EXPECT_FALSE(dxf.entities.empty());
    PictureBytes fromDxf;
    EXPECT_EQ(ConvertDxfToMetafile(file(kDxf, ".dxf"), DxfFitPage{}, fromDxf), PictureFileStatus::Loaded);
    EXPECT_FALSE(fromDxf.empty());

    // rfind from position 0 can match only at the very start, which makes this a prefix test. A
    // missing file reads as empty and fails.
    EXPECT_EQ(ReadAll(file(kWmf, ".wmf")).rfind("\xD7\xCD\xC6\x9A", 0), 0u);

    // The PDF check comes last so that the other types are already checked when the tool is
    // absent.
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftoppm is not installed";
    const std::string page = folder_.File("page");
    ASSERT_EQ(
        std::system(("pdftoppm -r 30 -png -singlefile '" + file(kPdf, ".pdf") + "' '" + page + "'").c_str()),
        0);
    const QImage rendered(QString::fromStdString(page + ".png"));
    ASSERT_FALSE(rendered.isNull());
    // The tolerance is wider here because at 30 dots per inch a page 4 inches wide has only 120
    // pixels, and one pixel is nearly 1%.
    EXPECT_NEAR(static_cast<double>(rendered.width()) / rendered.height(), aspect, 0.05 * aspect);
    EXPECT_GT(ColouredPixels(rendered), rendered.width() * rendered.height() / 10);
}

TEST_F(ResultsExport, WithTheAreaBoxTheDraggedAreaIsExported) {
    QWidget* viewport = View().viewport();
    // View y grows downwards, so a is the lower left corner and b the upper right. In a 1000 by
    // 500 viewport the drag covers 300 by 100 pixels, an aspect of 3.
    const QPointF a(viewport->width() * 0.3, viewport->height() * 0.7);
    const QPointF b(viewport->width() * 0.6, viewport->height() * 0.5);
    const double aspect = (b.x() - a.x()) / (a.y() - b.y());
    struct Case {
        int type;
        const char* name;
    } cases[] = {{kPng, "area.png"}, {kSvg, "area.svg"}, {kEmf, "area.emf"}, {kPdf, "area.pdf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Export(folder_.File(c.name), c.type, true);
        // Accepting the dialog with the box ticked only starts the area tool; the release of the
        // drag writes the file and ends the tool. Without the tool the drag would mean something
        // else, hence the assertion.
        ASSERT_EQ(ContourToolMode(), ContourTool::ExportArea);
        EXPECT_EQ(Prompt(), "Select Export Area:  Drag a rectangle around the area to export");
        EXPECT_FALSE(std::filesystem::exists(folder_.File(c.name))) << "nothing before the area is dragged";
        DragOnView(a, b);
        EXPECT_EQ(ContourToolMode(), ContourTool::None);
        ASSERT_TRUE(std::filesystem::exists(folder_.File(c.name)));
    }
    const QImage png(QString::fromStdString(folder_.File("area.png")), "PNG");
    ASSERT_FALSE(png.isNull());
    EXPECT_NEAR(static_cast<double>(png.width()) / png.height(), aspect, 0.02 * aspect);
    QSvgRenderer svg(QString::fromStdString(folder_.File("area.svg")));
    ASSERT_TRUE(svg.isValid());
    EXPECT_NEAR(static_cast<double>(svg.viewBox().width()) / svg.viewBox().height(), aspect, 0.02 * aspect);
    PictureBytes emf;
    ASSERT_EQ(LoadEnhancedMetafile(folder_.File("area.emf"), emf), PictureFileStatus::Loaded);
    EmfHeader header;
    ASSERT_TRUE(CheckEnhancedMetafile(ByteView(emf.data(), emf.size()), header));
    EXPECT_NEAR(static_cast<double>(header.frame[2]) / header.frame[3], aspect, 0.02 * aspect);
    // With the DXF type the box is cleared: the whole picture is written at once.
    Export(folder_.File("area.dxf"), kDxf, true);
    // No drag follows the DXF export, so the file has to be there already and the tool must not be
    // left waiting.
    EXPECT_EQ(ContourToolMode(), ContourTool::None);
    EXPECT_TRUE(std::filesystem::exists(folder_.File("area.dxf")));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ResultsExport, AnExportIntoAFolderThatCannotBeWrittenSaysSoAndWritesNothing) {
    std::filesystem::create_directory(folder_.File("pictures"));
    folder_.Write("plain", "not a folder");
    struct Case {
        const char* why;
        std::string path;
        int type;
    } cases[] = {{"a name that is a folder", folder_.File("pictures"), kPng},
                 {"a name that is a folder", folder_.File("pictures"), kDxf},
                 {"a folder that is a file", folder_.File("plain/picture.svg"), kSvg},
                 {"a folder that is a file", folder_.File("plain/picture.dxf"), kDxf},
                 {"a folder that is a file", folder_.File("plain/picture.emf"), kEmf}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.why) + " " + c.path);
        // Messages of the previous case would spoil the count of exactly one.
        Sink().Clear();
        // The dialog itself refuses a folder or a missing folder; what it lets through is refused here.
        TheExportSettings().path = c.path;
        TheExportSettings().fileType = c.type;
        // The hook takes path and type from the settings just stored, so no dialog or drag is
        // needed to reach the write.
        TheContourToolHooks().exportBox(0.2, 0.2, 0.6, 0.6);
        // This has to be fatal, since the next line reads the first message.
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_NE(Shown()[0].find(c.path), std::string::npos);
    }
    // The folder and the plain file standing in the way must both come through the failed exports
    // unchanged.
    EXPECT_TRUE(std::filesystem::is_empty(folder_.File("pictures")));
    EXPECT_EQ(ReadAll(folder_.File("plain")), "not a folder");
}

}  // namespace
