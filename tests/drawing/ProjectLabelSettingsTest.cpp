// The settings page of a project label without its window: rows of every item with the working title
// and the label's choice, titles and separator applied as custom strings of the whole project, Reset
// Titles taking the overrides away, and the item mask keeping the bits of items beyond the rows.

#include "drawing/ProjectLabelSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "drawing/CustomStrings.h"
#include "support/PageTestSupport.h"

using namespace pellora::test;

namespace {

using ProjectLabelSettingsTest = PageFixture;

std::string Current(unsigned id) {
    std::string text;
    TheCustomStrings().Lookup(id, text);
    return text;
}

TEST_F(ProjectLabelSettingsTest, RowsShowEveryItemWithItsWorkingTitleAndTheLabelsChoice) {
    TheCustomStrings().SetText(1799, "Notes");
    TheCustomStrings().SetText(1900, " = ");
    CDynTextProjID label;
    label.SetMask(0b0000101);
    const ProjectLabelSettings s = ReadProjectLabelSettings(label);
    ASSERT_EQ(s.rows.size(), 7u);
    EXPECT_EQ(s.rows[0].labelId, 1798u);
    EXPECT_EQ(s.rows[1].title, "Notes");
    EXPECT_EQ(ProjectLabelRowName(s.rows[1]), "Comments");  // the row keeps the table's name
    EXPECT_EQ(s.rows[6].title, "Analysis View");
    EXPECT_EQ(s.separator, " = ");
    for (std::size_t r = 0; r < s.rows.size(); ++r) EXPECT_EQ(s.rows[r].include, r == 0 || r == 2) << r;
}

TEST_F(ProjectLabelSettingsTest, ApplyStoresChangedTitlesAndTheChoiceKeepingHigherBits) {
    struct Case {
        const char* name;
        int maskBefore;
        std::vector<int> included;
        int maskAfter;
    } cases[] = {
        {"all items before, two kept", -1, {0, 2}, static_cast<int>(~0x7Fu | 0b101u)},
        {"an item beyond the rows keeps its bit", 1 << 9, {6}, (1 << 9) | (1 << 6)},
        {"every box cleared", 0b1111111, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TheCustomStrings().RemoveAll();
        CDynTextProjID label;
        label.SetMask(c.maskBefore);
        ProjectLabelSettings s = ReadProjectLabelSettings(label);
        for (ProjectLabelRow& row : s.rows) row.include = false;
        for (int r : c.included) s.rows[static_cast<std::size_t>(r)].include = true;
        EXPECT_FALSE(ApplyProjectLabelSettings(s, label));  // no title changed
        EXPECT_EQ(label.Mask(), c.maskAfter);
        EXPECT_EQ(TheCustomStrings().Format(), "");
    }
    // Cleared boxes: a label of no lines.
    CDynTextProjID none;
    none.SetMask(0);
    EXPECT_EQ(none.GetText(), "");
}

TEST_F(ProjectLabelSettingsTest, TitlesAndSeparatorApplyToEveryLabelAndResetRemovesThem) {
    ProjectIdentification id;
    id.comments = "Till over waste rock";
    InstallProjectIdentificationSource([&] { return id; });
    CDynTextProjID label, other;
    label.SetMask(0b11);
    other.SetMask(0b10);
    ProjectLabelSettings s = ReadProjectLabelSettings(label);
    s.rows[1].title = "Notes";
    s.separator = " - ";
    EXPECT_TRUE(ApplyProjectLabelSettings(s, label));
    EXPECT_EQ(Current(1799), "Notes");
    EXPECT_EQ(other.GetText(), "Notes - Till over waste rock");  // another label shows them too
    EXPECT_EQ(TheCustomStrings().Format(), "   61,Notes\r\n   71, - \r\n");

    // A title longer than the page takes is cut.
    s.rows[0].title = std::string(300, 'x');
    EXPECT_TRUE(ApplyProjectLabelSettings(s, label));
    EXPECT_EQ(Current(1798).size(), kProjectLabelTitleLength);

    // Titles and separator are cut by characters, never inside one.
    std::string accented;
    for (int i = 0; i < 300; ++i) accented += "\xC3\xA9";  // é
    s.rows[0].title = accented;
    s.separator = accented;
    EXPECT_TRUE(ApplyProjectLabelSettings(s, label));
    EXPECT_EQ(Current(1798), accented.substr(0, 2 * kProjectLabelTitleLength));
    EXPECT_EQ(Current(1900), accented.substr(0, 2 * kProjectLabelTitleLength));

    // A changed separator alone shows on every label too.
    s = ReadProjectLabelSettings(label);
    s.separator = " = ";
    EXPECT_TRUE(ApplyProjectLabelSettings(s, label));
    EXPECT_FALSE(ApplyProjectLabelSettings(s, label)) << "nothing changed the second time";

    // Reset Titles and OK: the overrides are gone, the file keeps none.
    s = ReadProjectLabelSettings(label);
    ResetProjectLabelTitles(s);
    EXPECT_EQ(s.rows[0].title, "Description");
    EXPECT_EQ(s.separator, ": ");
    EXPECT_TRUE(ApplyProjectLabelSettings(s, label));
    EXPECT_EQ(TheCustomStrings().Format(), "");
    EXPECT_EQ(Current(1799), "Comments");
}

}  // namespace
