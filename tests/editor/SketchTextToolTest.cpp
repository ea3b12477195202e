// The definition program's sketch tools and Preferences without a window: a placed text or line is
// one undo step, Modify Text stores the dialog's edit into the picked text (a project label through its
// own generator, the template coming back), a text gone while the dialog was open is left alone, and
// the Preferences rules (the offered sizes, sizes to a tenth, coupled boxes, number steps back to 1,
// the page font on every sketch text).

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "drawing/PageSettings.h"
#include "drawing/SketchObjects.h"
#include "editor/DefinePreferences.h"
#include "editor/SketchTextTool.h"
#include "model/UndoRedo.h"
#include "resources/define/DefineIds.h"
#include "support/ModelFixture.h"
#include "support/PageTestSupport.h"

using namespace pellora::test;

namespace {

// The text template, the line tool's clicks and style, the page state and the undo history are
// shared by the whole program, so one test's leftovers would reach the next. SetUp puts them all
// back before each test, and TearDown clears most of them again for tests outside this fixture.
class SketchTextToolTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        ResetPageState();
        ResetSketchTextTemplate();
        TheSketchToolClicks() = SketchToolClicks{};
        TheSketchLineStyle() = SketchLineStyle{};
        TheUndoRedo().Reset();
        // Recorded last, once everything is reset, as the state the first Undo goes back to. It
        // does not count as a step: the tests start from Undos() == 0.
        ASSERT_EQ(TheUndoRedo().Commit(0), 1);
    }
    void TearDown() override {
        ResetSketchTextTemplate();
        TheUndoRedo().Reset();
        FreeModel();
        ResetPageState();
        ModelFixture::TearDown();
    }
    // The live list, not a copy: tests change stored texts through it, and a reference to an entry
    // ends when the list is cleared.
    static std::vector<SketchText>& Texts() { return TheSketchObjects().texts; }
    static int Undos() { return TheUndoRedo().GetUndoCount(); }
};

TEST_F(SketchTextToolTest, APlacedTextIsOneUndoStepAndAnEmptyTextPlacesNothing) {
    EXPECT_FLOAT_EQ(TheSketchTextTemplate().size, -12.0f) << "a new model's texts are 12 points";
    // The template is empty and there is no generator, so there is nothing to write. The model
    // must stay unmodified and no undo step may appear.
    EXPECT_EQ(PlaceDefineSketchText(1.0, 2.0, nullptr), kNothingToPlace);
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(Model().modified, 0);
    EXPECT_EQ(Undos(), 0);

    TheSketchTextTemplate().text = "Liner";
    // The angle is set in the page's font and not in the template: a placed text takes its wording
    // from one and its font from the other.
    ThePageSettings().sketchTextFont.escapement = ThePageSettings().sketchTextFont.orientation = -900;
    ASSERT_EQ(PlaceDefineSketchText(1.0, 2.0, nullptr), 0);
    EXPECT_EQ(Texts()[0].text, "Liner");
    EXPECT_EQ(Texts()[0].font.orientation, -900);
    EXPECT_EQ(Model().modified, 1);
    EXPECT_EQ(Undos(), 1);
    ASSERT_EQ(TheUndoRedo().Undo(), 1);
    // Undo may remove the entry or leave one with number 0. Both count as no text.
    EXPECT_TRUE(Texts().empty() || Texts()[0].number == 0) << "Undo takes the text away";
}

TEST_F(SketchTextToolTest, ModifyTextStoresTheDialogsEditIntoThePickedText) {
    TheSketchTextTemplate().text = "next text";
    ASSERT_EQ(PlaceDefineSketchText(1.0, 2.0, nullptr), 0);
    // Changes the stored text only, so that it differs from the template. The dialog can then show
    // "Old" only if the template was loaded from the picked text.
    Texts()[0].text = "Old";
    Texts()[0].size = -20.0f;
    const int before = Undos();
    // The lambda takes the place of the dialog. It runs after the template is loaded from the text
    // and before the template and the page's font are stored back, so its checks see the first
    // step and its changes feed the second.
    const ModifyTextResult result = ModifyDefineSketchText(0, [] {
        SketchTextTemplate& t = TheSketchTextTemplate();
        EXPECT_EQ(t.text, "Old") << "the dialog opens on the text";
        EXPECT_FLOAT_EQ(t.size, -20.0f);
        t.text = "New";
        t.size = -10.5f;
        ThePageSettings().sketchTextFont.escapement = ThePageSettings().sketchTextFont.orientation = -900;
    });
    EXPECT_EQ(result, ModifyTextResult::Modified);
    EXPECT_EQ(Texts()[0].text, "New");
    EXPECT_FLOAT_EQ(Texts()[0].size, -10.5f);
    EXPECT_EQ(Texts()[0].font.escapement, -900);
    EXPECT_EQ(Undos(), before + 1);
    // For a plain text the edit stays in the template, unlike the label in the next test, whose
    // edit is taken out again.
    EXPECT_EQ(TheSketchTextTemplate().text, "New") << "the next placement writes it";
    // Only one text exists, so index 5 finds none. The result is NoText, with no dialog to run.
    EXPECT_EQ(ModifyDefineSketchText(5, nullptr), ModifyTextResult::NoText);
}

