// Whole-state snapshots: what counts as a change, what a restore brings back, and what happens when
// memory runs out.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "model/ModelSnapshot.h"
#include "model/SnapshotTestSupport.h"

using namespace pellora::test;

namespace {

using ModelSnapshotTest = SnapshotFixture;

// One change to each part of the state: the snapshot sees it and a restore takes it back.
TEST_F(ModelSnapshotTest, EveryPartOfTheStateIsComparedAndRestored) {
    // The callables go through Model() and the other accessors when they run, so they reach
    // whatever blocks stand there after a restore. A pointer taken once in this table could
    // outlive its block.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> changed;
    } cases[] = {
        {"a node's selection", [] { NodeNo(2).selected = 1; }, [] { return NodeNo(2).selected == 1; }},
        {"a node's boundary condition", [] { NodeNo(1).hydraulicType = HydraulicBoundaryType::Head; },
         [] { return NodeNo(1).hydraulicType == HydraulicBoundaryType::Head; }},
        {"a node added", [] { AddNode(5, 5); }, [] { return Model().nodes.Count() == 4; }},
        {"an element's material", [] { ElementNo(1).material = 2; },
         [] { return ElementNo(1).material == 2; }},
        {"an edge's flux", [] { Model().edges[0].waterFlux = 2.5f; },
         [] { return Model().edges[0].waterFlux == 2.5f; }},
        {"a function point", [] { Model().Functions(FunctionKind::Conductivity)[0].points[1].y = 2e-5f; },
         [] { return Model().Functions(FunctionKind::Conductivity)[0].points[1].y == 2e-5f; }},
        {"a function description",
         [] { std::strcpy(Model().Functions(FunctionKind::Conductivity)[0].description, "Sand"); },
         [] {
             return std::strcmp(Model().Functions(FunctionKind::Conductivity)[0].description, "Sand") == 0;
         }},
        {"a flux section segment", [] { Model().fluxSections[0].segments[0].y2 = 0.6f; },
         [] { return Model().fluxSections[0].segments[0].y2 == 0.6f; }},
        {"a water-table segment", [] { Model().waterTableLines[0].segments[0].x2 = 2.0f; },
         [] { return Model().waterTableLines[0].segments[0].x2 == 2.0f; }},
        {"an empty table freed to no block", [] { Model().Functions(FunctionKind::Boundary).Free(); },
         [] { return !Model().Functions(FunctionKind::Boundary).IsAllocated(); }},
        {"a time step", [] { Model().time.steps[1].save = 0; },
         [] { return Model().time.steps[1].save == 0; }},
        {"a climate day", [] { Model().climate.days[0].precipitation = 3; },
         [] { return Model().climate.days[0].precipitation == 3.0f; }},
        {"the convergence settings", [] { Model().convergence.maxIterations = 7; },
         [] { return Model().convergence.maxIterations == 7; }},
        {"the water unit weight by one float step",
         [] { Model().analysis.waterUnitWeight = std::nextafter(Model().analysis.waterUnitWeight, 100.0f); },
         [] { return Model().analysis.waterUnitWeight != 9.807f; }},
        {"the title", [] { std::strcpy(Model().analysis.title, "Dam"); },
         [] { return std::strcmp(Model().analysis.title, "Dam") == 0; }},
        {"a sketch text", [] { TheSketchObjects().texts[0].text = "Toe"; },
         [] { return TheSketchObjects().texts[0].text == "Toe"; }},
        {"a sketch line's selection", [] { TheSketchObjects().lines[0].selected = 1; },
         [] { return TheSketchObjects().lines[0].selected == 1; }},
        {"a display segment's item",
         [] { std::get<SegmentLine>(TheSegmentStore().segments[1].items[0]).x2 = 4; },
         [] { return std::get<SegmentLine>(TheSegmentStore().segments[1].items[0]).x2 == 4.0f; }},
        {"an axis title", [] { ThePageSettings().axes.titleX = "Chainage"; },
         [] { return ThePageSettings().axes.titleX == "Chainage"; }},
        {"a picture's rectangle", [] { TheSketchObjects().pictures.back().x2 = 3; },
         [] { return TheSketchObjects().pictures.back().x2 == 3.0f; }},
        {"the scale", [] { ThePageSettings().scale.horizontalScale = 500; },
         [] { return ThePageSettings().scale.horizontalScale == 500.0f; }},
        {"an initial-conditions file",
         [] { TheModelMemberFiles().files[kInitialConditionsFile].SetPath("/m/a.qnd", false); },
         [] { return TheModelMemberFiles().files[kInitialConditionsFile].GetPath() == "/m/a.qnd"; }},
    };
    // The cases share one fixture state. The model is not rebuilt between them, so the restores at
    // the end of a pass are what give the next case its starting values.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVorn1Snapshot snapshot;
        ASSERT_EQ(snapshot.Take(), 1);
        EXPECT_NE(snapshot.IsEqual(), 0) << "nothing changed yet";
        c.change();
        // Guards the check after the restore: had the change not taken hold, "not changed" would
        // be true there without the restore doing a thing.
        ASSERT_TRUE(c.changed());
        EXPECT_EQ(snapshot.IsEqual(), 0);
        ASSERT_EQ(snapshot.Restore(), 1);
        EXPECT_FALSE(c.changed());
        EXPECT_NE(snapshot.IsEqual(), 0);
        // The second restore works from the same held data, so the first one must not have handed
        // its blocks over to the model.
        ASSERT_EQ(snapshot.Restore(), 1) << "a snapshot restores as often as asked";
        EXPECT_NE(snapshot.IsEqual(), 0);
    }
}

