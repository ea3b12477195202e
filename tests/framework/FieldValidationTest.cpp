/*
 * Checks the validation of numbers typed into dialog fields, from the text predicates up to the
 * message a user sees. The predicates and converters are run directly over tables of texts.
 * ValidateDlgField is run against FakeDialog, which serves the field texts and records focus and
 * main-window calls, while a recording sink catches the message boxes. The message texts depend on
 * which program's strings are installed, so the strings must be in place before a failing field is
 * validated.
 */
#include "framework/FieldValidation.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "resources/StringResources.h"

using namespace pellora;

namespace {

constexpr ValueCheck Any = ValueCheck::AnyValue, Pos = ValueCheck::Positive, NonNeg = ValueCheck::NonNegative,
                     Neg = ValueCheck::Negative, NonPos = ValueCheck::NonPositive;

// A dialog with a few edit fields, recording what the validation did to it.
class FakeDialog : public CDialogFieldHost {
public:
    std::map<int, std::string> fields;
    std::vector<int> focused;
    bool mainWindowEnabled = true;
    int disableCalls = 0, enableCalls = 0;

    // ItemText uses at(), which throws for an unknown id, so this has to be asked before a field's
    // text is read.
    bool HasItem(int id) const override { return fields.count(id) != 0; }
    std::string ItemText(int id, std::size_t maxLength) const override { return fields.at(id).substr(0, maxLength); }
    void FocusAndSelectAll(int id) override { focused.push_back(id); }
    OwnerId Owner() const override { return 4711; }
    // Returns the state from before the call, from which the caller can tell whether the window is
    // its own to enable again afterwards.
    bool DisableMainWindow() override {
        ++disableCalls;
        bool was = mainWindowEnabled;
        mainWindowEnabled = false;
        return was;
    }
    void EnableMainWindow() override {
        ++enableCalls;
        mainWindowEnabled = true;
    }
};

// Installs one program's strings before each test and routes message boxes into the sink. The sink
// is declared before the scope because members are initialised in that order and the scope is
// built from it.
class FieldValidationTest : public ::testing::Test {
protected:
    void SetUp() override { InstallDefineStrings(); }
    std::shared_ptr<RecordingMessageSink> sink = std::make_shared<RecordingMessageSink>();
    ScopedMessageSink scope{sink};
};

}  // namespace

