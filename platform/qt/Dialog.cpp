/*
 * Builds a window from a dialog template and sends what happens in it to one procedure. The
 * constructor settles font and window flags, measures the base units and creates the controls;
 * Create sends Init only after that. Control signals go through notify, command and dispatch to
 * the procedure, and a zero answer lets the built-in behaviour follow, such as OK and Cancel
 * ending a modal dialog. end leaves the message loop with a code, while dispose sends Destroy,
 * shuts the bridge and timers and deletes the object later. Once disposed_ is set the procedure
 * hears nothing more.
 */
#include "platform/qt/Dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWhatsThis>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "platform/core/Assert.h"
#include "platform/qt/DialogText.h"
#include "platform/qt/ImageResources.h"
#include "platform/qt/ListBoxWidget.h"
#include "platform/qt/QtUiBridge.h"
#include "platform/qt/WindowIds.h"
#include "platform/qt/WindowTimers.h"

namespace pellora {

namespace {

// Every control carries its template id under this name; eventFilter reads it back to tell whose
// focus changed.
constexpr const char* kControlIdProperty = "pelloraControlId";
// Holds the group number that buildControls gives to controls that take the focus; GroupArrowKeys
// compares it among siblings.
constexpr const char* kGroupProperty = "pelloraGroup";

// The arrow keys on a button or check box: the focus goes to the next (down, right) or previous (up,
// left) control of the same group that is shown and enabled, going round within the group.
class GroupArrowKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Some platforms flag arrow keys as keypad keys, so that flag is ignored. With Shift, Ctrl
        // or Alt held, the key passes on to the button.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        int step = 0;
        switch (key->key()) {
            case Qt::Key_Down:
            case Qt::Key_Right:
                step = 1;
                break;
            case Qt::Key_Up:
            case Qt::Key_Left:
                step = -1;
                break;
            default:
                return false;
        }
        auto* from = qobject_cast<QWidget*>(watched);
        if (!from || !from->parentWidget()) return false;
        const QVariant group = from->property(kGroupProperty);
        QList<QWidget*> members;
        // Children come in the order they were created, which is the template's order, so the
        // steps below follow the template.
        for (QObject* child : from->parentWidget()->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (w && w->property(kGroupProperty) == group) members.push_back(w);
        }
        const qsizetype count = members.size(), at = members.indexOf(from);
        // n stops at count - 1, so the search does not come back to the starting control. Adding
        // count keeps the index from going negative: with 3 members, at 0 and step -1, (-1 % 3 +
        // 3) % 3 gives 2, the last one.
        for (qsizetype n = 1; n < count; ++n) {
            QWidget* next = members[((at + step * n) % count + count) % count];
            if (next->isEnabled() && next->isVisibleTo(next->parentWidget())) {
                next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                break;
            }
        }
        // Consumed even when no other member can take the focus; otherwise the button's own arrow
        // key handling could move it out of the group.
        return true;
    }
};

// The programs' templates name the system dialog fonts; draw them with a font this system has.
void InstallFontSubstitutes() {
    // The initialiser of a static runs once, at the first dialog, so later dialogs do not add the
    // substitutions again.
    static const bool installed = [] {
        for (const char* name : {"MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2", "Microsoft Sans Serif"})
            QFont::insertSubstitutions(
                QString::fromLatin1(name),
                {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
        return true;
    }();
    (void)installed;
}

// The template of a dialog about to be made, or null after "Cannot find dialog <id>." (a template
// file that lacks a dialog the program opens).
std::shared_ptr<const DialogTemplate> FindDialogTemplateOrSay(int templateId, QWidget* owner) {
    std::shared_ptr<const DialogTemplate> found = FindDialogTemplate(templateId);
    if (!found)
        CurrentMessageSink()->Show({WindowId(owner), "Cannot find dialog " + std::to_string(templateId) + ".",
                                    "Error", MB_ICONEXCLAMATION});
    return found;
}

// The templates were drawn for a desktop whose dialog font had this many points.
constexpr double kTemplateDesktopPoints = 8.0;
// A dialog larger than its screen is drawn with a smaller font, down to this.
constexpr double kSmallestFittedPoints = 5.0;

// Guards the factory map and the help handler, which can be installed and looked up from different
// places.
std::mutex g_registryMutex;
std::map<std::string, CustomControlFactory>& CustomFactories() {
    // Created on first use, so a registration made while another source file's statics are being
    // initialised finds the map ready.
    static std::map<std::string, CustomControlFactory> factories;
    return factories;
}
DialogHelpHandler& HelpHandler() {
    static DialogHelpHandler handler;
    return handler;
}
// Where each resizable dialog was last left during this run of the program, by template id.
std::map<int, QRect>& RememberedPlacements() {
    static std::map<int, QRect> placements;
    return placements;
}

// What a single-line edit takes as the user types or pastes: upper- or lower-case edits turn every
// character, number edits take digits only, and an edit without "autohscroll" takes no more text than
// it can show (it never scrolls sideways).
class EditRules : public QValidator {
public:
    EditRules(const ControlTemplate& c, QLineEdit* edit)
        : QValidator(edit),
          edit_(edit),
          upper_(c.Has("uppercase")),
          lower_(c.Has("lowercase")),
          digits_(c.Has("number")),
          withinWidth_(!c.Has("autohscroll")) {}

    // The case is turned first because the width test has to measure the text as it will be shown,
    // and capitals are usually wider. Invalid makes the line edit refuse the typed change.
    State validate(QString& input, int&) const override {
        if (upper_) input = input.toUpper();
        if (lower_) input = input.toLower();
        // A minus sign, decimal point or space is refused as well. An empty text passes, so the
        // field can be cleared.
        if (digits_ && std::any_of(input.begin(), input.end(), [](QChar ch) { return !ch.isDigit(); }))
            return Invalid;
        if (withinWidth_ && edit_->fontMetrics().horizontalAdvance(input) > VisibleWidth()) return Invalid;
        return Acceptable;
    }

    // The width the edit draws its text in.
    int VisibleWidth() const {
        const QMargins text = edit_->textMargins();
        const int frame =
            edit_->hasFrame() ? edit_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit_) : 0;
        constexpr int kSideMargin = 2;  // what a line edit keeps free on each side of its text
        return edit_->contentsRect().width() - text.left() - text.right() - 2 * (frame + kSideMargin);
    }

private:
    QLineEdit* edit_;
    bool upper_, lower_, digits_, withinWidth_;
};

Qt::ScrollBarPolicy ScrollBar(bool asked) {
    return asked ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
}

QStringList SplitTitles(const std::string& text) {
    return QString::fromStdString(text).split(QLatin1Char('|'));
}

// Multiplies before dividing and rounds to the nearest pixel: 50 units with base 7 and divisor 4
// give 87.5, so 88.
int ScaleUnits(int units, int base, int divisor) {
    return static_cast<int>(std::lround(static_cast<double>(units) * base / divisor));
}

// Besides the focus policy, this decides which controls join an arrow key group and which one a
// waiting label is tied to.
bool TakesFocus(ControlKind kind) {
    switch (kind) {
        case ControlKind::Button:
        case ControlKind::Check:
        case ControlKind::Radio:
        case ControlKind::Edit:
        case ControlKind::ListBox:
        case ControlKind::Combo:
        case ControlKind::Spin:
        case ControlKind::ListView:
        case ControlKind::Tabs:
        case ControlKind::Custom:
            return true;
        default:
            return false;
    }
}

Qt::Alignment TextAlignment(const ControlTemplate& c) {
    // "center" wins when a control has both styles.
    Qt::Alignment horizontal = c.Has("center")  ? Qt::AlignHCenter
                               : c.Has("right") ? Qt::AlignRight
                                                : Qt::AlignLeft;
    return horizontal | Qt::AlignTop;
}

}  // namespace

