/*
 * Builds real dialogs from the shared test templates and checks their layout, notifications,
 * control handles, modal and modeless lifetimes, timers, cross-thread bridge and rendering. The
 * fixture installs the templates once; tests then create a dialog by id and act on it through the
 * handles that it gives out for its controls. Where events matter, a Recorder serves as the dialog
 * procedure: it logs an event first and then lets the test's handler answer it. Posted commands,
 * focus changes and the deletion of closed dialogs need the event loop, so the tests process
 * events between such an action and its check.
 */
#include "platform/qt/Dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <functional>
#include <thread>

#include "platform/core/Assert.h"
#include "platform/qt/ImageResources.h"
#include "platform_qt/DialogFixtures.h"
#include "support/QtTestApplication.h"

using namespace pellora;
using pellora::test::ProcessEvents;
using pellora::test::ProcessEventsUntil;

namespace {

// A dialog procedure that records what it receives and handles what the test says.
struct Recorder {
    // Events in order of arrival; each is added before the handler runs, so one whose handler ends
    // the dialog is still recorded.
    std::vector<DialogEvent> events;
    // May stay empty: every event is then answered with 0, which leaves it unhandled and lets the
    // dialog's default behaviour follow.
    std::function<long long(Dialog&, const DialogEvent&)> handle;

    // The returned procedure holds a pointer to this Recorder, so the Recorder must stay in place
    // and outlive the dialog, which still sends Destroy at its end.
    DialogProc Proc() {
        return [this](Dialog& d, const DialogEvent& e) -> long long {
            events.push_back(e);
            return handle ? handle(d, e) : 0;
        };
    }
    // Reduces the log to control notifications as pairs of id and kind. Init, Close, Timer and
    // Destroy are left out, so a test can compare the complete list.
    std::vector<std::pair<int, Notify>> Commands() const {
        std::vector<std::pair<int, Notify>> out;
        for (const DialogEvent& e : events)
            if (e.message == DialogMessage::Command) out.push_back({e.id, e.notify});
        return out;
    }
    void Clear() { events.clear(); }
};

class DialogTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, since installed templates stay registered from test to test.
    static void SetUpTestSuite() { ASSERT_TRUE(InstallResourceDocument(test::kTestDialogs)); }
    // Runs what a test left queued, so that it does not spill over into the next test.
    void TearDown() override { ProcessEvents(); }
};

}  // namespace

TEST_F(DialogTest, ControlsArePlacedAtTheTemplateRectanglesInDialogUnitsOfTheDialogFont) {
    Recorder recorder;
    Dialog* d = Dialog::Create(300, nullptr, recorder.Proc(), DialogMode::Modal, 42);
    ASSERT_NE(d, nullptr);
    QFontMetrics fm(d->font());
    int letters =
        fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The 52 letters divided by 26 give twice the average width, and adding 1 before halving
    // rounds to the nearest pixel. A total of 364 gives 14, then 15 / 2 = 7; a total of 390 gives
    // 15, then 16 / 2 = 8.
    QSize base((letters / 26 + 1) / 2, fm.height());
    EXPECT_EQ(d->baseUnits(), base);
    // Keeps the comparisons below from passing on a font without usable metrics, where everything
    // would come out as zero.
    EXPECT_GT(base.width(), 3);
    EXPECT_GT(base.height(), 8);
    // A horizontal dialog unit is a quarter of the base width, a vertical one an eighth of the
    // base height. With a base of 7 by 13, 220 by 160 units become 385 by 260 pixels.
    EXPECT_EQ(d->size(), QSize(qRound(220 * base.width() / 4.0), qRound(160 * base.height() / 8.0)));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Settings"));
    EXPECT_EQ(d->item(1001)->geometry(), d->mapDialogRect(50, 7, 100, 12));
    EXPECT_EQ(d->item(1)->geometry(), d->mapDialogRect(60, 140, 50, 14));
    // Four units across and eight down are exactly one base cell, so no rounding enters this
    // check.
    EXPECT_EQ(d->mapDialogRect(4, 8, 4, 8), QRect(base.width(), base.height(), base.width(), base.height()));
    // A combo's template height includes its dropped list; on screen it is one line high.
    EXPECT_EQ(d->item(202)->geometry().topLeft(), d->mapDialogRect(7, 115, 0, 0).topLeft());
    EXPECT_LT(d->item(202)->height(), d->mapDialogRect(0, 0, 0, 60).height());
    // The dialog's procedure got Init with the creation argument, before anything else.
    ASSERT_FALSE(recorder.events.empty());
    EXPECT_EQ(recorder.events[0].message, DialogMessage::Init);
    EXPECT_EQ(recorder.events[0].wParam, 42);
    EXPECT_EQ(static_cast<QPushButton*>(d->item(1))->isDefault(), true);
    EXPECT_EQ(d->control(1001).text(), "dam");
    // A label's mnemonic leads to the control that follows it; one with nothing to lead to loses its '&'.
    QLabel* nameLabel = nullptr;
    // QLabel's text keeps the ampersand, so the search has to include it.
    for (QLabel* label : d->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("&Name:")) nameLabel = label;
    ASSERT_NE(nameLabel, nullptr);
    EXPECT_EQ(nameLabel->buddy(), d->item(1001));
    delete d;
}

