/*
 * Checks the text, caption, style and answer of message boxes built from string table entries or
 * from a format string. Each test starts with a small string table and with errno at 0, since the
 * caption is derived from errno. The boxes go to a recording sink, where the tests read them back.
 */
#include "framework/MessageBox.h"
#include "framework/StringTable.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <memory>

using namespace pellora;

namespace {
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallStringTable(ParseStringTable("10\tCannot find \n11\tCannot open this file:  %s\n12\tLine one\\nline two\n"));
        errno = 0;
    }
    std::shared_ptr<RecordingMessageSink> sink = std::make_shared<RecordingMessageSink>();
    ScopedMessageSink scope{sink};
};
}  // namespace

TEST_F(MessageBoxTest, CaptionCarriesTheLastSystemError) {
    // The failed open leaves ENOENT, which is 2, in errno, and the first caption carries that
    // number. With errno back at 0 the second caption has none.
    std::FILE* f = std::fopen("/nonexistent-folder/missing.qnd", "r");
    ASSERT_EQ(f, nullptr);
    ShowStringMessage(0, 10);
    errno = 0;
    ShowMessageBox(0, MB_OK, "plain %d", 5);
    auto shown = sink->Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "Error 2");
    EXPECT_EQ(shown[0].style, MB_ICONEXCLAMATION);
    EXPECT_EQ(shown[1].caption, "Error");
    EXPECT_EQ(shown[1].text, "plain 5");
}

TEST_F(MessageBoxTest, FilledInTextIsShownLiterally) {
    // The inserted path has its own %s. If the finished text were used as a format again, this
    // would ask for an argument that does not exist.
    ShowStringMessageWithText(0, 10, "C:/100%s/Pellora2");
    ShowFormattedMessage(0, 11, "/data/50%s done.qnd");
    EXPECT_EQ(sink->Texts(), (std::vector<std::string>{"Cannot find C:/100%s/Pellora2",
                                                        "Cannot open this file:  /data/50%s done.qnd"}));
}

TEST_F(MessageBoxTest, LimitsAndEscapesAndUnknownIds) {
    ShowStringMessageWithText(0, 10, std::string(2000, 'x').c_str());
    ShowStringMessage(0, 12);
    ShowStringMessage(0, 999);
    auto texts = sink->Texts();
    // "Cannot find " takes 12 characters, so 537 of the 2000 letters remain.
    EXPECT_EQ(texts[0].size(), 549u);
    EXPECT_EQ(texts[1], "Line one\nline two");
    EXPECT_EQ(texts[2], "");
    // MB_DEFBUTTON2 makes No the default of a yes/no box, and that is the answer returned here
    // with nobody to press a button.
    EXPECT_EQ(ShowMessageBox(0, MB_YESNO | MB_DEFBUTTON2, "%s", std::string(5000, 'y').c_str()), IDNO);
    EXPECT_EQ(sink->Shown().back().text.size(), kMessageTextMax);
}
