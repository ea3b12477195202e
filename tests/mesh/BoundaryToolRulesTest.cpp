// The boundary-condition tool's rules: what each choice does to the set of conditions, which controls
// the set enables, and whether a pick takes nodes or sides.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mesh/BoundaryToolRules.h"
#include "support/ModelFixture.h"

using namespace pellora::test;

namespace {

// Exercises the rules behind the boundary-condition tool. The Choose functions edit a
// BoundaryConditionTemplate, DeriveBoundaryToolControls turns it into enabled states and a choice
// between nodes and sides, and OpenBoundaryTemplate adjusts a stored template to what can be
// offered now. These rules read the function tables and analysis settings of the shared Model(),
// so a test must fill those before it calls them. PutFunction does this for functions: function n
// goes in slot n - 1, and the table grows when it is too short.
void PutFunction(FunctionKind kind, int number, BoundaryFunctionType code = BoundaryFunctionType::None) {
    FunctionTable& table = Model().Functions(kind);
    table.Reserve(static_cast<std::size_t>(number));
    // Only ever grows the table, so putting function 1 after function 4 does not cut off the later
    // slots.
    if (table.Count() < static_cast<std::size_t>(number)) table.SetCount(static_cast<std::size_t>(number));
    FunctionCurve& f = table[static_cast<std::size_t>(number) - 1];
    f = FunctionCurve{};
    f.number = static_cast<std::uint8_t>(number);
    f.boundaryType = code;
}

}  // namespace

class BoundaryToolRulesTest : public ModelFixture {
protected:
    // The base set-up runs first, so the two settings below are written last and hold when the
    // test body starts. Tests that need plan view change the setting themselves.
    void SetUp() override {
        ModelFixture::SetUp();
        Model().analysis.analysisType = kTransientAnalysis;
        Model().analysis.analysisView = kTwoDimensionalView;
    }
};

TEST_F(BoundaryToolRulesTest, ClimateDataSetForcesUnitFluxTemperatureAndConcentrationAndPicksSides) {
    BoundaryConditionTemplate bc = DefaultBoundaryTemplate();
    bc.hydraulicValue = 2.5f;
    ChooseClimateDataSet(bc, 1);
    EXPECT_EQ(bc.hydraulicType, HydraulicBoundaryType::UnitFlux);
    EXPECT_EQ(bc.thermalType, ThermalBoundaryType::Temperature);
    EXPECT_EQ(bc.gasType, GasBoundaryType::Concentration);
    EXPECT_EQ(
        HydraulicTypeEntries(bc)[static_cast<std::size_t>(DeriveBoundaryToolControls(bc).hydraulicTypeIndex)],
        "Unit Flux (q)");

    const BoundaryToolControls c = DeriveBoundaryToolControls(bc);
    // Named states let one loop report which control was wrongly enabled. All of them must be off
    // while a climate data set is chosen.
    const struct {
        const char* control;
        bool enabled;
    } states[] = {
        {"hydraulic Fn. #", c.hydraulicFunctionEnabled},
        {"hydraulic Mod. Fn. #", c.hydraulicModifierEnabled},
        {"hydraulic Action", c.hydraulicActionEnabled},
        {"thermal Fn. #", c.thermalFunctionEnabled},
        {"thermal Mod. Fn. #", c.thermalModifierEnabled},
        {"thermal Action", c.thermalActionEnabled},
        {"gas Fn. #", c.gasFunctionEnabled},
        {"gas Mod. Fn. #", c.gasModifierEnabled},
        {"gas Action", c.gasActionEnabled},
        {"review", c.reviewEnabled},
    };
    for (const auto& s : states) EXPECT_FALSE(s.enabled) << s.control;
    EXPECT_TRUE(c.vegetationEnabled);
    EXPECT_FALSE(c.scaleEnabled);  // no leaf-area-index function yet
    EXPECT_TRUE(c.pickSides);

    // The leaf-area-index function alone is enough to enable the scale; the other two vegetation
    // functions are still 0 here.
    bc.laiFunction = 2;
    EXPECT_TRUE(DeriveBoundaryToolControls(bc).scaleEnabled);
}

