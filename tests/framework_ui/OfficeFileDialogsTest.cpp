// A project file and its saved steps shown and chosen in a dialog: the name in a text item, the steps
// in a combo box, the step chosen there taken back; the file-open dialog asked with the product's
// filter; and the names of the initial-condition files.

#include "framework/ui/OfficeFileDialogs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "framework/CurrentDataFile.h"
#include "framework/LineFile.h"
#include "framework/TempFolder.h"
#include "framework/ui/InitialConditionFileTexts.h"
#include "resources/StringResources.h"
#include "support/QtTestApplication.h"

using namespace pellora;

namespace {

constexpr int kNameText = 10, kStepCombo = 11;

// One dialog serves all the tests: an edit for the file name, a combo for the steps and three
// static texts for the initial-condition files.
DialogTemplate PickDialog() {
    DialogTemplate t;
    t.id = 501;
    t.caption = "Pick";
    t.cx = 160;
    t.cy = 90;
    t.style = {"caption"};
    auto control = [](ControlKind kind, int id, int y) {
        ControlTemplate c;
        c.kind = kind;
        c.id = id;
        // A combo is given more height than the other controls, 40 against 10. Its droplist style
        // lets the user choose an item but not type one.
        c.x = 10, c.y = y, c.cx = 120, c.cy = kind == ControlKind::Combo ? 40 : 10;
        if (kind == ControlKind::Combo) c.style = {"droplist"};
        return c;
    };
    t.controls = {control(ControlKind::Edit, kNameText, 5), control(ControlKind::Combo, kStepCombo, 20),
                  control(ControlKind::Static, kInitialHeadFileText, 40),
                  control(ControlKind::Static, kInitialPorePressureFileText, 55),
                  control(ControlKind::Static, kInitialConductivityFileText, 70)};
    return t;
}

class OfficeFileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallDefineStrings();
        // The function captures the fixture, so it must not stay installed after the test. The one
        // it replaces is kept for TearDown to put back.
        previous_ = InstallCurrentDataFilePath([this] { return folder_.File("model.qnd"); });
        // The dialog has no parent to delete it, so TearDown does.
        dialog_ = Dialog::Create(PickDialog(), nullptr, nullptr, DialogMode::Modal);
        // A transient file that saved steps 0, 5 and 10, and a steady-state one.
        folder_.Write("dam.qnd", "ANALYSIS\n2 1\nTIME 4\n0 1 0 1\n5 1 5 1\n7 1 7 0\n10 1 10 1\n");
        folder_.Write("steady.qnd", "ANALYSIS\n1 1\n");
    }
    void TearDown() override {
        delete dialog_;
        // Choosers installed by a test refer to its local variables, so an empty one replaces them
        // here.
        InstallOfficeFileChooser({});
        InstallCurrentDataFilePath(previous_);
    }
    std::vector<std::string> ComboItems() {
        std::vector<std::string> items;
        ComboHandle combo = dialog_->combo(kStepCombo);
        for (int i = 0; i < combo.count(); ++i) items.push_back(combo.itemText(i));
        return items;
    }
    // A reference read from its three lines, as the data-file reader reads it.
    bool Read(CMVOfficeFile& file, const std::string& lines) {
        folder_.Write("reference.txt", lines);
        const int fd = ::open(folder_.File("reference.txt").c_str(), O_RDONLY);
        // The line reader keeps state between calls. It is reset before this file is read and
        // cleared before the descriptor is closed, so that no text left over from one file is
        // taken for part of another.
        ResetLineReader();
        const bool ok = file.ReadReference(fd, false);
        ReadLine(fd, "clearbuf");
        ::close(fd);
        return ok;
    }

    pellora::test::TempFolder folder_;
    Dialog* dialog_ = nullptr;
    std::function<std::string()> previous_;
    std::shared_ptr<RecordingMessageSink> sink_ = std::make_shared<RecordingMessageSink>();
    ScopedMessageSink scope_{sink_};
};

// Of the four time rows in dam.qnd, the one for step 7 ends in 0 and is not offered. Step 0 is
// left out too, which leaves 5 and 10.
TEST_F(OfficeFileDialogsTest, TheComboListsTheSavedStepsButTheInitialOnesAndShowsTheCurrentStep) {
    struct Case {
        const char* file;
        int select;  // -2: leave the current step alone
        std::vector<std::string> items;
        int shown;  // the selected item
    } cases[] = {
        {"dam.qnd", 10, {"5", "10"}, 1},
        {"dam.qnd", 0, {"5", "10"}, 0},  // step 0 is no item: the first is shown
        {"dam.qnd", -1, {"5", "10"}, 0},
        {"steady.qnd", 0, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " step " + std::to_string(c.select));
        CMVOfficeFile file;
        file.SetPath(folder_.File(c.file), true);
        // Choosing a step succeeds even when the combo will have no item for it, as with step 0 or
        // -1.
        EXPECT_TRUE(file.SelectStep(c.select));
        EXPECT_TRUE(FillDialogItems(file, *dialog_, kNameText, kStepCombo));
        EXPECT_EQ(dialog_->control(kNameText).text(), c.file);
        EXPECT_EQ(ComboItems(), c.items);
        // With no items, as for the steady-state file, nothing can be selected and the index is
        // -1.
        EXPECT_EQ(dialog_->combo(kStepCombo).currentIndex(), c.shown);
    }
}