// A list's height is cut down until its inside holds a whole number of lines. With a base height
// of 13, the 95 units are 154 pixels; less a frame of 2 that leaves room for 11 lines, so the list
// becomes 11 * 13 + 2 = 145 pixels high.
TEST_F(DialogTest, ListsSnapToWholeLinesUnlessTheTemplateSaysNot) {
    Dialog* run = Dialog::Create(110, nullptr, nullptr, DialogMode::Modeless);
    auto* iterations = static_cast<QListWidget*>(run->item(185));
    int frame = 2 * iterations->frameWidth();
    int line = QFontMetrics(run->font()).height();
    QRect asDrawn = run->mapDialogRect(10, 20, 185, 95);
    EXPECT_EQ((iterations->height() - frame) % line, 0);
    EXPECT_LE(iterations->height(), asDrawn.height());
    // Less than one line may be lost: a list cut by more would also pass the two checks above.
    EXPECT_GT(iterations->height(), asDrawn.height() - line);
    Dialog* settings = Dialog::Create(300, nullptr, nullptr, DialogMode::Modal);
    // This list's template opts out of the snapping, so its rectangle is exactly the one drawn.
    EXPECT_EQ(settings->item(600)->geometry(), settings->mapDialogRect(110, 58, 100, 40));
    delete run;
    delete settings;
}

TEST_F(DialogTest, UserActionsNotifyTheProcedureAndChangesByCodeDoNot) {
    Recorder r;
    Dialog* d = Dialog::Create(300, nullptr, r.Proc(), DialogMode::Modal);
    for (const char* t : {"Head", "ZELMAR PWP"}) d->combo(202).append(t);
    for (const char* t : {"b", "a"}) d->list(600).append(t);
    d->list(600).setCurrentIndex(1);
    d->combo(202).setCurrentIndex(0);
    d->check(220).setChecked(true);
    // Filling, selecting and checking by code must stay silent; otherwise a procedure that sets up
    // its controls would be called back for its own changes.
    EXPECT_TRUE(r.Commands().empty());

    r.Clear();
    d->check(220).click();
    d->list(600).choose(0);
    // Row 0 is current here, so a double click on row 1 first reports the selection change and
    // then the double click, as two notifications.
    d->list(600).doubleClick(1);
    d->combo(202).choose(1);
    d->edit(1001).setText("levee");  // an edit reports every change of its text
    using P = std::pair<int, Notify>;
    EXPECT_EQ(r.Commands(), (std::vector<P>{{220, Notify::Clicked},
                                            {600, Notify::SelectionChange},
                                            {600, Notify::SelectionChange},
                                            {600, Notify::DoubleClicked},
                                            {202, Notify::SelectionChange},
                                            {1001, Notify::EditChange}}));
    // The box was checked by code above, so the one click cleared it.
    EXPECT_FALSE(d->check(220).isChecked());
    EXPECT_EQ(d->list(600).currentIndex(), 1);
    EXPECT_EQ(d->combo(202).currentIndex(), 1);
    EXPECT_EQ(d->combo(202).text(), "ZELMAR PWP");

    // Disabled controls take no user action.
    r.Clear();
    d->button(2).setEnabled(false);
    d->button(2).click();
    d->list(600).setEnabled(false);
    d->list(600).choose(0);
    EXPECT_TRUE(r.Commands().empty());
    delete d;
}