TEST_F(BoundaryToolRulesTest, ChoosingAnyTypeClearsTheClimateGroupAndZeroesItsValue) {
    struct Case {
        const char* what;
        void (*choose)(BoundaryConditionTemplate&, int);
        int index;
    };
    // One or more choices from each of the hydraulic, thermal and gas lists, because a choice in
    // any one of them must drop the climate data set. The number is the position in that list, not
    // the value of the type.
    const Case cases[] = {
        {"hydraulic Head", ChooseHydraulicType, 1},
        {"hydraulic Press. Head", ChooseHydraulicType, 4},
        {"thermal Temp", ChooseThermalType, 1},
        {"gas Flux (q)", ChooseGasType, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoundaryConditionTemplate bc = DefaultBoundaryTemplate();
        ChooseClimateDataSet(bc, 1);
        // Everything starts away from its default, so a field that the choice fails to reset shows
        // up below.
        bc.laiFunction = bc.pmlFunction = bc.rdFunction = 3;
        bc.laiScale = 40.0f;
        bc.hydraulicValue = bc.thermalValue = bc.gasValue = 7.0f;
        c.choose(bc, c.index);
        EXPECT_EQ(bc.climateDataSet, 0);
        // The numbers are unsigned, so the sum is 0 only when all three are 0.
        EXPECT_EQ(bc.laiFunction + bc.pmlFunction + bc.rdFunction, 0);
        // The scale goes back to 100, not to 0 as the function numbers do.
        EXPECT_EQ(bc.laiScale, 100.0f);
    }
    BoundaryConditionTemplate bc = DefaultBoundaryTemplate();
    ChooseHydraulicType(bc, 4);
    EXPECT_EQ(bc.hydraulicType, HydraulicBoundaryType::PressureHead);
    EXPECT_EQ(ListIndexOfHydraulicType(HydraulicBoundaryType::HeadVolume), 0);  // reached by functions only
}

TEST_F(BoundaryToolRulesTest, SteadyStateDisablesEveryFunctionListAndDropsVolumeAndElevationTypes) {
    BoundaryConditionTemplate bc = DefaultBoundaryTemplate();
    // The flags are passed explicitly because the fixture has set the model itself to transient.
    const BoundaryToolControls c = DeriveBoundaryToolControls(bc, false, false);
    EXPECT_FALSE(c.hydraulicFunctionEnabled);
    EXPECT_FALSE(c.thermalFunctionEnabled);
    EXPECT_FALSE(c.gasFunctionEnabled);
    EXPECT_TRUE(c.hydraulicActionEnabled);

    struct Case {
        HydraulicBoundaryType type;
        HydraulicBoundaryType steady;
    };
    // The first three types turn into None when opened for steady state, while the last two are
    // kept. Opened as transient, all five keep their type.
    const Case cases[] = {
        {HydraulicBoundaryType::UnitFluxHeadAtElevation, HydraulicBoundaryType::None},
        {HydraulicBoundaryType::HeadVolume, HydraulicBoundaryType::None},
        {HydraulicBoundaryType::HeadVolumeNoOutflow, HydraulicBoundaryType::None},
        {HydraulicBoundaryType::HeadNoOutflow, HydraulicBoundaryType::HeadNoOutflow},
        {HydraulicBoundaryType::UnitFlux, HydraulicBoundaryType::UnitFlux},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.type));
        BoundaryConditionTemplate steady = DefaultBoundaryTemplate();
        steady.hydraulicType = k.type;
        // Copied before either template is opened, so both calls start from the same type.
        BoundaryConditionTemplate transient = steady;
        OpenBoundaryTemplate(steady, true);
        OpenBoundaryTemplate(transient, false);
        EXPECT_EQ(steady.hydraulicType, k.steady);
        EXPECT_EQ(transient.hydraulicType, k.type);
    }
    bc.hydraulicType = HydraulicBoundaryType::HeadVolume;
    OpenBoundaryTemplate(bc, true);
    // A type that was dropped must land on the "(none)" entry, so the index stays valid for the
    // list.
    EXPECT_EQ(HydraulicTypeEntries(bc)[static_cast<std::size_t>(ListIndexOfHydraulicType(bc.hydraulicType))],
              "(none)");
}

