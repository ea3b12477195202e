// OK of the function editor: storing, deleting, the references that forbid a deletion, and the nodes
// and edges that follow a boundary function whose type changed.

#include "functions/FunctionStorage.h"
#include "functions/FunctionTestSupport.h"
#include "model/TableMemory.h"
#include "model/UndoRedo.h"

using namespace pellora::test;

namespace {

void SetBoundaryCode(FunctionCurve& f, BoundaryFunctionType code) {
    f.boundaryType = code;
}

// Two edges 1-2 and 2-3 of the model carrying the hydraulic edge condition of boundary function 1.
void AddTwoFluxEdges(HydraulicBoundaryType nodeType) {
    // The model must already hold at least three nodes, because the last loop marks nodes 1 to 3
    // by index.
    EdgeTable& edges = Model().edges;
    edges.SetCount(2);
    edges[0] = DefineEdge{};
    edges[0].node1 = 1;
    edges[0].node2 = 2;
    edges[0].element1 = 1;
    // The copy shares element 1 and leaves only the end nodes to be changed. Node 2 then belongs
    // to both edges.
    edges[1] = edges[0];
    edges[1].node1 = 2;
    edges[1].node2 = 3;
    for (std::size_t i = 0; i < 2; ++i) {
        edges[i].waterFlux = 1e-6f;
        edges[i].waterFunction = 1;
        // The condition consists of the flag together with the value and function number, and the
        // tests expect flag and function number to be cleared together.
        edges[i].hasWaterFlux = 1;
    }
    // An edge condition also shows as a type on its end nodes, which is why changing the
    // function's type has to reach the nodes as well.
    for (std::int32_t n = 1; n <= 3; ++n)
        Model().nodes[static_cast<std::size_t>(n) - 1].hydraulicType = nodeType;
}

}  // namespace

// Presses the editor's OK on a form opened for one function and then looks at the form's end
// result, the model's tables and the messages shown. An end result of 1 means stored or deleted,
// and -1 means refused with the editor still open to correction. Undo is replaced by a counter, so
// a test can also tell how many steps would have been recorded.
class FunctionStorageTest : public FunctionEditorTest {
protected:
    void SetUp() override {
        FunctionEditorTest::SetUp();
        // The hook captures this fixture, so it may not outlive the test. TearDown takes it out
        // again before the object goes.
        FunctionUndoCommit() = [this] { ++commits; };
    }
    void TearDown() override {
        // An empty hook hands recording back to the program's own undo history.
        FunctionUndoCommit() = nullptr;
        FunctionEditorTest::TearDown();
    }
    void Save(FunctionKind kind) { CheckFunctionBeforeSave(Form(), Model().Functions(kind)); }
    int commits = 0;
};

