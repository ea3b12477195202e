// What the dialog host builds beyond plain controls: resizable dialogs with anchored controls, drop-down
// lists of a sensible length, static texts that keep to their lines, edits that turn or limit what is
// typed, the help of the caption's button and F1, custom controls made by a factory, tab pages from child
// templates, spin buttons, list views, and a dialog font that follows the desktop's.

#include "platform/qt/Dialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWhatsThis>

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Assert.h"
#include "support/QtTestApplication.h"

using namespace pellora;
using pellora::test::ProcessEvents;
using pellora::test::ProcessEventsUntil;

namespace {

constexpr const char* kHostDialogs = R"JSON({
  "dialogs": [
    { "id": 960, "caption": "Verify", "size": [200, 120], "style": ["caption", "sysmenu", "resizable"],
      "minimum": [150, 90],
      "anchors": [[10, 0, 0, 2, 3], [1, 2, 3, 2, 3], [11, 2, 1, 2, 1], [12, 0, 3, 0, 3], [99, 2, 3, 2, 3]],
      "controls": [
        { "kind": "listbox", "id": 10, "rect": [5, 5, 140, 80], "style": ["border", "nointegral"] },
        { "kind": "button", "id": 11, "text": "Sort", "rect": [150, 5, 45, 14] },
        { "kind": "static", "id": 12, "text": "Nodes: 12", "rect": [5, 95, 100, 8] },
        { "kind": "button", "id": 1, "text": "OK", "rect": [150, 100, 45, 14], "style": ["default"] }
      ] },
    { "id": 961, "caption": "Texts", "size": [200, 120], "style": ["caption"],
      "controls": [
        { "kind": "combo", "id": 20, "rect": [5, 5, 80, 60], "style": ["droplist", "vscroll"] },
        { "kind": "combo", "id": 21, "rect": [90, 5, 80, 4000], "style": ["droplist", "vscroll"] },
        { "kind": "static", "id": 22, "text": "A long text that never fits in its narrow rectangle", "rect": [5, 25, 60, 8] },
        { "kind": "static", "id": 23, "text": "A long text that wraps onto the lines below it", "rect": [5, 35, 60, 24] },
        { "kind": "static", "id": 24, "text": "A long text kept on one line", "rect": [5, 60, 60, 24], "style": ["nowrap"] },
        { "kind": "edit", "id": 30, "rect": [70, 25, 60, 12], "style": ["uppercase", "autohscroll"] },
        { "kind": "edit", "id": 31, "rect": [70, 40, 60, 12], "style": ["lowercase", "autohscroll"] },
        { "kind": "edit", "id": 32, "rect": [70, 55, 60, 12], "style": ["number", "autohscroll"] },
        { "kind": "edit", "id": 33, "rect": [70, 70, 30, 12] },
        { "kind": "edit", "id": 34, "rect": [70, 85, 30, 12], "style": ["autohscroll"] },
        { "kind": "edit", "id": 35, "rect": [135, 25, 60, 30], "style": ["multiline", "uppercase"] }
      ] },
    { "id": 962, "caption": "Options", "size": [200, 140], "style": ["caption", "sysmenu", "contexthelp"], "help": 22102,
      "controls": [
        { "kind": "tabs", "id": 70, "text": "First|", "rect": [5, 5, 190, 60], "pages": [971, 972] },
        { "kind": "custom", "id": 75, "class": "ColourSample", "rect": [5, 70, 30, 12], "style": ["border"] },
        { "kind": "spin", "id": 80, "rect": [40, 70, 40, 12] },
        { "kind": "spin", "id": 81, "rect": [85, 70, 40, 12], "style": ["readonly"] },
        { "kind": "listview", "id": 90, "text": "Step|Time", "rect": [5, 85, 190, 35] },
        { "kind": "button", "id": 1, "text": "OK", "rect": [90, 122, 50, 14], "style": ["default"] },
        { "kind": "button", "id": 2, "text": "Cancel", "rect": [145, 122, 50, 14] }
      ] },
    { "id": 963, "caption": "Other", "size": [100, 40], "style": ["caption", "contexthelp"],
      "controls": [ { "kind": "button", "id": 2, "text": "Cancel", "rect": [45, 20, 50, 14] } ] },
    { "id": 964, "caption": "Tall", "size": [200, 500], "style": ["caption", "sysmenu"],
      "controls": [
        { "kind": "listbox", "id": 10, "rect": [5, 5, 190, 470], "style": ["border"] },
        { "kind": "button", "id": 1, "text": "Done", "rect": [145, 480, 50, 14], "style": ["default"] }
      ] },
    { "id": 965, "caption": "Wide", "size": [600, 60], "style": ["caption", "sysmenu", "resizable"],
      "controls": [ { "kind": "button", "id": 1, "text": "Done", "rect": [545, 40, 50, 14] } ] },
    { "id": 966, "caption": "Files", "size": [200, 100], "style": ["caption"],
      "controls": [
        { "kind": "listview", "id": 90, "text": "Elapsed Time Since The Start|Name|Size", "rect": [5, 5, 190, 90] }
      ] },
    { "id": 971, "caption": "First page", "size": [180, 40], "style": ["child"],
      "controls": [ { "kind": "edit", "id": 710, "rect": [5, 5, 80, 12], "style": ["autohscroll"] } ] },
    { "id": 972, "caption": "Second page", "size": [180, 40], "style": ["child"],
      "controls": [ { "kind": "check", "id": 720, "text": "&Keep", "rect": [5, 5, 80, 10] } ] }
  ]
})JSON";