TEST_F(BoundaryToolRulesTest, FunctionChoiceSetsTheTypeItsCodeGivesAndLocksTheTypeList) {
    // Four boundary functions share one table and differ only in their code, which decides the
    // list that offers each one and the type it sets.
    PutFunction(FunctionKind::Boundary, 1, BoundaryFunctionType::HeadNoOutflow);
    PutFunction(FunctionKind::Boundary, 2, BoundaryFunctionType::Temperature);
    PutFunction(FunctionKind::Boundary, 3, BoundaryFunctionType::GasUnitFlux);
    PutFunction(FunctionKind::Boundary, 4, BoundaryFunctionType::UnitFlux);
    PutFunction(FunctionKind::Modifier, 1);

    BoundaryConditionTemplate bc = DefaultBoundaryTemplate();
    ChooseHydraulicFunction(bc, 1);
    EXPECT_EQ(HydraulicTypeEntries(bc), std::vector<std::string>{"H(Q=0)"});
    BoundaryToolControls c = DeriveBoundaryToolControls(bc);
    EXPECT_TRUE(c.hydraulicTypeLocked);
    EXPECT_FALSE(c.hydraulicActionEnabled);
    EXPECT_FALSE(c.hydraulicModifierEnabled);  // only fluxes take a modifier
    EXPECT_TRUE(c.reviewEnabled);

    ChooseHydraulicFunction(bc, 4);
    EXPECT_EQ(bc.hydraulicType, HydraulicBoundaryType::UnitFlux);
    EXPECT_TRUE(DeriveBoundaryToolControls(bc).hydraulicModifierEnabled);
    // Returning to function 0 also clears the type that the function had set, and the full list of
    // five entries comes back in place of the single locked one.
    ChooseHydraulicFunction(bc, 0);
    EXPECT_EQ(bc.hydraulicType, HydraulicBoundaryType::None);
    EXPECT_EQ(HydraulicTypeEntries(bc).size(), 5u);

    ChooseThermalFunction(bc, 2);
    EXPECT_EQ(ThermalTypeEntries(bc), std::vector<std::string>{"Temp (T)"});
    ChooseGasFunction(bc, 3);
    EXPECT_EQ(GasTypeEntries(bc), std::vector<std::string>{"Flux (q)"});
    // The hydraulic type is None by now, so the gas unit flux alone makes the pick take sides.
    EXPECT_TRUE(DeriveBoundaryToolControls(bc).pickSides);

    // Each list starts with 0 for no function, followed by the numbers whose code fits: 1 and 4
    // are hydraulic, 2 is thermal and 3 is gas. Modifiers come from their own table.
    EXPECT_EQ(BoundaryToolListNumbers(BoundaryToolList::HydraulicFunction), (std::vector<int>{0, 1, 4}));
    EXPECT_EQ(BoundaryToolListNumbers(BoundaryToolList::ThermalFunction), (std::vector<int>{0, 2}));
    EXPECT_EQ(BoundaryToolListNumbers(BoundaryToolList::GasFunction), (std::vector<int>{0, 3}));
    EXPECT_EQ(BoundaryToolListNumbers(BoundaryToolList::Modifier), (std::vector<int>{0, 1}));
}

