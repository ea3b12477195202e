// Imports of the older keyword format and of sibling products' meshes.

#include <gtest/gtest.h>

#include <string>

#include "model/DataFileImports.h"
#include "model/ReaderTestSupport.h"

using namespace pellora::test;

namespace {

// Feeds short texts to the importer and checks the model store afterwards. The kind passed to
// ReadBytes chooses the format, the older keyword format or a sibling product's mesh, and the
// result is 1 for a model taken over and 0 for a refusal. The tests of good input look at single
// fields, including those the importer has to make up because the file does not give them. The
// last test compares the whole model before and after a refused import, so a half-finished one
// would show.
class DataFileImportsTest : public ReaderFixture {
protected:
    static constexpr int kSiblingKind = 3;
};

// The number counts from 1 and must not be 0: the cast would turn -1 into an index far beyond the
// table.
const MaterialRecord& Material(int number) {
    return Model().materials[static_cast<std::size_t>(number - 1)];
}

TEST_F(DataFileImportsTest, OlderFormatGivesItsMeshSettingsAndMaterials) {
    // In a NODE row the sixth field is the boundary value and the seventh its type code. In an
    // ELEMENT row four corners follow the number, then the material, and the thickness stands
    // last. The comments are the fourth line after TITLE; the two lines between them and the title
    // are not used.
    ASSERT_EQ(ReadBytes(Lines({"TITLE",
                               "   A dam from the old days, with a title longer than fifty-six characters",
                               "skipped",
                               "skipped",
                               "  Old comments   ",
                               "CONTROL",
                               " 2",
                               " 2",
                               "UNITS",
                               " 2",
                               "CONVERGE",
                               " 30",
                               " 0.05",
                               " 1.5",
                               "SOIL , 3",
                               "NODE , 5",
                               "  1 , 0.0 , 0.0 , 0 , 0.0 , 10.5 , 2",
                               "  2 , 1.0 , 0.0 , 0 , 0.0 , 0.25 , 1",
                               "  3 , 1.0 , 1.0 , 0 , 0.0 , 7.0 , 3",
                               "  4 , 0.0 , 1.0 , 0 , 0.0 , 0.0 , 0",
                               "  5 , 2.0 , 0.0 , 0 , 0.0 , 0.0 , 0",
                               "ELEMENT , 2",
                               "  1 , 1 , 2 , 3 , 4 , 1 , 0 , 0 , 1.0",
                               "  2 , 2 , 5 , 3 , 0 , 3 , 0 , 0 , 0.5"}),
                        kImportOldFormat),
              1);
    EXPECT_TRUE(Shown().empty());
    const DefineModelStore& m = Model();
    // The leading blanks go first and then the title is cut to 56 characters, which here ends it
    // just after the hyphen of the last word.
    EXPECT_STREQ(m.analysis.title, "A dam from the old days, with a title longer than fifty-");
    EXPECT_STREQ(m.analysis.comments, "Old comments");
    EXPECT_EQ(m.analysis.analysisType, kTransientAnalysis);
    EXPECT_EQ(m.analysis.analysisView, kAxisymmetricView);
    // The unit is not kept in the model store but in a variable of the fixture. UNITS 2 means
    // feet, and the unit weight of 62.4 checked next follows from it, as the file gives no weight.
    EXPECT_EQ(unit_, EngineeringUnit::Feet);
    EXPECT_FLOAT_EQ(m.analysis.waterUnitWeight, 62.4f);
    EXPECT_EQ(m.convergence.maxIterations, 30);
    EXPECT_FLOAT_EQ(m.convergence.tolerance, 0.05f);
    EXPECT_FLOAT_EQ(m.convergence.maxKChange, 1.5f);

    // SOIL 3 with elements of materials 1 and 3: material 2 is an empty slot.
    ASSERT_EQ(m.materials.Count(), 3u);
    EXPECT_EQ(Material(1).number, 1);
    EXPECT_FLOAT_EQ(Material(1).kRatio, 1.0f);
    // Number 0 marks the empty slot. Without it material 3 could not stay at index 2.
    EXPECT_EQ(Material(2).number, 0);
    EXPECT_EQ(Material(3).number, 3);
    EXPECT_FLOAT_EQ(Material(3).kRatio, 1.0f);
    EXPECT_EQ(Material(3).colour, DefaultColour(3));

    ASSERT_EQ(m.nodes.Count(), 5u);
    // Type code 2 gives a head and code 1 a total flux, so the codes cannot be taken over as enum
    // values without a look at this mapping.
    EXPECT_EQ(m.nodes[0].hydraulicType, HydraulicBoundaryType::Head);
    EXPECT_FLOAT_EQ(m.nodes[0].hydraulicValue, 10.5f);
    EXPECT_EQ(m.nodes[1].hydraulicType, HydraulicBoundaryType::TotalFlux);
    EXPECT_FLOAT_EQ(m.nodes[1].hydraulicValue, 0.25f);
    // Code 3 has no counterpart and becomes no condition. Its value of 7.0 is dropped too, so the
    // node does not keep a number without a type.
    EXPECT_EQ(m.nodes[2].hydraulicType, HydraulicBoundaryType::None);
    EXPECT_FLOAT_EQ(m.nodes[2].hydraulicValue, 0.0f);
    EXPECT_FLOAT_EQ(m.nodes[4].x, 2.0f);
    // The older format has no such field; 100 is what the import fills in.
    EXPECT_FLOAT_EQ(m.nodes[4].laiScale, 100.0f);

    ASSERT_EQ(m.elements.Count(), 2u);
    // The order is not in the file but follows from the corners: 4 for a quadrilateral and 1 for a
    // triangle.
    EXPECT_EQ(m.elements[0].integrationOrder, 4);
    EXPECT_EQ(m.elements[1].integrationOrder, 1);  // the fourth corner is 0: a triangle
    EXPECT_EQ(m.elements[1].material, 3);
    EXPECT_FLOAT_EQ(m.elements[1].thickness, 0.5f);
    // The triangle 2, 5, 3 shares the side between 2 and 3 with the square, so 4 + 3 sides make 6
    // edges.
    EXPECT_EQ(m.edges.Count(), 6u);  // four sides of the square, two more of the triangle
}

// Elements that name no material share one new material after the last one.
TEST_F(DataFileImportsTest, OlderFormatElementsWithoutMaterialGetOneNewMaterial) {
    ASSERT_EQ(
        ReadBytes(Lines({"SOIL , 2", "NODE , 4", "  1 , 0 , 0 , 0 , 0 , 0 , 0", "  2 , 1 , 0 , 0 , 0 , 0 , 0",
                         "  3 , 1 , 1 , 0 , 0 , 0 , 0", "  4 , 0 , 1 , 0 , 0 , 0 , 0", "ELEMENT , 2",
                         "  1 , 1 , 2 , 3 , 0 , 0 , 0 , 0 , 1.0", "  2 , 1 , 3 , 4 , 0 , 0 , 0 , 0 , 1.0"}),
                  kImportOldFormat),
        1);
    // SOIL says 2, so the new material is number 3. Both elements carry material 0 in their rows
    // and must end up with that one number, not with 3 and 4.
    ASSERT_EQ(Model().materials.Count(), 3u);
    EXPECT_EQ(Model().elements[0].material, 3);
    EXPECT_EQ(Model().elements[1].material, 3);
    // Nothing names material 1, so it is an empty slot, while material 2 has a record because it
    // is the last one SOIL announces.
    EXPECT_EQ(Material(1).number, 0);
    EXPECT_EQ(Material(2).number, 2);
    EXPECT_EQ(Material(3).number, 3);
}

// A sibling's element of material 4 in a new model: materials 2 and 3 are empty slots, material 1 is
// the new model's, and material 4 has only its number and colour.
TEST_F(DataFileImportsTest, SiblingMeshMaterialsAreMadeAsTheElementsNameThem) {
    // The extra 7 on the row of node 2 and the whole MATERIAL section are passed over. Its count
    // of 9 does not make nine materials: the table grows only to 4, the number that the element
    // names.
    ASSERT_EQ(ReadBytes(Lines({" NODE 4", "   1 0.0 0.0", "   2 1.0 0.0 7", "   3 1.0 1.0", "   4 0.0 1.0",
                               " MATERIAL 9", "   1 2 3", " ELEMENT 1", "   1 1 2 3 4 0 0 0 0 4 4 1.0"}),
                        kSiblingKind),
              1);
    const DefineModelStore& m = Model();
    ASSERT_EQ(m.materials.Count(), 4u);
    EXPECT_EQ(Material(1).number, 1);
    EXPECT_FLOAT_EQ(Material(1).kRatio, 1.0f);
    EXPECT_EQ(Material(2).number, 0);
    EXPECT_EQ(Material(3).number, 0);
    EXPECT_EQ(Material(4).number, 4);
    // A material made for a sibling's element gets no ratio of 1, unlike one made by the import of
    // the older format.
    EXPECT_FLOAT_EQ(Material(4).kRatio, 0.0f);
    EXPECT_EQ(Material(4).colour, DefaultColour(4));
    ASSERT_EQ(m.nodes.Count(), 4u);
    EXPECT_FLOAT_EQ(m.nodes[2].y, 1.0f);
    ASSERT_EQ(m.elements.Count(), 1u);
    EXPECT_EQ(m.elements[0].nodes[3], 4);
    EXPECT_EQ(m.elements[0].integrationOrder, 4);
    EXPECT_EQ(m.elements[0].reserved, 0);
    EXPECT_EQ(m.edges.Count(), 4u);
    // This text has no ANALYSIS section, so the view comes out two-dimensional.
    EXPECT_EQ(m.analysis.analysisView, kTwoDimensionalView);
}

TEST_F(DataFileImportsTest, SiblingViewAndUnitWeightFollowTheFileAndTheUnits) {
    // The second number of the analysis line decides the view: 2 is axisymmetric, while 1 and 3
    // give the two-dimensional one. The first number varies too, to show that it has no say. The
    // unit weights are one weight in different lengths: 62.4 per cubic foot divided by 1728 is
    // 0.03611 per cubic inch.
    struct Case {
        const char* analysis;
        EngineeringUnit unit;
        std::int32_t view;
        float unitWeight;
    } cases[] = {
        {"  1 2", EngineeringUnit::Metres, kAxisymmetricView, 9.807f},
        {"  2 1", EngineeringUnit::Feet, kTwoDimensionalView, 62.4f},
        {"  2 3", EngineeringUnit::Millimetres, kTwoDimensionalView, 9.807e-6f},
        {"  3 2", EngineeringUnit::Inches, kAxisymmetricView, 0.03611f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.analysis);
        NewModel(1, 0);
        // The unit is an input here: the sibling's file does not name it, so it has to be set
        // before the read.
        unit_ = c.unit;
        // No case expects the plan view, so a view that the import leaves alone fails the check.
        Model().analysis.analysisView = kPlanView;
        ASSERT_EQ(ReadBytes(Lines({" ANALYSIS", c.analysis, " NODE 1", "  1 0 0"}), kSiblingKind), 1);
        EXPECT_EQ(Model().analysis.analysisView, c.view);
        EXPECT_FLOAT_EQ(Model().analysis.waterUnitWeight, c.unitWeight);
    }
}

// Numbers outside 1 to the count of their section would be stored outside the table: they are
// refused with the line, and the model stays as it was.
TEST_F(DataFileImportsTest, BadInputIsRefusedWithTheLineAndTheModelKept) {
    struct Case {
        const char* name;
        int kind;
        std::string text;
        std::string reason;
    } cases[] = {
        {"sibling node above the count", kSiblingKind, Lines({" NODE 2", "  1 0 0", "  3 0 0"}),
         "Line 3: A record number is greater than the count of its section."},
        {"sibling node 0", kSiblingKind, Lines({" NODE 2", "  0 0 0"}), "Line 2: A number is out of range."},
        {"sibling element below 1", kSiblingKind,
         Lines({" NODE 1", "  1 0 0", " ELEMENT 2", "  -4 1 1 1 1 0 0 0 0 1 4 1.0"}),
         "Line 4: A number is out of range."},
        {"sibling material above 255", kSiblingKind, Lines({" ELEMENT 1", "  1 1 2 3 4 0 0 0 0 256 4 1.0"}),
         "Line 2: A number is out of range."},
        {"sibling node without coordinates", kSiblingKind, Lines({" NODE 1", "  1 0"}),
         "Line 2: A value is missing, or text stands where a number belongs."},
        {"sibling count beyond the file", kSiblingKind, Lines({" NODE 3", "  1 0 0"}),
         "Line 2: The file ends before the section is complete."},
        {"older element with a missing field", kImportOldFormat,
         Lines({"ELEMENT , 1", "  1 , 1 , 2 , 3 , 4 , 1"}),
         "Line 2: A value is missing, or text stands where a number belongs."},
        {"older node count beyond the file", kImportOldFormat,
         Lines({"NODE , 2", "  1 , 0 , 0 , 0 , 0 , 0 , 0"}),
         "Line 2: The file ends before the section is complete."},
        {"older material above 255", kImportOldFormat, Lines({"SOIL , 256"}),
         "Line 1: A number is out of range."},
        {"older file of no known section", kImportOldFormat, Lines({"hello", "world"}),
         "Line 2: The file holds no section of a model file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewModel(1, 0);
        // Loads a full model first, so that a table cleared or overwritten by the refused import
        // changes the bytes compared below.
        ASSERT_EQ(ReadFixture("reader/fields-5.20.qnd"), 1);
        Sink().Clear();
        // The fixture file sets metres, so inches can only still be there at the end if the failed
        // import left the unit alone.
        unit_ = EngineeringUnit::Inches;
        std::string before = ModelBytes();
        EXPECT_EQ(ReadBytes(c.text, c.kind), 0);
        // An ASSERT, because the next line reads the first message and must not run on an empty
        // list.
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_NE(Shown()[0].find(c.reason), std::string::npos) << Shown()[0];
        EXPECT_EQ(ModelBytes(), before);
        EXPECT_EQ(unit_, EngineeringUnit::Inches);
    }
}

}  // namespace
