// The Key In Functions list's rules: the numbers it offers, the description of a typed number and the
// number Edit accepts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "functions/FunctionEditorIds.h"
#include "functions/FunctionKindTexts.h"
#include "functions/FunctionNumberList.h"
#include "functions/FunctionTestSupport.h"

using namespace pellora::test;

namespace {

// A dialog of one text field.
class OneField : public CDialogFieldHost {
public:
    // The text is fixed at construction and stands for whatever the user typed.
    explicit OneField(std::string text) : text_(std::move(text)) {}
    // Any control id is accepted, so the id a test passes need not belong to a real dialog.
    bool HasItem(int) const override { return true; }
    // The id is ignored, as there is one text only. Cutting to maxLength keeps the limit the
    // caller asked for.
    std::string ItemText(int, std::size_t maxLength) const override { return text_.substr(0, maxLength); }
    void FocusAndSelectAll(int itemId) override { focused = itemId; }
    pellora::OwnerId Owner() const override { return 0; }
    // 0 means that focus was never requested. Otherwise it holds the last id that was sent back to
    // the user.
    int focused = 0;

private:
    std::string text_;
};

}  // namespace

// Numbers are padded to three places, and `selected` is a position in the entries, not a function
// number: with functions 1 and 3, key 3 gives position 1. An empty table gives -1, yet the edit
// text still proposes number 1.
TEST_F(FunctionEditorTest, NumberListOffersEveryFunctionInTableOrderWithItsGapsAndSelectsTheKey) {
    struct Case {
        const char* what;
        std::vector<int> numbers;
        int key;
        std::vector<std::string> entries;
        int selected;
        std::string editText;
    } cases[] = {
        {"empty table: Edit makes function 1", {}, 0, {}, -1, "  1"},
        {"a gap stays unlisted", {1, 3}, 3, {"  1", "  3"}, 1, "  3"},
        {"a key no function has selects the first", {1, 3}, 2, {"  1", "  3"}, 0, "  1"},
        {"key 0 selects the first", {2, 10, 255}, 0, {"  2", " 10", "255"}, 0, "  2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases use different sets of numbers, so functions left from the one before would
        // appear in the list.
        ReleaseModelTables(Model());
        for (int n : c.numbers) PutFunction(FunctionKind::Modifier, n, {{0, 0.5}, {1, 0.5}});
        const FunctionNumberChoices choices =
            FillFunctionNumberList(Model().Functions(FunctionKind::Modifier), c.key);
        EXPECT_EQ(choices.entries, c.entries);
        EXPECT_EQ(choices.selected, c.selected);
        EXPECT_EQ(choices.editText, c.editText);
    }
}

// Being a number and naming a function are separate questions. 2 falls in the gap, 4 lies past the
// table's end and 99999999999 does not fit a 32-bit int, yet all three count as numbers and merely
// have an empty description.
TEST_F(FunctionEditorTest, TypedNumberShowsTheDescriptionOfAnExistingFunctionOnly) {
    std::strcpy(PutFunction(FunctionKind::Boundary, 1, {{0, 1}, {1, 2}}).description, "rain");
    std::strcpy(PutFunction(FunctionKind::Boundary, 3, {{0, 1}, {1, 2}}).description, "drain");
    const FunctionTable& table = Model().Functions(FunctionKind::Boundary);
    struct Case {
        const char* typed;
        bool number;
        std::string description;
    } cases[] = {{"1", true, "rain"}, {"  3", true, "drain"}, {"2", true, ""}, {"4", true, ""},
                 {"0", true, ""},     {"x", false, ""},       {"", false, ""}, {"99999999999", true, ""}};
    for (const Case& c : cases) {
        // The number is used only when the text was accepted, so nothing is expected of it for "x"
        // or an empty text.
        int n = -1;
        ASSERT_EQ(ReadTypedFunctionNumber(c.typed, n), c.number) << c.typed;
        if (c.number) {
            EXPECT_EQ(FunctionDescription(table, n), c.description) << c.typed;
        }
    }
}

// Numbers above 255 get the range message, while text that is not a whole number of at least 1
// gets message 1055. Size matters too: 70000 is reported as out of range, but 99999999999999, too
// large for a 32-bit int, as 1055. A refusal returns 0, which is no valid function number.
TEST_F(FunctionEditorTest, EditTakesWholeNumbersFrom1To255AndNamesTheFault) {
    struct Case {
        const char* typed;
        int number;
        int message;  // 0: none
    } cases[] = {{"1", 1, 0},
                 {"  255", 255, 0},
                 {"256", 0, kFunctionNumberRangeMessage},
                 {"0", 0, 1055},
                 {"-3", 0, 1055},
                 {"2.5", 0, 1055},
                 {"", 0, 1055},
                 {"abc", 0, 1055},
                 {"99999999999999", 0, 1055},
                 {"70000", 0, kFunctionNumberRangeMessage}};
    for (const Case& c : cases) {
        Sink().Clear();
        // A fresh field for each text starts with no focus recorded, so the focus check below
        // cannot pass on an earlier case's value.
        OneField field(c.typed);
        EXPECT_EQ(ValidateFunctionNumberField(field, 420), c.number) << c.typed;
        const std::vector<std::string> shown = TakeShown();
        if (c.message) {
            ASSERT_EQ(shown.size(), 1u) << c.typed;
            EXPECT_EQ(shown[0], Text(c.message)) << c.typed;
            // After the message the user is put back into the field that was refused, under the id
            // passed to the call.
            EXPECT_EQ(field.focused, 420) << c.typed;
        } else {
            EXPECT_TRUE(shown.empty()) << c.typed;
        }
    }
}

TEST(FunctionKindTextsTest, EveryMenuCommandOpensItsKindWithItsHelpTopicAndImportTexts) {
    // The position less one ties a command to its kind: kind 1 is opened by 156 and kind 5 by
    // 40022. The order here must follow the numeric values of FunctionKind.
    const int commands[kFunctionKindCount] = {156, 160, 161, 163, 40022, 40047, 40048, 40049, 40050, 40051};
    for (int k = 1; k <= kFunctionKindCount; ++k) {
        FunctionKind kind = FunctionKind::Conductivity;
        ASSERT_TRUE(FunctionKindOfCommand(commands[k - 1], kind)) << k;
        EXPECT_EQ(static_cast<int>(kind), k);
        EXPECT_EQ(TextsOfKind(kind).kind, kind);
        // The text and topic ids run in step with the kind's value. For kind 10 they are 11515,
        // 1609 and 1629, so inserting a kind in the middle would shift all that follow.
        EXPECT_EQ(FunctionHelpTopic(kind), 11505 + k);
        EXPECT_EQ(ImportTitleId(kind), 1599 + k);
        EXPECT_EQ(NoFunctionsTextId(kind), 1619 + k);
    }
    FunctionKind kind = FunctionKind::Conductivity;
    // 155 lies just below the first command, and a command that opens no function kind has to be
    // refused.
    EXPECT_FALSE(FunctionKindOfCommand(155, kind));
}
