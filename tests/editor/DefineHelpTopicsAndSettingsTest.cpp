// The definition program's help topics of menu items, controls and dialogs, and its undo depth in the
// profile.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "editor/DefineHelpTopics.h"
#include "editor/DefineSettings.h"
#include "platform/core/ProfileStore.h"
#include "resources/StringResources.h"

namespace {

// Pins the topic numbers that menu, control and dialog ids lead to, the order of the full topic
// list, and how the undo depth is parsed and stored. One number can be both a menu item and a
// control, so each table entry names its kind along with its id. The settings tests work on a
// profile held in memory, which is swapped in for the length of one test.
TEST(DefineHelpTopicsTest, MenuItemsControlsAndDialogsOpenTheirTopics) {
    enum Kind { Menu, Control, Dialog };
    struct Case {
        Kind kind;
        int id;
        int topic;
    } cases[] = {
        {Menu, 172, 11601},     // Draw > Nodes
        {Control, 172, 12200},  // the Mode bar's Draw Nodes button
        {Menu, 174, 11602},     {Menu, 57618, 11100},   {Menu, 57665, 11100},    {Menu, 105, 11106},
        {Menu, 40048, 142582},  {Menu, 40051, 142585},  {Menu, 156, 142581},     {Menu, 40047, 142581},
        {Menu, 40012, 11950},   {Menu, 9999, 40000},    {Control, 40028, 12100}, {Control, 276, 12300},
        {Control, 279, 40000},  {Control, 1182, 11602}, {Control, 1477, 11803},  {Control, 602, 12500},
        {Control, 1080, 40000}, {Dialog, 3134, 11904},  {Dialog, 3075, 11305},   {Dialog, 31420, 11501},
        {Dialog, 101, 11613},   {Dialog, 11102, 11102}, {Dialog, 3066, 142581},  {Dialog, 3100, 11101},
        {Dialog, 3074, 40000},
    };
    for (const Case& c : cases) {
        const int topic = c.kind == Menu      ? DefineMenuItemHelpTopic(c.id)
                          : c.kind == Control ? DefineControlHelpTopic(c.id)
                                              : DefineDialogHelpTopic(c.id);
        EXPECT_EQ(topic, c.topic) << "kind " << c.kind << ", id " << c.id;
    }
    // Id 172 has two topics; the flag picks the menu item's when true and the control's when
    // false.
    EXPECT_EQ(DefineCommandHelpTopic(172, true), 11601);
    EXPECT_EQ(DefineCommandHelpTopic(172, false), 12200);
}

TEST(DefineHelpTopicsTest, TheListOfTopicsHoldsEveryTopicOnceInOrder) {
    const std::vector<int> topics = AllDefineHelpTopics();
    EXPECT_TRUE(std::is_sorted(topics.begin(), topics.end()));
    // In a sorted list equal values are neighbours, so finding no equal pair proves that no topic
    // is repeated. The binary searches below need the same order.
    EXPECT_EQ(std::adjacent_find(topics.begin(), topics.end()), topics.end());
    for (int topic : {40000, 40001, 11601, 12200, 142587, 11904})
        EXPECT_TRUE(std::binary_search(topics.begin(), topics.end(), topic)) << topic;
}

TEST(DefineSettingsTest, OnlyAWholeNumberOfZeroOrMoreBecomesTheUndoDepth) {
    struct Case {
        const char* text;
        int expected;
    } cases[] = {{"0", 0},   {"25", 25}, {"-1", 7},          {"abc", 7},
                 {"12x", 7}, {"", 7},    {"99999999999", 7}, {" 3", 3}};
    // 7 is the fallback. "12x" falls back because of its tail, 99999999999 because it exceeds a
    // 32-bit int, while the blank in " 3" is accepted.
    for (const Case& c : cases) EXPECT_EQ(ParseUndoDepth(c.text, 7), c.expected) << '"' << c.text << '"';
}

TEST(DefineSettingsTest, TheProfileDepthWinsOverTheBuiltInOneAndZeroIsKept) {
    InstallDefineStrings();
    auto profile = std::make_shared<pellora::MemoryProfileStore>();
    auto previous = pellora::InstallProfileStore(profile);
    EXPECT_EQ(ReadUndoDepth(10), 10);
    WriteUndoDepth(0);
    // The default of -5 tells a stored 0 from a missing entry.
    EXPECT_EQ(profile->GetInt("Settings", "UndoRedoLevel", -5), 0);
    EXPECT_EQ(ReadUndoDepth(10), 0);
    pellora::InstallProfileStore(previous);
}

}  // namespace
