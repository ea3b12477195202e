/*
 * Checks how a JSON resource document becomes dialog and menu templates, and how installed
 * templates are then looked up. The first two tests call ParseResourceDocument with their own
 * document and error string, so nothing they read is registered. The last one goes through
 * InstallResourceDocument, which makes the templates available to the Find functions and reports a
 * failure to the message sink instead of handing back a string. Error texts are compared whole, so
 * rewording a message means changing it here too.
 */
#include "platform/qt/DialogTemplate.h"

#include <gtest/gtest.h>

#include "platform/core/MessageSink.h"
#include "platform_qt/DialogFixtures.h"

using namespace pellora;

TEST(DialogTemplate, ReadsDialogsControlsAndMenus) {
    ResourceDocument doc;
    std::string error;
    ASSERT_TRUE(ParseResourceDocument(test::kTestDialogs, doc, error)) << error;
    // Sizes are asserted, not just expected, before the elements are indexed: a short list then
    // ends the test instead of reading past its end.
    ASSERT_EQ(doc.dialogs.size(), 2u);
    const DialogTemplate& run = doc.dialogs[0];
    EXPECT_EQ(run.id, 110);
    EXPECT_EQ(run.cx, 205);
    EXPECT_EQ(run.cy, 220);
    EXPECT_EQ(run.fontName, "MS Sans Serif");
    EXPECT_EQ(run.fontPoints, 8);
    EXPECT_TRUE(run.Has("child"));
    ASSERT_EQ(run.controls.size(), 16u);
    const ControlTemplate& list = run.controls[4];
    EXPECT_EQ(list.kind, ControlKind::ListBox);
    EXPECT_EQ(list.id, 185);
    EXPECT_EQ((std::vector<int>{list.x, list.y, list.cx, list.cy}), (std::vector<int>{10, 20, 185, 95}));
    EXPECT_TRUE(list.Has("tabstops"));
    EXPECT_EQ(run.controls[0].id, -1);
    // The parser keeps the mnemonic's ampersand in the text; resolving it is left to whoever
    // builds the control.
    EXPECT_EQ(run.controls[10].text, "S&tart");
    EXPECT_EQ(doc.dialogs[1].caption, "Settings");

    ASSERT_EQ(doc.menus.size(), 1u);
    EXPECT_EQ(doc.menus[0].name, "PELLORA2");
    ASSERT_EQ(doc.menus[0].items.size(), 2u);
    const auto& file = doc.menus[0].items[0].items;
    ASSERT_EQ(file.size(), 4u);
    EXPECT_EQ(file[1].text, "&Open Data File...");
    EXPECT_EQ(file[1].id, 105);
    // A separator takes a place of its own in the item list, so it counts among the four and
    // shifts the index of what follows it.
    EXPECT_TRUE(file[2].separator);
    EXPECT_TRUE(doc.menus[0].items[1].items[1].grayed);
}

// Controls are counted from 1 in the messages, so the second use of id 7 is reported at "control
// 2". A dialog is named by its id, or by its entry number when the id is what is lacking. The
// offset 13 of the last case is the length of its text: the array is found open where the input
// ends.
TEST(DialogTemplate, MistakesAreReportedWithWhereTheyAre) {
    const struct {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"dialogs": [{"id": 5, "size": [10, 10], "controls": [{"kind": "lstbox", "rect": [0,0,1,1]}]}]})",
         "dialog 5, control 1: unknown kind \"lstbox\""},
        {R"({"dialogs": [{"id": 5, "size": [10, 10], "controls": [{"kind": "edit", "rect": [0,0,1]}]}]})",
         "dialog 5, control 1: \"rect\" must be [x, y, width, height] in dialog units"},
        {R"({"dialogs": [{"id": 5, "size": [10, 10], "controls": [{"kind": "edit", "rect": [0,0,1,1], "style": ["multilne"]}]}]})",
         "dialog 5, control 1: unknown style word \"multilne\""},
        {R"({"dialogs": [{"id": 5, "size": [10, 10], "controls": [{"kind": "edit", "id": 7, "rect": [0,0,1,1]},
                                                                {"kind": "button", "id": 7, "rect": [0,0,1,1]}]}]})",
         "dialog 5, control 2: id 7 is used twice"},
        {R"({"dialogs": [{"id": 5, "size": [10, 0]}]})",
         "dialog 5: \"size\" must be [width, height] in dialog units"},
        {R"({"dialogs": [{"size": [10, 10]}]})", "dialog entry 1: \"id\" must be a whole number"},
        {R"({"dialogs": [{"id": 5, "size": [10, 10], "style": ["disabled"]}]})",
         "dialog 5: unknown style word \"disabled\""},
        // Words a kind has no use for: a static takes no focus, a one-line edit has no scroll bars.
        {R"({"dialogs": [{"id": 5, "size": [10, 10], "controls": [{"kind": "static", "rect": [0,0,1,1], "style": ["group"]}]}]})",
         "dialog 5, control 1: unknown style word \"group\""},
        {R"({"dialogs": [{"id": 5, "size": [10, 10], "controls": [{"kind": "edit", "rect": [0,0,1,1], "style": ["vscroll"]}]}]})",
         "dialog 5, control 1: scroll bars belong to a \"multiline\" edit"},
        {R"({"dialogs": [{"id": 5, "size": [10, 10], "controls": [{"kind": "edit", "rect": [0,0,1,1], "style": ["uppercase", "lowercase"]}]}]})",
         "dialog 5, control 1: an edit is \"uppercase\" or \"lowercase\", not both"},
        {R"({"menus": [{"name": "M", "items": [{"text": "&File", "items": [{"text": "&New"}]}]}]})",
         "menu \"M\" \"&File\" \"&New\": an item needs a command id or items"},
        {R"({"dialogs": [)", "at offset 13: unterminated array"},
    };
    // The document and the error string are new for each case, so a message left by one case
    // cannot satisfy the next.
    for (const auto& c : cases) {
        ResourceDocument doc;
        std::string error;
        EXPECT_FALSE(ParseResourceDocument(c.json, doc, error)) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
    }
}

TEST(DialogTemplate, InstalledTemplatesAreFoundByIdAndABrokenDocumentAddsNothing) {
    auto sink = std::make_shared<RecordingMessageSink>();
    // While this scope lives, messages go to the recording sink, where the test can count and read
    // them.
    ScopedMessageSink scope(sink);
    ASSERT_TRUE(InstallResourceDocument(test::kTestDialogs));
    ASSERT_NE(FindDialogTemplate(110), nullptr);
    EXPECT_EQ(FindDialogTemplate(300)->caption, "Settings");
    EXPECT_EQ(FindDialogTemplate(111), nullptr);
    ASSERT_NE(FindMenuTemplate("PELLORA2"), nullptr);
    EXPECT_EQ(sink->Count(), 0u);

    // The first entry is valid and reuses id 300 without a caption; the second lacks its size.
    // Were entries installed as they are read, 300 would already have lost "Settings" when the
    // error in 301 is met, so the whole document has to be accepted before anything is replaced.
    EXPECT_FALSE(InstallResourceDocument(R"({"dialogs": [{"id": 300, "size": [1, 1]}, {"id": 301}]})"));
    EXPECT_EQ(FindDialogTemplate(300)->caption, "Settings");  // the broken document replaced nothing
    EXPECT_EQ(FindDialogTemplate(301), nullptr);
    ASSERT_EQ(sink->Count(), 1u);
    EXPECT_EQ(
        sink->Texts()[0],
        "Cannot read the dialog resources, dialog 301: \"size\" must be [width, height] in dialog units");
}