// Clearing all rows normally deletes the function. A saturated value other than zero keeps it for
// conductivity and water content, but the 1.5 entered in the same field for thermal conductivity
// does not. Deleting counts as a successful OK, so the end result is 1 either way.
TEST_F(FunctionStorageTest, FunctionWithoutPointsIsKeptOnlyWhenItsSaturatedValueDefinesIt) {
    struct Case {
        const char* what;
        FunctionKind kind;
        const char* saturated;
        bool kept;
    };
    const Case cases[] = {
        {"conductivity with K at saturation", FunctionKind::Conductivity, "1e-5", true},
        {"conductivity without", FunctionKind::Conductivity, "0", false},
        {"water content with theta_s", FunctionKind::WaterContent, "0.4", true},
        {"thermal conductivity with a dry value", FunctionKind::ThermalConductivity, "1.5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutFunction(c.kind, 1, {{-10.0, 0.5}, {-1.0, 0.6}});
        Open(c.kind, 1);
        // Opening has loaded the stored points into the form, so they have to be removed
        // afterwards.
        Form().Rows().clear();
        Form().Control(kSaturatedValueId).text = c.saturated;
        // Water content has a second value, the compressibility, which is filled in as well so
        // that the case does not depend on a missing one.
        if (c.kind == FunctionKind::WaterContent) Form().Control(kSecondValueId).text = "1e-4";
        Model().modified = 0;
        Save(c.kind);
        EXPECT_EQ(Form().endResult, 1);
        const FunctionTable& table = Model().Functions(c.kind);
        if (c.kept) {
            ASSERT_EQ(table.Count(), 1u);
            EXPECT_EQ(table[0].number, 1);
            EXPECT_EQ(table[0].pointCount, 0);
            EXPECT_FALSE(table[0].points);
            // kindRealG is where the form's saturated value ends up in the record.
            EXPECT_FLOAT_EQ(table[0].kindRealG, std::stof(c.saturated));
        } else {
            EXPECT_EQ(table.Count(), 0u);
            EXPECT_EQ(table[0].number, 0);
        }
        EXPECT_EQ(Model().modified, 1);
        EXPECT_TRUE(TakeShown().empty());
    }
    // One commit for each of the four cases, so a deletion is recorded just like a store.
    EXPECT_EQ(commits, 4);
}

// One point alone gives no curve, so both values are required with it. The focus goes to the one
// that is zero: with 0.4 and 0 it is the compressibility field, with 0 and 0.001 the saturated
// one.
TEST_F(FunctionStorageTest, SingleWaterContentPointNeedsBothCompressibilityAndSaturatedWaterContent) {
    struct Case {
        const char* saturated;
        const char* compressibility;
        int selected;
    };
    const Case cases[] = {{"0.4", "0", kSecondValueId}, {"0", "0.001", kSaturatedValueId}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saturated);
        PutFunction(FunctionKind::WaterContent, 1, {{-10.0, 0.3}});
        Open(FunctionKind::WaterContent, 1);
        Form().Control(kSaturatedValueId).text = c.saturated;
        Form().Control(kSecondValueId).text = c.compressibility;
        Save(FunctionKind::WaterContent);
        EXPECT_EQ(Form().endResult, -1);
        EXPECT_EQ(Form().focusedControl, c.selected);
        std::vector<pellora::MessageBoxRequest> shown = Sink().Shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, Text(kSinglePointMessage));
        EXPECT_EQ(shown[0].caption, "Warning");
        Sink().Clear();
        // In the first case the form holds 0.4, so a 0 in the record shows that the check comes
        // before anything is written.
        EXPECT_FLOAT_EQ(Model().Functions(FunctionKind::WaterContent)[0].kindRealG, 0.0f);
    }
    EXPECT_EQ(commits, 0);
}