TEST_F(DialogTest, FocusChangesAreReported) {
    Recorder r;
    Dialog* d = Dialog::Create(300, nullptr, r.Proc(), DialogMode::Modal);
    d->show();
    QApplication::setActiveWindow(d);
    // Qt gives focus events only to widgets of the active window, and activation may arrive late,
    // so the test waits for it before moving the focus.
    ASSERT_TRUE(ProcessEventsUntil([&] { return d->isActiveWindow(); }));
    d->edit(1001).setFocus();
    ProcessEvents();
    // Drops the notifications from giving the first edit its focus; only the move to the second
    // one is compared.
    r.Clear();
    d->edit(1002).setFocus();
    ProcessEvents();
    EXPECT_TRUE(d->edit(1002).hasFocus());
    using P = std::pair<int, Notify>;
    // The control that loses the focus reports before the one that gains it.
    EXPECT_EQ(r.Commands(), (std::vector<P>{{1001, Notify::KillFocus}, {1002, Notify::SetFocus}}));
    delete d;
}

TEST_F(DialogTest, RadioButtonsGroupAsTheTemplateGroupsThem) {
    Dialog* d = Dialog::Create(300, nullptr, nullptr, DialogMode::Modal);
    // 401 and 402 form one group and 411 belongs to another, so both clicks can stand side by
    // side.
    d->check(401).click();
    d->check(411).click();
    EXPECT_TRUE(d->check(401).isChecked());
    EXPECT_TRUE(d->check(411).isChecked());
    d->check(402).click();
    EXPECT_FALSE(d->check(401).isChecked());
    EXPECT_TRUE(d->check(402).isChecked());
    EXPECT_TRUE(d->check(411).isChecked());  // the other group is untouched
    d->check(402).setChecked(false);         // code may leave a group with none checked
    EXPECT_FALSE(d->check(401).isChecked());
    EXPECT_FALSE(d->check(402).isChecked());
    d->check(401).setChecked(true);
    d->check(402).setChecked(true);  // setting a check by code touches that button only
    EXPECT_TRUE(d->check(401).isChecked());
    // Checks the third id and clears the others between the first two. Both buttons are checked at
    // this point, so the call has to clear 402 as well as leave 401 set.
    d->checkRadioButton(401, 402, 401);
    EXPECT_TRUE(d->check(401).isChecked());
    EXPECT_FALSE(d->check(402).isChecked());
    delete d;
}