// Takes out mnemonic marks: "&Name" gives "Name", "Save && exit" gives "Save & exit", and a lone
// "&" at the end disappears. The character after a mark is copied without a test, which is what
// keeps the second of two.
QString StaticDisplayText(const QString& text) {
    QString shown;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        else if (text[i] == QLatin1Char('&'))
            continue;
        shown += text[i];
    }
    return shown;
}

// Registering a class name again replaces its factory for dialogs built from then on; existing
// controls stay as they are.
void RegisterCustomControl(const std::string& className, CustomControlFactory factory) {
    std::lock_guard<std::mutex> lock(g_registryMutex);
    CustomFactories()[className] = std::move(factory);
}

bool IsCustomControlRegistered(const std::string& className) {
    std::lock_guard<std::mutex> lock(g_registryMutex);
    return CustomFactories().count(className) != 0;
}

// Hands back the handler it replaces, so the caller can install that one again later.
DialogHelpHandler InstallDialogHelpHandler(DialogHelpHandler handler) {
    std::lock_guard<std::mutex> lock(g_registryMutex);
    DialogHelpHandler previous = std::move(HelpHandler());
    HelpHandler() = std::move(handler);
    return previous;
}

// Template sizes are relative to an 8-point desktop font: a 9-point template on a 10-point desktop
// gives 9 * 10 / 8 = 11.25. Qt reports -1 points for a font set in pixels; the template's own size
// is used then.
double DialogFontPoints(int templatePoints, double desktopPoints) {
    if (desktopPoints <= 0) return templatePoints;
    return templatePoints * desktopPoints / kTemplateDesktopPoints;
}

Dialog::Dialog(const DialogTemplate& dialogTemplate, QWidget* parent, DialogProc proc, DialogMode mode)
    : QDialog(parent), template_(dialogTemplate), proc_(std::move(proc)), mode_(mode) {
    InstallFontSubstitutes();
    timers_ = std::make_unique<WindowTimers>(this);
    // Messages from the bridge arrive as commands with Notify::None, so quiet_ does not hold them
    // back, and an unhandled IDOK or IDCANCEL among them ends a modal dialog.
    bridge_ = std::make_shared<QtUiBridge>(
        this, [this](const UiMessage& m) { return command(m.command, Notify::None, m.value, m.text); });
    QFont font(QString::fromStdString(template_.fontName));
    // A template without a font size counts as 8 points, which comes out as the desktop font's own
    // size.
    double points =
        DialogFontPoints(template_.fontPoints > 0 ? template_.fontPoints : 8, QApplication::font().pointSizeF());
    // A page placed inside a dialog that had to shrink its font to fit the screen shrinks with it.
    if (auto* host = qobject_cast<Dialog*>(parent); host && dialogTemplate.Has("child")) {
        const DialogTemplate& outer = host->dialogTemplate();
        // The size the host would have without shrinking. If that is 10 and the host is drawn at
        // 7.5, the page's size is multiplied by 0.75.
        const double hostPoints =
            DialogFontPoints(outer.fontPoints > 0 ? outer.fontPoints : 8, QApplication::font().pointSizeF());
        if (hostPoints > 0 && host->font().pointSizeF() > 0 && host->font().pointSizeF() < hostPoints)
            points *= host->font().pointSizeF() / hostPoints;
    }
    font.setPointSizeF(points);
    setFont(font);
    if (template_.Has("child")) {
        setWindowFlags(Qt::Widget);
    } else {
        Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
        flags |= template_.Has("caption") ? Qt::WindowTitleHint : Qt::FramelessWindowHint;
        if (template_.Has("sysmenu")) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (template_.Has("contexthelp")) flags |= Qt::WindowContextHelpButtonHint;
        if (template_.Has("minimizebox")) flags |= Qt::WindowMinimizeButtonHint;
        if (template_.Has("modalframe")) flags |= Qt::MSWindowsFixedSizeDialogHint;
        if (template_.Has("resizable")) flags |= Qt::WindowMaximizeButtonHint;
        setWindowFlags(flags);
    }
    setWindowTitle(QString::fromStdString(template_.caption));
    // Must exist before build, which installs it on the buttons and check boxes.
    arrowKeys_ = new GroupArrowKeys(this);
    build();
}