// A function's slot follows from its number, so gaps cannot be closed by moving functions down.
// Deleting 3 drops the empty slot 2 along with it and leaves a count of 1, while deleting 1 leaves
// the count at 3 with slot 1 empty.
TEST_F(FunctionStorageTest, DeletingTheHighestFunctionShrinksTheTableToTheHighestLeft) {
    struct Case {
        int deleted;
        std::size_t count;
        std::size_t capacity;
        int survivor;  // the function left with its points
    };
    // Functions 1 and 3 of a table of count 3 whose function 2 is empty.
    const Case cases[] = {{3, 1, 1, 1}, {1, 3, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        PutFunction(FunctionKind::Modifier, 1, {{0.0, 0.5}, {1.0, 0.6}});
        PutFunction(FunctionKind::Modifier, 3, {{0.0, 0.1}, {1.0, 0.2}});
        // Confirms the gap the first case relies on: a slot without a function has number 0.
        ASSERT_EQ(Model().Functions(FunctionKind::Modifier)[1].number, 0);
        Open(FunctionKind::Modifier, c.deleted);
        Form().Rows().clear();
        Save(FunctionKind::Modifier);
        const FunctionTable& table = Model().Functions(FunctionKind::Modifier);
        EXPECT_EQ(Form().endResult, 1);
        EXPECT_EQ(table.Count(), c.count);
        // The storage shrinks together with the count, so no spare slots stay behind.
        EXPECT_EQ(table.Capacity(), c.capacity);
        // After deleting function 3 its slot no longer exists, so the emptied record can be looked
        // at only when function 1 was deleted.
        if (table.InRange(static_cast<std::size_t>(c.deleted) - 1)) {
            EXPECT_EQ(table[static_cast<std::size_t>(c.deleted) - 1].number, 0);
            EXPECT_FALSE(table[static_cast<std::size_t>(c.deleted) - 1].points);
        }
        const FunctionCurve& survivor = table[static_cast<std::size_t>(c.survivor) - 1];
        EXPECT_EQ(survivor.number, c.survivor);
        ASSERT_EQ(survivor.pointCount, 2);
        // Reads a point of the remaining function, since a shrink that moved the records without
        // their points would pass the checks on number and count.
        EXPECT_FLOAT_EQ(survivor.points[1].y, c.survivor == 1 ? 0.6f : 0.2f);
    }
    EXPECT_EQ(commits, 2);
}

// A function number can be named by materials, nodes and edges, and each kind has its own fields
// to search. Any such reference refuses the deletion with the message for the place where it was
// found, and changes nothing.
TEST_F(FunctionStorageTest, FunctionStillNamedByTheModelIsNotDeleted) {
    struct Case {
        const char* what;
        FunctionKind kind;
        // A plain function pointer is enough, because the lambdas capture nothing and reach the
        // model through Model().
        void (*use)();
        int message;
    };
    const Case cases[] = {
        {"conductivity of a material", FunctionKind::Conductivity,
         [] {
             Model().materials.SetCount(1), Model().materials[0].number = 1,
                                            Model().materials[0].conductivityFunction = 1;
         },
         kMaterialReferenceMessage},
        {"water content of a material", FunctionKind::WaterContent,
         [] {
             Model().materials.SetCount(1), Model().materials[0].number = 1,
                                            Model().materials[0].waterContentFunction = 1;
         },
         kMaterialReferenceMessage},
        {"hydraulic boundary of a node", FunctionKind::Boundary,
         [] { Model().nodes[1].hydraulicFunction = 1; }, kNodeReferenceMessage},
        {"thermal boundary of a node", FunctionKind::Boundary, [] { Model().nodes[1].thermalFunction = 1; },
         kNodeReferenceMessage},
        {"flux of an edge", FunctionKind::Boundary, [] { AddTwoFluxEdges(HydraulicBoundaryType::UnitFlux); },
         kEdgeReferenceMessage},
        {"gas flux of an edge", FunctionKind::Boundary,
         [] {
             Model().edges.SetCount(1), Model().edges[0].node1 = 1, Model().edges[0].node2 = 2,
                                        Model().edges[0].gasFunction = 1;
         },
         kEdgeReferenceMessage},
        {"modifier of a node", FunctionKind::Modifier, [] { Model().nodes[2].hydraulicModifier = 1; },
         kNodeReferenceMessage},
        {"modifier of an edge", FunctionKind::Modifier,
         [] {
             Model().edges.SetCount(1), Model().edges[0].node1 = 1, Model().edges[0].node2 = 2,
                                        Model().edges[0].waterModifier = 1;
         },
         kEdgeReferenceMessage},
        {"root depth of a node", FunctionKind::RootDepth, [] { Model().nodes[0].rdFunction = 1; },
         kNodeReferenceMessage},
        {"leaf area index of a node", FunctionKind::LeafAreaIndex, [] { Model().nodes[0].laiFunction = 1; },
         kNodeReferenceMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new model for each case removes the reference made by the one before, which could
        // otherwise cause the refusal in its place.
        ASSERT_EQ(NewModel(1, 0), 1);
        for (int i = 0; i < 3; ++i) AddNode(static_cast<float>(i), 0.0f);
        // Has to follow the loop above, as several of these functions write to nodes[0] to
        // nodes[2].
        c.use();
        PutFunction(c.kind, 1, {{0.0, 0.0}, {1.0, 0.0}});
        Open(c.kind, 1);
        Form().Rows().clear();
        // With a saturated value left in the form, conductivity and water content would be kept
        // without points and the deletion would never be tried.
        if (Form().Has(kSaturatedValueId)) Form().Control(kSaturatedValueId).text = "0";
        Model().modified = 0;
        Sink().Clear();
        Save(c.kind);
        EXPECT_EQ(TakeShown(), std::vector<std::string>{Text(c.message)});
        EXPECT_EQ(Form().endResult, -1);
        EXPECT_EQ(Model().Functions(c.kind)[0].number, 1);
        // The two points are still in the record although the form has none, so the reference
        // check runs before the record is emptied.
        EXPECT_EQ(Model().Functions(c.kind)[0].pointCount, 2);
        EXPECT_EQ(Model().modified, 0);
    }
    EXPECT_EQ(commits, 0);
}

// A head acts on nodes and a unit flux on edges, so the edges can no longer carry the function
// once its type changes. The user is asked first: Cancel leaves function, edges and nodes as they
// were, while OK changes all three together.
TEST_F(FunctionStorageTest, UnitFluxTurnedIntoHeadRemovesTheEdgeConditionsOnceTheUserAgrees) {
    for (int answer : {pellora::IDCANCEL, pellora::IDOK}) {
        SCOPED_TRACE(answer);
        ASSERT_EQ(NewModel(1, 0), 1);
        for (int i = 0; i < 3; ++i) AddNode(static_cast<float>(i), 0.0f);
        AddTwoFluxEdges(HydraulicBoundaryType::UnitFlux);
        SetBoundaryCode(PutFunction(FunctionKind::Boundary, 1, {{0.0, 1e-6}, {10.0, 2e-6}}),
                        BoundaryFunctionType::UnitFlux);
        Open(FunctionKind::Boundary, 1);
        // Opening derives the combo position from the stored type, so the change on the next line
        // really is one from unit flux to head.
        ASSERT_EQ(Form().Control(kBoundaryTypeComboId).position, kUnitFluxVsTime);
        Form().Control(kBoundaryTypeComboId).position = kHeadVsTime;
        Form().Control(kHeadNoOutflowCheckId).checked = false;
        Sink().Clear();
        // The answer has to be in place before the save, because the question is asked in the
        // middle of it.
        Sink().Answer(answer);
        Save(FunctionKind::Boundary);
        std::vector<pellora::MessageBoxRequest> shown = Sink().Shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, Text(kEdgeToNodeQuestion));
        // The style also carries bits for icon and default button, so the mask leaves just the set
        // of buttons to compare.
        EXPECT_EQ(shown[0].style & pellora::MB_TYPEMASK, pellora::MB_OKCANCEL);
        const bool agreed = answer == pellora::IDOK;
        EXPECT_EQ(Form().endResult, agreed ? 1 : -1);
        EXPECT_EQ(Model().Functions(FunctionKind::Boundary)[0].boundaryType,
                  agreed ? BoundaryFunctionType::Head : BoundaryFunctionType::UnitFlux);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(Model().edges[i].hasWaterFlux, agreed ? 0 : 1) << i;
            EXPECT_EQ(Model().edges[i].waterFunction, agreed ? 0 : 1) << i;
        }
        // The nodes no side confirms any more lose their marks.
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(Model().nodes[i].hydraulicType,
                      agreed ? HydraulicBoundaryType::None : HydraulicBoundaryType::UnitFlux);
    }
}