// Phase-change temperature and latent heat are equal within 2^-16 of their larger binary exponent.
TEST_F(ModelSnapshotTest, TheTwoAnalysisConstantsCompareWithinTheEditorsTolerance) {
    // The tolerance is 2^(e-16), with e the larger exponent when a value is written as a fraction
    // from 0.5 up to 1 times 2^e. For 10, e is 4 and the tolerance 2^-12, about 0.000244, so
    // 0.0002 passes and 0.0003 does not. For 334000, e is 19 and the tolerance 8: 5 passes, 10
    // does not. Zero has exponent 0, larger than that of 0.00001, so the tolerance there is 2^-16,
    // about 0.0000153.
    struct Case {
        float AnalysisSettings::*field;
        float held;
        float now;
        bool equal;
    } cases[] = {
        {&AnalysisSettings::phaseChangeTemperature, 10.0f, 10.0002f, true},
        {&AnalysisSettings::phaseChangeTemperature, 10.0f, 10.0003f, false},
        {&AnalysisSettings::phaseChangeTemperature, 0.0f, 0.00001f, true},
        {&AnalysisSettings::phaseChangeTemperature, 0.0f, 0.00002f, false},
        {&AnalysisSettings::latentHeat, 334000.0f, 334005.0f, true},
        {&AnalysisSettings::latentHeat, 334000.0f, 334010.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.held) + " against " + std::to_string(c.now));
        // The held value must be in the model before the take. What earlier cases left in the
        // other field does no harm, because the snapshot holds that too.
        Model().analysis.*c.field = c.held;
        CVorn1Snapshot snapshot;
        ASSERT_EQ(snapshot.Take(), 1);
        Model().analysis.*c.field = c.now;
        EXPECT_EQ(snapshot.IsEqual() != 0, c.equal);
    }
}

TEST_F(ModelSnapshotTest, TheModifiedFlagIsHeldButNotCompared) {
    Model().modified = 0;
    CVorn1Snapshot snapshot;
    ASSERT_EQ(snapshot.Take(), 1);
    Model().modified = 1;
    // A flag that went from 0 to 1 leaves the comparison equal, yet the restore below writes the
    // held 0 back.
    EXPECT_NE(snapshot.IsEqual(), 0);
    ASSERT_EQ(snapshot.Restore(), 1);
    EXPECT_EQ(Model().modified, 0);
}