// A colour sample as the programs draw them: a frame whose click tells the dialog.
class ColourSample : public QFrame {
public:
    ColourSample(QWidget* parent, std::function<void(Notify)> notify)
        : QFrame(parent), notify_(std::move(notify)) {}

protected:
    void mousePressEvent(QMouseEvent*) override { notify_(Notify::Clicked); }
    void mouseDoubleClickEvent(QMouseEvent*) override { notify_(Notify::DoubleClicked); }

private:
    std::function<void(Notify)> notify_;
};

struct Commands {
    std::vector<std::pair<int, Notify>> seen;
    DialogProc Proc() {
        return [this](Dialog&, const DialogEvent& e) -> long long {
            if (e.message == DialogMessage::Command) seen.push_back({e.id, e.notify});
            return 0;
        };
    }
};

class DialogHostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(InstallResourceDocument(kHostDialogs));
        RegisterCustomControl(
            "ColourSample", [](QWidget* parent, const ControlTemplate&, std::function<void(Notify)> notify) {
                return new ColourSample(parent, std::move(notify));
            });
    }
    void TearDown() override {
        Dialog::ForgetRememberedPlacements();
        ProcessEvents();
    }

    static void Type(QWidget* w, const QString& text) {
        for (QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(w, &press);
        }
    }

    static bool Activate(QWidget* w) {
        w->show();
        w->activateWindow();
        return ProcessEventsUntil([w] { return w->isActiveWindow(); }, 2000);
    }
};

}  // namespace

// A corner button follows both edges, a list grows with the dialog, a column of buttons keeps to the
// right edge and a row of texts to the bottom; a row for a control the dialog lacks is passed over.
TEST_F(DialogHostTest, AResizableDialogMovesItsAnchoredSidesAndKeepsItsMinimum) {
    std::unique_ptr<Dialog> d(Dialog::Create(960, nullptr, nullptr, DialogMode::Modeless));
    d->show();
    ProcessEvents();
    EXPECT_TRUE(d->isSizeGripEnabled());
    const QRect list = d->item(10)->geometry(), sort = d->item(11)->geometry(),
                text = d->item(12)->geometry(), ok = d->item(1)->geometry();
    EXPECT_EQ(ok, d->mapDialogRect(150, 100, 45, 14));

    d->resize(d->size() + QSize(100, 50));
    ProcessEvents();
    EXPECT_EQ(d->item(10)->geometry(), list.adjusted(0, 0, 100, 50));
    EXPECT_EQ(d->item(11)->geometry(), sort.translated(100, 0));
    EXPECT_EQ(d->item(12)->geometry(), text.translated(0, 50));
    EXPECT_EQ(d->item(1)->geometry(), ok.translated(100, 50));

    // Never smaller than the template's minimum.
    d->resize(10, 10);
    ProcessEvents();
    EXPECT_EQ(d->size(), d->mapDialogRect(0, 0, 150, 90).size());
    EXPECT_EQ(d->item(1)->geometry(), ok.translated(d->width() - d->mapDialogRect(0, 0, 200, 0).width(),
                                                    d->height() - d->mapDialogRect(0, 0, 0, 120).height()));
}

