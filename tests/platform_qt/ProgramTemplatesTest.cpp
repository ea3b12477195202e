// Every dialog template of every program, built by the host as a user sees it: one control per line in
// the files, ids once per dialog, no mnemonic letter twice in a dialog, every caption within its
// rectangle in the dialog font, lists that show whole lines with no scroll bar they did not ask for, and
// no control covering part of another.
// And every style word a template may use, each shown to change what the host builds as it says.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QTreeWidget>
#include <QValidator>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "platform/qt/Dialog.h"
#include "platform/qt/DialogTemplate.h"
#include "platform/qt/ListBoxWidget.h"
#include "support/QtTestApplication.h"

namespace fs = std::filesystem;
using namespace pellora;

namespace {

// The tests loop over these; the path is there to name the file in a failure message, and the text
// is the whole file, so each test can read it as lines, as templates or as raw JSON.
struct TemplateFile {
    std::string path, text;
};

// Finds the resources directory beside the fixtures' parent directory, then looks exactly one
// level down, in each program's own directory. Files lying directly in resources are passed over.
// The order is whatever the file system gives, so no test may depend on it.
std::vector<TemplateFile> ProgramTemplateFiles() {
    const fs::path resources = fs::path(PELLORA_FIXTURES).parent_path().parent_path() / "resources";
    std::vector<TemplateFile> files;
    for (const auto& program : fs::directory_iterator(resources)) {
        if (!program.is_directory()) continue;
        for (const auto& file : fs::directory_iterator(program.path())) {
            const std::string name = file.path().filename().string();
            // A suffix test, so a name with something before "dialogs.json" counts too. The length
            // check must come first: for a shorter name the unsigned subtraction would wrap and
            // substr would throw.
            if (name.size() < 12 || name.substr(name.size() - 12) != "dialogs.json") continue;
            std::ifstream in(file.path());
            std::stringstream text;
            text << in.rdbuf();
            files.push_back({file.path().string(), text.str()});
        }
    }
    return files;
}

// The letter after a single '&', lower case; 0 for none.
char Mnemonic(const std::string& text) {
    // Stopping one short of the end keeps text[i + 1] in range, so a lone '&' at the very end
    // counts as no mnemonic. Writing it as i + 1 < size also avoids wrapping on an empty text.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        // A doubled '&' is a literal ampersand. Both characters are skipped, or the second would
        // be taken for a prefix: "Save && &Exit" gives 'e', not a space.
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char can hold for bytes outside ASCII.
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

// The caption as it is drawn, for measuring. The pattern removes each '&' that has no '&' after
// it, so "&File" becomes "File", and of the pair in "R&&D" just the second goes, leaving "R&D".
QString Shown(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return s;
}

// What does not fit in one control, or "" when it fits.
std::string Overflow(const ControlTemplate& c, QWidget* w) {
    // An icon's text is the name of a picture and not a caption, so its width in the font means
    // nothing.
    if (c.text.empty() || c.kind == ControlKind::Icon) return {};
    const QFontMetrics fm = w->fontMetrics();
    QStyle* style = w->style();
    const QString text = Shown(c.text);
    // The room is the full width of the widget unless a branch narrows it, as the one for labels
    // does.
    int needed = 0, room = w->width();
    if (auto* label = qobject_cast<QLabel*>(w)) {
        // A wrapping label can always break to fit its width, so what can run out is height. It is
        // asked how tall it would be at the width it now has.
        if (label->wordWrap()) {
            const int height = label->heightForWidth(label->width());
            if (height > label->height())
                return "needs " + std::to_string(height) + " pixels of height, has " + std::to_string(label->height());
            return {};
        }
        needed = fm.horizontalAdvance(label->text());
        room = label->contentsRect().width();
    } else if (qobject_cast<QPushButton*>(w)) {
        // The style draws a margin on both sides of the caption, hence twice the metric.
        needed = fm.horizontalAdvance(text) + 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w);
    } else if (qobject_cast<QCheckBox*>(w)) {
        // The caption shares the rectangle with the check mark's box and the gap after it, so both
        // are added to the text. Radio buttons below are measured alike, with their own two
        // metrics.
        needed = fm.horizontalAdvance(text) + style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
                 style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
    } else if (qobject_cast<QRadioButton*>(w)) {
        needed = fm.horizontalAdvance(text) + style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
                 style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
    } else if (qobject_cast<QGroupBox*>(w)) {
        // A group's title is allowed one average character of space at each end, so that it does
        // not run into the corners of the frame.
        needed = fm.horizontalAdvance(text) + 2 * fm.averageCharWidth();
    } else {
        // Widgets of other classes, such as edits and lists, are not measured and count as
        // fitting.
        return {};
    }
    if (needed <= room) return {};
    return "needs " + std::to_string(needed) + " pixels, has " + std::to_string(room);
}

class ProgramTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        files = ProgramTemplateFiles();
        // Every test here loops over the files, so with none found they would all pass without
        // checking anything. A fatal failure in SetUp keeps the test body from running.
        ASSERT_FALSE(files.empty());
    }
    std::vector<TemplateFile> files;
};

}  // namespace