TEST_F(SketchTextToolTest, ALabelIsEditedThroughItsGeneratorAndTheTemplateComesBack) {
    CDynTextProjID label;
    ASSERT_EQ(PlaceDefineSketchText(1.0, 2.0, &label), 0);
    TheSketchTextTemplate().text = "kept";
    TheSketchTextTemplate().size = -30.0f;
    // Only borrowed: the stored text keeps ownership. The pointer is there to compare with the one
    // the dialog gets.
    CDynText* generator = Texts()[0].dynText.get();
    ModifyDefineSketchText(0, [generator] {
        // The dialog works on the text's own generator and not on a copy, so the mask set here is
        // already in the text. The cast is valid because the text was placed with a
        // CDynTextProjID.
        EXPECT_EQ(TheSketchTextTemplate().object, generator);
        static_cast<CDynTextProjID*>(TheSketchTextTemplate().object)->SetMask(0b1);
        // The size, in contrast, travels through the template and reaches the text when the
        // dialog's edit is stored.
        TheSketchTextTemplate().size = -8.0f;
    });
    EXPECT_EQ(static_cast<CDynTextProjID&>(*Texts()[0].dynText).Mask(), 0b1);
    EXPECT_FLOAT_EQ(Texts()[0].size, -8.0f);
    EXPECT_EQ(TheSketchTextTemplate().text, "kept");
    EXPECT_FLOAT_EQ(TheSketchTextTemplate().size, -30.0f);
    // The pointer must not outlive the edit, since the generator belongs to the text and goes when
    // the text does.
    EXPECT_EQ(TheSketchTextTemplate().object, nullptr);
}

TEST_F(SketchTextToolTest, ATextReadAgainWhileTheDialogWasOpenIsLeftAlone) {
    TheSketchTextTemplate().text = "Old";
    ASSERT_EQ(PlaceDefineSketchText(1.0, 2.0, nullptr), 0);
    const int before = Undos();
    const ModifyTextResult result = ModifyDefineSketchText(0, [] {
        TheSketchTextTemplate().text = "New";
        // Destroys the entry while its edit is under way. Index 0 has to be looked up again after
        // the dialog, as a reference held across it would dangle.
        Texts().clear();  // the page file was read again
    });
    EXPECT_EQ(result, ModifyTextResult::NoText);
    EXPECT_TRUE(Texts().empty());
    // Nothing was stored, so nothing may be recorded either.
    EXPECT_EQ(Undos(), before);
}

TEST_F(SketchTextToolTest, EachLineAfterTheFirstPointIsOneUndoStepInTheCurrentStyle) {
    TheSketchLineStyle() = SketchLineStyle{2, 1, 0};
    // The first click only sets the start point: it succeeds without a line or an undo step.
    EXPECT_EQ(SketchLineToolClick(0.0, 0.0), 1);
    EXPECT_TRUE(TheSketchObjects().lines.empty());
    EXPECT_EQ(Undos(), 0);
    EXPECT_EQ(SketchLineToolClick(3.0, 4.0), 1);
    // Each end is the start of the next line, so three clicks give two lines, (0,0)-(3,4) and
    // (3,4)-(6,0), with an undo step each.
    EXPECT_EQ(SketchLineToolClick(6.0, 0.0), 1);
    ASSERT_EQ(TheSketchObjects().lines.size(), 2u);
    const SketchLine& second = TheSketchObjects().lines[1];
    EXPECT_FLOAT_EQ(second.x1, 3.0f);
    EXPECT_FLOAT_EQ(second.x2, 6.0f);
    EXPECT_EQ(second.thickness, 2);
    EXPECT_EQ(second.arrowEnd2, 1);
    EXPECT_EQ(Undos(), 2);
}

TEST(DefinePreferences, OfferedSizesAreChosenExactlyAndOthersShowOneDecimal) {
    // Index -1 means that the size is not in the list. It is not moved to a neighbour: 13.0 is a
    // whole number and still has no entry, but its text is shown.
    struct Case {
        float size;
        int index;
        const char* text;
    } cases[] = {
        {6.0f, 5, "6.0"}, {6.5f, -1, "6.5"}, {1.0f, 0, "1.0"}, {72.0f, 22, "72.0"}, {13.0f, -1, "13.0"}};
    for (const Case& c : cases) {
        EXPECT_EQ(PreferenceSizeIndex(c.size), c.index) << c.size;
        EXPECT_EQ(PreferenceSizeText(c.size), c.text) << c.size;
    }
    // Halves go up: 7.25 becomes 7.3, while 7.24 falls to 7.2. A size below 0.05 ends as 0.
    struct Rounding {
        double typed;
        float stored;
    } roundings[] = {{7.24, 7.2f}, {7.25, 7.3f}, {0.04, 0.0f}, {12.0, 12.0f}};
    for (const Rounding& r : roundings) EXPECT_FLOAT_EQ(RoundedPreferenceSize(r.typed), r.stored) << r.typed;
}