// Enlarged by 100 by 50 and closed, it opens again at that size and place for the rest of the run, its
// corner button 100 pixels further right and 50 further down than the template puts it.
TEST_F(DialogHostTest, AResizableDialogOpensAgainWhereItWasLastLeft) {
    Dialog* first = Dialog::CreateModeless(960, nullptr, nullptr);
    ProcessEvents();
    const QSize templateSize = first->size();
    const QRect ok = first->item(1)->geometry();
    first->resize(templateSize + QSize(100, 50));
    first->move(first->pos() + QPoint(30, 20));
    ProcessEvents();
    const QPoint leftAt = first->pos();
    first->close();  // closing unhandled disposes a modeless dialog
    ProcessEvents();

    std::unique_ptr<Dialog> again(Dialog::Create(960, nullptr, nullptr, DialogMode::Modeless));
    again->show();
    ProcessEvents();
    EXPECT_EQ(again->size(), templateSize + QSize(100, 50));
    EXPECT_EQ(again->pos(), leftAt);
    EXPECT_EQ(again->item(1)->geometry(), ok.translated(100, 50));

    // A new run of the program opens it as the template says.
    again.reset();
    Dialog::ForgetRememberedPlacements();
    std::unique_ptr<Dialog> fresh(Dialog::Create(960, nullptr, nullptr, DialogMode::Modeless));
    fresh->show();
    ProcessEvents();
    EXPECT_EQ(fresh->size(), templateSize);
}

TEST_F(DialogHostTest, ADropDownListShowsWhatItsTemplateAllowsButNeverFillsTheScreen) {
    std::unique_ptr<Dialog> d(Dialog::Create(961, nullptr, nullptr, DialogMode::Modeless));
    auto* small = qobject_cast<QComboBox*>(d->item(20));
    auto* huge = qobject_cast<QComboBox*>(d->item(21));
    const int line = QFontMetrics(d->font()).height();
    // The template's height holds the closed combo and its list.
    EXPECT_EQ(small->maxVisibleItems(), (d->mapDialogRect(0, 0, 0, 60).height() - small->height()) / line);
    EXPECT_GE(small->maxVisibleItems(), 3);
    EXPECT_EQ(huge->height(), small->height());
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().height();
    EXPECT_LE(huge->maxVisibleItems() * line, screen / 2);
    EXPECT_GT(huge->maxVisibleItems() * line, screen / 2 - line);

    // Dropped down with many items, the list is at most half the screen high.
    for (int i = 0; i < 500; ++i) d->combo(21).append("Item " + std::to_string(i));
    d->show();
    ProcessEvents();
    huge->showPopup();
    ProcessEvents();
    ASSERT_TRUE(huge->view()->isVisible());
    EXPECT_LE(huge->view()->window()->height(), screen / 2 + 2 * line);
    huge->hidePopup();
}

TEST_F(DialogHostTest, StaticTextsOneLineHighStayOnTheirLine) {
    std::unique_ptr<Dialog> d(Dialog::Create(961, nullptr, nullptr, DialogMode::Modeless));
    const struct {
        int id;
        bool wraps;
    } cases[] = {{22, false}, {23, true}, {24, false}};
    for (const auto& c : cases) {
        auto* label = qobject_cast<QLabel*>(d->item(c.id));
        EXPECT_EQ(label->wordWrap(), c.wraps) << c.id;
        // What is cut off is the end of the line, never a second line squeezed in.
        if (!c.wraps) {
            EXPECT_EQ(label->sizeHint().height(), label->fontMetrics().height() + 2 * label->frameWidth())
                << c.id;
        }
    }
}

// Typed text, as the user types it: upper- and lower-case edits turn it, number edits take digits only,
// and an edit without "autohscroll" takes no more than it can show.
TEST_F(DialogHostTest, EditsTurnOrRefuseWhatIsTypedAsTheirTemplateSays) {
    std::unique_ptr<Dialog> d(Dialog::Create(961, nullptr, nullptr, DialogMode::Modeless));
    d->show();
    ProcessEvents();
    const struct {
        int id;
        QString typed;
        std::string kept;
    } cases[] = {
        {30, "Node 12a", "NODE 12A"},
        {31, "Node 12A", "node 12a"},
        {32, "1a2-3", "123"},
    };
    for (const auto& c : cases) {
        Type(d->item(c.id), c.typed);
        EXPECT_EQ(d->edit(c.id).text(), c.kept) << c.id;
    }
    // A multi-line edit turns pasted text too, keeping the cursor where it was.
    auto* multi = qobject_cast<QPlainTextEdit*>(d->item(35));
    multi->insertPlainText("line one\nline two");
    EXPECT_EQ(d->edit(35).text(), "LINE ONE\nLINE TWO");
    EXPECT_EQ(multi->textCursor().position(), 17);

    const QString many(60, QLatin1Char('W'));
    Type(d->item(33), many);
    Type(d->item(34), many);
    auto* narrow = qobject_cast<QLineEdit*>(d->item(33));
    const std::string kept = d->edit(33).text();
    EXPECT_GT(kept.size(), 0u);
    EXPECT_LT(kept.size(), 60u);
    EXPECT_LE(narrow->fontMetrics().horizontalAdvance(QString::fromStdString(kept)), narrow->width());
    EXPECT_EQ(d->edit(34).text(), many.toStdString());
    // Code may set any text: the limit is the user's.
    d->edit(33).setText(many.toStdString());
    EXPECT_EQ(d->edit(33).text(), many.toStdString());
}