TEST_F(BoundaryToolRulesTest, SidesArePickedOnlyForUnitFluxesOutsidePlanView) {
    struct Case {
        int hydraulic;
        int gas;
        bool sides;
    };
    // Hydraulic types 3, 5 and 12 or gas type 3 give sides, and one of the two is enough: 1/0
    // picks nodes, but 1/3 picks sides because of the gas type.
    const Case cases[] = {
        {1, 0, false}, {2, 2, false}, {3, 0, true}, {5, 0, true},  {12, 0, true},
        {1, 3, true},  {4, 1, false}, {0, 3, true}, {8, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hydraulic) + "/" + std::to_string(c.gas));
        EXPECT_EQ(IsEdgeBoundaryType(c.hydraulic, c.gas, false), c.sides);
        EXPECT_FALSE(IsEdgeBoundaryType(c.hydraulic, c.gas, true));
    }
    // The climate data set forces a unit flux, which picks sides in the fixture's two-dimensional
    // view; plan view overrides that.
    Model().analysis.analysisView = kPlanView;
    BoundaryConditionTemplate bc = DefaultBoundaryTemplate();
    ChooseClimateDataSet(bc, 1);
    EXPECT_FALSE(DeriveBoundaryToolControls(bc).pickSides);
}

TEST_F(BoundaryToolRulesTest, FunctionNoLongerListedBecomesZeroWhenTheToolOpens) {
    PutFunction(FunctionKind::Boundary, 1, BoundaryFunctionType::HeadVolume);
    PutFunction(FunctionKind::Boundary, 2, BoundaryFunctionType::GasTotalFlux);
    PutFunction(FunctionKind::LeafAreaIndex, 1);
    BoundaryConditionTemplate bc = DefaultBoundaryTemplate();
    ChooseHydraulicFunction(bc, 1);
    ChooseGasFunction(bc, 2);
    bc.laiFunction = 1;
    // Root function 4 and modifier 9 were never put in a table, so opening must set both to 0.
    // Leaf-area-index function 1 does exist and must survive.
    bc.rdFunction = 4;
    bc.hydraulicModifier = 9;

    // Boundary function 1 is deleted, and 2 now prescribes a temperature.
    Model().Functions(FunctionKind::Boundary)[0].number = 0;
    // Function 2 still exists, but its code no longer suits the gas list, so the gas choice is
    // reset just as if the function had been deleted.
    Model().Functions(FunctionKind::Boundary)[1].boundaryType = BoundaryFunctionType::Temperature;
    OpenBoundaryTemplate(bc, false);
    EXPECT_EQ(bc.hydraulicFunction, 0);
    EXPECT_EQ(bc.hydraulicType, HydraulicBoundaryType::None);  // H,v is not in the Type list
    EXPECT_EQ(bc.hydraulicModifier, 0);
    EXPECT_EQ(bc.gasFunction, 0);
    EXPECT_EQ(bc.gasType, GasBoundaryType::TotalFlux);  // the list offers it: the user sees it
    EXPECT_EQ(bc.laiFunction, 1);
    EXPECT_EQ(bc.rdFunction, 0);
}

TEST_F(BoundaryToolRulesTest, VegetationFunctionsMustBeAllGivenOrNone) {
    struct Case {
        int lai, pml, rd;
        bool accepted;
    };
    // Only zero or non-zero matters here: 1, 2, 3 passes although this test puts no functions in
    // the tables.
    const Case cases[] = {
        {0, 0, 0, true}, {1, 2, 3, true}, {1, 0, 3, false}, {0, 2, 0, false}, {1, 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lai) + std::to_string(c.pml) + std::to_string(c.rd));
        // Messages would otherwise add up over the cases and spoil the count below.
        Sink().Clear();
        BoundaryConditionTemplate bc = DefaultBoundaryTemplate();
        bc.laiFunction = static_cast<std::uint8_t>(c.lai);
        bc.pmlFunction = static_cast<std::uint8_t>(c.pml);
        bc.rdFunction = static_cast<std::uint8_t>(c.rd);
        EXPECT_EQ(CheckVegetationFunctions(OwnerId{}, bc), c.accepted);
        // A refusal reports exactly one message, and an accepted set reports none.
        EXPECT_EQ(Sink().Count(), c.accepted ? 0u : 1u);
    }
}