// A handle on a control the template does not give the dialog, or on one of another kind, is a fault
// of the dialog's code: the test build stops at once and names both.
TEST_F(DialogTest, HandlesOnMissingControlsOrOtherKindsStopTheTestBuild) {
    // In this style the child process runs the test binary afresh instead of going on from a fork,
    // which matters once a process has more than one thread, as a Qt application may.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        // Each case also uses the handle it asks for, so the test holds whether the stop comes
        // when the handle is made or when it is first used.
        std::function<void(Dialog&)> ask;
        // Matched as a regular expression against what the dying process writes to its error
        // output.
        const char* said;
    } cases[] = {
        {[](Dialog& d) { d.list(999).count(); }, "dialog 300: a list handle on control 999, which the dialog does not have"},
        {[](Dialog& d) { d.edit(999).text(); }, "dialog 300: a edit handle on control 999, which the dialog does not have"},
        {[](Dialog& d) { d.list(1001).append("x"); }, "dialog 300: a list handle on control 1001, which is a edit"},
        {[](Dialog& d) { d.combo(600).count(); }, "dialog 300: a combo handle on control 600, which is a listbox"},
        {[](Dialog& d) { d.button(1001).click(); }, "dialog 300: a button handle on control 1001, which is a edit"},
        {[](Dialog& d) { d.check(1).isChecked(); }, "dialog 300: a check handle on control 1, which is a button"},
    };
    for (const auto& c : cases) {
        // Without active assertions nothing would die, so the cases are left out; the index checks
        // below still run, and the test is marked as skipped only at its end.
        if (!pellora::kAssertionsActive) break;
        EXPECT_DEATH(
            {
                Dialog* d = Dialog::Create(300, nullptr, nullptr, DialogMode::Modal);
                c.ask(*d);
            },
            c.said);
    }
    // Indices out of range are the data's business, not a wiring fault: they give empty results.
    Dialog* d = Dialog::Create(300, nullptr, nullptr, DialogMode::Modal);
    EXPECT_FALSE(d->hasItem(999));
    EXPECT_EQ(d->list(600).itemText(5), "");
    EXPECT_FALSE(d->list(600).remove(0));
    EXPECT_EQ(d->combo(202).itemText(-1), "");
    delete d;
    if (!pellora::kAssertionsActive) GTEST_SKIP() << "this build has no stops for handles that do not fit";
}

TEST_F(DialogTest, ListOperations) {
    Dialog* d = Dialog::Create(300, nullptr, nullptr, DialogMode::Modal);
    ListHandle sorted = d->list(600);
    for (const char* t : {"Clay", "sand", "Bedrock", "gravel", "clay"}) sorted.append(t);
    // Sorting ignores case: "Bedrock" stands before "Clay", and the two spellings of clay are
    // neighbours.
    EXPECT_EQ(sorted.items(), (std::vector<std::string>{"Bedrock", "Clay", "clay", "gravel", "sand"}));
    EXPECT_EQ(sorted.insert(0, "zzz"), 0);  // insert does not sort
    EXPECT_EQ(sorted.itemText(0), "zzz");
    // Index -1 means the end. The list holds six items after "zzz" went in at 0, so the new one
    // gets index 6.
    EXPECT_EQ(sorted.insert(-1, "end"), 6);
    // A value beyond 32 bits shows that item data is not cut to an int.
    sorted.setItemData(2, 7000000000LL);
    EXPECT_EQ(sorted.itemData(2), 7000000000LL);
    // Matches the start of an item without regard to case. The list is now zzz, Bedrock, Clay,
    // clay, gravel, sand, end. A second argument is the index after which the search begins: from
    // 2 it finds 3, and from 3 it runs past the end and comes round to 2.
    EXPECT_EQ(sorted.find("CL"), 2);
    EXPECT_EQ(sorted.find("cl", 2), 3);
    EXPECT_EQ(sorted.find("cl", 3), 2);  // wraps
    EXPECT_EQ(sorted.findExact("GRAVEL"), 4);
    EXPECT_EQ(sorted.find("x"), -1);
    EXPECT_EQ(sorted.currentIndex(), -1);
    sorted.setCurrentIndex(4);
    EXPECT_EQ(sorted.currentIndex(), 4);
    // -1 clears the selection, and is also what currentIndex gives when nothing is selected.
    sorted.setCurrentIndex(-1);
    EXPECT_EQ(sorted.currentIndex(), -1);
    EXPECT_TRUE(sorted.remove(0));
    EXPECT_EQ(sorted.count(), 6);
    sorted.clear();
    EXPECT_EQ(sorted.count(), 0);

    ListHandle multi = d->list(601);
    for (const char* t : {"1", "2", "3", "4"}) multi.append(t);
    multi.setSelected(1, true);
    multi.setSelected(3, true);
    EXPECT_EQ(multi.selectedIndices(), (std::vector<int>{1, 3}));
    multi.choose(1);  // a click toggles an item of a multiple-selection list
    EXPECT_EQ(multi.selectedIndices(), (std::vector<int>{3}));
    // Index -1 addresses all items at once.
    multi.setSelected(-1, true);
    EXPECT_EQ(multi.selectedIndices(), (std::vector<int>{0, 1, 2, 3}));
    // The ends may come in either order: 2 and 1 cover items 1 and 2, which leaves 0 and 3
    // selected.
    multi.setSelectedRange(2, 1, false);
    EXPECT_EQ(multi.selectedIndices(), (std::vector<int>{0, 3}));
    delete d;
}

