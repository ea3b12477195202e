// The imported pictures in the results picture: those behind the objects-layer entry under the whole
// drawing, those in front of it over everything, each owner under its own switches; the frames of the
// pictures selected in Modify Pictures and the reference points of a picture being scaled only on the
// screen.

// The test models first: their builders use words that Qt's headers take as keywords.
#include "presentation/PresentationTestSupport.h"

#include <algorithm>

#include "drawing/PageSettings.h"
#include "drawing/PictureReferencePoints.h"
#include "drawing/PictureTestSupport.h"
#include "drawing/Pictures.h"
#include "platform/core/RecordingDeviceContext.h"
#include "presentation/ResultsPicture.h"
#include "results/ResultQuantities.h"

using namespace pellora::test;
using pellora::DrawCall;
using pellora::DrawCallKind;
using pellora::RecordingDeviceContext;

namespace {

// Draws the solved linear field together with copies of one small red picture into a recording
// context, then looks at which calls were made and in what order. SetUp loads the picture once
// into picture_, Arrange puts copies of it around the objects layer, Record runs the drawing, and
// Positions finds the calls of one kind. The sketch objects and reference points are global, so
// they are cleared both before and after each test.
constexpr std::int32_t kTotalHead = static_cast<std::int32_t>(ResultParameterCode::TotalHead);

class ResultsPicturePictures : public SolvedLinearFieldTest {
protected:
    void SetUp() override {
        SolvedLinearFieldTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function. Without this check
        // the steps below would run on a model that was never opened.
        if (HasFatalFailure()) return;
        ASSERT_EQ(ContourQuantity(kTotalHead, true), 1);
        ResultsModel& m = TheResultsModel();
        // The shading supplies the polygons against which the order of the pictures is judged.
        m.view[kShowContourShading] = 1;
        m.view[kShowPictures] = 1;
        const pellora::PixelImage red =
            MakeImage(2, 2, [](int, int) { return pellora::PaletteRgb(255, 0, 0); });
        const PictureBytes bytes = MakeBitmapFile(red);
        folder.Write("site.bmp", std::string(bytes.begin(), bytes.end()));
        picture_.path = folder.File("site.bmp");
        ASSERT_EQ(LoadPictureFile(picture_, DxfFitPage{}), 1);
        // Set after loading, so these corners hold whatever the load left in them. The reference
        // points clicked in the last test are two of these corners.
        picture_.x1 = 0.5f, picture_.y1 = 0.5f, picture_.x2 = 1.5f, picture_.y2 = 1.5f;
        ResetSketchObjects(TheSketchObjects());
        ClearReferencePoints();
    }
    void TearDown() override {
        ResetSketchObjects(TheSketchObjects());
        ClearReferencePoints();
        SolvedLinearFieldTest::TearDown();
    }

    // The picture list from the back: `behind` pictures, the objects layer, `front` pictures.
    void Arrange(int behind, int front, ObjectOwner owner = ObjectOwner::Define) {
        std::vector<PictureNode>& list = TheSketchObjects().pictures;
        PictureNode p = picture_;
        p.owner = owner;
        // The start of the list is the back: with 1 and 1 it runs picture, objects layer, picture.
        // The copies go around whatever is already listed, so a second call needs a reset first.
        list.insert(list.begin(), static_cast<std::size_t>(behind), p);
        list.insert(list.end(), static_cast<std::size_t>(front), p);
    }

    static std::vector<DrawCall> Record(int screen) {
        // 100 dots to an inch of 254 page units, about 0.39 pixels a unit.
        RecordingDeviceContext dc(100.0 / 254.0);
        DrawResults(dc, WholePageRect(), screen);
        return dc.Calls();
    }
    // The indices come out rising, so the first and last of them are the first and last calls of
    // that kind.
    static std::vector<std::size_t> Positions(const std::vector<DrawCall>& calls, DrawCallKind kind) {
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i].kind == kind) at.push_back(i);
        return at;
    }

    PictureNode picture_;
};

TEST_F(ResultsPicturePictures, PicturesLieBehindOrInFrontOfTheDrawingByTheObjectsLayer) {
    Arrange(1, 1);
    const std::vector<DrawCall> calls = Record(0);
    const std::vector<std::size_t> images = Positions(calls, DrawCallKind::Image);
    const std::vector<std::size_t> polygons = Positions(calls, DrawCallKind::Polygon);
    ASSERT_EQ(images.size(), 2u);
    // Without any polygon the order checks below would pass on an empty drawing and prove nothing.
    ASSERT_FALSE(polygons.empty());
    EXPECT_EQ(images[0], 0u);                // before the shading
    EXPECT_EQ(images[1], calls.size() - 1);  // after everything else
}

TEST_F(ResultsPicturePictures, EachOwnersPicturesFollowTheirSwitches) {
    struct Case {
        const char* name;
        ObjectOwner owner;
        int showPictures, showDefineObjects;
        std::size_t drawn;
    } cases[] = {
        {"own pictures shown", ObjectOwner::Define, 1, 0, 2},
        {"own pictures hidden", ObjectOwner::Define, 0, 1, 0},
        {"definition pictures without its objects", ObjectOwner::Contour, 1, 0, 0},
        {"definition pictures with its objects", ObjectOwner::Contour, 1, 1, 2},
        {"definition pictures, pictures hidden", ObjectOwner::Contour, 0, 1, 0},
    };
    // Pictures of the Define owner need only kShowPictures; those of the Contour owner need
    // kShowDefineSketchObjects as well. The count is 2 or 0 because one copy lies behind and one
    // in front, and both follow the same switches.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the pair of the round before, which would otherwise be counted again: 4 instead
        // of 2.
        ResetSketchObjects(TheSketchObjects());
        Arrange(1, 1, c.owner);
        TheResultsModel().view[kShowPictures] = c.showPictures;
        TheResultsModel().view[kShowDefineSketchObjects] = c.showDefineObjects;
        EXPECT_EQ(Positions(Record(0), DrawCallKind::Image).size(), c.drawn);
    }
}

TEST_F(ResultsPicturePictures, SelectionFramesAndReferencePointsAreMarksOfTheScreenOnly) {
    Arrange(0, 1);
    TheSketchObjects().pictures.back().selected = 2;
    // The returns, 1 for the first point and 0 for the second, are asserted so that missing labels
    // below cannot come from points that were never placed.
    ASSERT_EQ(PictureReferencePointClick(0.5, 0.5, ThePageSettings().mapping), 1);
    ASSERT_EQ(PictureReferencePointClick(1.5, 1.5, ThePageSettings().mapping), 0);
    for (int screen : {0, 1}) {
        SCOPED_TRACE(screen);
        const std::vector<DrawCall> calls = Record(screen);
        // A frame is recognised by its inverting raster operation, which sets it apart from
        // ordinary rectangles.
        const auto frames = std::count_if(calls.begin(), calls.end(), [](const DrawCall& c) {
            return c.kind == DrawCallKind::Rectangle && c.rasterOp == pellora::RasterOp::Invert;
        });
        std::vector<std::string> labels;
        for (const DrawCall& c : calls)
            if (c.kind == DrawCallKind::Text && (c.text == "A" || c.text == "B")) labels.push_back(c.text);
        // One picture is selected, so the number of frames equals the screen flag itself: 0 off
        // the screen, 1 on it.
        EXPECT_EQ(frames, screen);
        const std::vector<std::string> expected =
            screen ? std::vector<std::string>{"A", "B"} : std::vector<std::string>{};
        // Compared as a list, so A must also be drawn before B and each only once.
        EXPECT_EQ(labels, expected);
    }
}

}  // namespace