// The type changes but still belongs to edges, so no question is asked and the edge conditions
// stay. Only the marks on the end nodes have to follow.
TEST_F(FunctionStorageTest, HeadAtElevationOnAUnitFluxFunctionReachesTheEndNodesOfItsEdges) {
    // The fourth node touches neither edge and serves as the control: its type must remain None.
    for (int i = 0; i < 4; ++i) AddNode(static_cast<float>(i), 0.0f);
    AddTwoFluxEdges(HydraulicBoundaryType::UnitFlux);
    SetBoundaryCode(PutFunction(FunctionKind::Boundary, 1, {{0.0, 1e-6}, {10.0, 2e-6}}),
                    BoundaryFunctionType::UnitFlux);
    Open(FunctionKind::Boundary, 1);
    Form().Control(kHeadAtElevationCheckId).checked = true;
    Save(FunctionKind::Boundary);
    EXPECT_TRUE(TakeShown().empty());
    EXPECT_EQ(Model().Functions(FunctionKind::Boundary)[0].boundaryType,
              BoundaryFunctionType::UnitFluxHeadAtElevation);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Model().nodes[i].hydraulicType, HydraulicBoundaryType::UnitFluxHeadAtElevation) << i;
    EXPECT_EQ(Model().nodes[3].hydraulicType, HydraulicBoundaryType::None);
    EXPECT_EQ(Model().edges[0].hasWaterFlux, 1);
}