Dialog::~Dialog() {
    // Controls going away may still signal (a list losing its selection): nothing reaches the
    // procedure once destruction has begun, and the controls go while this object is whole.
    disposed_ = true;
    proc_ = nullptr;
    bridge_->Close();
    timers_->KillAll();
    // Emptied before the widgets are deleted, so item() cannot return a pointer to one that has
    // gone. No Destroy message is sent from here; that is the work of dispose.
    items_.clear();
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void Dialog::measureBaseUnits() {
    QFontMetrics fm(font());
    // Dividing the width of 52 letters by 26 gives twice the average letter, and (n + 1) / 2
    // rounds the half: 390 pixels give 15, then 16 / 2 = 8 for an average of 7.5.
    int letters =
        fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    baseUnits_ = QSize((letters / 26 + 1) / 2, fm.height());
}

void Dialog::fitFontToScreen() {
    // A child page follows its host's font instead (see the constructor), and a font sized in
    // pixels has no point size to reduce.
    if (template_.Has("child") || font().pointSizeF() <= 0) return;
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // Room for the window's frame and caption besides the client area.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) + 4;
    const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + frame;
    const QSize room = screen->availableGeometry().size() - QSize(2 * frame, caption + frame);
    // Text does not shrink exactly in step with its point size, so the fit is repeated, at most 12
    // times. The factor is held between 0.5 and 0.97: 1200 pixels in a room of 900 turn 10 points
    // into 7.5, while 1000 in 990 still take off 3 percent, so that each try makes progress.
    for (int tries = 0; tries < 12; ++tries) {
        const QSize client = mapDialogRect(0, 0, template_.cx, template_.cy).size();
        if (client.width() <= room.width() && client.height() <= room.height()) return;
        const double ratio = std::min(static_cast<double>(room.width()) / std::max(1, client.width()),
                                      static_cast<double>(room.height()) / std::max(1, client.height()));
        const double points =
            std::max(kSmallestFittedPoints, font().pointSizeF() * std::min(std::max(ratio, 0.5), 0.97));
        // At the smallest size no further shrinking is possible, and the dialog stays larger than
        // the room.
        if (points >= font().pointSizeF()) return;
        QFont smaller = font();
        smaller.setPointSizeF(points);
        setFont(smaller);
        // mapDialogRect works from the base units, so they must match the new font before the next
        // try measures.
        measureBaseUnits();
    }
}

void Dialog::build() {
    // The order matters: the units come from the font, fitting may change both, and every
    // rectangle below is worked out with the final units.
    measureBaseUnits();
    fitFontToScreen();
    QSize client = mapDialogRect(0, 0, template_.cx, template_.cy).size();
    if (template_.Has("resizable")) {
        resize(client);
        // A minimum of 0 in the template stands for the template's own size in that direction.
        const int minCx = template_.minimumCx ? template_.minimumCx : template_.cx;
        const int minCy = template_.minimumCy ? template_.minimumCy : template_.cy;
        setMinimumSize(mapDialogRect(0, 0, minCx, minCy).size());
        setSizeGripEnabled(true);
    } else {
        setFixedSize(client);
    }
    buildControls(template_.controls, this);
}

// Creates controls in template order, which Qt also takes as the tab order. It runs for the dialog
// and again for each tab page, and each run starts its own groups, radio sets and waiting labels.
void Dialog::buildControls(const std::vector<ControlTemplate>& controls, QWidget* parent) {
    std::vector<QLabel*> waitingForBuddy;
    QButtonGroup* radioGroup = nullptr;
    bool previousWasRadio = false;
    // A "group" control starts a group of controls: the arrow keys on a button or check box move to the
    // next or previous control of its group, round within it and never out of it (the tab key leaves it).
    int group = ++groupCount_;
    bool first = true;
    for (const ControlTemplate& c : controls) {
        if (c.Has("group") && !first) group = ++groupCount_;
        first = false;
        QWidget* w = buildControl(c, parent);
        w->setProperty(kControlIdProperty, c.id);
        // Controls with id -1 cannot be looked up, so several may share it. Other ids should be
        // unique over the dialog and its tab pages, since a later control takes over the entry of
        // an earlier one.
        if (c.id != -1) {
            items_[c.id] = w;
            kinds_[c.id] = c.kind;
        }
        if (c.Has("disabled")) w->setEnabled(false);
        if (c.Has("hidden")) w->setVisible(false);

        if (c.kind == ControlKind::Radio) {
            // Radio buttons in a row exclude each other; a "group" style or any other control
            // between them starts a new set. Of ids 10, 11 and 12 with "group" on 12, 10 and 11
            // form one set and 12 begins the next.
            if (!previousWasRadio || c.Has("group")) radioGroup = new QButtonGroup(this);
            radioGroup->addButton(static_cast<QRadioButton*>(w));
        }
        previousWasRadio = c.kind == ControlKind::Radio;
        if (TakesFocus(c.kind)) w->setProperty(kGroupProperty, group);
        // Radio buttons are left out, because Qt itself moves between the members of a button
        // group with the arrow keys.
        if (c.kind == ControlKind::Button || c.kind == ControlKind::Check) w->installEventFilter(arrowKeys_);

        if (TakesFocus(c.kind)) {
            w->setFocusPolicy(c.Has("notab") ? Qt::ClickFocus : Qt::StrongFocus);
            // Ties the labels that came before to this control, so that the underlined letter of a
            // "&Name" label moves the focus here.
            for (QLabel* label : waitingForBuddy) label->setBuddy(w);
            waitingForBuddy.clear();
        } else if (c.kind == ControlKind::Static && !c.Has("noprefix") &&
                   QString::fromStdString(c.text).contains(QLatin1Char('&'))) {
            waitingForBuddy.push_back(static_cast<QLabel*>(w));
        }
    }
    // A QLabel without a buddy shows its "&" as written, so labels with no focus control after
    // them have the marks taken out.
    for (QLabel* label : waitingForBuddy) label->setText(StaticDisplayText(label->text()));
}

QWidget* Dialog::buildTabs(const ControlTemplate& c, QWidget* parent) {
    auto* tabs = new QTabWidget(parent);
    const QStringList titles = SplitTitles(c.text);
    for (std::size_t i = 0; i < c.pages.size(); ++i) {
        auto* page = new QWidget(tabs);
        std::shared_ptr<const DialogTemplate> pageTemplate = FindDialogTemplate(c.pages[i]);
        PELLORA_ASSERT(pageTemplate != nullptr, "a tab page names a template the program does not have");
        // A title list shorter than the page list leaves the rest empty, and those pages take the
        // caption of their template.
        QString title = static_cast<int>(i) < titles.size() ? titles[static_cast<int>(i)] : QString();
        if (pageTemplate) {
            if (title.isEmpty()) title = QString::fromStdString(pageTemplate->caption);
            // The controls are children of the page widget but are registered in this dialog, so
            // the procedure reaches them by id like those outside the tabs.
            buildControls(pageTemplate->controls, page);
        }
        // Added even when its template was not found, so tab indexes keep matching the template's
        // page list.
        tabs->addTab(page, title);
    }
    const int id = c.id;
    // Connected after the pages are in: adding the first page makes it current, which would
    // otherwise notify while the dialog is being built.
    connect(tabs, &QTabWidget::currentChanged, this, [this, id] { notify(id, Notify::SelectionChange); });
    return tabs;
}

// Creates one control and gives Qt's own widgets their starting state before connecting their
// signals, so that construction sends no notifications. The widget is not yet in items_;
// buildControls enters it after the return.
QWidget* Dialog::buildControl(const ControlTemplate& c, QWidget* parent) {
    QString text = QString::fromStdString(c.text);
    QRect rect = mapDialogRect(c.x, c.y, c.cx, c.cy);
    int id = c.id;
    QWidget* widget = nullptr;
    switch (c.kind) {
        case ControlKind::Static: {
            auto* label = new QLabel(text, parent);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(TextAlignment(c));
            // A text one line high stays on its line; a taller one wraps its words.
            label->setWordWrap(!c.Has("nowrap") && rect.height() >= 2 * QFontMetrics(font()).height());
            if (c.Has("sunken")) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            // Comes after "sunken", so a label with both styles gets the plain box.
            if (c.Has("border")) label->setFrameStyle(QFrame::Box | QFrame::Plain);
            widget = label;
            break;
        }
        case ControlKind::Icon: {
            auto* label = new QLabel(parent);
            label->setAlignment(c.Has("center") ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
            if (c.Has("sunken")) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setProperty("pelloraImage", text);
            label->setPixmap(QPixmap::fromImage(LoadImageResource(text)));
            widget = label;
            break;
        }
        case ControlKind::Frame: {
            auto* frame = new QFrame(parent);
            if (c.Has("etchedhorz"))
                frame->setFrameStyle(QFrame::HLine | QFrame::Sunken);
            else if (c.Has("etchedvert"))
                frame->setFrameStyle(QFrame::VLine | QFrame::Sunken);
            else if (c.Has("sunken"))
                frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            else if (c.Has("black") || c.Has("gray"))
                frame->setFrameStyle(QFrame::Box | QFrame::Plain);
            else
                frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
            if (c.Has("black") || c.Has("gray")) {
                // A black frame in the window-frame colour, a grey one in the desktop's grey.
                QPalette palette = frame->palette();
                palette.setColor(QPalette::WindowText,
                                 c.Has("black") ? QColor(Qt::black) : palette.color(QPalette::Mid));
                frame->setPalette(palette);
            }
            // Frames and group boxes are siblings of the controls they surround, not their
            // parents. One created later lies on top of them and would take their mouse clicks
            // without this.
            frame->setAttribute(Qt::WA_TransparentForMouseEvents);
            widget = frame;
            break;
        }
        case ControlKind::Group: {
            auto* group = new QGroupBox(text, parent);
            group->setAttribute(Qt::WA_TransparentForMouseEvents);
            widget = group;
            break;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(text, parent);
            button->setDefault(c.Has("default"));
            connect(button, &QPushButton::clicked, this, [this, id] { notify(id, Notify::Clicked); });
            widget = button;
            break;
        }
        case ControlKind::Check: {
            auto* check = new QCheckBox(text, parent);
            check->setTristate(c.Has("3state"));
            if (c.Has("lefttext")) check->setLayoutDirection(Qt::RightToLeft);
            // clicked, unlike toggled, is not raised when code sets the state, so filling in a
            // dialog does not reach the procedure as a click.
            connect(check, &QCheckBox::clicked, this, [this, id] { notify(id, Notify::Clicked); });
            widget = check;
            break;
        }
        case ControlKind::Radio: {
            auto* radio = new QRadioButton(text, parent);
            radio->setAutoExclusive(false);  // grouped by the template (see build)
            if (c.Has("lefttext")) radio->setLayoutDirection(Qt::RightToLeft);
            connect(radio, &QRadioButton::clicked, this, [this, id] { notify(id, Notify::Clicked); });
            widget = radio;
            break;
        }
        case ControlKind::Edit: {
            Qt::Alignment alignment = TextAlignment(c) & Qt::AlignHorizontal_Mask;
            if (c.Has("multiline")) {
                auto* edit = new QPlainTextEdit(text, parent);
                edit->setReadOnly(c.Has("readonly"));
                // Lines are left unwrapped when the text may run sideways, with a scroll bar or
                // without one.
                edit->setLineWrapMode(c.Has("hscroll") || c.Has("autohscroll") ? QPlainTextEdit::NoWrap
                                                                               : QPlainTextEdit::WidgetWidth);
                edit->setVerticalScrollBarPolicy(ScrollBar(c.Has("vscroll")));
                edit->setHorizontalScrollBarPolicy(ScrollBar(c.Has("hscroll")));
                if (c.Has("uppercase") || c.Has("lowercase")) {
                    const bool upper = c.Has("uppercase");
                    // setPlainText raises textChanged again; that nested call finds the text
                    // already turned and returns, which ends the recursion. This is connected
                    // before the notification below, and Qt runs slots in the order of connection,
                    // so the procedure reads the turned text.
                    connect(edit, &QPlainTextEdit::textChanged, edit, [edit, upper] {
                        const QString now = edit->toPlainText();
                        const QString turned = upper ? now.toUpper() : now.toLower();
                        if (turned == now) return;
                        const int position = edit->textCursor().position();
                        edit->setPlainText(turned);
                        QTextCursor cursor = edit->textCursor();
                        // Replacing the text sends the cursor to the start, so it is put back
                        // where the user was typing. The limit covers a text that became shorter
                        // when its case was turned.
                        cursor.setPosition(std::min(position, static_cast<int>(turned.size())));
                        edit->setTextCursor(cursor);
                    });
                }
                connect(edit, &QPlainTextEdit::textChanged, this,
                        [this, id] { notify(id, Notify::EditChange); });
                widget = edit;
            } else {
                auto* edit = new QLineEdit(text, parent);
                edit->setReadOnly(c.Has("readonly"));
                edit->setAlignment(alignment | Qt::AlignVCenter);
                if (c.Has("password")) edit->setEchoMode(QLineEdit::Password);
                edit->setValidator(new EditRules(c, edit));
                // textChanged also reports changes made by code; notify drops them while quiet_ is
                // above 0.
                connect(edit, &QLineEdit::textChanged, this, [this, id] { notify(id, Notify::EditChange); });
                widget = edit;
            }
            // Lets eventFilter report focus changes. Push buttons, check boxes and radio buttons
            // are not watched, so they send no SetFocus or KillFocus.
            widget->installEventFilter(this);
            break;
        }
        case ControlKind::ListBox: {
            auto* list = new ListBoxWidget(baseUnits_.width(), c.Has("right"), c.Has("sort"), parent);
            list->setExpandTabs(c.Has("tabstops"));
            list->setFont(font());
            if (c.Has("multiple"))
                list->setSelectionMode(QAbstractItemView::MultiSelection);
            else if (c.Has("extended"))
                list->setSelectionMode(QAbstractItemView::ExtendedSelection);
            else if (c.Has("nosel"))
                list->setSelectionMode(QAbstractItemView::NoSelection);
            else
                list->setSelectionMode(QAbstractItemView::SingleSelection);
            if (!c.Has("border")) list->setFrameShape(QFrame::NoFrame);
            list->setVerticalScrollBarPolicy(ScrollBar(c.Has("vscroll")));
            list->setHorizontalScrollBarPolicy(ScrollBar(c.Has("hscroll")));
            if (!c.Has("nointegral")) {
                // Whole lines only, as the list boxes of the programs show them.
                int frame = 2 * list->frameWidth();
                // Must follow the font and frame settings, which the measures depend on. With a
                // height of 100, a frame of 2 and lines of 15 pixels, 98 / 15 gives 6 lines and
                // the box becomes 92 high. At least one line is kept.
                int lines = std::max(1, (rect.height() - frame) / list->itemHeight());
                rect.setHeight(lines * list->itemHeight() + frame);
            }
            connect(list, &QListWidget::itemSelectionChanged, this,
                    [this, id] { notify(id, Notify::SelectionChange); });
            connect(list, &QListWidget::itemDoubleClicked, this,
                    [this, id] { notify(id, Notify::DoubleClicked); });
            list->installEventFilter(this);
            widget = list;
            break;
        }
        case ControlKind::Combo: {
            auto* combo = new QComboBox(parent);
            combo->setEditable(!c.Has("droplist"));
            // Otherwise Enter in an editable combo would add the typed text to its list.
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setProperty("pelloraSorted", c.Has("sort"));
            // The template's height includes the dropped-down list, which never takes more than half
            // the screen. Every style then honours the count (some would otherwise drop the whole list).
            combo->setStyleSheet(QStringLiteral("combobox-popup: 0;"));
            int editHeight = combo->sizeHint().height();
            int itemHeight = std::max(1, QFontMetrics(font()).height());
            // A template height of 120 with an edit of 24 and lines of 16 leaves room for 96 / 16
            // = 6 items; a height too small for the list still gives 1.
            int items = std::max(1, (rect.height() - editHeight) / itemHeight);
            if (QScreen* screen = QGuiApplication::primaryScreen())
                items = std::min(items, std::max(1, screen->availableGeometry().height() / 2 / itemHeight));
            combo->setMaxVisibleItems(items);
            combo->view()->setVerticalScrollBarPolicy(ScrollBar(c.Has("vscroll")));
            // Only the closed combo takes up room in the dialog; the rest of the template's height
            // went into the item count.
            rect.setHeight(editHeight);
            connect(combo, &QComboBox::activated, this, [this, id] { notify(id, Notify::SelectionChange); });
            if (combo->lineEdit()) {
                // textEdited reports typing only, and activated only a choice made by the user, so
                // changes made by code stay silent for a combo.
                connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                        [this, id] { notify(id, Notify::EditChange); });
                combo->lineEdit()->installEventFilter(this);
                // eventFilter takes the id from the object it watches, so the inner edit carries
                // the combo's id.
                combo->lineEdit()->setProperty(kControlIdProperty, id);
            }
            combo->installEventFilter(this);
            widget = combo;
            break;
        }
        case ControlKind::Spin: {
            auto* spin = new QSpinBox(parent);
            // Qt's default range ends at 99 and would cut larger values down to that.
            spin->setRange(0, 32767);
            spin->setReadOnly(c.Has("readonly"));
            connect(spin, &QSpinBox::valueChanged, this, [this, id] { notify(id, Notify::EditChange); });
            spin->installEventFilter(this);
            widget = spin;
            break;
        }
        case ControlKind::ListView: {
            auto* view = new QTreeWidget(parent);
            view->setRootIsDecorated(false);
            view->setUniformRowHeights(true);
            view->setSelectionMode(QAbstractItemView::SingleSelection);
            // The template's text holds the column titles: "Name|Size" makes two columns.
            const QStringList columns = SplitTitles(c.text);
            view->setColumnCount(static_cast<int>(columns.size()));
            view->setHeaderLabels(columns);
            view->setHeaderHidden(c.Has("noheader"));
            if (!c.Has("noheader"))  // each title whole
                for (int k = 0; k < view->columnCount(); ++k)
                    view->setColumnWidth(k,
                                         std::max(view->columnWidth(k), view->header()->sectionSizeHint(k)));
            if (c.Has("sort")) {
                view->setSortingEnabled(true);
                view->sortByColumn(0, Qt::AscendingOrder);  // a header starts out descending
            }
            connect(view, &QTreeWidget::itemSelectionChanged, this,
                    [this, id] { notify(id, Notify::SelectionChange); });
            connect(view, &QTreeWidget::itemDoubleClicked, this,
                    [this, id] { notify(id, Notify::DoubleClicked); });
            view->installEventFilter(this);
            widget = view;
            break;
        }
        case ControlKind::Tabs:
            widget = buildTabs(c, parent);
            break;
        case ControlKind::Custom: {
            CustomControlFactory factory;
            {
                std::lock_guard<std::mutex> lock(g_registryMutex);
                // The factory is copied out and called after the lock is released. The mutex is
                // not recursive, so a factory that registers a class or builds another dialog
                // would otherwise block itself.
                auto found = CustomFactories().find(c.className);
                if (found != CustomFactories().end()) factory = found->second;
            }
            PELLORA_ASSERT(factory != nullptr, "a custom control whose class has no factory");
            // The callback given to the control may be kept longer than the dialog lives; the
            // QPointer is null by then and the call does nothing.
            QPointer<Dialog> self(this);
            if (factory)
                widget = factory(parent, c, [self, id](Notify code) {
                    if (self) self->notify(id, code);
                });
            if (!widget) widget = new QWidget(parent);  // a release build shows an empty place
            if (auto* frame = qobject_cast<QFrame*>(widget); frame && c.Has("border"))
                frame->setFrameStyle(QFrame::Box | QFrame::Plain);
            break;
        }
    }
    // List boxes and combos have changed the height of rect above, so it is applied only here.
    widget->setGeometry(rect);
    return widget;
}

Dialog* Dialog::Create(int templateId, QWidget* parent, DialogProc proc, DialogMode mode,
                       long long initParam) {
    std::shared_ptr<const DialogTemplate> found = FindDialogTemplateOrSay(templateId, parent);
    if (!found) return nullptr;
    return Create(*found, parent, std::move(proc), mode, initParam);
}

Dialog* Dialog::Create(const DialogTemplate& dialogTemplate, QWidget* parent, DialogProc proc,
                       DialogMode mode, long long initParam) {
    // A page is kept modeless whatever the caller asked for, so an unhandled OK or Cancel inside
    // it does not end the page.
    if (dialogTemplate.Has("child")) mode = DialogMode::Modeless;
    auto* dialog = new Dialog(dialogTemplate, parent, std::move(proc), mode);
    if (dialogTemplate.Has("child")) dialog->move(0, 0);
    DialogEvent init;
    init.message = DialogMessage::Init;
    init.wParam = initParam;
    // Sent once the controls exist, so the procedure can fill them. The answer is not used. The
    // procedure may already end or dispose the dialog here; the pointer stays valid because
    // dispose deletes later, and the callers check before showing.
    dialog->dispatch(init);
    return dialog;
}

int Dialog::RunModal(int templateId, QWidget* owner, DialogProc proc, long long initParam) {
    std::shared_ptr<const DialogTemplate> found = FindDialogTemplateOrSay(templateId, owner);
    if (!found) return -1;
    return RunModal(*found, owner, std::move(proc), initParam);
}

int Dialog::RunModal(const DialogTemplate& dialogTemplate, QWidget* owner, DialogProc proc,
                     long long initParam) {
    // A child page has no window of its own to run modally. -1 also stands for a template that was
    // not found.
    if (dialogTemplate.Has("child")) return -1;
    Dialog* dialog = Create(dialogTemplate, owner, std::move(proc), DialogMode::Modal, initParam);
    QPointer<Dialog> alive(dialog);
    // When Init has already ended the dialog, the loop is not entered and the code given there is
    // returned.
    if (!dialog->ended_ && !dialog->disposed_) {
        // Tells end and dispose that there is a message loop to leave, even if the window is not
        // visible at that moment.
        dialog->running_ = true;
        dialog->exec();
        // Its owner may have been destroyed while it ran, and the dialog with it.
        if (!alive) return IDCANCEL;
        dialog->running_ = false;
    }
    int code = dialog->endCode_;
    // Sends Destroy unless that has already happened. The delete that follows also cancels the
    // deferred one dispose posted, and the code was read before the object goes.
    dialog->dispose();
    delete dialog;
    return code;
}

Dialog* Dialog::CreateModeless(int templateId, QWidget* parent, DialogProc proc, long long initParam) {
    Dialog* dialog = Create(templateId, parent, std::move(proc), DialogMode::Modeless, initParam);
    // A dialog disposed during Init is not shown, yet its pointer is still returned; the object
    // goes when the event loop handles the deferred delete.
    if (dialog && !dialog->disposed_) dialog->show();
    return dialog;
}

OwnerId Dialog::windowId() {
    return WindowId(this);
}

// Null for an id the dialog does not have, which includes -1.
QWidget* Dialog::item(int id) const {
    auto it = items_.find(id);
    return it == items_.end() ? nullptr : it->second;
}

bool Dialog::itemKind(int id, ControlKind& kind) const {
    auto it = kinds_.find(id);
    if (it == kinds_.end()) return false;
    kind = it->second;
    return true;
}

// Checks in debug builds only that a control exists and is of one of the given kinds; an empty
// list accepts any kind. With NDEBUG defined it does nothing.
void Dialog::require(int id, std::initializer_list<ControlKind> kinds, const char* handle) const {
#ifndef NDEBUG
    ControlKind kind;
    bool found = itemKind(id, kind);
    bool fits = found && (kinds.size() == 0 || std::find(kinds.begin(), kinds.end(), kind) != kinds.end());
    if (!fits) {
        std::fprintf(
            stderr, "dialog %d: a %s handle on control %d, which %s\n", template_.id, handle, id,
            found ? (std::string("is a ") + ControlKindName(kind)).c_str() : "the dialog does not have");
        AssertionFailed("handle fits its control", __FILE__, __LINE__,
                        "a dialog's code asks for a control its template does not give it");
    }
#else
    (void)id, (void)kinds, (void)handle;
#endif
}

void Dialog::checkRadioButton(int first, int last, int checkId) {
    // Only the buttons of the range: other controls may have ids between them.
    for (auto& [id, kind] : kinds_)
        if (id >= first && id <= last && (kind == ControlKind::Radio || kind == ControlKind::Check))
            check(id).setChecked(id == checkId);
}

QRect Dialog::mapDialogRect(int x, int y, int cx, int cy) const {
    int bx = baseUnits_.width(), by = baseUnits_.height();
    // Four horizontal units make one average letter width and eight vertical units one text
    // height. With base units of 6 by 13, a control of 100 by 14 units becomes 150 by 23 pixels
    // (22.75 rounded).
    return QRect(ScaleUnits(x, bx, 4), ScaleUnits(y, by, 8), ScaleUnits(cx, bx, 4), ScaleUnits(cy, by, 8));
}

// The gate through which events reach the procedure. Zero means not handled, and it is also the
// answer once the dialog is disposed or has no procedure, so callers that go on to a default
// action must look at disposed_ themselves.
long long Dialog::dispatch(const DialogEvent& event) {
    if (disposed_ && event.message != DialogMessage::Destroy) return 0;
    if (!proc_) return 0;
    // What the event loop left in errno belongs to no failure of this event's handling: a message box
    // shown now names a system error only when a call made for this event set one.
    errno = 0;
    return proc_(*this, event);
}

long long Dialog::command(int id, Notify code, long long lParam, const std::string& text) {
    DialogEvent event;
    event.message = DialogMessage::Command;
    event.id = id;
    event.notify = code;
    event.lParam = lParam;
    event.text = text;
    long long handled = dispatch(event);
    // Only a plain command or a click closes the dialog, so a focus change on the OK button does
    // not. disposed_ is read again because the procedure may have disposed the dialog during
    // dispatch; the object is still there, as its deletion is deferred.
    if (!handled && !disposed_ && mode_ == DialogMode::Modal && (id == IDOK || id == IDCANCEL) &&
        (code == Notify::None || code == Notify::Clicked))
        end(id);
    return handled;
}

void Dialog::notify(int id, Notify code) {
    // Signals from controls come through here, so quiet_ above 0 silences them; sendCommand and
    // postCommand go straight to command and are not held back.
    if (quiet_ > 0 || disposed_) return;
    command(id, code, 0, {});
}

long long Dialog::sendCommand(int id, long long lParam, const std::string& text, Notify notify) {
    return command(id, notify, lParam, text);
}

void Dialog::postCommand(int id, long long lParam, const std::string& text) {
    // Runs from the event loop after the current handling has finished. With this as the context
    // object, Qt drops the call if the dialog is deleted first, and the text is captured by value
    // because the caller's string may be gone by then.
    QMetaObject::invokeMethod(
        this, [this, id, lParam, text] { command(id, Notify::None, lParam, text); }, Qt::QueuedConnection);
}

long long Dialog::sendPrivate(int message, long long wParam, long long lParam) {
    DialogEvent event;
    event.message = DialogMessage::Private;
    // A private message carries its number in id, where a command has the control and a timer
    // event the timer.
    event.id = message;
    event.wParam = wParam;
    event.lParam = lParam;
    return dispatch(event);
}

void Dialog::postPrivate(int message, long long wParam, long long lParam) {
    QMetaObject::invokeMethod(
        this, [this, message, wParam, lParam] { sendPrivate(message, wParam, lParam); },
        Qt::QueuedConnection);
}

// Shared, so a holder can keep it longer than the dialog lives; dispose and the destructor close
// it.
std::shared_ptr<UiBridge> Dialog::bridge() {
    return bridge_;
}

void Dialog::setTimer(int timerId, int milliseconds) {
    // Without a callback of its own, the timer reaches the procedure as a Timer event and is
    // covered by the checks in dispatch.
    timers_->Set(timerId, milliseconds, [this](int id) {
        DialogEvent event;
        event.message = DialogMessage::Timer;
        event.id = id;
        dispatch(event);
    });
}

void Dialog::setTimer(int timerId, int milliseconds, TimerProc timerProc) {
    timers_->Set(timerId, milliseconds, [this, timerProc](int id) {
        // This form bypasses dispatch, so it needs its own test and does not reset errno.
        if (!disposed_) timerProc(*this, id);
    });
}

void Dialog::stopTimer(int timerId) {
    timers_->Kill(timerId);
}

bool Dialog::isTimerRunning(int timerId) const {
    return timers_->IsRunning(timerId);
}

void Dialog::end(int code) {
    // Recorded even when nothing is running yet, so that RunModal finds an end called during Init.
    // A modeless dialog is only hidden by this; Destroy and deletion come with dispose.
    ended_ = true;
    endCode_ = code;
    if (running_ || isVisible()) QDialog::done(code);
}

void Dialog::dispose() {
    // A second call does nothing, so closing, the procedure and RunModal may each ask for it.
    if (disposed_) return;
    // Taken while the window still has its last position and size, before the procedure's Destroy
    // handling and hide.
    rememberPlacement();
    DialogEvent destroy;
    destroy.message = DialogMessage::Destroy;
    // The procedure gets Destroy while controls, timers and bridge still work; disposed_ is set
    // only afterwards and shuts out later events.
    dispatch(destroy);
    disposed_ = true;
    bridge_->Close();
    timers_->KillAll();
    // Leaves the loop in RunModal, which then returns endCode_, the code last given to end.
    if (running_) {
        ended_ = true;
        QDialog::done(endCode_);
    }
    hide();
    // Deferred because dispose is often reached from the procedure or a control's signal, with
    // functions of this object still on the call stack.
    deleteLater();
}

QImage Dialog::renderImage() {
    // grab paints the dialog's own area with its controls but without the window frame, and works
    // for a dialog that is not on screen.
    return grab().toImage();
}

bool Dialog::savePng(const std::string& path) {
    return renderImage().save(QString::fromStdString(path), "PNG");
}

void Dialog::closeEvent(QCloseEvent* event) {
    // Qt must not hide the window by itself; whether it closes is decided below by the procedure
    // and the defaults.
    event->ignore();
    if (disposed_) return;
    DialogEvent close;
    close.message = DialogMessage::Close;
    if (dispatch(close)) return;
    // An unhandled Close turns into a Cancel click, which ends a modal dialog inside command. A
    // modeless one has no loop to leave and is disposed when Cancel is not handled either.
    long long handled = command(IDCANCEL, Notify::Clicked, 0, {});
    if (!handled && mode_ == DialogMode::Modeless && !disposed_) dispose();
}

void Dialog::requestHelp() {
    DialogEvent help;
    help.message = DialogMessage::Help;
    help.id = template_.id;
    // The procedure comes first; the program-wide handler is asked only if it returned 0 and the
    // dialog was not disposed meanwhile.
    if (dispatch(help) || disposed_) return;
    DialogHelpHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_registryMutex);
        handler = HelpHandler();
    }
    // Called outside the lock, so the handler may install another one or open a dialog with custom
    // controls.
    if (handler) handler(template_.HelpId());
}

void Dialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        requestHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool Dialog::event(QEvent* event) {
    // The caption's help button: the dialog's help at once, instead of the pointer's question mode.
    // Every window hears that the mode began; the one whose button was pressed is the active one.
    if (event->type() == QEvent::EnterWhatsThisMode && template_.Has("contexthelp") && isActiveWindow()) {
        QWhatsThis::leaveWhatsThisMode();
        requestHelp();
        return true;
    }
    return QDialog::event(event);
}

void Dialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const QSize old = event->oldSize();
    // The first resize event has no valid old size; the controls then stand where the template put
    // them, and there is no difference to apply.
    if (!old.isValid() || template_.anchors.empty()) return;
    const int dx = event->size().width() - old.width(), dy = event->size().height() - old.height();
    for (const ResizeAnchor& anchor : template_.anchors) {
        QWidget* w = item(anchor.id);
        if (!w) continue;  // a row for a control this dialog lacks is skipped
        QRect r = w->geometry();
        int left = r.left(), top = r.top(), right = r.left() + r.width(), bottom = r.top() + r.height();
        // A marked edge moves by the full change and the others stay. Widening by 20 a control at
        // 10 with width 50: with only right marked it grows to 70, with left and right marked it
        // moves to 30 and keeps 50.
        if (anchor.left == 2) left += dx;
        if (anchor.right == 2) right += dx;
        if (anchor.top == 3) top += dy;
        if (anchor.bottom == 3) bottom += dy;
        w->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
    }
}