// The whole text must be one integer that fits 32 bits, with blanks allowed around it but not
// inside: 2147483647 passes and 2147483648 does not. Blank text is settled before the number
// rules, since it fails for Positive yet passes even for the undefined check 6, which refuses "5".
TEST(IsIntegerText, SyntaxAndChecks) {
    struct Case {
        const char* text;
        ValueCheck check;
        bool ok;
    } cases[] = {
        {"+7", Any, true},     {"-0", Any, true},      {" 42 ", Any, true},    {"\t42\t", Pos, true},
        {"4 2", Any, false},   {"4.0", Any, false},    {"x", Any, false},      {"7x", Any, false},
        {"+", Any, false},     {"- 5", Any, false},
        {"--5", Any, false},   {"+-5", Any, false},    // two signs would be read as 0: refused
        {"2147483647", Any, true}, {"-2147483648", Any, true}, {"2147483648", Any, false},
        {"99999999999999999999999", Any, false},
        {"", Any, true},       {"   ", NonNeg, true},  {"", Neg, true},       {"", NonPos, true},
        {"", Pos, false},      {" \t", Pos, false},    {nullptr, Any, true},
        {"1", Pos, true},      {"0", Pos, false},      {"0", NonNeg, true},    {"-1", NonNeg, false},
        {"-1", Neg, true},     {"0", Neg, false},      {"0", NonPos, true},    {"-3", NonPos, true},
        {"1", NonPos, false},
        {"5", static_cast<ValueCheck>(0), false},      {"5", static_cast<ValueCheck>(6), false},
        {"", static_cast<ValueCheck>(6), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsIntegerText(c.text, c.check) != 0, c.ok) << (c.text ? c.text : "null") << " check "
                                                             << static_cast<int>(c.check);
}

// The accepted size range is narrower than a float's: 1e37 passes, but 2e38 is refused although a
// float could hold it, and 1e-37 passes where 1e-38 does not. Zero is exempt from the lower bound
// whatever its exponent, so 0e-50 and 0.0e400 both pass. D and d mark an exponent just as E does,
// while inf, nan and hexadecimal forms are refused.
TEST(IsRealText, SyntaxRangeAndChecks) {
    struct Case {
        const char* text;
        ValueCheck check;
        bool ok;
    } cases[] = {
        {".5", Any, true},       {"5.", Any, true},        {"-1.25e-3", Any, true},  {"2D+3", Any, true},
        {"1.5d3", Any, true},    {"1E5", Any, true},       {" 3.5 ", Any, true},     {"+0.0", Any, true},
        {"1e37", Any, true},     {"-1e37", Any, true},     {"1e-37", Any, true},     {"0", Any, true},
        {"0e-50", Any, true},    {"0.0e400", Any, true},
        {".", Any, false},       {"e5", Any, false},       {"1e", Any, false},       {"1e+", Any, false},
        {"1e-38", Any, false},   {"2e38", Any, false},     {"1e400", Any, false},    {"1e-400", Any, false},
        {"1.2.3", Any, false},   {"1,5", Any, false},      {"1 5", Any, false},      {"x", Any, false},
        {"--1", Any, false},     {"1e--5", Any, false},    {"inf", Any, false},      {"nan", Any, false},
        {"0x10", Any, false},
        {"", Any, true},         {"  ", NonPos, true},     {"", Pos, false},
        {"0.1", Pos, true},      {"0", Pos, false},        {"-0.1", Pos, false},     {"0", NonNeg, true},
        {"-1e-30", NonNeg, false}, {"-3", Neg, true},      {"0", Neg, false},        {"0", NonPos, true},
        {"-3", NonPos, true},    {"3", NonPos, false},     {"3", static_cast<ValueCheck>(0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsRealText(c.text, c.check) != 0, c.ok) << c.text << " check " << static_cast<int>(c.check);
}

// Unlike the predicates, the conversion does not refuse trailing text. It takes the longest number
// at the front: "1e+" gives 1 because the exponent has no digits, and "12,5" gives 12 because the
// comma ends the number. Text that does not start with a number, a doubled sign and null all give
// 0.
TEST(ConvertFieldReal, ReadsAsFarAsTheNumberGoes) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"1.5D3", 1500.0}, {"  -2.5e1xyz", -25.0}, {".5", 0.5},  {"5.", 5.0},      {"1e", 1.0},
        {"1e+", 1.0},      {"--5", 0.0},          {"+-5", 0.0}, {"abc", 0.0},     {"", 0.0},
        {"\t+7d-1", 0.7},  {"12,5", 12.0},        {nullptr, 0.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ConvertFieldReal(c.text), c.value) << (c.text ? c.text : "null");
}

TEST(IsRealText, LeavesNoSystemErrorBehind) {
    // The caption of the next message box shows the last system error; a field check must not set one.
    errno = 0;
    // Both texts are out of range, the case in which strtod and strtol set errno to ERANGE.
    EXPECT_EQ(IsRealText("1e400", Any), 0);
    EXPECT_EQ(IsIntegerText("99999999999999999999999", Any), 0);
    EXPECT_EQ(errno, 0);
}

// Follows one dialog through acceptance, refusal and a second refusal. The call counters and the
// focus list add up over the steps, so the order of the calls matters to the expected numbers.
TEST_F(FieldValidationTest, AcceptsOrSelectsTheField) {
    FakeDialog dialog;
    dialog.fields = {{385, "12"}, {386, "-1.5"}};

    // A field the dialog does not have counts as valid and raises no message.
    EXPECT_EQ(ValidateDlgField(dialog, 999, IsRealText, Pos, 1052), 1);  // no such item
    EXPECT_EQ(ValidateDlgField(dialog, 385, IsIntegerText, Pos, 1055), 1);
    EXPECT_EQ(sink->Count(), 0u);
    EXPECT_TRUE(dialog.focused.empty());

    // -1.5 is a well-formed real but not above 0, so the check fails rather than the syntax. The
    // refusal must show one message owned by the dialog, focus field 386, and disable and enable
    // the main window once each.
    EXPECT_EQ(ValidateDlgField(dialog, 386, IsRealText, Pos, 1052), 0);
    auto shown = sink->Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Data value must be a valid floating point number > 0.");
    EXPECT_EQ(shown[0].owner, 4711);
    EXPECT_EQ(dialog.focused, (std::vector<int>{386}));
    EXPECT_EQ(dialog.disableCalls, 1);
    EXPECT_EQ(dialog.enableCalls, 1);
    EXPECT_TRUE(dialog.mainWindowEnabled);

    // A main window that was disabled before stays disabled.
    dialog.mainWindowEnabled = false;
    // DisableMainWindow now returns false, so the window must not be enabled afterwards and the
    // enable count stays at 1.
    EXPECT_EQ(ValidateDlgField(dialog, 386, IsRealText, Pos, 1052), 0);
    EXPECT_EQ(dialog.enableCalls, 1);
    EXPECT_FALSE(dialog.mainWindowEnabled);
}

// A caller may pass its own predicate with a check value outside the enumeration: 42 has to arrive
// as it is, without being mapped or refused on the way. The predicate accepts, so the field is
// valid.
TEST_F(FieldValidationTest, OwnPredicatesGetTheTextAndCheckUnchanged) {
    FakeDialog dialog;
    // ItemText cuts the 400 characters to the length it is asked for, so the size the predicate
    // sees reveals the limit the validation passed.
    dialog.fields = {{10, std::string(400, '7')}};
    std::string seenText;
    int seenCheck = 0;
    auto predicate = [&](const char* text, ValueCheck check) {
        seenText = text;
        seenCheck = static_cast<int>(check);
        return 1;
    };
    EXPECT_EQ(ValidateDlgField(dialog, 10, predicate, static_cast<ValueCheck>(42), 1051), 1);
    EXPECT_EQ(seenText.size(), kDlgFieldTextMax);  // the field is read up to its limit
    EXPECT_EQ(seenCheck, 42);
}

// The same failure has a different message number in each program: a real that must be positive
// uses 1052 with the first strings and 1067 with the contour strings. Texts are compared exactly,
// including the two blanks after "<=" in message 9110.
TEST_F(FieldValidationTest, StandardMessagesOfEachProgram) {
    struct Case {
        void (*install)();
        int (*predicate)(const char*, ValueCheck);
        ValueCheck check;
        const char* failing;
        int messageId;
        const char* message;
    } cases[] = {
        {InstallDefineStrings, IsRealText, Any, "x", 1051, "Data value must be a valid floating point number."},
        {InstallDefineStrings, IsRealText, Pos, "0", 1052, "Data value must be a valid floating point number > 0."},
        {InstallDefineStrings, IsRealText, NonNeg, "-1", 1053, "Data value must be a valid floating point number >= 0."},
        {InstallDefineStrings, IsRealText, Neg, "0", 61266, "Data value must be a valid floating point number < 0."},
        {InstallDefineStrings, IsRealText, NonPos, "1", 9110, "Data value must be a valid floating point number <=  0."},
        {InstallDefineStrings, IsIntegerText, Pos, "0", 1055, "Data value must be an integer > 0."},
        {InstallDefineStrings, IsIntegerText, NonNeg, "-1", 1056, "Data value must be an integer >= 0."},
        {InstallContourStrings, IsRealText, Any, "x", 1066, "Data value must be a valid floating point number."},
        {InstallContourStrings, IsRealText, Pos, "0", 1067, "Data value must be a valid floating point number > 0."},
        {InstallContourStrings, IsRealText, NonNeg, "-1", 9111, "Data value must be a valid floating point number >= 0."},
        {InstallContourStrings, IsRealText, Neg, "0", 9112, "Data value must be a valid floating point number < 0."},
        {InstallContourStrings, IsRealText, NonPos, "1", 9110, "Data value must be a valid floating point number <=  0."},
        {InstallContourStrings, IsIntegerText, Pos, "0", 1070, "Data value must be an integer > 0."},
        {InstallContourStrings, IsIntegerText, NonNeg, "-1", 9113, "Data value must be an integer >= 0."},
    };
    // Each case installs its strings before validating and empties the sink, so the one expected
    // text cannot be mixed with that of an earlier case.
    for (const Case& c : cases) {
        c.install();
        sink->Clear();
        FakeDialog dialog;
        dialog.fields = {{1, c.failing}};
        EXPECT_EQ(ValidateDlgField(dialog, 1, c.predicate, c.check, c.messageId), 0);
        EXPECT_EQ(sink->Texts(), (std::vector<std::string>{c.message})) << c.messageId;
    }
    // The last case leaves the contour strings installed, and they would outlast this test.
    InstallDefineStrings();
}

// These parsers refuse blank text, which IsRealText lets through for AnyValue. A count must be
// written as a plain integer, so "1e3" is a real but no count, and 99999999999 is a real but too
// large for 32 bits. Zero separates the plain parsers from the positive ones.
TEST(FieldValidation, NumberChecksTakeOnlyWholeNumbersOfTheirKind) {
    const struct {
        const char* text;
        bool real, positiveReal, count, positiveCount;
    } cases[] = {
        {"12", true, true, true, true},       {" 0 ", true, false, true, false},
        {"-3", true, false, false, false},    {"2.5", true, true, false, false},
        {"1e3", true, true, false, false},    {"", false, false, false, false},
        {"abc", false, false, false, false},  {"5x", false, false, false, false},
        {"1e39", false, false, false, false}, {"99999999999", true, true, false, false},
    };
    // Only the verdicts are compared here; the parsed values are checked after the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double r = 0.0;
        std::int32_t n = 0;
        EXPECT_EQ(ParseRealField(c.text, r), c.real);
        EXPECT_EQ(ParsePositiveRealField(c.text, r), c.positiveReal);
        EXPECT_EQ(ParseCountField(c.text, n), c.count);
        EXPECT_EQ(ParsePositiveCountField(c.text, n), c.positiveCount);
    }
    // The number taken is the field's, exponents after D included.
    double r = 0.0;
    std::int32_t n = 0;
    // ASSERT stops the test on a refusal, so the value is compared only after a successful parse.
    ASSERT_TRUE(ParseRealField(" -2.5D1 ", r));
    EXPECT_EQ(r, -25.0);
    ASSERT_TRUE(ParsePositiveCountField(" 42 ", n));
    EXPECT_EQ(n, 42);
}
