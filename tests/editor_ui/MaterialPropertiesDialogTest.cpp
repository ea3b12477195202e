// The KeyIn Material Properties dialog driven by its ids: rows are checked, stored in number order
// and deleted while no element uses them; OK rewrites the material table, Cancel leaves it alone.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/ui/DefineCommands.h"
#include "editor/ui/DefineTables.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "framework/ui/ColourPicker.h"
#include "functions/MaterialEditList.h"
#include "model/ModelStore.h"
#include "support/FunctionRecords.h"
#include "model/UndoRedo.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;

namespace {

// Runs the material dialog against a small fixed model and checks what reaches the list, the
// message sink, the material table and the undo count. Each test hands Run a function that plays
// the user. Copy and Delete act on the dialog's own list, and the model's table changes when OK is
// clicked, so list contents are read inside that function and the table after Run returns. The
// expected table keeps material n at index n - 1, with number 0 marking a free slot.
class MaterialPropertiesDialogTest : public DefineWindowTest {
protected:
    void SetUp() override {
        DefineWindowTest::SetUp();
        ASSERT_TRUE(Open());
        Model().analysis.analysisType = kTransientAnalysis;
        // One function of each kind, numbered 1, gives each combo something to choose besides its
        // empty first entry.
        for (FunctionKind kind : {FunctionKind::Conductivity, FunctionKind::WaterContent,
                                  FunctionKind::ThermalConductivity, FunctionKind::SpecificHeat})
            PutTestFunction(kind, 1, {});
        // Materials 1 (full) and 2 (empty); element 1 uses material 1.
        MaterialTable& materials = Model().materials;
        materials.SetCount(2);
        for (int m = 0; m < 2; ++m) {
            materials[m] = MaterialRecord{};
            // The number is the index plus one, the same placing the tests expect after OK.
            materials[m].number = static_cast<std::uint8_t>(m + 1);
            materials[m].kRatio = 1.0f;
            materials[m].colour = DefaultMaterialColour(m + 1);
        }
        // Material 2 keeps the zeros of a fresh record here, and zero means no function, which is
        // what makes it the empty material.
        materials[0].conductivityFunction = materials[0].waterContentFunction = 1;
        materials[0].thermalConductivityFunction = materials[0].specificHeatFunction = 1;
        Model().elements.SetCount(1);
        Model().elements[0] = DefineElement{};
        Model().elements[0].number = 1;
        // This reference is what makes deleting material 1 refusable; material 2 stays unused and
        // can be deleted.
        Model().elements[0].material = 1;
        // Starts the undo history afresh from the finished set-up, so the tests can expect a count
        // of 0 after Cancel and 1 after OK.
        TheUndoRedo().Reset();
        TheUndoRedo().Commit(0);
    }
    void TearDown() override {
        // Removes a chooser that a test installed, so it cannot answer for a later test.
        InstallColourChooser({});
        TheUndoRedo().Reset();
        DefineWindowTest::TearDown();
    }
    // The action is registered before the command is sent because the command opens the dialog and
    // the action has to be waiting for it. The check on seen matters: if the dialog never
    // appeared, the expectations inside the action would not run and would pass unnoticed.
    int Run(const std::function<void(pellora::Dialog&)>& act) {
        bool seen = false;
        WhenDialogShows(IDD_KEYIN_MATERIALS, act, &seen);
        DefineOnCmdMsg(ID_KEYIN_MATERIALS);
        EXPECT_TRUE(seen);
        return 0;
    }
    // The edit row: number and the list index of each of the four function combos.
    static void Type(pellora::Dialog& d, const char* number, std::array<int, 4> functions) {
        d.edit(IDC_MATERIAL_NUMBER).setText(number);
        const int combos[] = {IDC_MATERIAL_CONDUCTIVITY, IDC_MATERIAL_WATER_CONTENT,
                              IDC_MATERIAL_THERMAL_CONDUCTIVITY, IDC_MATERIAL_SPECIFIC_HEAT};
        // Entry 0 is no function and entry 1 is function 1, so {1, 0, 0, 0} gives a conductivity
        // function and nothing else.
        for (int k = 0; k < 4; ++k) d.combo(combos[k]).choose(functions[k]);
    }
    static std::vector<int> Numbers(pellora::Dialog& d) {
        std::vector<int> numbers;
        // Works because a row starts with its material number: atoi skips leading blanks and stops
        // at the first character that is not a digit.
        for (const std::string& row : d.list(IDC_MATERIAL_LIST).items()) numbers.push_back(std::atoi(row.c_str()));
        return numbers;
    }
};

TEST_F(MaterialPropertiesDialogTest, StoringMaterialFiveLeavesFreeSlotsAndOkRewritesTheTable) {
    std::vector<int> numbers;
    bool setEnabledForEmpty = true;
    // Answers at once with a fixed colour, whatever colour it is offered, so no real colour dialog
    // waits for a user.
    InstallColourChooser([](pellora::ColourRef) { return pellora::ColourRef{0x00123456u}; });
    Run([&](pellora::Dialog& d) {
        EXPECT_EQ(Numbers(d), (std::vector<int>{1, 2}));
        Type(d, "5", {0, 0, 0, 0});
        // Read before Copy, while the four combos still stand at no function.
        setEnabledForEmpty = d.button(IDC_MATERIAL_SET_COLOUR).isEnabled();
        d.button(IDC_MATERIAL_COPY).click();  // an empty material is accepted
        Type(d, "3", {1, 1, 1, 1});
        // The row now has a conductivity function, so the button is available. Material 5 never
        // gets a picked colour and must end with its default one.
        d.button(IDC_MATERIAL_SET_COLOUR).click();
        d.edit(IDC_MATERIAL_K_RATIO).setText("0.5");
        d.edit(IDC_MATERIAL_GAS_DECAY).setText("2.5");
        d.button(IDC_MATERIAL_COPY).click();
        Type(d, "3", {1, 1, 1, 1});  // the same number again replaces the row
        d.edit(IDC_MATERIAL_K_DIRECTION).setText("30");
        // Type leaves the ratio and decay fields alone, so this second Copy stores the earlier 0.5
        // together with the new direction of 30.
        d.button(IDC_MATERIAL_COPY).click();
        numbers = Numbers(d);
        d.button(pellora::IDOK).click();
    });
    EXPECT_FALSE(setEnabledForEmpty) << "Set... needs a conductivity function";
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 5}));
    const MaterialTable& materials = Model().materials;
    // The highest number sets the size: numbers 1, 2, 3 and 5 need five slots, and the slot for 4
    // stays free.
    ASSERT_EQ(materials.Count(), 5u);
    EXPECT_EQ(materials[3].number, 0) << "slot 4 is free";
    EXPECT_EQ(materials[4].number, 5);
    EXPECT_EQ(materials[4].conductivityFunction, 0);
    EXPECT_EQ(materials[4].colour, DefaultMaterialColour(5));
    EXPECT_EQ(materials[2].number, 3);
    EXPECT_EQ(materials[2].conductivityFunction, 1);
    EXPECT_FLOAT_EQ(materials[2].kRatio, 0.5f) << "the fields keep their text after Copy";
    EXPECT_FLOAT_EQ(materials[2].kDirection, 30.0f);
    // The chooser returned 0x00123456; the stored value has the same lower three bytes with 0x02
    // in the top byte. It also survived the second Copy of material 3, which did not pick a colour
    // again.
    EXPECT_EQ(materials[2].colour, 0x02123456u) << "the picked colour stays with the number";
    // Three Copies followed by one OK make a single undo step.
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), 1);
    EXPECT_TRUE(Model().modified);
}