// The node takes the type that the function now has. The modifier survives only the change to
// total flux, and the value is kept or cleared together with the function number, so a node is
// never left with a value whose function is gone.
TEST_F(FunctionStorageTest, NodesFollowTheNewTypeOfTheirBoundaryFunction) {
    struct Case {
        const char* what;
        BoundaryFunctionType before;
        int position;
        bool checked;
        HydraulicBoundaryType nodeType;
        bool keepsModifier;
        bool keepsFunction;
    };
    const Case cases[] = {
        {"Q turned into H loses the modifier", BoundaryFunctionType::TotalFlux, kHeadVsTime, false,
         HydraulicBoundaryType::Head, false, true},
        {"H turned into Q", BoundaryFunctionType::Head, kTotalFluxVsTime, false,
         HydraulicBoundaryType::TotalFlux, true, true},
        {"H turned into H vs volume without outflow", BoundaryFunctionType::Head, kHeadVsVolume, true,
         HydraulicBoundaryType::HeadVolumeNoOutflow, false, true},
        // An edge condition cannot act on a node: the node's condition goes.
        {"H turned into q", BoundaryFunctionType::Head, kUnitFluxVsTime, false, HydraulicBoundaryType::None,
         false, false},
        // A temperature function cannot drive a hydraulic condition.
        {"H turned into T", BoundaryFunctionType::Head, kTemperatureVsTime, false,
         HydraulicBoundaryType::None, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(NewModel(1, 0), 1);
        AddNode(0.0f, 0.0f);
        DefineNode& node = NodeNo(1);
        // The cast relies on TotalFlux and Head having the same numeric value in both
        // enumerations. The cases start from these two types only.
        node.hydraulicType = static_cast<HydraulicBoundaryType>(c.before);
        node.hydraulicFunction = 1;
        node.hydraulicModifier = 2;
        node.hydraulicValue = 3.0f;
        SetBoundaryCode(PutFunction(FunctionKind::Boundary, 1, {{0.0, 1.0}, {10.0, 2.0}}), c.before);
        Open(FunctionKind::Boundary, 1);
        Form().Control(kBoundaryTypeComboId).position = c.position;
        // All three boxes are set alike because which of them counts depends on the type selected.
        // For head against volume the checked boxes yield HeadVolumeNoOutflow.
        for (int id : {kHeadNoOutflowCheckId, kVolumeNoOutflowCheckId, kHeadAtElevationCheckId})
            Form().Control(id).checked = c.checked;
        // Prepared in case a change asks for confirmation, so that the save goes through without a
        // refusal.
        Sink().Answer(pellora::IDOK);
        Save(FunctionKind::Boundary);
        EXPECT_EQ(Form().endResult, 1);
        EXPECT_EQ(NodeNo(1).hydraulicType, c.nodeType);
        EXPECT_EQ(NodeNo(1).hydraulicModifier, c.keepsModifier ? 2 : 0);
        EXPECT_EQ(NodeNo(1).hydraulicFunction, c.keepsFunction ? 1 : 0);
        // 3 is the value set above, so 0 can only come from the save clearing it.
        EXPECT_EQ(NodeNo(1).hydraulicValue, c.keepsFunction ? 3.0f : 0.0f);
        Sink().Clear();
    }
}

// The form has no single control for the code: it is split into a combo position and check boxes
// on loading and put together again on storing. Saving an untouched form must therefore give back
// the same code for each value listed.
TEST_F(FunctionStorageTest, EveryBoundaryCodeSurvivesLoadingAndStoring) {
    for (int code : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12}) {
        SCOPED_TRACE(code);
        FunctionCurve& f = PutFunction(FunctionKind::Boundary, 1, {{0.0, 1.0}, {10.0, 2.0}});
        SetBoundaryCode(f, static_cast<BoundaryFunctionType>(code));
        // Two further fields are given values other than zero, so that a save which rebuilt the
        // record without them would be noticed.
        f.kindIntD = 1;
        f.kindIntE = 1;
        Open(FunctionKind::Boundary, 1);
        Save(FunctionKind::Boundary);
        EXPECT_EQ(Form().endResult, 1);
        const FunctionCurve& stored = Model().Functions(FunctionKind::Boundary)[0];
        EXPECT_EQ(static_cast<int>(stored.boundaryType), code);
        EXPECT_EQ(stored.kindIntD, 1);
        EXPECT_EQ(stored.kindIntE, 1);
    }
}

