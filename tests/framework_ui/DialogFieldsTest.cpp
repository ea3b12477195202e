#include "framework/ui/DialogFields.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <string>
#include <vector>

#include "resources/StringResources.h"
#include "support/QtTestApplication.h"

using namespace pellora;

namespace {

DialogTemplate FieldsDialog() {
    DialogTemplate t;
    t.id = 500;
    t.caption = "Fields";
    t.cx = 160;
    t.cy = 80;
    t.style = {"caption"};
    auto edit = [](int id, int y) {
        ControlTemplate c;
        c.kind = ControlKind::Edit;
        c.id = id;
        c.x = 10, c.y = y, c.cx = 100, c.cy = 12;
        return c;
    };
    t.controls = {edit(1001, 5), edit(1002, 20), edit(1003, 35)};
    ControlTemplate combo;
    combo.kind = ControlKind::Combo;
    combo.id = 1004;
    combo.x = 10, combo.y = 50, combo.cx = 100, combo.cy = 40;
    combo.style = {"dropdown"};
    t.controls.push_back(combo);
    return t;
}

class DialogFieldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallDefineStrings();
        dialog = Dialog::Create(FieldsDialog(), nullptr, nullptr, DialogMode::Modal);
        dialog->show();
        QApplication::setActiveWindow(dialog);
        pellora::test::ProcessEventsUntil([this] { return dialog->isActiveWindow(); });
    }
    void TearDown() override { delete dialog; }
    Dialog* dialog = nullptr;
    std::shared_ptr<RecordingMessageSink> sink = std::make_shared<RecordingMessageSink>();
    ScopedMessageSink scope{sink};
};

}  // namespace

TEST_F(DialogFieldsTest, ARejectedFieldIsReportedFocusedAndSelected) {
    dialog->edit(1001).setText("2.5");
    dialog->edit(1002).setText("2,5");
    dialog->edit(1003).setFocus();
    EXPECT_EQ(ValidateDlgField(*dialog, 1001, IsRealText, ValueCheck::Positive, 1052), 1);
    EXPECT_EQ(sink->Count(), 0u);
    EXPECT_EQ(ValidateDlgField(*dialog, 1002, IsRealText, ValueCheck::Positive, 1052), 0);
    ASSERT_EQ(sink->Count(), 1u);
    EXPECT_EQ(sink->Shown()[0].text, "Data value must be a valid floating point number > 0.");
    EXPECT_EQ(sink->Shown()[0].owner, dialog->windowId());
    EXPECT_TRUE(dialog->edit(1002).hasFocus());
    EXPECT_EQ(dialog->edit(1002).selectedText(), "2,5");
    // A dialog without the item passes.
    EXPECT_EQ(ValidateDlgField(*dialog, 1999, IsRealText, ValueCheck::Positive, 1052), 1);
    // The edit part of a drop-down combo is checked and selected the same way.
    dialog->combo(1004).setText("-4");
    EXPECT_EQ(ValidateDlgField(*dialog, 1004, IsIntegerText, ValueCheck::NonNegative, 1056), 0);
    EXPECT_TRUE(dialog->combo(1004).hasFocus());
    EXPECT_EQ(dialog->edit(1004).selectedText(), "-4");
    EXPECT_EQ(sink->Texts().back(), "Data value must be an integer >= 0.");
}

// A real field is stored from its first 23 characters: its check refuses a number that goes on past
// them, so that what is stored is always the number checked. Blanks after them do not count.
TEST_F(DialogFieldsTest, ARealFieldPassesOnlyWhatItsReadTakes) {
    struct Case {
        const char* text;
        bool passes;
    } cases[] = {
        {"-1.2345678901234567E+05", true},      // 23 characters
        {"-1.23456789012345678E+05", false},    // 24: read as -1.2346
        {"-1.2345678901234567E+05   ", true},   // trailing blanks
        {"-1.2345678901234567E+05\t", true},    // a trailing tab
        {"12345678901234567890123", true},      // 23 digits
        {"123456789012345678901234", false},    // 24 digits
        {"                     1.5", false},    // leading blanks count: the read takes "1"
        {"0.000000000000000000000001", false},  // read as 0
        {"  2.5e-3  ", true},
    };
    for (const Case& c : cases) {
        dialog->edit(1001).setText(c.text);
        sink->Clear();
        EXPECT_EQ(ValidateDlgField(*dialog, 1001, IsRealText, ValueCheck::AnyValue, 1051), c.passes ? 1 : 0)
            << "'" << c.text << "'";
        if (c.passes) {
            EXPECT_EQ(sink->Count(), 0u) << "'" << c.text << "'";
            EXPECT_DOUBLE_EQ(GetDlgItemFloat(*dialog, 1001), ConvertFieldReal(c.text))
                << "'" << c.text << "'";
        } else {
            EXPECT_EQ(sink->Texts(),
                      std::vector<std::string>{"Data value must be a valid floating point number."})
                << "'" << c.text << "'";
        }
    }
    // Whole numbers are not read that way: a long one passes its own check.
    dialog->edit(1001).setText("0000000000000000000000000042");
    EXPECT_EQ(ValidateDlgField(*dialog, 1001, IsIntegerText, ValueCheck::Positive, 1055), 1);
}

TEST_F(DialogFieldsTest, FloatFieldsReadAndWrite) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"", 0.0},
        {"1.5D3", 1500.0},
        {"  -2.5e-3xyz", -0.0025},
        {"--5", 0.0},
        {"12345678901234567890123456", 12345678901234567890123.0},  // only the first 23 characters
    };
    for (const Case& c : cases) {
        dialog->edit(1001).setText(c.text);
        EXPECT_DOUBLE_EQ(GetDlgItemFloat(*dialog, 1001), c.value) << c.text;
    }
    EXPECT_EQ(GetDlgItemFloat(*dialog, 1999), 0.0);

    SetDlgItemFloat(*dialog, 1001, "%.3f", 0.1f);
    EXPECT_EQ(dialog->edit(1001).text(), "0.100");
    SetDlgItemFloat(*dialog, 1001, "%.10f", 0.1f);  // the single-precision value, widened
    EXPECT_EQ(dialog->edit(1001).text(), "0.1000000015");
    SetDlgItemFloat(*dialog, 1001, "%g", -1.25e-5f);
    EXPECT_EQ(dialog->edit(1001).text(), "-1.25e-05");
}