TEST_F(DialogTest, ListTopIndexScrollsLinesIntoView) {
    Dialog* d = Dialog::Create(110, nullptr, nullptr, DialogMode::Modeless);
    // The list is shown and events are processed before scrolling, so that it has its final size
    // and scroll range.
    d->show();
    ListHandle list = d->list(185);
    for (int i = 0; i < 100; ++i) list.append(std::to_string(i) + "\t0\t1\t1.0e-3");
    ProcessEvents();
    EXPECT_EQ(list.topIndex(), 0);
    list.setTopIndex(99);
    ProcessEvents();
    // The last line cannot come to the top, because scrolling stops once it is visible at the
    // bottom. At 95 units, with 8 to a line, about 11 lines fit, so the top index ends near 89;
    // the bound of 80 leaves slack for other fonts.
    EXPECT_GT(list.topIndex(), 80);  // as far as the last line allows
    list.setTopIndex(40);
    ProcessEvents();
    EXPECT_EQ(list.topIndex(), 40);
    delete d;
}

TEST_F(DialogTest, CombosStartWithNothingChosenAndSortWhenAsked) {
    Dialog* d = Dialog::Create(300, nullptr, nullptr, DialogMode::Modal);
    ComboHandle types = d->combo(202);
    types.append("Head");
    types.append("ZELMAR PWP");
    // A plain QComboBox selects the first item added to an empty list; here the choice must stay
    // open until somebody makes it.
    EXPECT_EQ(types.currentIndex(), -1);
    types.setCurrentIndex(1);
    EXPECT_EQ(types.text(), "ZELMAR PWP");
    types.setItemData(1, 5);
    EXPECT_EQ(types.itemData(1), 5);
    EXPECT_EQ(types.findExact("head"), 0);
    ComboHandle sorted = d->combo(203);
    for (const char* t : {"m", "ft", "cm"}) sorted.append(t);
    EXPECT_EQ(sorted.itemText(0), "cm");
    EXPECT_EQ(sorted.itemText(2), "m");
    // "mm" is not among the items, so the text has to come from the edit part and not from a
    // selected entry.
    sorted.setText("mm");  // the edit part of a drop-down combo
    EXPECT_EQ(sorted.text(), "mm");
    delete d;
}

TEST_F(DialogTest, EditsSelectionLimitAndMultipleLines) {
    Dialog* d = Dialog::Create(300, nullptr, nullptr, DialogMode::Modal);
    EditHandle name = d->edit(1001);
    name.setText("upstream dam");
    // An end of -1 stands for the end of the text.
    name.setSelection(0, -1);
    EXPECT_EQ(name.selectedText(), "upstream dam");
    // Positions count from 0 and the end is exclusive: "upstream " takes nine characters, so 9 to
    // 12 covers "dam".
    name.setSelection(9, 12);
    EXPECT_EQ(name.selectionStart(), 9);
    EXPECT_EQ(name.selectionEnd(), 12);
    // The limit holds for text set by code too: of eight letters the first four remain.
    name.setLimit(4);
    name.setText("abcdefgh");
    EXPECT_EQ(name.text(), "abcd");
    EditHandle notes = d->edit(1003);
    notes.setText("line one\r\nline two");
    EXPECT_EQ(notes.text(), "line one\nline two");
    notes.selectAll();
    // The line break counts as one character: 8 + 1 + 8 = 17. A carriage return that was kept
    // would make it 18.
    EXPECT_EQ(notes.selectionEnd(), 17);
    delete d;
}