TEST(DefinePreferences, NumbersTickTheirObjectsAndObjectsUntickTheirNumbers) {
    // The rule keeps numbers from being ticked without their objects. Ticking numbers or unticking
    // objects therefore changes the partner, while the two opposite clicks leave it alone.
    struct Case {
        int control;
        bool ticked;
        bool coupled;
        int partner;
        bool partnerTicked;
    } cases[] = {
        {IDC_PREF_NODE_NUMBERS, true, true, IDC_PREF_NODES, true},
        {IDC_PREF_NODE_NUMBERS, false, false, 0, false},
        {IDC_PREF_NODES, false, true, IDC_PREF_NODE_NUMBERS, false},
        {IDC_PREF_NODES, true, false, 0, false},
        {IDC_PREF_ELEMENT_NUMBERS, true, true, IDC_PREF_ELEMENTS, true},
        {IDC_PREF_ELEMENTS, false, true, IDC_PREF_ELEMENT_NUMBERS, false},
        {IDC_PREF_AXES, true, false, 0, false},
    };
    for (const Case& c : cases) {
        int partner = 0;
        bool partnerTicked = false;
        ASSERT_EQ(CoupledPreferenceBox(c.control, c.ticked, partner, partnerTicked), c.coupled)
            << c.control << " " << c.ticked;
        // Without a coupling the partner values mean nothing, so they are not compared.
        if (!c.coupled) continue;
        EXPECT_EQ(partner, c.partner) << c.control;
        EXPECT_EQ(partnerTicked, c.partnerTicked) << c.control;
    }
}

TEST(DefinePreferences, OkSetsTheViewSizesAndFontAndPutsTheNumberStepsBackToOne) {
    for (bool convert : {false, true}) {
        SCOPED_TRACE(convert);
        PageSettings page;
        // Steps other than 1, so that the return to 1 can be seen.
        page.view[ViewOption::NodeNumberStep] = 5;
        page.view[ViewOption::ElementNumberStep] = 10;
        std::vector<SketchText> texts(1);
        texts[0].number = 1;
        texts[0].size = -14.0f;
        texts[0].font.escapement = texts[0].font.orientation = -900;
        std::strcpy(texts[0].font.faceName, "Old Face");
        DefinePreferencesChoice choice;
        // Every box gets an entry but only Axes is ticked, so the options checked below must come
        // out as 1 for Axes and 0 for the others.
        for (const PreferenceViewBox& box : PreferenceViewBoxes())
            choice.viewItems.emplace_back(box.option, box.option == ViewOption::Axes);
        // The first three entries are the node number, element number and axes sizes. Each is
        // rounded to a tenth on the way in: 7.24 gives 7.2 and 9.96 gives 10.0.
        choice.sizes[0] = 7.24;
        choice.sizes[1] = 6.0;
        choice.sizes[2] = 9.96;
        std::strcpy(choice.font.faceName, "New Face");
        choice.font.weight = 700;
        choice.convertSketchFonts = convert;
        ApplyDefinePreferences(choice, page, texts);
        EXPECT_EQ(page.view[ViewOption::Axes], 1);
        EXPECT_EQ(page.view[ViewOption::Nodes], 0);
        EXPECT_EQ(page.view[ViewOption::ContourSketchObjects], 0);
        EXPECT_EQ(page.view[ViewOption::NodeNumberStep], 1);
        EXPECT_EQ(page.view[ViewOption::ElementNumberStep], 1);
        EXPECT_FLOAT_EQ(page.font.nodeNumberSize, 7.2f);
        EXPECT_FLOAT_EQ(page.font.elementNumberSize, 6.0f);
        EXPECT_FLOAT_EQ(page.font.axesSize, 10.0f);
        EXPECT_STREQ(page.font.font.faceName, "New Face");
        // Tests this one bit and leaves the other bits of the field open.
        EXPECT_EQ(page.font.font.clipPrecision & 16, 16);
        // Converting gives the existing texts the new face only. Their own size and angle stay, as
        // the two checks below confirm in both runs.
        EXPECT_STREQ(texts[0].font.faceName, convert ? "New Face" : "Old Face");
        EXPECT_FLOAT_EQ(texts[0].size, -14.0f);
        EXPECT_EQ(texts[0].font.orientation, -900);
    }
}

}  // namespace