// F1 and the caption's help button open the help of the template's help id; a procedure that handles
// Help itself is asked first. Only the dialog whose button was pressed (the active one) answers.
TEST_F(DialogHostTest, TheCaptionsHelpButtonAndF1OpenTheDialogsHelp) {
    std::vector<int> opened;
    DialogHelpHandler previous = InstallDialogHelpHandler([&](int id) { opened.push_back(id); });
    std::unique_ptr<Dialog> other(Dialog::Create(963, nullptr, nullptr, DialogMode::Modeless));
    other->show();
    std::unique_ptr<Dialog> d(Dialog::Create(962, nullptr, nullptr, DialogMode::Modeless));
    ASSERT_TRUE(Activate(d.get()));

    QWhatsThis::enterWhatsThisMode();
    ProcessEvents();
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());  // no question-mark pointer left behind
    ASSERT_EQ(opened, std::vector<int>{22102});

    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(d.get(), &f1);
    EXPECT_EQ(opened, (std::vector<int>{22102, 22102}));

    // Without a help id of its own, a dialog's help is that of its template id.
    ASSERT_TRUE(Activate(other.get()));
    QWhatsThis::enterWhatsThisMode();
    ProcessEvents();
    EXPECT_EQ(opened.back(), 963);
    EXPECT_EQ(opened.size(), 3u);

    int handled = 0;
    std::unique_ptr<Dialog> own(Dialog::Create(
        962, nullptr,
        [&](Dialog&, const DialogEvent& e) -> long long {
            if (e.message != DialogMessage::Help) return 0;
            ++handled;
            return 1;
        },
        DialogMode::Modeless));
    own->requestHelp();
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(opened.size(), 3u);
    InstallDialogHelpHandler(previous);
}

TEST_F(DialogHostTest, ACustomControlIsMadeByItsFactoryAndTellsTheProcedure) {
    Commands commands;
    std::unique_ptr<Dialog> d(Dialog::Create(962, nullptr, commands.Proc(), DialogMode::Modeless));
    auto* sample = d->custom<QFrame>(75);
    ASSERT_NE(sample, nullptr);
    EXPECT_NE(dynamic_cast<ColourSample*>(sample), nullptr);
    EXPECT_EQ(sample->geometry(), d->mapDialogRect(5, 70, 30, 12));
    EXPECT_EQ(sample->frameShape(), QFrame::Box);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(sample, &press);
    ASSERT_EQ(commands.seen.size(), 1u);
    EXPECT_EQ(commands.seen[0], std::make_pair(75, Notify::Clicked));

    // A template naming a class without a factory is a fault of the program, stopped in the test build.
    if (!pellora::kAssertionsActive) GTEST_SKIP() << "this build has no stop for a control without a factory";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DialogTemplate unknown = *FindDialogTemplate(962);
    unknown.controls[1].className = "NoSuchControl";
    EXPECT_DEATH(Dialog::Create(unknown, nullptr, nullptr, DialogMode::Modeless),
                 "a custom control whose class");
}