// Checks the layout of the text first, line by line, and then that the same text parses, since a
// file can be valid JSON and still break the one-control-per-line rule.
TEST_F(ProgramTemplatesTest, FilesHoldOneControlPerLineAndParse) {
    for (const TemplateFile& file : files) {
        SCOPED_TRACE(file.path);
        std::istringstream lines(file.text);
        std::string line;
        int number = 0;
        while (std::getline(lines, line)) {
            ++number;
            std::size_t kinds = 0;
            // The key is searched for with its quotes, so the bare word inside a caption is not
            // counted. Each hit restarts the search one character further on.
            for (std::size_t at = line.find("\"kind\""); at != std::string::npos; at = line.find("\"kind\"", at + 1))
                ++kinds;
            EXPECT_LE(kinds, 1u) << "line " << number << " holds " << kinds << " controls";
            // Lines without a control, such as a dialog's own properties or closing brackets, are
            // free in form.
            if (kinds == 1) {
                // The first character that is not a space must also be the first brace, so nothing
                // but indentation precedes the control's object.
                EXPECT_EQ(line.find_first_not_of(' '), line.find('{')) << "line " << number;
                // The object must close on the same line, with or without a comma. A trailing
                // space fails as well. Taking the last two characters is in range because the line
                // holds at least the quoted key.
                EXPECT_TRUE(line.back() == '}' || line.substr(line.size() - 2) == "},") << "line " << number;
            }
        }
        ResourceDocument doc;
        std::string error;
        EXPECT_TRUE(ParseResourceDocument(file.text, doc, error)) << error;
    }
}