TEST_F(DialogTest, ModalDialogRunsUntilEndAndOkCancelEndItWhenUnhandled) {
    // The procedure ends the dialog with its own code.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->edit(1001).setText("levee");
        d->button(1).click();
    });
    std::string stored;
    int result = Dialog::RunModal(300, nullptr, [&](Dialog& d, const DialogEvent& e) -> long long {
        if (e.message == DialogMessage::Command && e.id == IDOK) {
            // RunModal hands back only a number, so the procedure has to carry the text out while
            // the dialog and its edit still exist.
            stored = d.edit(1001).text();
            d.end(5);
            // Nonzero marks the command as handled, so the result stays the 5 given to end and not
            // the default for OK.
            return 1;
        }
        return 0;
    });
    EXPECT_EQ(result, 5);
    EXPECT_EQ(stored, "levee");

    // Left unhandled, Cancel (and the Escape key) end a modal dialog with IDCANCEL.
    QTimer::singleShot(
        0, [] { qobject_cast<Dialog*>(QApplication::activeModalWidget())->button(IDCANCEL).click(); });
    // With no procedure at all, the button's id becomes the result.
    EXPECT_EQ(Dialog::RunModal(300, nullptr, nullptr), IDCANCEL);
    QTimer::singleShot(0, [] {
        QWidget* d = QApplication::activeModalWidget();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(d, &escape);
    });
    EXPECT_EQ(Dialog::RunModal(300, nullptr, nullptr), IDCANCEL);

    // A dialog that ends itself in Init never runs; an unknown template is reported.
    Recorder r;
    r.handle = [](Dialog& d, const DialogEvent& e) -> long long {
        if (e.message == DialogMessage::Init) d.end(IDCANCEL);
        return 0;
    };
    EXPECT_EQ(Dialog::RunModal(300, nullptr, r.Proc()), IDCANCEL);
    // Even a dialog that never ran gets Destroy as its last event, so what a procedure set up in
    // Init can be released there.
    EXPECT_EQ(r.events.back().message, DialogMessage::Destroy);
    auto sink = std::make_shared<RecordingMessageSink>();
    ScopedMessageSink scope(sink);
    // -1 tells a dialog that could not be created from one that the user ended.
    EXPECT_EQ(Dialog::RunModal(9999, nullptr, nullptr), -1);
    EXPECT_EQ(sink->Texts(), (std::vector<std::string>{"Cannot find dialog 9999."}));
}