// The pages' controls belong to the dialog: reached by id, placed on their page in dialog units.
TEST_F(DialogHostTest, TabPagesAreChildTemplatesWhoseControlsBelongToTheDialog) {
    Commands commands;
    std::unique_ptr<Dialog> d(Dialog::Create(962, nullptr, commands.Proc(), DialogMode::Modeless));
    auto* tabs = qobject_cast<QTabWidget*>(d->item(70));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(d->tabs(70).count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("First"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Second page"));  // no title given: the page's caption
    EXPECT_EQ(d->item(710)->parentWidget(), tabs->widget(0));
    EXPECT_EQ(d->item(720)->parentWidget(), tabs->widget(1));
    EXPECT_EQ(d->item(710)->geometry(), d->mapDialogRect(5, 5, 80, 12));
    d->edit(710).setText("kept");
    d->check(720).setChecked(true);
    commands.seen.clear();  // an edit's new text is told, as the programs' edits tell it

    d->tabs(70).setCurrentIndex(1);
    EXPECT_TRUE(commands.seen.empty());  // code's changes are not the user's
    d->tabs(70).choose(0);
    ASSERT_EQ(commands.seen.size(), 1u);
    EXPECT_EQ(commands.seen[0], std::make_pair(70, Notify::SelectionChange));
    EXPECT_EQ(d->edit(710).text(), "kept");
    EXPECT_TRUE(d->check(720).isChecked());
}

TEST_F(DialogHostTest, SpinButtonsKeepTheirRangeAndTellTheUsersSteps) {
    Commands commands;
    std::unique_ptr<Dialog> d(Dialog::Create(962, nullptr, commands.Proc(), DialogMode::Modeless));
    SpinHandle spin = d->spin(80);
    spin.setRange(1, 10);
    spin.setValue(20);
    EXPECT_EQ(spin.value(), 10);
    EXPECT_TRUE(commands.seen.empty());
    spin.step(-3);
    EXPECT_EQ(spin.value(), 7);
    EXPECT_EQ(d->edit(80).text(), "7");
    ASSERT_EQ(commands.seen.size(), 1u);
    EXPECT_EQ(commands.seen[0], std::make_pair(80, Notify::EditChange));
    d->spin(81).setValue(5);
    d->spin(81).step(1);  // a read-only spin does not move
    EXPECT_EQ(d->spin(81).value(), 5);
}

TEST_F(DialogHostTest, ListViewsShowRowsOfColumnsAndTellSelectionsAndDoubleClicks) {
    Commands commands;
    std::unique_ptr<Dialog> d(Dialog::Create(962, nullptr, commands.Proc(), DialogMode::Modeless));
    ListViewHandle steps = d->listView(90);
    ASSERT_EQ(steps.columnCount(), 2);
    EXPECT_EQ(steps.columnTitle(1), "Time");
    EXPECT_EQ(steps.append({"1", "0.5"}), 0);
    EXPECT_EQ(steps.append({"2", "1.5", "ignored"}), 1);
    EXPECT_EQ(steps.count(), 2);
    EXPECT_EQ(steps.cellText(1, 1), "1.5");
    steps.setCellText(0, 1, "0.25");
    EXPECT_EQ(steps.cellText(0, 1), "0.25");
    EXPECT_EQ(steps.currentIndex(), -1);
    steps.setCurrentIndex(0);
    EXPECT_TRUE(commands.seen.empty());
    steps.choose(1);
    steps.doubleClick(0);
    EXPECT_EQ(steps.currentIndex(), 0);
    const std::vector<std::pair<int, Notify>> expected = {
        {90, Notify::SelectionChange}, {90, Notify::SelectionChange}, {90, Notify::DoubleClicked}};
    EXPECT_EQ(commands.seen, expected);
    steps.clear();
    EXPECT_EQ(steps.count(), 0);
}

// The templates were drawn for an 8-point desktop font: a larger desktop font makes the dialog and its
// controls larger in proportion.
TEST_F(DialogHostTest, TheDialogFontFollowsTheDesktopsFontSize) {
    const struct {
        int templatePoints;
        double desktopPoints, shown;
    } cases[] = {{8, 8.0, 8.0}, {8, 10.0, 10.0}, {10, 12.0, 15.0}, {8, 0.0, 8.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(DialogFontPoints(c.templatePoints, c.desktopPoints), c.shown) << c.desktopPoints;

    const QFont desktop = QApplication::font();
    QFont small = desktop, large = desktop;
    small.setPointSizeF(8.0);
    large.setPointSizeF(16.0);
    QApplication::setFont(small);
    std::unique_ptr<Dialog> at8(Dialog::Create(961, nullptr, nullptr, DialogMode::Modeless));
    QApplication::setFont(large);
    std::unique_ptr<Dialog> at16(Dialog::Create(961, nullptr, nullptr, DialogMode::Modeless));
    QApplication::setFont(desktop);
    EXPECT_DOUBLE_EQ(at8->font().pointSizeF(), 8.0);
    EXPECT_DOUBLE_EQ(at16->font().pointSizeF(), 16.0);
    EXPECT_GT(at16->baseUnits().height(), at8->baseUnits().height() * 3 / 2);
    EXPECT_GT(at16->width(), at8->width() * 3 / 2);
    EXPECT_EQ(at16->item(30)->geometry(), at16->mapDialogRect(70, 25, 60, 12));
}

// A dialog drawn larger than the screen's free area shrinks its font until all of it fits, its last
// button included; one that fits keeps the desktop's font.
TEST_F(DialogHostTest, ADialogLargerThanTheScreenIsDrawnSmallEnoughToFitIt) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        int templateId;
        bool shrinks;
        int buttonX, buttonY;  // the template's place of its button 1
    } cases[] = {{964, true, 145, 480}, {965, true, 545, 40}, {962, false, 90, 122}};
    for (const auto& c : cases) {
        std::unique_ptr<Dialog> d(Dialog::Create(c.templateId, nullptr, nullptr, DialogMode::Modeless));
        d->show();
        ProcessEvents();
        EXPECT_LE(d->frameGeometry().width(), screen.width()) << c.templateId;
        EXPECT_LE(d->frameGeometry().height(), screen.height()) << c.templateId;
        EXPECT_TRUE(d->rect().contains(d->item(1)->geometry())) << c.templateId;
        EXPECT_TRUE(screen.contains(QRect(d->mapToGlobal(d->item(1)->pos()), d->item(1)->size())))
            << c.templateId;
        if (c.shrinks)
            EXPECT_LT(d->font().pointSizeF(), QApplication::font().pointSizeF()) << c.templateId;
        else
            EXPECT_DOUBLE_EQ(d->font().pointSizeF(), QApplication::font().pointSizeF()) << c.templateId;
        EXPECT_EQ(d->item(1)->geometry(), d->mapDialogRect(c.buttonX, c.buttonY, 50, 14)) << c.templateId;
    }
}

// Each column of a list view shows its title whole and grows to the widest text put in it.
TEST_F(DialogHostTest, ListViewColumnsAreAsWideAsTheirTexts) {
    std::unique_ptr<Dialog> d(Dialog::Create(966, nullptr, nullptr, DialogMode::Modeless));
    auto* view = qobject_cast<QTreeWidget*>(d->item(90));
    ASSERT_NE(view, nullptr);
    const QFontMetrics header(view->header()->font());
    EXPECT_GE(view->columnWidth(0), header.horizontalAdvance(QStringLiteral("Elapsed Time Since The Start")));
    const std::string name = "embankment-pressure-head-at-step-120-of-the-steady-run.png";
    ListViewHandle files = d->listView(90);
    files.append({"1.2345e+005", name, "12"});
    files.setCellText(0, 2, "1234567890123 bytes");
    const QFontMetrics cells(view->font());
    EXPECT_GE(view->columnWidth(1), cells.horizontalAdvance(QString::fromStdString(name)));
    EXPECT_GE(view->columnWidth(2), cells.horizontalAdvance(QStringLiteral("1234567890123 bytes")));
}

// An item with a check box, as the Toolbars dialog lists its bars, draws its name beside the box,
// never under it.
TEST_F(DialogHostTest, ACheckableListItemDrawsItsNameBesideItsCheckBox) {
    std::unique_ptr<Dialog> d(Dialog::Create(960, nullptr, nullptr, DialogMode::Modeless));
    auto* list = qobject_cast<QListWidget*>(d->item(10));
    ASSERT_NE(list, nullptr);
    auto* item = new QListWidgetItem(QString(), list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    d->show();
    ProcessEvents();
    const QImage empty = list->viewport()->grab().toImage();
    item->setText(QStringLiteral("WWWW Standard"));
    ProcessEvents();
    const QImage named = list->viewport()->grab().toImage();
    ASSERT_EQ(empty.size(), named.size());

    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = list->visualItemRect(item);
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    int changed = 0, overTheBox = 0;
    for (int y = 0; y < empty.height(); ++y)
        for (int x = 0; x < empty.width(); ++x)
            if (empty.pixel(x, y) != named.pixel(x, y)) {
                ++changed;
                if (x <= box.right()) ++overTheBox;
            }
    EXPECT_GT(changed, 0);
    EXPECT_EQ(overTheBox, 0) << "the check box ends at x " << box.right();
}