// Builds each dialog for real, without showing it, and checks the widgets that result. Checks that
// need only the template (mnemonics, anchors) come first; the ones after Create need fonts and
// final geometry.
TEST_F(ProgramTemplatesTest, EveryDialogAsTheHostBuildsIt) {
    for (const TemplateFile& file : files) {
        ResourceDocument doc;
        std::string error;
        ASSERT_TRUE(ParseResourceDocument(file.text, doc, error)) << error;
        // Installed as well as parsed, because a tab control names its pages by template id and
        // those must be found when the dialog is built.
        ASSERT_TRUE(InstallResourceDocument(file.text));
        for (const DialogTemplate& t : doc.dialogs) {
            SCOPED_TRACE(file.path + ", dialog " + std::to_string(t.id));
            // Maps each letter to the caption that claimed it first. It starts empty for each
            // dialog, so two dialogs may share letters.
            std::map<char, std::string> letters;
            for (const ControlTemplate& c : t.controls) {
                // With "noprefix" an ampersand in the text is shown as it stands and marks no
                // letter.
                if (c.kind == ControlKind::Static && c.Has("noprefix")) continue;
                const char letter = Mnemonic(c.text);
                if (!letter) continue;
                // emplace leaves an existing entry alone, so on a clash `at` still holds the
                // earlier caption for the message. With "&Open" followed by "&Options", the second
                // finds 'o' taken and fails.
                auto [at, fresh] = letters.emplace(letter, c.text);
                EXPECT_TRUE(fresh) << "'" << letter << "' of \"" << c.text << "\" is also that of \"" << at->second << "\"";
            }
            // An anchor refers to its control by id, so an id that no control in the template has
            // would anchor nothing.
            for (const ResizeAnchor& anchor : t.anchors)
                EXPECT_TRUE(std::any_of(t.controls.begin(), t.controls.end(),
                                        [&](const ControlTemplate& c) { return c.id == anchor.id; }))
                    << "an anchor for control " << anchor.id << ", which the dialog lacks";

            // The dialog has no owner, so this test must delete it, which it does after the last
            // check that uses its widgets.
            Dialog* dialog = Dialog::Create(t, nullptr, nullptr, DialogMode::Modeless);
            ASSERT_NE(dialog, nullptr);
            // Only direct children are wanted: a composite widget such as a list has inner widgets
            // of its own, which would upset the matching by position below.
            const QList<QWidget*> built = dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
            // Runs on across the whole loop over the controls, so each unnamed widget is matched
            // to one control and never handed out twice.
            std::size_t index = 0;
            std::vector<std::pair<const ControlTemplate*, QWidget*>> shown;
            for (const ControlTemplate& c : t.controls) {
                // The id -1 marks an unnamed control, which cannot be looked up and has to be
                // matched by its position among the children.
                QWidget* w = c.id != -1 ? dialog->item(c.id) : nullptr;
                if (!w) {  // unnamed controls are built in template order
                    // Skips children that carry a real id. A child without the property reads as 0
                    // and is skipped too, so helper widgets that are no control of the template do
                    // not shift the matching.
                    while (index < static_cast<std::size_t>(built.size()) &&
                           built[static_cast<qsizetype>(index)]->property("pelloraControlId").toInt() != -1)
                        ++index;
                    if (index >= static_cast<std::size_t>(built.size())) break;
                    w = built[static_cast<qsizetype>(index++)];
                }
                shown.push_back({&c, w});
                const std::string overflow = Overflow(c, w);
                EXPECT_TRUE(overflow.empty()) << "\"" << c.text << "\" at " << c.x << "," << c.y << ": " << overflow;
                if (auto* list = qobject_cast<ListBoxWidget*>(w)) {
                    // Without the word the bar must be switched off outright. "As needed" would
                    // not do, since a bar would then appear once the list had grown long enough.
                    if (!c.Has("vscroll")) {
                        EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff) << "list " << c.id;
                    }
                    if (!c.Has("nointegral")) {
                        const int lines = list->viewport()->height() / list->itemHeight();
                        EXPECT_GE(lines, 1) << "list " << c.id;
                        EXPECT_EQ(list->viewport()->height() % list->itemHeight(), 0) << "list " << c.id << " shows part of a line";
                    }
                }
            }
            // No control covers part of another: one lies inside the other (a frame or group around
            // controls) or they are apart.
            for (std::size_t i = 0; i < shown.size(); ++i)
                for (std::size_t j = i + 1; j < shown.size(); ++j) {
                    // Both rectangles are relative to the dialog. Spans of x 10 to 59 and 40 to 89
                    // on the same row intersect with neither inside the other, which fails.
                    // Rectangles that merely touch do not intersect, and two equal ones contain
                    // each other and pass.
                    const QRect a = shown[i].second->geometry(), b = shown[j].second->geometry();
                    if (!a.intersects(b) || a.contains(b) || b.contains(a)) continue;
                    ADD_FAILURE() << ControlKindName(shown[i].first->kind) << " " << shown[i].first->id
                                  << " at " << shown[i].first->x << "," << shown[i].first->y << " and "
                                  << ControlKindName(shown[j].first->kind) << " " << shown[j].first->id
                                  << " at " << shown[j].first->x << "," << shown[j].first->y << " overlap";
                }
            delete dialog;
        }
    }
}

// ---- Every style word the parser takes changes what the host builds, as the word says ----

