// The definition program's drawing of each example model, rendered into an image as the print and
// export commands do (page coordinates, the whole page): the material colours fill the mesh, the
// boundary conditions show, and a two-colour image keeps only black and white. The pictures are left
// in the test output folder (define-model-<example>.png) for people to look at.

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "drawing/DrawingPalette.h"
#include "drawing/PageSettings.h"
#include "editor/ModelDrawing.h"
#include "editor/ui/DefineCommands.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "framework/TempFolder.h"
#include "model/ModelStore.h"
#include "platform/qt/DrawingTargets.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;

namespace {

constexpr double kDotsPerInch = 100.0;

class ModelPicturesTest : public DefineWindowTest {
protected:
    void OpenExample(const std::string& name) {
        const std::string copy = folder_.File(name);
        std::filesystem::copy_file(std::string(PELLORA_EXAMPLES) + "/" + name, copy,
                                   std::filesystem::copy_options::overwrite_existing);
        InstallDefineFileChoosers({[copy] { return copy; }, {}});
        DefineOnCmdMsg(ID_FILE_OPEN);
    }
    static QImage Render(bool monochrome) {
        const PageMapping& m = ThePageSettings().mapping;
        const pellora::DrawingArea area{{0, 0}, m.pageWidth, m.pageHeight};
        const pellora::PageRect page{0, 0, m.pageWidth, -m.pageHeight};
        return pellora::RenderDrawingImage(
            area, kDotsPerInch, [&](pellora::DeviceContext& dc) { DrawModel(dc, page, 0); }, monochrome);
    }
    // How many pixels have exactly `colour`.
    static int Count(const QImage& image, pellora::ColourRef colour) {
        const QRgb wanted = qRgb(pellora::RedOf(colour), pellora::GreenOf(colour), pellora::BlueOf(colour));
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == wanted;
        return n;
    }

    TempFolder folder_;
};

TEST_F(ModelPicturesTest, EveryExampleDrawsItsMeshMaterialsAndConditions) {
    ASSERT_TRUE(Open());
    for (const char* name :
         {"embankment", "unsaturated-column", "draining-column", "radon-cover", "soil-cover-year"}) {
        SCOPED_TRACE(name);
        OpenExample(std::string(name) + ".qnd");
        ASSERT_GT(Model().elements.Count(), 0u);
        const QImage image = Render(false);
        ASSERT_FALSE(image.isNull());
        image.save(
            QString::fromStdString(std::string(PELLORA_TEST_OUTPUT) + "/define-model-" + name + ".png"));
        // The first material's colour fills the mesh; the outlines and node marks are black.
        const MaterialRecord& first = Model().materials[0];
        if (first.conductivityFunction != 0) {
            EXPECT_GT(Count(image, first.colour), 1000);
        }
        EXPECT_GT(Count(image, DrawingColourTable[kColourBlack]), 100);
        std::set<QRgb> colours;
        const QImage mono = Render(true);
        for (int y = 0; y < mono.height(); ++y)
            for (int x = 0; x < mono.width(); ++x) colours.insert(mono.pixel(x, y) & 0xFFFFFFu);
        EXPECT_LE(colours.size(), 2u) << "a two-colour image";
    }
}

}  // namespace
