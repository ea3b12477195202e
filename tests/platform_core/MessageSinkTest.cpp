/*
 * Checks how message boxes get answered without a user: a default is computed from the style bits,
 * a recording sink replays scripted answers before using that default, and scopes stack so that
 * the innermost sink is current.
 */
#include "platform/core/MessageSink.h"

#include <gtest/gtest.h>

#include <thread>

using namespace pellora;

// The default button picks by position within the style's button set: MB_YESNOCANCEL with
// MB_DEFBUTTON3 gives its third button, IDCANCEL. 0xE matches none of the sets listed and still
// gives IDOK.
TEST(MessageSink, DefaultAnswerFollowsStyleAndDefaultButton) {
    struct Case {
        unsigned style;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3 | MB_ICONQUESTION, IDCANCEL},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
        {0xE, IDOK},
    };
    for (const auto& c : cases) EXPECT_EQ(DefaultMessageBoxAnswer(c.style), c.answer) << std::hex << c.style;
}

TEST(MessageSink, RecordingSinkAnswersFromScriptThenDefault) {
    auto sink = std::make_shared<RecordingMessageSink>();
    ScopedMessageSink scope(sink);
    sink->Answer(IDNO);
    EXPECT_EQ(CurrentMessageSink()->Show({0, "Save?", "Error", MB_YESNO}), IDNO);
    // The one scripted answer is used up, so MB_YESNO falls back to its first button.
    EXPECT_EQ(CurrentMessageSink()->Show({0, "Again?", "Error", MB_YESNO}), IDYES);
    ASSERT_EQ(sink->Count(), 2u);
    EXPECT_EQ(sink->Texts()[1], "Again?");
}

TEST(MessageSink, ScopeRestoresPreviousSinkAndThreadsMayShow) {
    auto outer = std::make_shared<RecordingMessageSink>();
    ScopedMessageSink a(outer);
    {
        auto inner = std::make_shared<RecordingMessageSink>();
        ScopedMessageSink b(inner);
        // The worker must reach the sink installed by this thread, so the current sink cannot be
        // per-thread.
        std::thread t([] { CurrentMessageSink()->Show({0, "from worker", "Error", MB_OK}); });
        t.join();
        EXPECT_EQ(inner->Count(), 1u);
    }
    CurrentMessageSink()->Show({0, "outer", "Error", MB_OK});
    EXPECT_EQ(outer->Texts(), std::vector<std::string>{"outer"});
}