namespace {

// The ids of the three controls let item() find them. The page id must stay equal to the one in
// the JSON that the StyleWords test installs.
constexpr int kSubject = 900, kAbove = 901, kBelow = 902, kPageTemplate = 950;

// The control under test between two check boxes, with `words`.
DialogTemplate WordDialog(ControlKind kind, const std::set<std::string>& words) {
    DialogTemplate t;
    t.id = 949;
    t.caption = "Words";
    t.cx = 200;
    t.cy = 90;
    t.style = {"popup", "caption"};
    ControlTemplate above{ControlKind::Check, kAbove, "", "Above", "", {}, 10, 5, 80, 10, {}};
    // The height of 23 is repeated in the "nointegral" check, so the two must change together. The
    // '&' in the caption is there for the "noprefix" check, which expects to find it still in the
    // label.
    ControlTemplate subject{kind, kSubject, "", "&Subject", "", {}, 10, 20, 80, 23, words};
    // Some kinds need more than a caption to be built: an icon the name of a picture, tabs a page
    // to show, a custom control a registered class, and a list view its headings. "Name|Value"
    // makes two columns, which the rows added by the "sort" check fill.
    if (kind == ControlKind::Icon) subject.text = "PELLORA2_RUNNING";
    if (kind == ControlKind::Tabs) subject.pages = {kPageTemplate};
    if (kind == ControlKind::Custom) subject.className = "WordsTestFrame";
    if (kind == ControlKind::ListView) subject.text = "Name|Value";
    ControlTemplate below{ControlKind::Check, kBelow, "", "Below", "", {}, 10, 60, 80, 10, {}};
    t.controls = {above, subject, below};
    return t;
}

// Runs the edit's validator over `text`, which is taken by value because a validator may rewrite
// it. With `becomes` given, the rewritten text must match as well: "Ab" has to come out as "AB"
// for "uppercase".
bool Validates(QWidget* w, QString text, const QString& becomes = {}) {
    auto* edit = qobject_cast<QLineEdit*>(w);
    // An edit with no validator takes any text, so the answer is true without a look at `becomes`.
    if (!edit || !edit->validator()) return true;
    int position = 0;
    const bool valid = edit->validator()->validate(text, position) == QValidator::Acceptable;
    return valid && (becomes.isEmpty() || text == becomes);
}

// The arrow keys from the check box above reach no control below the subject: a "group" word on it
// has started a new group.
bool ArrowsStayAbove(Dialog& d) {
    d.show();
    d.activateWindow();
    // Focus is reported only for the active window, and activation is asynchronous on some
    // platforms, so the keyboard part waits for it.
    pellora::test::ProcessEventsUntil([&] { return d.isActiveWindow(); }, 2000);
    d.item(kAbove)->setFocus();
    pellora::test::ProcessEvents();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // The key is sent straight to the check box and handled before the call returns. With the word
    // on the subject, the box is alone in its group and focus has nowhere to go; without it, focus
    // moves down.
    QCoreApplication::sendEvent(d.item(kAbove), &down);
    pellora::test::ProcessEvents();
    const bool stayed = QApplication::focusWidget() == d.item(kAbove);
    d.hide();
    return stayed;
}

// One row of the table: `holds` must be true for a dialog built with the word and, unless
// `isDefault` is set, false for one built without it. The second half shows that the word, and not
// the kind itself, makes the difference.
struct WordCheck {
    ControlKind kind;
    const char* word;
    // Given the dialog and the widget of the control under test.
    std::function<bool(Dialog&, QWidget*)> holds;
    bool isDefault = false;                // the kind does this without the word too
    std::set<std::string> alongWith = {};  // words the check needs beside this one
};

// Null when the host built another class. Checks that use the result at once rely on the kind
// being built as that class; those that may meet several classes test it first.
template <class W>
W* As(QWidget* w) {
    return qobject_cast<W*>(w);
}

std::vector<WordCheck> WordChecks() {
    using K = ControlKind;
    // The makers below return a check for a given setting. This one masks out the vertical bits,
    // so a label that is left-aligned and also vertically centred still compares equal to plain
    // left.
    auto alignment = [](Qt::Alignment a) {
        return [a](Dialog&, QWidget* w) {
            if (auto* label = As<QLabel>(w)) return (label->alignment() & Qt::AlignHorizontal_Mask) == a;
            if (auto* edit = As<QLineEdit>(w)) return (edit->alignment() & Qt::AlignHorizontal_Mask) == a;
            return false;
        };
    };
    // A negative shadow means that any will do, as for the horizontal and vertical lines, where
    // the shape alone is tested.
    auto frame = [](int shape, int shadow) {
        return [shape, shadow](Dialog&, QWidget* w) {
            auto* f = As<QFrame>(w);
            return f && f->frameShape() == shape && (shadow < 0 || f->frameShadow() == shadow);
        };
    };
    // A combo box is no scroll area itself; its bars belong to the list it drops down, so that
    // view is examined instead.
    auto policy = [](bool vertical) {
        return [vertical](Dialog&, QWidget* w) {
            auto* area = As<QAbstractScrollArea>(w);
            if (auto* combo = As<QComboBox>(w)) area = combo->view();
            return area && (vertical ? area->verticalScrollBarPolicy() : area->horizontalScrollBarPolicy()) ==
                               Qt::ScrollBarAsNeeded;
        };
    };
    auto selection = [](QAbstractItemView::SelectionMode mode) {
        return [mode](Dialog&, QWidget* w) { return As<QAbstractItemView>(w)->selectionMode() == mode; };
    };
    auto group = [](Dialog& d, QWidget*) { return ArrowsStayAbove(d); };
    // ClickFocus means the mouse can still give the control focus but the Tab key passes it by.
    auto notab = [](Dialog&, QWidget* w) { return w->focusPolicy() == Qt::ClickFocus; };
    // Rows marked true as defaults, such as "left", are tried only with the word. The scroll bar
    // words of an edit name "multiline" alongside, because a single-line edit has no bars to look
    // at.
    std::vector<WordCheck> checks = {
        {K::Static, "left", alignment(Qt::AlignLeft), true},
        {K::Static, "center", alignment(Qt::AlignHCenter)},
        {K::Static, "right", alignment(Qt::AlignRight)},
        {K::Static, "nowrap", [](Dialog&, QWidget* w) { return !As<QLabel>(w)->wordWrap(); }},
        {K::Static, "noprefix",
         [](Dialog&, QWidget* w) {
             // QLabel treats '&' as a mnemonic prefix only when it has a buddy, so having none and
             // keeping the '&' in the text are both needed for it to be shown.
             auto* label = As<QLabel>(w);
             return label->buddy() == nullptr && label->text() == QStringLiteral("&Subject");
         }},
        {K::Static, "sunken", frame(QFrame::Panel, QFrame::Sunken)},
        {K::Static, "border", frame(QFrame::Box, QFrame::Plain)},
        {K::Icon, "center",
         [](Dialog&, QWidget* w) { return As<QLabel>(w)->alignment() == Qt::AlignCenter; }},
        {K::Icon, "sunken", frame(QFrame::Panel, QFrame::Sunken)},
        {K::Frame, "etched", frame(QFrame::Box, QFrame::Sunken), true},
        {K::Frame, "etchedhorz", frame(QFrame::HLine, -1)},
        {K::Frame, "etchedvert", frame(QFrame::VLine, -1)},
        {K::Frame, "sunken", frame(QFrame::Panel, QFrame::Sunken)},
        {K::Frame, "black",
         [](Dialog&, QWidget* w) {
             // A plain frame is drawn in the palette's WindowText colour, so that entry decides
             // what colour the line has.
             return As<QFrame>(w)->frameShadow() == QFrame::Plain &&
                    w->palette().color(QPalette::WindowText) == QColor(Qt::black);
         }},
        {K::Frame, "gray",
         [](Dialog&, QWidget* w) {
             // Compared with the widget's own Mid colour and not a fixed gray, so the check holds
             // under any colour scheme.
             return As<QFrame>(w)->frameShadow() == QFrame::Plain &&
                    w->palette().color(QPalette::WindowText) == w->palette().color(QPalette::Mid);
         }},
        {K::Button, "default", [](Dialog&, QWidget* w) { return As<QPushButton>(w)->isDefault(); }},
        {K::Check, "3state", [](Dialog&, QWidget* w) { return As<QCheckBox>(w)->isTristate(); }},
        {K::Check, "lefttext", [](Dialog&, QWidget* w) { return w->layoutDirection() == Qt::RightToLeft; }},
        {K::Radio, "lefttext", [](Dialog&, QWidget* w) { return w->layoutDirection() == Qt::RightToLeft; }},
        {K::Edit, "multiline", [](Dialog&, QWidget* w) { return As<QPlainTextEdit>(w) != nullptr; }},
        {K::Edit, "readonly", [](Dialog&, QWidget* w) { return As<QLineEdit>(w)->isReadOnly(); }},
        {K::Edit, "password",
         [](Dialog&, QWidget* w) { return As<QLineEdit>(w)->echoMode() == QLineEdit::Password; }},
        {K::Edit, "number", [](Dialog&, QWidget* w) { return !Validates(w, "1a") && Validates(w, "12"); }},
        {K::Edit, "left", alignment(Qt::AlignLeft), true},
        {K::Edit, "right", alignment(Qt::AlignRight)},
        {K::Edit, "center", alignment(Qt::AlignHCenter)},
        {K::Edit, "vscroll", policy(true), false, {"multiline"}},
        {K::Edit, "hscroll", policy(false), false, {"multiline"}},
        {K::Edit, "autohscroll",
         [](Dialog&, QWidget* w) { return Validates(w, QString(200, QLatin1Char('W'))); }},
        {K::Edit, "uppercase", [](Dialog&, QWidget* w) { return Validates(w, "Ab", "AB"); }},
        {K::Edit, "lowercase", [](Dialog&, QWidget* w) { return Validates(w, "Ab", "ab"); }},
        {K::ListBox, "sort",
         [](Dialog& d, QWidget*) {
             // Added in the wrong order on purpose: "a" comes first only if the list sorts, and
             // without the word "b" stays at the top.
             d.list(kSubject).append("b");
             d.list(kSubject).append("a");
             return d.list(kSubject).itemText(0) == "a";
         }},
        {K::ListBox, "tabstops", [](Dialog&, QWidget* w) { return As<ListBoxWidget>(w)->expandsTabs(); }},
        {K::ListBox, "multiple", selection(QAbstractItemView::MultiSelection)},
        {K::ListBox, "extended", selection(QAbstractItemView::ExtendedSelection)},
        {K::ListBox, "nosel", selection(QAbstractItemView::NoSelection)},
        {K::ListBox, "nointegral",
         [](Dialog& d, QWidget* w) { return w->height() == d.mapDialogRect(0, 0, 0, 23).height(); }},
        {K::ListBox, "vscroll", policy(true)},
        {K::ListBox, "hscroll", policy(false)},
        {K::ListBox, "right", [](Dialog&, QWidget* w) { return As<ListBoxWidget>(w)->isRightAligned(); }},
        {K::ListBox, "border",
         [](Dialog&, QWidget* w) { return As<QFrame>(w)->frameShape() != QFrame::NoFrame; }},
        {K::Combo, "droplist", [](Dialog&, QWidget* w) { return !As<QComboBox>(w)->isEditable(); }},
        {K::Combo, "sort",
         [](Dialog& d, QWidget*) {
             d.combo(kSubject).append("b");
             d.combo(kSubject).append("a");
             return d.combo(kSubject).itemText(0) == "a";
         }},
        {K::Combo, "vscroll", policy(true)},
        {K::Spin, "readonly", [](Dialog&, QWidget* w) { return As<QSpinBox>(w)->isReadOnly(); }},
        {K::ListView, "noheader", [](Dialog&, QWidget* w) { return As<QTreeWidget>(w)->isHeaderHidden(); }},
        {K::ListView, "sort",
         [](Dialog& d, QWidget*) {
             // Neither the order of adding (b, a, c) nor its reverse is sorted, so the first and
             // last rows together show ascending order. Each row also fills the second column.
             for (const char* name : {"b", "a", "c"}) d.listView(kSubject).append({name, "1"});
             return d.listView(kSubject).cellText(0, 0) == "a" && d.listView(kSubject).cellText(2, 0) == "c";
         }},
        {K::Custom, "border", frame(QFrame::Box, QFrame::Plain)},
    };
    // Words shared by all kinds are added by loop. isHidden is used because the dialog is never
    // shown here, so isVisible would be false for every control, with or without the word.
    for (ControlKind kind : AllControlKinds()) {
        checks.push_back({kind, "disabled", [](Dialog&, QWidget* w) { return !w->isEnabled(); }});
        checks.push_back({kind, "hidden", [](Dialog&, QWidget* w) { return w->isHidden(); }});
        // "notab" is added under the same condition as "group", so a kind that takes one is
        // expected to take both. If a kind took "notab" alone, the test would find no check for it
        // and fail.
        if (ControlStyleWords(kind).count("group")) {
            checks.push_back({kind, "group", group});
            checks.push_back({kind, "notab", notab});
        }
    }
    return checks;
}

// The same contract as WordCheck, but for a word in the dialog's own style, so the check looks at
// the dialog as a whole.
struct DialogWordCheck {
    const char* word;
    std::function<bool(Dialog&)> holds;
    bool isDefault = false;
};

// "popup" is a default because a dialog is a window of its own unless "child" says otherwise. For
// "resizable", differing minimum and maximum sizes are what set it apart from a dialog of fixed
// size.
std::vector<DialogWordCheck> DialogWordChecks() {
    auto flag = [](Qt::WindowType type) {
        return [type](Dialog& d) { return d.windowFlags().testFlag(type); };
    };
    return {
        {"child", [](Dialog& d) { return !d.isWindow(); }},
        {"popup", [](Dialog& d) { return d.isWindow(); }, true},
        {"caption", [](Dialog& d) { return !d.windowFlags().testFlag(Qt::FramelessWindowHint); }},
        {"sysmenu", flag(Qt::WindowCloseButtonHint)},
        {"modalframe", flag(Qt::MSWindowsFixedSizeDialogHint)},
        {"contexthelp", flag(Qt::WindowContextHelpButtonHint)},
        {"minimizebox", flag(Qt::WindowMinimizeButtonHint)},
        {"resizable", [](Dialog& d) { return d.isSizeGripEnabled() && d.minimumSize() != d.maximumSize(); }},
        {"center",
         [](Dialog& d) {
             // The dialog must be shown and its events handled first, since its final place and
             // its frame are known only then.
             d.show();
             pellora::test::ProcessEvents();
             const QPoint off = d.frameGeometry().center() - d.screen()->availableGeometry().center();
             d.hide();
             // Halving odd widths and heights can put the centres a pixel apart in each direction,
             // so a total of 2 is allowed.
             return off.manhattanLength() <= 2;
         }},
    };
}

}  // namespace

