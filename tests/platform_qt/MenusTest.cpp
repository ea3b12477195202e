/*
 * Builds a menu bar from a parsed resource document and drives it by command id. The callback
 * records each id that gets through, so the list compared at the end tells sent commands from
 * refused ones.
 */
#include "platform/qt/Menus.h"

#include <gtest/gtest.h>

#include <QMenu>

#include "platform_qt/DialogFixtures.h"
#include "support/QtTestApplication.h"

using namespace pellora;

TEST(Menus, ItemsSendTheirCommandIdsAndFollowTheirEnabledState) {
    ResourceDocument doc;
    std::string error;
    ASSERT_TRUE(ParseResourceDocument(test::kTestDialogs, doc, error)) << error;
    QWidget window;
    std::vector<int> commands;
    QMenuBar* bar = BuildMenuBar(doc.menus[0], &window, [&](int id) { commands.push_back(id); });
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[0]->text(), QStringLiteral("&File"));
    QMenu* file = bar->actions()[0]->menu();
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->actions().size(), 4);
    EXPECT_TRUE(file->actions()[2]->isSeparator());
    EXPECT_EQ(file->actions()[1]->text(), QStringLiteral("&Open Data File..."));

    EXPECT_TRUE(TriggerMenuItem(bar, 105));
    EXPECT_FALSE(TriggerMenuItem(bar, 40001));  // greyed in the template
    EXPECT_FALSE(IsMenuItemEnabled(bar, 40001));
    EXPECT_TRUE(EnableMenuItem(bar, 102, false));
    EXPECT_FALSE(TriggerMenuItem(bar, 102));
    EXPECT_TRUE(EnableMenuItem(bar, 40001, true));
    EXPECT_TRUE(TriggerMenuItem(bar, 40001));
    EXPECT_FALSE(EnableMenuItem(bar, 999, true));
    EXPECT_TRUE(CheckMenuItem(bar, 112, true));
    EXPECT_TRUE(file->actions()[0]->isEnabled() == false);
    // Four triggers leave two ids: 40001 was refused while greyed and sent once enabled, and 102
    // was refused after it was disabled, so neither refusal left an entry.
    EXPECT_EQ(commands, (std::vector<int>{105, 40001}));
}