void Dialog::showEvent(QShowEvent* event) {
    if (!placed_) {
        // Only the first showing places the window, so a dialog hidden and shown again stays where
        // the user moved it.
        placed_ = true;
        place();
    }
    QDialog::showEvent(event);
}

void Dialog::place() {
    if (template_.Has("child")) return;
    if (template_.Has("resizable")) {
        auto found = RememberedPlacements().find(template_.id);
        // The place and size from earlier in this run win over the template's placement.
        if (found != RememberedPlacements().end()) {
            resize(found->second.size());
            move(found->second.topLeft());
            return;
        }
    }
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    // Without a screen a very large area stands in, so the limits at the end hardly ever move the
    // dialog.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 15, 1 << 15);
    // Before the first showing the frame may not be known yet, so the larger of frame size and
    // plain size counts.
    const QSize size = frameGeometry().size().expandedTo(this->size());
    QPoint at = pos();
    // The "center" style overrides the placement given in the template.
    switch (template_.Has("center") ? DialogPlacement::ScreenCenter : template_.placement) {
        case DialogPlacement::Template:
            return;
        case DialogPlacement::ScreenCenter:
            at = area.center() - QPoint(size.width() / 2, size.height() / 2);
            break;
        case DialogPlacement::OwnerCenter:
            if (!owner) return;
            at = owner->frameGeometry().center() - QPoint(size.width() / 2, size.height() / 2);
            break;
        case DialogPlacement::OwnerTopRight:
            if (!owner) return;
            // Measured from the owner's inner area: an owner 800 wide and a dialog 300 wide put
            // the left edge 500 from the owner's left, so the right edges meet.
            at = owner->mapToGlobal(QPoint(owner->width() - size.width(), 0));
            break;
        case DialogPlacement::OwnerCorner:
            if (!owner) return;
            at = owner->frameGeometry().topLeft() + QPoint(20, 20);
            break;
    }
    // Kept whole on the screen where it can be.
    at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - size.width())));
    // As for x, the outer max wins. On a screen area 1080 high from 0, a dialog 400 high at 900
    // moves up to 680, while one 1200 high would land at -120 and is held at 0, keeping its top in
    // view. QRect's bottom is one less than top plus height, hence the + 1.
    at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - size.height())));
    move(at);
}

void Dialog::rememberPlacement() {
    // A dialog that was not shown has no position worth keeping, hence the test of placed_.
    if (template_.Has("resizable") && placed_) RememberedPlacements()[template_.id] = QRect(pos(), size());
}

void Dialog::ForgetRememberedPlacements() {
    RememberedPlacements().clear();
}

bool Dialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        QVariant id = watched->property(kControlIdProperty);
        // The event is only observed: the base class decides whether it goes on, so the control
        // still handles its own focus change.
        if (id.isValid())
            notify(id.toInt(), event->type() == QEvent::FocusIn ? Notify::SetFocus : Notify::KillFocus);
    }
    return QDialog::eventFilter(watched, event);
}

void Dialog::reject() {
    // Escape arrives here in Qt. QDialog::reject is not called, so the procedure can refuse;
    // unhandled, it ends a modal dialog, while a modeless one stays open.
    command(IDCANCEL, Notify::Clicked, 0, {});
}

void Dialog::accept() {
    // Takes the same path as a click on OK, so the dialog closes only if the procedure ends it or
    // leaves the command unhandled in a modal dialog.
    command(IDOK, Notify::Clicked, 0, {});
}

}  // namespace pellora
