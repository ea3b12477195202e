/*
 * Checks the set-up that turns each node's boundary type, value, function and modifier into a step
 * value and an equation status, for water and for heat. A test adds nodes and edges to the model,
 * matches the edges to their elements if a flux edge is to reach a mid-side node, chooses the time
 * step, runs the set-up and reads back what it wrote. Statuses and step values stay in the model
 * between calls, so tests often start from a status or value that the set-up should replace or
 * leave alone. A failing set-up returns 0 and leaves its reason in the message sink.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestBoundaryModel.h"
#include "numerics/boundary/BoundarySetUp.h"
#include "numerics/boundary/EdgeFluxes.h"
#include "numerics/boundary/SurfaceBoundaries.h"

using namespace pellora::test;

namespace {

using Type = HydraulicBoundaryType;
using Code = ThermalBoundaryCode;
constexpr EquationField kWater = EquationField::Water;
constexpr EquationField kHeat = EquationField::Heat;
constexpr EquationStatus kFree = EquationStatus::Free;
constexpr EquationStatus kPrescribed = EquationStatus::Prescribed;

// An eight-node rectangle 6 wide and 4 high (K = 1e-5 when saturated) whose top side n1-n5-n2 can carry a
// flux edge, plus nodes of its own for each case.
class BoundarySetUpTest : public BoundaryTest {
protected:
    void SetUp() override {
        BoundaryTest::SetUp();
        // A unit weight of 10 keeps the pressures easy to follow: a pressure head of -5 becomes
        // -50.
        model.settings.unitWeightOfWater = 10.0;
        model.AddMaterial(-5.0);
        n1 = model.AddNode(7.0, 4.0);
        n2 = model.AddNode(1.0, 4.0);
        int n3 = model.AddNode(1.0, 0.0), n4 = model.AddNode(7.0, 0.0);
        n5 = model.AddNode(4.0, 4.0);
        int n6 = model.AddNode(1.0, 2.0), n7 = model.AddNode(4.0, 0.0), n8 = model.AddNode(7.0, 2.0);
        // Corners run counter-clockwise from the top right, followed by the mid-side nodes in the
        // same order, so n5 lies between n1 and n2. A unit flux on the top side, 6 long, is shared
        // 1, 4, 1 among n1, n5 and n2: one sixth, four sixths and one sixth of the length.
        element = model.AddElement({n1, n2, n3, n4, n5, n6, n7, n8}, 1, 9);
    }
    // A node at elevation y with a hydraulic type and value, its step value marked unset.
    int AddNode(Type type, double value, double y = 0.0) {
        // The element spans x from 1 to 7, so a node at x = 50 lies apart from it and belongs to
        // no element or edge.
        int n = model.AddNode(50.0, y);
        BoundaryNode& b = model.Boundary(n);
        b.hydraulicType = static_cast<int>(type);
        b.hydraulicValue = value;
        // A step value still at -1 after the set-up means that the node was not written.
        b.hydraulicStepValue = -1.0;
        return n;
    }
    int AddThermalNode(Code code, double value) {
        int n = model.AddNode(60.0, 0.0);
        BoundaryNode& b = model.Boundary(n);
        b.thermalType = static_cast<int>(code);
        b.thermalValue = value;
        b.thermalStepValue = -1.0;
        return n;
    }
    // Takes the end times of the steps and derives their lengths: 4, 5, 6 become steps of length
    // 4, 1 and 1. Steps are appended and lengths count from time 0, so a test calls this once.
    void Transient(std::initializer_list<double> stepEnds) {
        model.settings.analysisType = AnalysisType::Transient;
        double previous = 0.0;
        for (double t : stepEnds) {
            model.timeSteps.emplace_back(t - previous, t);
            previous = t;
        }
        model.run.currentStepNumber = 1;
    }
    double Step(int n) { return model.Boundary(n).hydraulicStepValue; }
    double ThermalStep(int n) { return model.Boundary(n).thermalStepValue; }
    EquationStatus Water(int n) { return model.Status(n, kWater); }
    EquationStatus Heat(int n) { return model.Status(n, kHeat); }

    int n1 = 0, n2 = 0, n5 = 0;
    long element = 0;
};

TEST_F(BoundarySetUpTest, SteadyStateTypes) {
    model.AddEdge(EdgeList::Water, n1, n2, element, 0.25);
    // The edge is added with its two corners only; matching it to the element finds n5, which then
    // gets its share.
    ASSERT_EQ(MatchEdgeBoundaries(), 1);
    model.Boundary(n5).hydraulicType = static_cast<int>(Type::UnitFlux);
    model.Boundary(n5).reviewFlag = 1;
    const int none = AddNode(Type::None, 3.0);
    const int head = AddNode(Type::Head, 11.0);
    const int flux = AddNode(Type::TotalFlux, 12.0);
    model.Boundary(flux).reviewFlag = 1;
    // In a steady analysis the set-up writes neither a status nor a step value for these four
    // types, so the prescribed status and the -1 must both survive.
    std::vector<int> kept;
    for (Type t :
         {Type::HeadNoOutflow, Type::UnitFluxHeadAtElevation, Type::HeadVolume, Type::HeadVolumeNoOutflow}) {
        kept.push_back(AddNode(t, 20.0));
        model.SetStatus(kept.back(), kPrescribed);
    }
    // A node without an equation is skipped even though its type is an ordinary prescribed head.
    const int inactive = AddNode(Type::Head, 30.0);
    model.SetStatus(inactive, EquationStatus::NoEquation);
    // Starting from prescribed shows that type None actively frees the equation. Its value of 3 is
    // dropped and the step value becomes 0.
    model.SetStatus(none, kPrescribed);

    ASSERT_EQ(SetUpHydraulicBoundaries(), 1);
    EXPECT_EQ(Water(none), kFree);
    EXPECT_EQ(Step(none), 0.0);
    EXPECT_EQ(Water(head), kPrescribed);
    EXPECT_EQ(Step(head), 11.0);
    EXPECT_EQ(Water(flux), kFree);
    EXPECT_EQ(Step(flux), 12.0);
    EXPECT_EQ(model.Boundary(flux).reviewValue, 12.0);
    EXPECT_EQ(Water(n5), kFree);
    EXPECT_DOUBLE_EQ(Step(n5), 1.0);  // 0.25 x the mid-side share 4
    EXPECT_DOUBLE_EQ(model.Boundary(n5).reviewValue, 1.0);
    for (int n : kept) {
        EXPECT_EQ(Water(n), kPrescribed) << n;
        EXPECT_EQ(Step(n), -1.0) << n;
    }
    EXPECT_EQ(Water(inactive), EquationStatus::NoEquation);
    EXPECT_EQ(Step(inactive), -1.0);
    EXPECT_EQ(sink->Count(), 0u);
}

TEST_F(BoundarySetUpTest, SteadyStateRefusesBoundaryFunctions) {
    const int first = AddNode(Type::TotalFlux, 1.0);
    const int withFunction = AddNode(Type::TotalFlux, 2.0);
    const int after = AddNode(Type::TotalFlux, 3.0);
    model.Boundary(withFunction).hydraulicFunction = 1;
    // Nodes are handled in number order and the first failure ends the run, so after a return of 0
    // the earlier nodes hold new step values and the later ones old ones.
    EXPECT_EQ(SetUpHydraulicBoundaries(), 0);
    EXPECT_EQ(Step(first), 1.0);
    EXPECT_EQ(Step(withFunction), -1.0);
    EXPECT_EQ(Step(after), -1.0);

    // Neither function 1 nor function 2 exists in this model, yet the message is about steady
    // state, so the refusal comes before any lookup.
    const int thermal = AddThermalNode(Code::Temperature, 4.0);
    model.Boundary(thermal).thermalFunction = 2;
    EXPECT_EQ(SetUpThermalBoundaries(), 0);
    EXPECT_EQ(sink->Texts(),
              (std::vector<std::string>{"Steady-state analysis cannot have boundary function.",
                                        "Steady-state analysis cannot have boundary function."}));
}

TEST_F(BoundarySetUpTest, SteadyStateThermalValuesKeepTheStatus) {
    const int temperature = AddThermalNode(Code::Temperature, 4.0);
    // In a steady analysis a climate node just takes its stored value, and no surface handler has
    // to be installed.
    const int climate = AddThermalNode(Code::Climate, 9.0);
    // Its own value of 5 is not used, because this type takes its flux from the edges.
    const int unitFlux = AddThermalNode(Code::UnitFlux, 5.0);
    model.SetStatus(temperature, kPrescribed);
    model.Boundary(n5).thermalType = static_cast<int>(Code::UnitFlux);
    model.AddEdge(EdgeList::Thermal, n1, n2, element, 2.0);
    ASSERT_EQ(MatchEdgeList(EdgeList::Thermal), 1);
    ASSERT_EQ(SetUpThermalBoundaries(), 1);
    EXPECT_EQ(ThermalStep(temperature), 4.0);
    EXPECT_EQ(ThermalStep(climate), 9.0);
    EXPECT_EQ(ThermalStep(unitFlux), 0.0);  // no thermal edge reaches it
    EXPECT_DOUBLE_EQ(ThermalStep(n5), 8.0);
    // Steady thermal set-up writes values only: the status set by hand stays prescribed, and the
    // climate node stays free.
    EXPECT_EQ(Heat(temperature), kPrescribed);
    EXPECT_EQ(Heat(climate), kFree);
}

TEST_F(BoundarySetUpTest, PrescribedHeadsWithFunctionsAndDensity) {
    Transient({5.0});
    model.functions[1] = {{0, 0, 10.0, 0.0}, {{0.0, 0.0, 2.0}, {10.0, 20.0, 2.0}}};  // 10 at t = 5
    const int plain = AddNode(Type::Head, 7.0, 2.0);
    const int fromFunction = AddNode(Type::Head, 7.0, 2.0);
    // The function's value replaces the node's own 7; the two are neither added nor multiplied.
    model.Boundary(fromFunction).hydraulicFunction = 1;
    const int dense = AddNode(Type::Head, 7.0, 2.0);
    model.Boundary(dense).concentration = 0.25;
    model.options.relativeDensity = 1.2;
    model.options.referenceConcentration = 0.5;
    model.Boundary(plain).reviewFlag = 1;
    ASSERT_EQ(SetUpHydraulicBoundaries(), 1);
    EXPECT_EQ(Step(plain), 7.0);
    EXPECT_EQ(model.Boundary(plain).reviewValue, 7.0);
    EXPECT_DOUBLE_EQ(Step(fromFunction), 10.0);
    // Only the pressure head is corrected, not the elevation: 7 - 2 = 5 grows by the factor 1 +
    // 0.2 / 0.5 x 0.25 = 1.1, so the head becomes 2 + 5.5 = 7.5. The other two nodes have no
    // concentration and keep their heads.
    EXPECT_DOUBLE_EQ(Step(dense), 2.0 + 5.0 * (1.0 + 0.2 / 0.5 * 0.25));
    for (int n : {plain, fromFunction, dense}) EXPECT_EQ(Water(n), kPrescribed);
    EXPECT_DOUBLE_EQ(DensityCorrectedHead(7.0, 2.0, 0.0), 7.0);
}

TEST_F(BoundarySetUpTest, HeadWithoutOutflowSwitchesAtTheNodeElevation) {
    Transient({4.0, 5.0, 6.0});
    model.functions[1] = {{0, 0, 10.0, 0.0}, {{0.0, 0.0, 1.0}, {10.0, 10.0, 1.0}}};  // H = t
    const int node = AddNode(Type::HeadNoOutflow, 0.0, 5.0);
    model.Boundary(node).hydraulicFunction = 1;
    // The head equals the time, so the steps try 4, 5 and 6 against the elevation 5. Below it the
    // node is free with no flux; a head exactly at the elevation is already prescribed.
    const struct {
        EquationStatus status;
        double value;
    } expected[] = {{kFree, 0.0}, {kPrescribed, 5.0}, {kPrescribed, 6.0}};
    for (int step = 1; step <= 3; ++step) {
        model.run.currentStepNumber = step;
        ASSERT_EQ(SetUpHydraulicBoundaries(), 1);
        EXPECT_EQ(Water(node), expected[step - 1].status) << step;
        EXPECT_DOUBLE_EQ(Step(node), expected[step - 1].value) << step;
    }
}

TEST_F(BoundarySetUpTest, HeadVersusVolumeUsesTheVolumeOfAllItsNodes) {
    Transient({1.0});
    model.functions[1] = {{0, 0, 10.0, 0.0}, {{0.0, 0.0, 1.0}, {10.0, 10.0, 1.0}}};   // H = V
    model.functions[2] = {{0, 0, 10.0, 99.0}, {{0.0, 0.0, 1.0}, {10.0, 10.0, 1.0}}};  // used by no node
    const int a = AddNode(Type::HeadVolume, 0.0, 0.0);
    const int b = AddNode(Type::HeadVolumeNoOutflow, 0.0, 4.0);
    const int c = AddNode(Type::HeadVolumeNoOutflow, 0.0, 3.0);
    for (int n : {a, b, c}) model.Boundary(n).hydraulicFunction = 1;
    // The third node has no volume of its own, so the total for function 1 is 1.5 + 2.0 + 0 = 3.5.
    // The total must be in the header before any head is evaluated, since all three nodes read the
    // curve there.
    model.cumulativeVolumes[static_cast<std::size_t>(a - 1)] = 1.5;
    model.cumulativeVolumes[static_cast<std::size_t>(b - 1)] = 2.0;
    ASSERT_EQ(SetUpHydraulicBoundaries(), 1);
    EXPECT_DOUBLE_EQ(model.functions[1].header.accumulatedVolume, 3.5);
    // The old 99 is cleared although no node uses this function, so totals are built afresh at
    // each set-up and do not pile up.
    EXPECT_EQ(model.functions[2].header.accumulatedVolume, 0.0);
    EXPECT_EQ(Water(a), kPrescribed);
    EXPECT_DOUBLE_EQ(Step(a), 3.5);
    // On its own volume of 2 the curve would give a head of 2; the step value of 0 is the zero
    // flux of a freed node.
    EXPECT_EQ(Water(b), kFree);  // 3.5 is below its elevation 4
    EXPECT_EQ(Step(b), 0.0);
    EXPECT_EQ(Water(c), kPrescribed);
    EXPECT_DOUBLE_EQ(Step(c), 3.5);
}

TEST_F(BoundarySetUpTest, UnitFluxBecomesHeadAboveTheSaturatedConductivity) {
    // The top edge's unit flux steps through half, exactly and twice K = 1e-5, and back.
    Transient({1.0, 2.0, 3.0, 4.0});
    // The step flag makes the curve a staircase with jumps at 2, 3 and 4, so the steps ending at
    // 1, 2, 3 and 4 see 5e-6, 1e-5, 2e-5 and 5e-6 exactly. The edge's own flux is 0 because the
    // function supplies it.
    model.functions[1] = {{0, 1, 4.0, 0.0},
                          {{0.0, 5e-6, 0.0}, {2.0, 1e-5, 0.0}, {3.0, 2e-5, 0.0}, {4.0, 5e-6, 0.0}}};
    model.AddEdge(EdgeList::Water, n1, n2, element, 0.0, 1);
    for (int n : {n1, n2, n5})
        model.Boundary(n).hydraulicType = static_cast<int>(Type::UnitFluxHeadAtElevation);
    const int alone = AddNode(Type::UnitFluxHeadAtElevation, 0.0, 1.0);  // no edge reaches it
    ASSERT_EQ(MatchEdgeBoundaries(), 1);
    const double q[] = {5e-6, 1e-5, 2e-5, 5e-6};
    for (int step = 1; step <= 4; ++step) {
        model.run.currentStepNumber = step;
        ASSERT_EQ(SetUpHydraulicBoundaries(), 1);
        // The flux must be strictly above K to switch, so step 2 at exactly 1e-5 stays a flux.
        // Step 4 shows that the choice is made anew each time and the nodes go back to a flux.
        const bool saturated = step == 3;
        for (int n : {n1, n2, n5}) {
            EXPECT_EQ(Water(n), saturated ? kPrescribed : kFree) << step << " " << n;
            // The flux per unit length is compared with K, not the nodal share: in step 1 n5
            // receives 5e-6 x 4 = 2e-5, which is above K, and still stays free.
            const double share = n == n5 ? 4.0 : 1.0;
            EXPECT_DOUBLE_EQ(Step(n), saturated ? 4.0 : q[step - 1] * share) << step << " " << n;
        }
        EXPECT_EQ(Water(alone), kFree);
        EXPECT_EQ(Step(alone), 0.0);
    }
    EXPECT_EQ(sink->Count(), 0u);
}

TEST_F(BoundarySetUpTest, PlanViewUnitFluxSwitchesOnTheContributingArea) {
    Transient({1.0});
    model.settings.analysisView = AnalysisView::Plan;
    // The factor is the same at both ends, so the result does not depend on the nodes' pressures.
    model.modifier[1] = {{-100.0, 2.0, 0.0}, {100.0, 2.0, 0.0}};  // doubles the flux
    for (int n : {n2, n5}) {
        BoundaryNode& b = model.Boundary(n);
        b.hydraulicType = static_cast<int>(Type::UnitFluxHeadAtElevation);
        // In plan view the flux comes from the node's own value, and the contributing length takes
        // the place of an edge share. For n2 the modified flux is 6e-6, below 1e-5, though the
        // nodal value 1.2e-5 is above it, so the length is applied after the comparison.
        b.hydraulicValue = n == n2 ? 3e-6 : 3e-5;
        b.contributingLength = 2.0;
        b.hydraulicModifier = 1;
        // With z at -1 and y at 4, the prescribed head of n5 shows which of them is used as the
        // elevation.
        model.State(n).z = -1.0;
    }
    const int alone = AddNode(Type::UnitFluxHeadAtElevation, 3e-5, 0.0);  // in no element: K = 1e30
    model.Boundary(alone).contributingLength = 2.0;
    ASSERT_EQ(SetUpHydraulicBoundaries(), 1);
    EXPECT_EQ(Water(n2), kFree);  // 2 x 3e-6 below K
    EXPECT_DOUBLE_EQ(Step(n2), 2.0 * 3e-6 * 2.0);
    EXPECT_EQ(Water(n5), kPrescribed);  // 2 x 3e-5 above K: head at its elevation z
    EXPECT_DOUBLE_EQ(Step(n5), -1.0);
    EXPECT_EQ(Water(alone), kFree);
    EXPECT_DOUBLE_EQ(Step(alone), 3e-5 * 2.0);
}

TEST_F(BoundarySetUpTest, FluxTypesOfATransientStep) {
    Transient({2.0});
    model.functions[1] = {{0, 0, 10.0, 0.0}, {{0.0, 0.0, 1.0}, {10.0, 10.0, 1.0}}};  // 2 at t = 2
    model.modifier[1] = {{-100.0, 0.0, 0.01}, {0.0, 1.0, 0.01}};
    const int constant = AddNode(Type::TotalFlux, 6.0);
    const int scaled = AddNode(Type::TotalFlux, 6.0, 1.0);
    // The function gives 2 in place of the stored 6, and the modifier halves it: p = (-4 - 1) x 10
    // = -50 gives 0.5, so the step value is 1.
    model.Boundary(scaled).hydraulicFunction = 1;
    model.Boundary(scaled).hydraulicModifier = 1;
    model.State(scaled).previousHead = -4.0;  // p = -50: factor 0.5
    const int uptake = AddNode(Type::TotalFlux, 6.0);
    // With root uptake as the thermal type, the set-up zeroes the water flux and does not
    // overwrite the review value, even though the review flag is set.
    model.Boundary(uptake).thermalType = static_cast<int>(Code::RootUptake);
    model.Boundary(uptake).reviewFlag = 1;
    model.Boundary(uptake).reviewValue = -7.0;
    const int climateFlux = AddNode(Type::UnitFlux, 6.0);
    // A climate node's water side is left alone here: both the prescribed status and the -1 must
    // come through unchanged.
    model.Boundary(climateFlux).thermalType = static_cast<int>(Code::Climate);
    model.SetStatus(climateFlux, kPrescribed);
    const int headModified = AddNode(Type::Head, 6.0);
    model.Boundary(headModified).hydraulicModifier = 1;  // a modifier scales fluxes only
    ASSERT_EQ(SetUpHydraulicBoundaries(), 1);
    EXPECT_EQ(Step(constant), 6.0);
    EXPECT_DOUBLE_EQ(Step(scaled), 1.0);
    EXPECT_EQ(Step(uptake), 0.0);
    EXPECT_EQ(model.Boundary(uptake).reviewValue, -7.0);
    EXPECT_EQ(Water(climateFlux), kPrescribed);
    EXPECT_EQ(Step(climateFlux), -1.0);
    EXPECT_EQ(Step(headModified), 6.0);
}

TEST_F(BoundarySetUpTest, TransientThermalTypes) {
    Transient({3.0});
    // A phase-change temperature other than 0 is needed to tell two scalings apart. A prescribed
    // temperature is scaled as a distance from it, 1 + (5 - 1) x 0.5 = 3, while a flux is scaled
    // directly, 5 x 0.5 = 2.5.
    model.settings.phaseChangeTemperature = 1.0;
    model.functions[1] = {{0, 0, 10.0, 0.0}, {{0.0, 2.0, 1.0}, {10.0, 12.0, 1.0}}};  // 5 at t = 3
    model.modifier[1] = {{-10.0, 0.5, 0.0}, {10.0, 0.5, 0.0}};
    const int plain = AddThermalNode(Code::Temperature, 4.0);
    const int scaled = AddThermalNode(Code::Temperature, 4.0);
    model.Boundary(scaled).thermalFunction = 1;
    model.Boundary(scaled).thermalModifier = 1;
    const int flux = AddThermalNode(Code::TotalFlux, 4.0);
    model.Boundary(flux).thermalFunction = 1;
    model.Boundary(flux).thermalModifier = 1;
    model.Boundary(n5).thermalType = static_cast<int>(Code::UnitFlux);
    model.Boundary(n5).thermalModifier = 1;  // edge modifiers apply on the edges, not again here
    model.AddEdge(EdgeList::Thermal, n1, n2, element, 2.0);
    ASSERT_EQ(MatchEdgeList(EdgeList::Thermal), 1);
    model.SetStatus(flux, kPrescribed);
    ASSERT_EQ(SetUpThermalBoundaries(), 1);
    // Unlike the steady set-up, a transient one writes the status too: it prescribes the
    // temperature nodes and frees the flux node that was prescribed beforehand.
    EXPECT_EQ(Heat(plain), kPrescribed);
    EXPECT_EQ(ThermalStep(plain), 4.0);
    EXPECT_DOUBLE_EQ(ThermalStep(scaled), 1.0 + (5.0 - 1.0) * 0.5);
    EXPECT_EQ(Heat(flux), kFree);
    EXPECT_DOUBLE_EQ(ThermalStep(flux), 2.5);
    EXPECT_DOUBLE_EQ(ThermalStep(n5), 8.0);
}

// Surface handlers that record their calls.
class RecordingSurfaces : public CSurfaceBoundaries {
public:
    std::vector<int> climateNodes;
    // What the climate handler returns; a test sets it to 0 to act out a failure.
    int result = 1;
    int SetUpClimateNode(int node) override {
        climateNodes.push_back(node);
        return result;
    }
    // This handler and the next scale the node index by different factors, so a step value shows
    // both which handler produced it and which index it was given.
    double ThermosyphonHeatFlux(int node) override { return -10.0 * node; }
    double ConvectiveSurfaceHeatFlux(int node) override { return 0.5 * node; }
};

TEST_F(BoundarySetUpTest, SurfaceBoundariesGoToTheirHandlers) {
    Transient({1.0});
    const int climate = AddThermalNode(Code::Climate, 0.0);
    const int syphon = AddThermalNode(Code::Thermosyphon, 0.0);
    const int convective = AddThermalNode(Code::ConvectiveSurface, 0.0);
    model.SetStatus(syphon, kPrescribed);
    // No handler is installed yet. The climate node has the lowest number of the three and fails
    // first, so a single message appears.
    EXPECT_EQ(SetUpThermalBoundaries(), 0);
    EXPECT_EQ(sink->Texts(),
              std::vector<std::string>{"Node " + std::to_string(climate) +
                                       " has a climate boundary condition, which this solver cannot apply."});

    RecordingSurfaces surfaces;
    CSurfaceBoundaries* previous = InstallSurfaceBoundaries(&surfaces);
    EXPECT_EQ(SetUpThermalBoundaries(), 1);
    // Handlers receive a zero-based index, one less than the node number used in the model and in
    // the messages.
    EXPECT_EQ(surfaces.climateNodes, std::vector<int>{climate - 1});
    // A flux from a surface handler needs a free equation, so the prescribed status given above is
    // replaced.
    EXPECT_EQ(Heat(syphon), kFree);
    EXPECT_DOUBLE_EQ(ThermalStep(syphon), -10.0 * (syphon - 1));
    EXPECT_DOUBLE_EQ(ThermalStep(convective), 0.5 * (convective - 1));
    // A 0 from the climate handler makes the whole thermal set-up return 0.
    surfaces.result = 0;
    EXPECT_EQ(SetUpThermalBoundaries(), 0);
    // The handler is a local object, so the earlier one must be put back before it goes out of
    // scope. The checks in between are non-fatal, so a failed one does not skip this line.
    InstallSurfaceBoundaries(previous);
}

TEST_F(BoundarySetUpTest, FailedEdgeDistributionIsReported) {
    model.AddEdge(EdgeList::Water, n1, 99, element, 1.0);
    EXPECT_EQ(SetUpHydraulicBoundaries(), 0);
    // The missing node is reported first, then the set-up adds the step that failed because of it.
    EXPECT_EQ(sink->Texts(), (std::vector<std::string>{"Node 99 is not in the model.",
                                                       "Cannot compute Applied Flux for q Boundary."}));
}

TEST_F(BoundarySetUpTest, WithoutTheBoundaryViewNothingIsSetUp) {
    // The installed view is kept so that it can be put back once the three calls have failed; each
    // of them adds the same message.
    CBoundaryModel* installed = InstallBoundaryModel(nullptr);
    EXPECT_EQ(SetUpHydraulicBoundaries(), 0);
    EXPECT_EQ(SetUpThermalBoundaries(), 0);
    EXPECT_EQ(MatchEdgeBoundaries(), 0);
    InstallBoundaryModel(installed);
    EXPECT_EQ(sink->Texts(), std::vector<std::string>(3, "The boundary conditions of the run are not ready."));
}

}  // namespace