// Goes through the words the parser reports and not the rows of the table, so adding a word to the
// parser without a check for it fails here.
TEST(StyleWords, EveryWordTheParserTakesDoesWhatItSays) {
    // The page that the tab control in WordDialog refers to; it has to be installed before any
    // dialog with tabs is built.
    ASSERT_TRUE(InstallResourceDocument(
        R"({"dialogs": [{"id": 950, "caption": "Page", "size": [60, 20], "style": ["child"],
                         "controls": [{"kind": "static", "text": "On the page", "rect": [2, 2, 50, 8]}]}]})"));
    // The name must match the class name in WordDialog. A bare QFrame starts without a frame, so a
    // border on it can come only from the word.
    RegisterCustomControl("WordsTestFrame", [](QWidget* parent, const ControlTemplate&,
                                               std::function<void(Notify)>) { return new QFrame(parent); });
    const std::vector<WordCheck> checks = WordChecks();
    for (ControlKind kind : AllControlKinds()) {
        for (const std::string& word : ControlStyleWords(kind)) {
            SCOPED_TRACE(std::string(ControlKindName(kind)) + " \"" + word + "\"");
            auto check = std::find_if(checks.begin(), checks.end(),
                                      [&](const WordCheck& c) { return c.kind == kind && word == c.word; });
            // Fatal, because the lines below dereference `check`.
            ASSERT_NE(check, checks.end()) << "a word the parser takes with nothing that shows what it does";
            std::set<std::string> words = check->alongWith;
            auto build = [&](const std::set<std::string>& with) {
                return std::unique_ptr<Dialog>(
                    Dialog::Create(WordDialog(kind, with), nullptr, nullptr, DialogMode::Modeless));
            };
            words.insert(word);
            std::unique_ptr<Dialog> withWord = build(words);
            EXPECT_TRUE(check->holds(*withWord, withWord->item(kSubject)));
            if (check->isDefault) continue;
            // Only the tested word is removed and its companions stay: for "vscroll" on an edit
            // the two builds use {multiline, vscroll} and {multiline}, which differ in that word
            // alone.
            words.erase(word);
            std::unique_ptr<Dialog> without = build(words);
            EXPECT_FALSE(check->holds(*without, without->item(kSubject))) << "the same without the word";
        }
    }
    const std::vector<DialogWordCheck> dialogChecks = DialogWordChecks();
    for (const std::string& word : DialogStyleWords()) {
        SCOPED_TRACE("dialog \"" + word + "\"");
        auto check = std::find_if(dialogChecks.begin(), dialogChecks.end(),
                                  [&](const DialogWordCheck& c) { return word == c.word; });
        ASSERT_NE(check, dialogChecks.end())
            << "a word the parser takes with nothing that shows what it does";
        DialogTemplate t = WordDialog(ControlKind::Static, {});
        for (bool with : {true, false}) {
            if (!with && check->isDefault) continue;
            // The whole style is replaced, not added to, so each word is tried by itself and the
            // comparison is with a dialog that has no style words at all.
            t.style = with ? std::set<std::string>{word} : std::set<std::string>{};
            // Declared before the dialog so that it is destroyed after it. In the other order the
            // owner would delete its child and the unique_ptr would delete it again.
            QWidget owner;  // a child dialog lives inside its owner
            std::unique_ptr<Dialog> d(
                Dialog::Create(t, word == "child" ? &owner : nullptr, nullptr, DialogMode::Modeless));
            // `with` doubles as the expected answer: true for the build with the word, false for
            // the one without.
            EXPECT_EQ(check->holds(*d), with) << (with ? "with the word" : "without the word");
            d.reset();
        }
    }
}