TEST_F(OfficeFileDialogsTest, TheComboChoiceBecomesTheCurrentStep) {
    CMVOfficeFile dam;
    dam.SetPath(folder_.File("dam.qnd"), true);
    FillDialogItems(dam, *dialog_, kNameText, kStepCombo);
    ComboHandle combo = dialog_->combo(kStepCombo);
    // Index 1 is the second of the items 5 and 10, so the current step becomes 10.
    combo.setCurrentIndex(1);
    EXPECT_TRUE(SelectStepFromCombo(dam, &combo));
    EXPECT_EQ(dam.GetCurrentStep(), 10);
    // Nothing chosen: a file of several steps has none, a file of one step has it.
    combo.setCurrentIndex(-1);
    EXPECT_TRUE(SelectStepFromCombo(dam, &combo));
    EXPECT_EQ(dam.GetCurrentStep(), -1);
    CMVOfficeFile steady;
    steady.SetPath(folder_.File("steady.qnd"), true);
    // Filling from the steady-state file empties the combo, so nothing is selected in it. The step
    // 0 expected below comes from the file, which has just the one.
    FillDialogItems(steady, *dialog_, kNameText, kStepCombo);
    EXPECT_TRUE(SelectStepFromCombo(steady, &combo));
    EXPECT_EQ(steady.GetCurrentStep(), 0);
    // A file that has a step needs a combo to read the choice from, so a null one fails here,
    // while the empty reference below accepts it.
    EXPECT_FALSE(SelectStepFromCombo(steady, nullptr));
    // An empty reference has no steps to choose from.
    CMVOfficeFile none;
    EXPECT_TRUE(SelectStepFromCombo(none, nullptr));
    EXPECT_EQ(none.GetCurrentStep(), -1);
    // A step that is not among the items is refused.
    EXPECT_FALSE(SelectComboStep(combo, -1));
}

TEST_F(OfficeFileDialogsTest, AMissingFileShowsTheNameAndStepItWasReadWith) {
    CMVOfficeFile gone;
    // The three lines are the full path, the name to show and the step, each with leading blanks.
    // Nothing exists at that path, so the reference counts as missing.
    Read(gone, "   /old/place/gone.qnd\n   gone.qnd\n   7\n");
    ASSERT_TRUE(gone.IsMissing());
    FillDialogItems(gone, *dialog_, kNameText, kStepCombo);
    EXPECT_EQ(dialog_->control(kNameText).text(), "gone.qnd");
    // The steps of a missing file can't be read, so the list holds just the step saved in the
    // reference.
    EXPECT_EQ(ComboItems(), std::vector<std::string>{"7"});
    EXPECT_EQ(dialog_->combo(kStepCombo).currentIndex(), 0);
    ComboHandle combo = dialog_->combo(kStepCombo);
    // Taking the choice back succeeds without changing the reference, which keeps its saved step
    // 7.
    EXPECT_TRUE(SelectStepFromCombo(gone, &combo));
    EXPECT_TRUE(gone.IsMissing()) << "a missing file keeps what was read";
    EXPECT_EQ(gone.GetSavedStep(), 7);
}

TEST_F(OfficeFileDialogsTest, BrowseAsksForAFileOfTheProductAndShowsTheChoice) {
    std::vector<std::string> asked;
    std::string answer;
    // The chooser records what it was asked and returns the answer variable by reference to the
    // test, so assigning to it later changes the next reply. An empty answer counts as Cancel.
    InstallOfficeFileChooser(
        [&](QWidget*, const std::string& filter, const std::string& title, const std::string& initial) {
            asked = {filter, title, initial};
            return answer;
        });
    CMVOfficeFile file;
    file.SetPath(folder_.File("steady.qnd"), true);
    // An empty title is replaced by the default one, "Select a PELLORA file". The current path is
    // offered as the starting point.
    EXPECT_FALSE(BrowseAndShow(file, *dialog_, kNameText, kStepCombo, 64, ""));
    EXPECT_EQ(asked, (std::vector<std::string>{"PELLORA Files|*.qnz;*.qnd|", "Select a PELLORA file",
                                               folder_.File("steady.qnd")}));
    EXPECT_EQ(file.GetPath(), folder_.File("steady.qnd")) << "a cancelled choice changes nothing";
    // The dialog was never filled from this file, and a cancelled choice does not fill it either,
    // so the name is still empty.
    EXPECT_EQ(dialog_->control(kNameText).text(), "");

    answer = folder_.File("dam.qnd");
    EXPECT_TRUE(BrowseAndShow(file, *dialog_, kNameText, kStepCombo, 64, "Initial Conditions"));
    EXPECT_EQ(asked[1], "Initial Conditions");
    EXPECT_EQ(file.GetPath(), answer);
    EXPECT_EQ(dialog_->control(kNameText).text(), "dam.qnd");
    // A successful choice refills the step combo as well as the name, here with the steps of
    // dam.qnd.
    EXPECT_EQ(ComboItems(), (std::vector<std::string>{"5", "10"}));
}

TEST_F(OfficeFileDialogsTest, InitialConditionFilesShowTheirNamesOrNone) {
    // The files are passed in the order head, conductivity, pore pressure. The folder is cut off
    // after a slash or a backslash, so "C:\runs\dam.pwp" shows as "dam.pwp", and an empty path
    // shows the last argument.
    ShowInitialConditionFiles(*dialog_, "/runs/dam.qhin", "", "C:\\runs\\dam.pwp", "(none)");
    EXPECT_EQ(dialog_->control(kInitialHeadFileText).text(), "dam.qhin");
    EXPECT_EQ(dialog_->control(kInitialConductivityFileText).text(), "(none)");
    EXPECT_EQ(dialog_->control(kInitialPorePressureFileText).text(), "dam.pwp");
}

}  // namespace