// The window that owns a modal dialog may go while the dialog runs (a peer program's request closes
// it): the dialog goes with it and its run ends as cancelled.
TEST_F(DialogTest, ModalDialogWhoseOwnerGoesWhileItRunsEndsCancelled) {
    auto* owner = new QWidget;
    owner->show();
    // The timer deletes the owner from inside the dialog's loop, so RunModal has to notice that
    // its dialog is gone and must not touch it afterwards. The test itself no longer owns the
    // pointer.
    QTimer::singleShot(0, [owner] { delete owner; });
    EXPECT_EQ(Dialog::RunModal(300, owner, nullptr), IDCANCEL);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(DialogTest, ClosingAsksTheProcedureFirst) {
    Recorder keep;
    keep.handle = [](Dialog&, const DialogEvent& e) -> long long {
        // A nonzero answer to Close means that the procedure has dealt with it, and the dialog
        // stays open.
        return e.message == DialogMessage::Close;
    };
    Dialog* kept = Dialog::CreateModeless(300, nullptr, keep.Proc());
    kept->close();
    ProcessEvents();
    EXPECT_FALSE(kept->isDisposed());
    EXPECT_TRUE(kept->isVisible());

    Recorder leave;
    // The dialog is deleted by its own closing, so the test watches it through a QPointer, which
    // turns null when that happens.
    QPointer<Dialog> closed = Dialog::CreateModeless(300, nullptr, leave.Proc());
    closed->close();
    // Init is at index 0, so Close comes directly after it. Left unhandled, it turns into a click
    // on Cancel, and only when that too is unhandled does the dialog go, with Destroy as the last
    // event.
    EXPECT_EQ(leave.events[1].message, DialogMessage::Close);
    EXPECT_EQ(leave.Commands(), (std::vector<std::pair<int, Notify>>{{IDCANCEL, Notify::Clicked}}));
    EXPECT_EQ(leave.events.back().message, DialogMessage::Destroy);
    ProcessEvents();
    EXPECT_TRUE(closed.isNull());
    kept->dispose();
}

TEST_F(DialogTest, AChildDialogFillsItsParentAndTakesCommandsFromCodeAndTimers) {
    QWidget main;
    Recorder r;
    // Each branch returns something different, so the checks on sendCommand and sendPrivate also
    // prove that the procedure's answer reaches the caller.
    r.handle = [](Dialog& d, const DialogEvent& e) -> long long {
        if (e.message == DialogMessage::Command && e.id == 256) {
            d.list(185).append(e.text);
            return d.list(185).count();
        }
        if (e.message == DialogMessage::Private && e.id == 10064) return e.wParam + e.lParam;
        return e.message == DialogMessage::Timer;
    };
    Dialog* d = Dialog::CreateModeless(110, &main, r.Proc());
    EXPECT_EQ(d->parentWidget(), &main);
    EXPECT_FALSE(d->isWindow());
    EXPECT_EQ(d->pos(), QPoint(0, 0));
    EXPECT_EQ(d->sendCommand(256, 0, "Solving..."), 1);
    d->postCommand(256, 0, "queued");
    // A sent command has run by the time the call returns, a posted one waits for the event loop:
    // the list still holds one line here and two after ProcessEvents.
    EXPECT_EQ(d->list(185).count(), 1);
    EXPECT_EQ(d->sendPrivate(10064, 3, 4), 7);
    ProcessEvents();
    EXPECT_EQ(d->list(185).items(), (std::vector<std::string>{"Solving...", "queued"}));

    int ticks = 0;
    // A timer without a function of its own arrives at the procedure as a Timer event; one with a
    // function calls that instead.
    d->setTimer(209, 5);
    d->setTimer(210, 5, [&](Dialog& dialog, int id) {
        // Stops the timer from within its own callback, so ticks stays at 2 however long events go
        // on being processed.
        if (++ticks == 2) dialog.stopTimer(id);
    });
    ASSERT_TRUE(ProcessEventsUntil([&] { return ticks == 2; }));
    int timerEvents = 0;
    for (const DialogEvent& e : r.events) timerEvents += e.message == DialogMessage::Timer && e.id == 209;
    EXPECT_GT(timerEvents, 0);
    EXPECT_FALSE(d->isTimerRunning(210));
    EXPECT_TRUE(d->isTimerRunning(209));
    d->dispose();
    // Disposing stops the timers at once, before any further events are processed.
    EXPECT_FALSE(d->isTimerRunning(209));
}

TEST_F(DialogTest, AWorkerSendsLinesThroughTheBridgeUntilTheDialogIsGone) {
    Recorder r;
    r.handle = [](Dialog& d, const DialogEvent& e) -> long long {
        // Ids below 256 are the ordinary notifications of the dialog's controls, and these must
        // not add lines.
        if (e.message != DialogMessage::Command || e.id < 256) return 0;
        d.list(e.id == 256 ? 185 : 192).append(e.text);
        return 1;
    };
    Dialog* d = Dialog::CreateModeless(110, nullptr, r.Proc());
    // Shared ownership lets the worker keep the bridge after the dialog has gone.
    std::shared_ptr<UiBridge> bridge = d->bridge();
    std::atomic<bool> done{false};
    // Written only by the worker and read only after join, so it needs no lock.
    std::vector<long long> answers;
    std::thread worker([&] {
        for (int i = 1; i <= 20; ++i)
            answers.push_back(bridge->Send(256, 0, std::to_string(i) + "\t1\t1\t0.5"));
        answers.push_back(bridge->Send(260, 0, "1.25e-04"));
        done = true;
    });
    // The procedure runs on this thread, so events must be processed while the worker sends.
    // Joining first would leave the worker waiting for answers that nobody gives.
    ASSERT_TRUE(ProcessEventsUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(d->list(185).count(), 20);
    EXPECT_EQ(d->list(185).itemText(19), "20\t1\t1\t0.5");
    EXPECT_EQ(d->list(192).items(), (std::vector<std::string>{"1.25e-04"}));
    // Twenty lines and the one with id 260 make 21 sends, each answered with the procedure's 1.
    EXPECT_EQ(answers, std::vector<long long>(21, 1));

    d->dispose();
    ProcessEvents();
    long long late = -1;
    // This thread is blocked in join and processes no events, so Send has to see by itself that
    // the dialog is gone and return 0 without waiting. Starting from -1 shows that the 0 really
    // came from Send.
    std::thread([&] { late = bridge->Send(256, 0, "too late"); }).join();
    EXPECT_EQ(late, 0);
}

TEST_F(DialogTest, ScreenshotShowsTheRunDialogWithItsLines) {
    QImage running(20, 20, QImage::Format_ARGB32);
    running.fill(QColor(200, 30, 30));
    // Registered under the name that control 1002 refers to, so that the icon has a picture to
    // show.
    RegisterImageResource(QStringLiteral("PELLORA2_RUNNING2"), running);
    Dialog* d = Dialog::Create(110, nullptr, nullptr, DialogMode::Modeless);
    d->list(185).setTabStops({30, 60, 120});
    for (int i = 1; i <= 12; ++i)
        d->list(185).append(std::to_string(i / 4 + 1) + "\t0\t" + std::to_string(i) + "\t" +
                            std::to_string(1.0 / (i * i)));
    d->list(192).append("1.2345e-05");
    d->label(158).setText("dam.qnd");
    EXPECT_EQ(d->label(1002).image(), "PELLORA2_RUNNING2");
    QImage image = d->renderImage();
    // The image is measured in device pixels and the dialog in logical ones, so the ratio is
    // divided out first.
    EXPECT_EQ(image.size() / image.devicePixelRatio(), d->size());
    // The list's area holds drawn text: dark pixels on its light background.
    QRect listArea = d->item(185)->geometry().adjusted(4, 4, -4, -4);
    int dark = 0;
    for (int y = listArea.top(); y < listArea.bottom(); ++y)
        for (int x = listArea.left(); x < listArea.right(); ++x) dark += qGray(image.pixel(x, y)) < 100;
    EXPECT_GT(dark, 200);
    // The icon shows its image.
    QPoint icon = d->item(1002)->geometry().topLeft() + QPoint(5, 5);
    // The picture is one flat colour, so any point inside the icon gives the same value, even if
    // the image was scaled.
    EXPECT_EQ(QColor(image.pixel(icon)), QColor(200, 30, 30));
    std::string path = std::string(PELLORA_TEST_OUTPUT) + "/run_dialog_110.png";
    EXPECT_TRUE(d->savePng(path));
    delete d;
}
