/*
 * Gives tests a small model with known contents, so that a restored copy can be compared value by
 * value. SetUp lets MeshModelFixture prepare the model first, then empties the sketch objects,
 * segment store, axis settings and member files, which live in program-wide objects, and fills the
 * model last. TearDown clears the sketch objects and segments before the base class takes its part
 * down. A derived fixture calls SetUp here before it records anything, so that its first state is
 * the filled model.
 */
#pragma once
// A model with something in every part a snapshot holds: nodes, elements, edges, a function with
// points, a flux section, a water-table line, time steps, climate days, sketch objects, a display
// segment and a picture; the drawing state starts empty for each test.

#include <cstring>

#include "drawing/PageSettings.h"
#include "drawing/SegmentStore.h"
#include "drawing/SketchObjects.h"
#include "framework/ModelMemberFiles.h"
#include "model/VerifyTestSupport.h"

namespace pellora::test {

class SnapshotFixture : public MeshModelFixture {
protected:
    void SetUp() override {
        MeshModelFixture::SetUp();
        ResetSketchObjects(TheSketchObjects());
        TheSegmentStore().segments.clear();
        TheSegmentStore().count = 0;
        TheSegmentStore().open = 0;
        ThePageSettings().axes = AxesDisplay{};
        for (CMVOfficeFile& file : TheModelMemberFiles().files) file.Clear();
        FillModel();
    }
    void TearDown() override {
        ResetSketchObjects(TheSketchObjects());
        TheSegmentStore().segments.clear();
        TheSegmentStore().count = 0;
        MeshModelFixture::TearDown();
    }

    // ASSERT_TRUE leaves a function with a plain return, so this must stay void. A failed
    // allocation ends the filling early and marks the test failed.
    static void FillModel() {
        DefineModelStore& m = Model();
        AddNode(0, 0);
        AddNode(1, 0);
        AddNode(0, 1);
        // Elements name their nodes by number, counted from 1 in the order of the AddNode calls.
        // The edges are built from the elements, so they come last.
        AddElement({1, 2, 3});
        BuildEdges();

        FunctionTable& functions = m.Functions(FunctionKind::Conductivity);
        functions.SetCount(1);
        FunctionCurve& curve = functions[0];
        curve.number = 1;
        std::strcpy(curve.description, "sand");
        // The count and the length of the allocated block must agree, here both 2.
        curve.pointCount = 2;
        ASSERT_TRUE(AllocateRecordBlock(curve.points, 2));
        curve.points[0] = CurvePoint{-10.0f, 1e-7f, 0.0f};
        curve.points[1] = CurvePoint{0.0f, 1e-5f, 0.0f};

        m.fluxSections.SetCount(1);
        m.fluxSections[0].number = 1;
        m.fluxSections[0].segmentCount = 1;
        ASSERT_TRUE(AllocateRecordBlock(m.fluxSections[0].segments, 1));
        m.fluxSections[0].segments[0] = FluxSegment{0, 0.5f, 1, 0.5f};

        m.waterTableLines.SetCount(1);
        m.waterTableLines[0].number = 1;
        m.waterTableLines[0].segmentCount = 1;
        ASSERT_TRUE(AllocateRecordBlock(m.waterTableLines[0].segments, 1));
        m.waterTableLines[0].segments[0] = WaterTableSegment{0, 0.2f, 1, 0.2f};

        m.time.steps.SetCount(2);
        m.time.steps[0] = TimeStep{1.0f, 1.0f, 1, 0};
        m.time.steps[1] = TimeStep{1.0f, 2.0f, 1, 0};
        m.climate.days.SetCount(1);
        m.climate.days[0] = ClimateDay{1, 20, 10, 90, 40, 2, 1, 5};

        SketchObjects& objects = TheSketchObjects();
        objects.texts.emplace_back();
        objects.texts.back().number = 1;
        objects.texts.back().text = "Slope";
        objects.lines.push_back(SketchLine{});
        objects.lines.back().number = 1;
        PictureNode picture;
        picture.kind = PictureKind::Bitmap;
        picture.path = "/models/Photo.bmp";
        objects.pictures.push_back(picture);

        SegmentStore& store = TheSegmentStore();
        // Slot 0 stays empty and the segment with id 1 sits at index 1, so count is 1 although the
        // vector holds 2.
        store.segments.resize(2);
        store.segments[1].id = 1;
        store.segments[1].items.push_back(SegmentLine{0, 0, 1, 1});
        store.count = 1;
        ThePageSettings().axes.titleX = "Distance";
    }
};

}  // namespace pellora::test