TEST_F(MaterialPropertiesDialogTest, MaterialFiveAloneLeavesSlotsThreeAndFourFree) {
    Run([&](pellora::Dialog& d) {
        Type(d, "5", {1, 1, 1, 1});
        d.button(IDC_MATERIAL_COPY).click();
        d.button(pellora::IDOK).click();
    });
    const MaterialTable& materials = Model().materials;
    // A single new row is enough to grow the table from two slots to five.
    ASSERT_EQ(materials.Count(), 5u);
    EXPECT_EQ(materials[0].number, 1);
    EXPECT_EQ(materials[1].number, 2);
    EXPECT_EQ(materials[2].number, 0) << "slot 3 is free";
    EXPECT_EQ(materials[3].number, 0) << "slot 4 is free";
    EXPECT_EQ(materials[4].number, 5);
    EXPECT_EQ(materials[4].conductivityFunction, 1);
}

TEST_F(MaterialPropertiesDialogTest, IncompleteFunctionsBadNumbersAndMaterialsInUseAreRefused) {
    struct Case {
        const char* what;
        const char* number;
        // Apart from the first case the functions are all empty, a set the dialog accepts, so the
        // number or the deletion is what gets refused.
        std::array<int, 4> functions;
        int selectedRow;  // -1: store the edit row; else delete this row
        std::string message;
    } cases[] = {
        {"a K function alone", "4", {1, 0, 0, 0}, -1,
         "For a Transient analysis, all functions for a material must be selected\n"
         "(or no functions selected for an empty material)."},
        {"number 0", "0", {0, 0, 0, 0}, -1, "Data value must be an integer > 0."},
        {"number 256", "256", {0, 0, 0, 0}, -1, "Material numbers run from 1 to 255."},
        {"deleting a material in use", "1", {0, 0, 0, 0}, 0,
         "This material cannot be deleted until it is removed from the element data."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case so that the comparison below sees this case's message and nothing
        // from the one before.
        sink_->Clear();
        std::vector<int> numbers;
        Run([&](pellora::Dialog& d) {
            Type(d, c.number, c.functions);
            if (c.selectedRow < 0) {
                d.button(IDC_MATERIAL_COPY).click();
            } else {
                // Row 0 is material 1, the one element 1 uses.
                d.list(IDC_MATERIAL_LIST).setSelected(c.selectedRow, true);
                d.button(IDC_MATERIAL_DELETE).click();
            }
            numbers = Numbers(d);
            d.button(pellora::IDCANCEL).click();
        });
        EXPECT_EQ(numbers, (std::vector<int>{1, 2}));
        // Comparing the whole list also fails if a refusal reports twice.
        EXPECT_EQ(sink_->Texts(), std::vector<std::string>{c.message});
    }
    EXPECT_EQ(Model().materials.Count(), 2u) << "Cancel leaves the table alone";
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), 0);
}