// The check corrects the caller's x and y in place and returns false when it had to. A modifier of
// 1.5 becomes 1.0 and a time of -1 becomes 0, but -1 is accepted where x is a volume. A
// conductivity of -1 also passes, as this check sets no limit for that kind.
TEST_F(FunctionStorageTest, PointOutsideItsKindsRangeIsMovedOntoItAndReported) {
    struct Case {
        FunctionKind kind;
        int boundaryPosition;
        double x, y;
        double fixedX, fixedY;
        int message;  // 0: in range
    };
    const Case cases[] = {
        {FunctionKind::Boundary, kHeadVsTime, -1.0, 2.0, 0.0, 2.0, kTimeValuesMessage},
        {FunctionKind::Boundary, kHeadVsVolume, -1.0, 2.0, -1.0, 2.0, 0},
        {FunctionKind::Modifier, 0, 5.0, 1.5, 5.0, 1.0, kPercentageValuesMessage},
        {FunctionKind::LeafAreaIndex, 0, 100.0, 6.0, 100.0, 5.0, kLeafAreaIndexValuesMessage},
        {FunctionKind::PlantMoistureLimiting, 0, -50.0, -0.2, -50.0, 0.0, kPlantMoistureValuesMessage},
        {FunctionKind::RootDepth, 0, 100.0, 0.5, 100.0, 0.0, kRootDepthValuesMessage},
        {FunctionKind::Conductivity, 0, 5.0, -1.0, 5.0, -1.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Open(c.kind, 1);
        // Only the boundary form has this combo, and its position decides whether x is a time or a
        // volume.
        if (Form().Has(kBoundaryTypeComboId))
            Form().Control(kBoundaryTypeComboId).position = c.boundaryPosition;
        double x = c.x, y = c.y;
        EXPECT_EQ(CheckPointValue(Form(), x, y, true), c.message == 0);
        // Exact comparison is intended, because a corrected value is set to the limit itself and
        // an accepted one is left alone.
        EXPECT_EQ(x, c.fixedX);
        EXPECT_EQ(y, c.fixedY);
        EXPECT_EQ(TakeShown(),
                  c.message ? std::vector<std::string>{Text(c.message)} : std::vector<std::string>{});
    }
}

// A store must either succeed as a whole or change nothing, even when memory runs out halfway. The
// last case allows one allocation before the failure, so by then part of the work has already been
// done and must not show in the table.
TEST_F(FunctionStorageTest, RefusedStoreLeavesTheRecordAndTheTableAsTheyWere) {
    struct Case {
        const char* what;
        std::initializer_list<XY> rows;
        int number;
        long allocations;  // allowed before they fail; -1 for all
        int message;
    };
    const Case cases[] = {
        {"a value out of range", {{0.0, 0.5}, {1.0, 1.5}}, 1, -1, kPercentageValuesMessage},
        {"rows out of order", {{1.0, 0.5}, {0.0, 0.6}}, 1, -1, kInvalidDataMessage},
        {"no memory for the points", {{0.0, 0.5}, {1.0, 0.6}}, 1, 0, kNotEnoughMemoryMessage},
        {"no memory for a higher number", {{0.0, 0.5}, {1.0, 0.6}}, 4, 1, kNotEnoughMemoryMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Three points in the table against two in the form let the checks below tell the old
        // record from the new one.
        PutFunction(FunctionKind::Modifier, 1, {{0.0, 0.1}, {2.0, 0.2}, {4.0, 0.3}});
        // Fixes the starting count at 1, so any growth made for function 4 would show in the count
        // afterwards.
        Model().Functions(FunctionKind::Modifier).SetCount(1);
        Open(FunctionKind::Modifier, c.number);
        SetRows(c.rows);
        Form().Control(kDescriptionId).text = "changed";
        Model().modified = 0;
        // Switched on just around the save. Earlier it would hit the setup, and later the strings
        // and vectors the checks themselves may need.
        InjectAllocationFailure(c.allocations);
        Save(FunctionKind::Modifier);
        InjectAllocationFailure(-1);
        EXPECT_EQ(TakeShown(), std::vector<std::string>{Text(c.message)});
        EXPECT_EQ(Form().endResult, -1);
        const FunctionTable& table = Model().Functions(FunctionKind::Modifier);
        EXPECT_EQ(table.Count(), 1u);
        EXPECT_EQ(table[0].pointCount, 3);
        EXPECT_FLOAT_EQ(table[0].points[2].y, 0.3f);
        // The form says "changed", so the old text proves that not even the description was
        // written ahead of the failure.
        EXPECT_STREQ(table[0].description, "test function");
        EXPECT_EQ(Model().modified, 0);
    }
    EXPECT_EQ(commits, 0);
}

TEST_F(FunctionStorageTest, StoredRecordTakesTheFormsValues) {
    // Number 2 in an empty table puts the record at index 1 and leaves slot 1 unused, which is why
    // the count at the end is 2.
    PutFunction(FunctionKind::WaterContent, 2, {{-100.0, 0.2}, {-1.0, 0.38}});
    Open(FunctionKind::WaterContent, 2);
    // Longer than the record can hold: 100 characters are entered and the first 79 are kept.
    Form().Control(kDescriptionId).text = std::string(100, 'd');
    // The sliders are stored as converted values, not positions: fit position 50 becomes 0.01 and
    // segment position 100 becomes 0.
    Form().Control(kFitTrackbarId).position = 50;
    Form().Control(kSegmentTrackbarId).position = 100;
    Form().Control(kSaturatedValueId).text = "0.4";
    Form().Control(kSecondValueId).text = "0.001";
    Form().Control(kUseLogSuctionId).checked = true;
    SetRows({{-1.0, 0.38}, {-100.0, 0.2}});  // descending pressures under log suction
    Save(FunctionKind::WaterContent);
    ASSERT_EQ(Form().endResult, 1);
    const FunctionCurve& f = Model().Functions(FunctionKind::WaterContent)[1];
    EXPECT_EQ(std::string(f.description), std::string(79, 'd'));
    EXPECT_FLOAT_EQ(f.curveFit, 1e-2f);
    EXPECT_FLOAT_EQ(f.curveSegments, 0.0f);
    EXPECT_FLOAT_EQ(f.kindRealG, 0.4f);
    EXPECT_FLOAT_EQ(f.kindRealH, 0.001f);
    EXPECT_EQ(f.kindIntF, 1);
    ASSERT_EQ(f.pointCount, 2);
    // The rows keep the order in which they were entered, so the point at -1 stays first and is
    // not sorted behind -100.
    EXPECT_FLOAT_EQ(f.points[0].x, -1.0f);
    EXPECT_FLOAT_EQ(f.points[1].y, 0.2f);
    EXPECT_EQ(Model().Functions(FunctionKind::WaterContent).Count(), 2u);
}

// The editor's OK without a hook standing in: the program's own undo history records it.
class FunctionStorageUndoTest : public FunctionEditorTest {
protected:
    void SetUp() override {
        FunctionEditorTest::SetUp();
        FunctionUndoCommit() = nullptr;
        // Starts the history from the model as set up, so the steps counted in the test are its
        // own.
        ASSERT_EQ(ResetUndoHistory(), 1);
    }
    void TearDown() override {
        TheUndoRedo().Reset();
        FunctionEditorTest::TearDown();
    }
    void Save() { CheckFunctionBeforeSave(Form(), Model().Functions(FunctionKind::Conductivity)); }
    // The values of conductivity function 1; empty without it.
    static std::vector<float> Stored() {
        const FunctionTable& table = Model().Functions(FunctionKind::Conductivity);
        std::vector<float> values;
        // The count is looked at first, so the first record is read only when the table has one. A
        // slot whose function was deleted has number 0 and also gives an empty result.
        if (table.Count() == 0 || table[0].number != 1) return values;
        for (int i = 0; i < table[0].pointCount; ++i) values.push_back(table[0].points[i].y);
        return values;
    }
};

// The history holds three steps: the node, the store and the deletion. Two undos must stop short
// of the node, and two redos must lead back through the same states in reverse.
TEST_F(FunctionStorageUndoTest, StoringAndDeletingAreEachOneUndoStepAfterTheEditBefore) {
    AddNode(1.0f, 2.0f);
    SetModelModified();
    ASSERT_EQ(TheUndoRedo().Commit(0), 1);  // an edit recorded before the editor opens
    const std::size_t nodes = Model().nodes.Count();
    // No conductivity function exists yet, so this OK creates one. The second opening loads it
    // again in order to delete it.
    Open(FunctionKind::Conductivity, 1);
    SetRows({{-10.0, 1e-7}, {0.0, 1e-5}});
    Save();
    ASSERT_EQ(Form().endResult, 1);
    const std::vector<float> stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    Open(FunctionKind::Conductivity, 1);
    Form().Rows().clear();
    // Without the zero a saturated value could keep the function in spite of its missing points.
    Form().Control(kSaturatedValueId).text = "0";
    Save();
    ASSERT_EQ(Form().endResult, 1);
    ASSERT_TRUE(Stored().empty());

    struct Step {
        const char* what;
        // Pointing to the member function lets undo and redo share one table and one loop.
        int (CUndoRedo::*step)();
        std::vector<float> values;
    };
    // The order is part of the test, as each step starts from the state the one before left.
    const Step steps[] = {
        {"undo the deletion", &CUndoRedo::Undo, stored},
        {"undo the store", &CUndoRedo::Undo, {}},
        {"redo the store", &CUndoRedo::Redo, stored},
        {"redo the deletion", &CUndoRedo::Redo, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ASSERT_EQ((TheUndoRedo().*s.step)(), 1);
        // Comparing the values, not just the number of points, shows that undoing the deletion
        // restores the stored curve itself.
        EXPECT_EQ(Stored(), s.values);
        EXPECT_EQ(Model().nodes.Count(), nodes) << "the node drawn before stays";
    }
}
