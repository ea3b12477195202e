// The Verify/Sort Data dialog opened from the Tools menu on a model, driven by its ids: the run's lines
// fill its list, Stop and closing end a run, and the buttons follow the run.

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/ui/DefineCommands.h"
#include "editor_ui/DefineWindowTestSupport.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"
#include "model/VerifyProgress.h"
#include "resources/define/DefineIds.h"

using namespace pellora::test;

namespace {

const char kCompleted[] = "Verification completed -- ";

struct Buttons {
    bool verifySort = false, stop = false, done = false;
};

Buttons Enabled(pellora::Dialog& dialog) {
    return {dialog.button(IDC_VERIFY_SORT).isEnabled(), dialog.button(IDC_VERIFY_STOP).isEnabled(),
            dialog.button(pellora::IDOK).isEnabled()};
}

std::vector<std::string> Containing(const std::vector<std::string>& lines, const std::string& part) {
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos) found.push_back(line);
    return found;
}

class VerifySortDialogTest : public DefineWindowTest {
protected:
    void TearDown() override {
        TheUndoRedo().Reset();
        DefineWindowTest::TearDown();
    }

    // Opens the dialog from the menu command, lets `duringRun` act on it at the run's first pause,
    // clicks Verify/Sort and reads the list; then `afterRun` acts and Done closes the dialog.
    void RunDialog(const std::function<void(pellora::Dialog&)>& duringRun,
                   const std::function<void(pellora::Dialog&)>& afterRun = {}) {
        bool seen = false;
        WhenDialogShows(
            IDD_VERIFY_SORT,
            [&](pellora::Dialog& dialog) {
                EXPECT_FALSE(dialog.button(IDC_VERIFY_STOP).isEnabled());
                if (duringRun)
                    QTimer::singleShot(0, &dialog, [&] {
                        running_ = Enabled(dialog);
                        duringRun(dialog);
                    });
                dialog.button(IDC_VERIFY_SORT).click();
                if (dialog.isEnded()) return;
                lines_ = dialog.list(IDC_VERIFY_LIST).items();
                after_ = Enabled(dialog);
                if (afterRun) afterRun(dialog);
                dialog.button(pellora::IDOK).click();
            },
            &seen);
        DefineOnCmdMsg(ID_TOOLS_VERIFY);
        ASSERT_TRUE(seen);
    }

    std::vector<std::string> lines_;
    Buttons running_, after_;
};

TEST_F(VerifySortDialogTest, AnExampleSortsAndVerifiesWithoutErrors) {
    ASSERT_TRUE(Open(std::string(PELLORA_EXAMPLES) + "/embankment.qnd"));
    sink_->Clear();  // the example has no page file: the note on opening says so
    const int undoBefore = TheUndoRedo().GetUndoCount();
    RunDialog({}, [](pellora::Dialog& dialog) {
        dialog.resize(dialog.width() + 120, dialog.height() + 80);  // the list grows with the dialog
        ProcessEvents();
        EXPECT_TRUE(dialog.savePng(std::string(PELLORA_TEST_OUTPUT) + "/define-verify-sort.png"));
    });
    ASSERT_FALSE(lines_.empty());
    EXPECT_EQ(lines_.front(), "Sorting Data Vertically:");
    EXPECT_EQ(Containing(lines_, "Verifying Data:").size(), 1u);
    EXPECT_EQ(lines_.back(), std::string(kCompleted) + "0 error(s) found.");
    EXPECT_TRUE(Containing(lines_, "ERROR").empty()) << Containing(lines_, "ERROR")[0];
    EXPECT_TRUE(after_.verifySort && after_.done && !after_.stop);
    EXPECT_EQ(TheUndoRedo().GetUndoCount(), undoBefore + 1) << "one undo step for the whole run";
    EXPECT_EQ(sink_->Count(), 0u);
}

TEST_F(VerifySortDialogTest, ANodeRepeatedInAnElementIsListedAndCounted) {
    ASSERT_TRUE(Open(std::string(PELLORA_EXAMPLES) + "/unsaturated-column.qnd"));
    ASSERT_GT(Model().elements.Count(), 0u);
    DefineElement& first = Model().elements[0];
    const int repeated = first.nodes[0];
    first.nodes[2] = repeated;
    RunDialog({});
    const std::vector<std::string> repeats = Containing(lines_, " is defined more than once in Element ");
    ASSERT_EQ(repeats.size(), 1u);
    EXPECT_EQ(repeats[0].rfind("   ERROR:  Node ", 0), 0u) << repeats[0];
    // Corrections ("-- changing...") are listed but not counted; nodes on flux sections are.
    const std::size_t errors = Containing(lines_, "ERROR:").size() -
                               Containing(lines_, "-- changing...").size() +
                               Containing(lines_, "WARNING:  Flux Section").size();
    EXPECT_EQ(lines_.back(), kCompleted + std::to_string(errors) + " error(s) found.");
}

TEST_F(VerifySortDialogTest, StopAndClosingEndTheRun) {
    ASSERT_TRUE(Open(std::string(PELLORA_EXAMPLES) + "/embankment.qnd"));
    RunDialog([](pellora::Dialog& dialog) { dialog.button(IDC_VERIFY_STOP).click(); });
    EXPECT_TRUE(running_.stop && !running_.verifySort && !running_.done) << "only Stop works during a run";
    ASSERT_FALSE(lines_.empty());
    EXPECT_EQ(lines_.back(), "Stopped.");
    EXPECT_TRUE(Containing(lines_, kCompleted).empty());
    EXPECT_TRUE(after_.verifySort && after_.done && !after_.stop);

    // Escape during a run stops it, and the dialog closes once the run has ended.
    lines_.clear();
    RunDialog([](pellora::Dialog& dialog) { dialog.sendCommand(pellora::IDCANCEL); });
    EXPECT_TRUE(lines_.empty()) << "the dialog closed after the run";
    EXPECT_EQ(VerifyStopRequested(), 0);
}

}  // namespace