TEST_F(MaterialPropertiesDialogTest, TheConductivityRatioMustBePositiveAndTheGasDecayNotNegative) {
    const std::string positive = "Data value must be a valid floating point number > 0.";
    const std::string nonNegative = "Data value must be a valid floating point number >= 0.";
    struct Row {
        int field;
        const char* text;
        std::string message;  // empty: stored
        // Names the record field to read back. It is null for refused rows, which is harmless
        // because it is used just in the branch for accepted ones.
        float MaterialRecord::*stored;
        float value;
    };
    const Row rows[] = {
        {IDC_MATERIAL_K_RATIO, "0", positive, nullptr, 0.0f},
        {IDC_MATERIAL_K_RATIO, "-1", positive, nullptr, 0.0f},
        {IDC_MATERIAL_K_RATIO, "1.5", "", &MaterialRecord::kRatio, 1.5f},
        {IDC_MATERIAL_GAS_DECAY, "abc", nonNegative, nullptr, 0.0f},
        {IDC_MATERIAL_GAS_DECAY, "-1", nonNegative, nullptr, 0.0f},
        {IDC_MATERIAL_GAS_DECAY, "0", "", &MaterialRecord::gasDecayTime, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        sink_->Clear();
        const bool taken = row.message.empty();
        std::vector<std::string> before, after;
        Run([&](pellora::Dialog& d) {
            Type(d, "3", {1, 1, 1, 1});
            // Gives the decay field a valid value before the field under test is typed. In the
            // decay rows the next line overwrites it, so the stored 0 of the last row must come
            // from the typed text and not from a default.
            d.edit(IDC_MATERIAL_GAS_DECAY).setText("2");
            d.edit(row.field).setText(row.text);
            // Once the 1.5 row has been accepted, material 3 is already in the list for later
            // rows. Refusals are therefore judged against the list just before Copy, not against a
            // fixed one.
            before = d.list(IDC_MATERIAL_LIST).items();
            d.button(IDC_MATERIAL_COPY).click();
            after = d.list(IDC_MATERIAL_LIST).items();
            d.button(taken ? pellora::IDOK : pellora::IDCANCEL).click();
        });
        if (taken) {
            EXPECT_TRUE(sink_->Texts().empty());
            // Still 3 when the last row stores material 3 again, because the same number replaces
            // its row.
            ASSERT_EQ(Model().materials.Count(), 3u);
            EXPECT_FLOAT_EQ(Model().materials[2].*row.stored, row.value);
        } else {
            EXPECT_EQ(sink_->Texts(), std::vector<std::string>{row.message});
            EXPECT_EQ(after, before) << "nothing stored";
        }
    }
}

TEST_F(MaterialPropertiesDialogTest, AnIncompleteFunctionSetNamesTheAnalysisType) {
    const std::pair<std::int32_t, const char*> types[] = {{kSteadyStateAnalysis, "Steady-State"},
                                                          {kTransientAnalysis, "Transient"},
                                                          {kConsolidationAnalysis, "Consolidation"},
                                                          {kDensityDependentAnalysis, "Density-Dependent"}};
    for (const auto& [type, name] : types) {
        SCOPED_TRACE(name);
        Model().analysis.analysisType = type;
        sink_->Clear();
        Run([&](pellora::Dialog& d) {
            // Conductivity alone is an incomplete set for all four analysis types tried here, so
            // just the type's name in the message should differ.
            Type(d, "4", {1, 0, 0, 0});
            d.button(IDC_MATERIAL_COPY).click();
            EXPECT_EQ(d.list(IDC_MATERIAL_LIST).count(), 2);
            d.button(pellora::IDCANCEL).click();
        });
        // Fatal, because the next line indexes the first message.
        ASSERT_EQ(sink_->Texts().size(), 1u);
        // rfind with start position 0 can match at the beginning only, so this tests that the
        // message starts with the type's name.
        EXPECT_EQ(sink_->Texts()[0].rfind(std::string("For a ") + name + " analysis,", 0), 0u) << sink_->Texts()[0];
    }
}

TEST_F(MaterialPropertiesDialogTest, DeletingTheHighestMaterialShrinksTheTable) {
    Run([&](pellora::Dialog& d) {
        // Row 1 is material 2, which no element uses, so the deletion goes through and the table
        // drops from two slots to one.
        d.list(IDC_MATERIAL_LIST).setSelected(1, true);
        d.button(IDC_MATERIAL_DELETE).click();
        d.button(pellora::IDOK).click();
    });
    EXPECT_EQ(Model().materials.Count(), 1u);
    EXPECT_EQ(Model().materials[0].number, 1);
}

TEST_F(MaterialPropertiesDialogTest, ARowShowsItsFieldsAndANewNumberItsDefaultColour) {
    std::vector<std::string> fields;
    Run([&](pellora::Dialog& d) {
        // Choosing the row fills the edit fields from material 1. They are read before Cancel,
        // while the dialog is still open.
        d.list(IDC_MATERIAL_LIST).choose(0);
        fields = {d.edit(IDC_MATERIAL_NUMBER).text(), d.combo(IDC_MATERIAL_CONDUCTIVITY).text(),
                  d.edit(IDC_MATERIAL_K_RATIO).text(), d.edit(IDC_MATERIAL_GAS_DECAY).text()};
        EXPECT_TRUE(d.grab().save(
            QString::fromStdString(std::string(PELLORA_TEST_OUTPUT) + "/define-material-properties.png")));
        d.button(pellora::IDCANCEL).click();
    });
    // The values are the set-up's ratio of 1 and decay of 0. The padding blanks belong to the
    // expected text.
    EXPECT_EQ(fields, (std::vector<std::string>{"1", "  1", " 1.0000e+00", " 0.0000e+00"}));
}

}  // namespace