// The dialog convention: a dialog of its own (not a child filling a window) declares its help id and
// where it opens with its template, and its OK and Cancel buttons carry the host's names.
TEST_F(ProgramTemplatesTest, EveryDialogDeclaresItsHelpAndPlacementAndNamesOkAndCancel) {
    for (const TemplateFile& file : files) {
        // Reads the raw JSON because the question is whether a key was written at all. Text that
        // is not JSON gives an empty array and no checks here; the parse tests above catch that.
        const QJsonArray dialogs =
            QJsonDocument::fromJson(QByteArray::fromStdString(file.text)).object().value("dialogs").toArray();
        for (const QJsonValue& value : dialogs) {
            const QJsonObject dialog = value.toObject();
            SCOPED_TRACE(file.path + ", dialog " + std::to_string(dialog.value("id").toInt()));
            EXPECT_TRUE(dialog.contains("name"));
            if (!dialog.value("style").toArray().contains(QStringLiteral("child"))) {
                EXPECT_TRUE(dialog.contains("help"));
                EXPECT_TRUE(dialog.contains("placement"));
            }
            for (const QJsonValue& control : dialog.value("controls").toArray()) {
                // A control without an id reads as -1, which is neither of the two ids compared
                // below.
                const int id = control.toObject().value("id").toInt(-1);
                const QString name = control.toObject().value("name").toString();
                if (id == IDOK) {
                    EXPECT_EQ(name, QStringLiteral("IDOK"));
                }
                if (id == IDCANCEL) {
                    EXPECT_EQ(name, QStringLiteral("IDCANCEL"));
                }
            }
        }
    }
}