TEST_F(ModelSnapshotTest, ThingsOutsideTheComparisonStayEqual) {
    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"a picture path in other letter case",
         [] { TheSketchObjects().pictures.back().path = "/MODELS/photo.BMP"; }},
        {"the climate description", [] { std::strcpy(Model().climate.description, "Wet year"); }},
        {"the climate set number", [] { Model().climate.setNumber = 9; }},
        {"the start step", [] { Model().analysis.startStep = 4; }},
        {"a node's work mark", [] { NodeNo(1).workMark = 1; }},
    };
    // Nothing is restored here, so the changes pile up from case to case. A fresh snapshot per
    // case takes the earlier ones in and leaves just its own change to be compared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVorn1Snapshot snapshot;
        ASSERT_EQ(snapshot.Take(), 1);
        c.change();
        EXPECT_NE(snapshot.IsEqual(), 0);
    }
}

TEST_F(ModelSnapshotTest, ARestoreKeepsTheClimateDescriptionTheModelHas) {
    std::strcpy(Model().climate.description, "Dry year");
    CVorn1Snapshot snapshot;
    ASSERT_EQ(snapshot.Take(), 1);
    std::strcpy(Model().climate.description, "Wet year");
    // Changed along with the description: its return from 9 to 1 shows that the restore did reach
    // the climate data, and that keeping the description is an exception.
    Model().climate.days[0].precipitation = 9;
    ASSERT_EQ(snapshot.Restore(), 1);
    EXPECT_STREQ(Model().climate.description, "Wet year");
    EXPECT_EQ(Model().climate.days[0].precipitation, 1.0f);
}

TEST_F(ModelSnapshotTest, TakingAgainReplacesWhatWasHeld) {
    CVorn1Snapshot snapshot;
    ASSERT_EQ(snapshot.Take(), 1);
    const std::size_t size = snapshot.GetSize();
    EXPECT_GT(size, ModelTableBytes(Model()));
    // A take that added to the held data instead of replacing it would make the size grow over
    // these repeats.
    for (int k = 0; k < 3; ++k) ASSERT_EQ(snapshot.Take(), 1);
    EXPECT_EQ(snapshot.GetSize(), size);
    AddNode(4, 4);
    ASSERT_EQ(snapshot.Take(), 1);
    EXPECT_NE(snapshot.IsEqual(), 0) << "the new take holds the new node";
}

// At every allocation a take or a restore may need, running out of memory leaves both the model and
// the snapshot as they were.
TEST_F(ModelSnapshotTest, RunningOutOfMemoryChangesNothing) {
    // Node 1 has x = 0 in this snapshot and x = -3 in the next one. While restores of this one
    // fail, the other is the witness that the model still stands at -3.
    CVorn1Snapshot before;
    ASSERT_EQ(before.Take(), 1);
    NodeNo(1).x = -3;
    CVorn1Snapshot after;
    ASSERT_EQ(after.Take(), 1);
    int failures = 0;
    // Lets 0, 1, 2 and so on allocations through before one fails, until a restore needs no more
    // than it is given. The failure thus falls on the allocations of a restore one after the
    // other; 200 is merely a bound that ends the loop.
    for (long successes = 0; successes < 200; ++successes) {
        InjectAllocationFailure(successes);
        int restored = before.Restore();
        // Injection is switched off before the checks, whose own allocations could otherwise fail.
        InjectAllocationFailure(-1);
        if (restored) break;
        ++failures;
        EXPECT_NE(after.IsEqual(), 0)
            << "a failed restore after " << successes << " allocations changed the model";
    }
    EXPECT_GT(failures, 0);
    EXPECT_EQ(NodeNo(1).x, 0.0f) << "the restore went through in the end";

    for (long successes = 0; successes < 200; ++successes) {
        // The model must differ from the held state when the take starts, so that a half-done take
        // would show up as a mix of x = 8 and x = -3.
        NodeNo(1).x = 8;
        InjectAllocationFailure(successes);
        int taken = after.Take();
        InjectAllocationFailure(-1);
        if (taken) break;
        // Puts the model back to the held state, so that a difference can come just from a damaged
        // snapshot.
        NodeNo(1).x = -3;
        EXPECT_NE(after.IsEqual(), 0)
            << "a failed take after " << successes << " allocations lost the held state";
    }
}

}  // namespace
