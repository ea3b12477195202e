#include "platform/qt/Dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include <cmath>

#include "platform/qt/DialogText.h"
#include "platform/qt/ImageResources.h"
#include "platform/qt/ListBoxWidget.h"
#include "platform/qt/QtUiBridge.h"
#include "platform/qt/WindowIds.h"
#include "platform/qt/WindowTimers.h"

namespace pellora {

namespace {

constexpr const char* kControlIdProperty = "pelloraControlId";

// The programs' templates name the system dialog fonts; draw them with a font this system has.
void InstallFontSubstitutes() {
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

int ScaleUnits(int units, int base, int divisor) {
    return static_cast<int>(std::lround(static_cast<double>(units) * base / divisor));
}

bool TakesFocus(ControlKind kind) {
    switch (kind) {
        case ControlKind::Button:
        case ControlKind::Check:
        case ControlKind::Radio:
        case ControlKind::Edit:
        case ControlKind::ListBox:
        case ControlKind::Combo:
            return true;
        default:
            return false;
    }
}

Qt::Alignment TextAlignment(const ControlTemplate& c) {
    Qt::Alignment horizontal = c.Has("center")  ? Qt::AlignHCenter
                               : c.Has("right") ? Qt::AlignRight
                                                : Qt::AlignLeft;
    return horizontal | Qt::AlignTop;
}

}  // namespace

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

Dialog::Dialog(const DialogTemplate& dialogTemplate, QWidget* parent, DialogProc proc, DialogMode mode)
    : QDialog(parent), template_(dialogTemplate), proc_(std::move(proc)), mode_(mode) {
    InstallFontSubstitutes();
    timers_ = std::make_unique<WindowTimers>(this);
    bridge_ = std::make_shared<QtUiBridge>(
        this, [this](const UiMessage& m) { return command(m.command, Notify::None, m.value, m.text); });
    QFont font(QString::fromStdString(template_.fontName));
    font.setPointSize(template_.fontPoints > 0 ? template_.fontPoints : 8);
    setFont(font);
    if (template_.Has("child")) {
        setWindowFlags(Qt::Widget);
    } else {
        Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
        flags |= template_.Has("caption") ? Qt::WindowTitleHint : Qt::FramelessWindowHint;
        if (template_.Has("sysmenu")) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (template_.Has("contexthelp")) flags |= Qt::WindowContextHelpButtonHint;
        if (template_.Has("minimizebox")) flags |= Qt::WindowMinimizeButtonHint;
        setWindowFlags(flags);
    }
    setWindowTitle(QString::fromStdString(template_.caption));
    build();
}

Dialog::~Dialog() {
    // Controls going away may still signal (a list losing its selection): nothing reaches the
    // procedure once destruction has begun, and the controls go while this object is whole.
    disposed_ = true;
    proc_ = nullptr;
    bridge_->Close();
    timers_->KillAll();
    items_.clear();
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void Dialog::build() {
    QFontMetrics fm(font());
    int letters =
        fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    baseUnits_ = QSize((letters / 26 + 1) / 2, fm.height());
    QSize client = mapDialogRect(0, 0, template_.cx, template_.cy).size();
    if (template_.Has("resizable"))
        resize(client);
    else
        setFixedSize(client);

    std::vector<QLabel*> waitingForBuddy;
    QButtonGroup* radioGroup = nullptr;
    bool previousWasRadio = false;
    for (const ControlTemplate& c : template_.controls) {
        QWidget* w = buildControl(c);
        w->setProperty(kControlIdProperty, c.id);
        if (c.id != -1) items_[c.id] = w;
        if (c.Has("disabled")) w->setEnabled(false);
        if (c.Has("hidden")) w->setVisible(false);

        if (c.kind == ControlKind::Radio) {
            if (!previousWasRadio || c.Has("group")) radioGroup = new QButtonGroup(this);
            radioGroup->addButton(static_cast<QRadioButton*>(w));
        }
        previousWasRadio = c.kind == ControlKind::Radio;

        if (TakesFocus(c.kind)) {
            w->setFocusPolicy(c.Has("notab") ? Qt::ClickFocus : Qt::StrongFocus);
            for (QLabel* label : waitingForBuddy) label->setBuddy(w);
            waitingForBuddy.clear();
        } else if (c.kind == ControlKind::Static && !c.Has("noprefix") &&
                   QString::fromStdString(c.text).contains(QLatin1Char('&'))) {
            waitingForBuddy.push_back(static_cast<QLabel*>(w));
        }
    }
    for (QLabel* label : waitingForBuddy) label->setText(StaticDisplayText(label->text()));
}

QWidget* Dialog::buildControl(const ControlTemplate& c) {
    QString text = QString::fromStdString(c.text);
    QRect rect = mapDialogRect(c.x, c.y, c.cx, c.cy);
    int id = c.id;
    QWidget* widget = nullptr;
    switch (c.kind) {
        case ControlKind::Static: {
            auto* label = new QLabel(text, this);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(TextAlignment(c));
            label->setWordWrap(!c.Has("nowrap"));
            if (c.Has("sunken")) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            widget = label;
            break;
        }
        case ControlKind::Icon: {
            auto* label = new QLabel(this);
            label->setAlignment(c.Has("center") ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
            if (c.Has("sunken")) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setProperty("pelloraImage", text);
            label->setPixmap(QPixmap::fromImage(LoadImageResource(text)));
            widget = label;
            break;
        }
        case ControlKind::Frame: {
            auto* frame = new QFrame(this);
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
            frame->setAttribute(Qt::WA_TransparentForMouseEvents);
            widget = frame;
            break;
        }
        case ControlKind::Group: {
            auto* group = new QGroupBox(text, this);
            group->setAttribute(Qt::WA_TransparentForMouseEvents);
            widget = group;
            break;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(text, this);
            button->setDefault(c.Has("default"));
            connect(button, &QPushButton::clicked, this, [this, id] { notify(id, Notify::Clicked); });
            widget = button;
            break;
        }
        case ControlKind::Check: {
            auto* check = new QCheckBox(text, this);
            check->setTristate(c.Has("3state"));
            if (c.Has("lefttext")) check->setLayoutDirection(Qt::RightToLeft);
            connect(check, &QCheckBox::clicked, this, [this, id] { notify(id, Notify::Clicked); });
            widget = check;
            break;
        }
        case ControlKind::Radio: {
            auto* radio = new QRadioButton(text, this);
            radio->setAutoExclusive(false);  // grouped by the template (see build)
            if (c.Has("lefttext")) radio->setLayoutDirection(Qt::RightToLeft);
            connect(radio, &QRadioButton::clicked, this, [this, id] { notify(id, Notify::Clicked); });
            widget = radio;
            break;
        }
        case ControlKind::Edit: {
            Qt::Alignment alignment = TextAlignment(c) & Qt::AlignHorizontal_Mask;
            if (c.Has("multiline")) {
                auto* edit = new QPlainTextEdit(text, this);
                edit->setReadOnly(c.Has("readonly"));
                edit->setLineWrapMode(c.Has("hscroll") || c.Has("autohscroll") ? QPlainTextEdit::NoWrap
                                                                               : QPlainTextEdit::WidgetWidth);
                connect(edit, &QPlainTextEdit::textChanged, this,
                        [this, id] { notify(id, Notify::EditChange); });
                widget = edit;
            } else {
                auto* edit = new QLineEdit(text, this);
                edit->setReadOnly(c.Has("readonly"));
                edit->setAlignment(alignment | Qt::AlignVCenter);
                if (c.Has("password")) edit->setEchoMode(QLineEdit::Password);
                if (c.Has("number"))
                    edit->setValidator(
                        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
                connect(edit, &QLineEdit::textChanged, this, [this, id] { notify(id, Notify::EditChange); });
                widget = edit;
            }
            widget->installEventFilter(this);
            break;
        }
        case ControlKind::ListBox: {
            auto* list = new ListBoxWidget(baseUnits_.width(), c.Has("right"), c.Has("sort"), this);
            list->setFont(font());
            if (c.Has("multiple"))
                list->setSelectionMode(QAbstractItemView::MultiSelection);
            else if (c.Has("extended"))
                list->setSelectionMode(QAbstractItemView::ExtendedSelection);
            else if (c.Has("nosel"))
                list->setSelectionMode(QAbstractItemView::NoSelection);
            else
                list->setSelectionMode(QAbstractItemView::SingleSelection);
            if (!c.Has("border") && !c.Has("tabstops") && !c.Has("vscroll"))
                list->setFrameShape(QFrame::NoFrame);
            if (!c.Has("nointegral")) {
                // Whole lines only, as the list boxes of the programs show them.
                int frame = 2 * list->frameWidth();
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
            auto* combo = new QComboBox(this);
            combo->setEditable(!c.Has("droplist"));
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setProperty("pelloraSorted", c.Has("sort"));
            // The template's height includes the dropped-down list.
            int editHeight = combo->sizeHint().height();
            int itemHeight = std::max(1, QFontMetrics(font()).height());
            combo->setMaxVisibleItems(std::max(1, (rect.height() - editHeight) / itemHeight));
            rect.setHeight(editHeight);
            connect(combo, &QComboBox::activated, this, [this, id] { notify(id, Notify::SelectionChange); });
            if (combo->lineEdit()) {
                connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                        [this, id] { notify(id, Notify::EditChange); });
                combo->lineEdit()->installEventFilter(this);
                combo->lineEdit()->setProperty(kControlIdProperty, id);
            }
            combo->installEventFilter(this);
            widget = combo;
            break;
        }
    }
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
    if (dialogTemplate.Has("child")) mode = DialogMode::Modeless;
    auto* dialog = new Dialog(dialogTemplate, parent, std::move(proc), mode);
    if (dialogTemplate.Has("child")) dialog->move(0, 0);
    DialogEvent init;
    init.message = DialogMessage::Init;
    init.wParam = initParam;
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
    if (dialogTemplate.Has("child")) return -1;
    Dialog* dialog = Create(dialogTemplate, owner, std::move(proc), DialogMode::Modal, initParam);
    QPointer<Dialog> alive(dialog);
    if (!dialog->ended_ && !dialog->disposed_) {
        dialog->running_ = true;
        dialog->exec();
        // Its owner may have been destroyed while it ran, and the dialog with it.
        if (!alive) return IDCANCEL;
        dialog->running_ = false;
    }
    int code = dialog->endCode_;
    dialog->dispose();
    delete dialog;
    return code;
}

Dialog* Dialog::CreateModeless(int templateId, QWidget* parent, DialogProc proc, long long initParam) {
    Dialog* dialog = Create(templateId, parent, std::move(proc), DialogMode::Modeless, initParam);
    if (dialog && !dialog->disposed_) dialog->show();
    return dialog;
}

OwnerId Dialog::windowId() {
    return WindowId(this);
}

QWidget* Dialog::item(int id) const {
    auto it = items_.find(id);
    return it == items_.end() ? nullptr : it->second;
}

void Dialog::checkRadioButton(int first, int last, int checkId) {
    for (auto& [id, widget] : items_)
        if (id >= first && id <= last) check(id).setChecked(id == checkId);
}

QRect Dialog::mapDialogRect(int x, int y, int cx, int cy) const {
    int bx = baseUnits_.width(), by = baseUnits_.height();
    return QRect(ScaleUnits(x, bx, 4), ScaleUnits(y, by, 8), ScaleUnits(cx, bx, 4), ScaleUnits(cy, by, 8));
}

long long Dialog::dispatch(const DialogEvent& event) {
    if (disposed_ && event.message != DialogMessage::Destroy) return 0;
    if (!proc_) return 0;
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
    if (!handled && !disposed_ && mode_ == DialogMode::Modal && (id == IDOK || id == IDCANCEL) &&
        (code == Notify::None || code == Notify::Clicked))
        end(id);
    return handled;
}

void Dialog::notify(int id, Notify code) {
    if (quiet_ > 0 || disposed_) return;
    command(id, code, 0, {});
}

long long Dialog::sendCommand(int id, long long lParam, const std::string& text, Notify notify) {
    return command(id, notify, lParam, text);
}

void Dialog::postCommand(int id, long long lParam, const std::string& text) {
    QMetaObject::invokeMethod(
        this, [this, id, lParam, text] { command(id, Notify::None, lParam, text); }, Qt::QueuedConnection);
}

long long Dialog::sendPrivate(int message, long long wParam, long long lParam) {
    DialogEvent event;
    event.message = DialogMessage::Private;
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

std::shared_ptr<UiBridge> Dialog::bridge() {
    return bridge_;
}

void Dialog::setTimer(int timerId, int milliseconds) {
    timers_->Set(timerId, milliseconds, [this](int id) {
        DialogEvent event;
        event.message = DialogMessage::Timer;
        event.id = id;
        dispatch(event);
    });
}

void Dialog::setTimer(int timerId, int milliseconds, TimerProc timerProc) {
    timers_->Set(timerId, milliseconds, [this, timerProc](int id) {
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
    ended_ = true;
    endCode_ = code;
    if (running_ || isVisible()) QDialog::done(code);
}

void Dialog::dispose() {
    if (disposed_) return;
    DialogEvent destroy;
    destroy.message = DialogMessage::Destroy;
    dispatch(destroy);
    disposed_ = true;
    bridge_->Close();
    timers_->KillAll();
    if (running_) {
        ended_ = true;
        QDialog::done(endCode_);
    }
    hide();
    deleteLater();
}

QImage Dialog::renderImage() {
    return grab().toImage();
}

bool Dialog::savePng(const std::string& path) {
    return renderImage().save(QString::fromStdString(path), "PNG");
}

void Dialog::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (disposed_) return;
    DialogEvent close;
    close.message = DialogMessage::Close;
    if (dispatch(close)) return;
    long long handled = command(IDCANCEL, Notify::Clicked, 0, {});
    if (!handled && mode_ == DialogMode::Modeless && !disposed_) dispose();
}

void Dialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        DialogEvent help;
        help.message = DialogMessage::Help;
        help.id = template_.id;
        dispatch(help);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool Dialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        QVariant id = watched->property(kControlIdProperty);
        if (id.isValid())
            notify(id.toInt(), event->type() == QEvent::FocusIn ? Notify::SetFocus : Notify::KillFocus);
    }
    return QDialog::eventFilter(watched, event);
}

void Dialog::reject() {
    command(IDCANCEL, Notify::Clicked, 0, {});
}

void Dialog::accept() {
    command(IDOK, Notify::Clicked, 0, {});
}

}  // namespace pellora
