#pragma once
// The dialog host. A dialog is built from its template (DialogTemplate.h): real Qt widgets placed at
// the template's rectangles, converted from dialog units with the dialog font's metrics. Its dialog
// procedure receives the events the host makes from Qt: init, command (a control id and its
// notification, or a command id sent by code or by a worker thread), timer, close, help, destroy and
// the dialog's private messages.
//
// Defaults: in a modal dialog an IDOK or IDCANCEL command that the procedure leaves unhandled ends the
// dialog with that id. Closing a dialog (its close button, WM_CLOSE) asks the procedure first; left
// unhandled it becomes IDCANCEL, and a modeless dialog that still stays is destroyed. F1 and the
// caption's help button send Help; left unhandled, the help of the template's help id opens (through
// the handler the program installs with InstallDialogHelpHandler).
//
// The host follows the template: the dialog font is the template's, scaled as the desktop's font is
// scaled against the 8 points the templates were drawn for; a resizable dialog moves its anchored
// controls with its edges, keeps its minimum size and opens again where it was last left during this
// run of the program; a dialog opens where its placement says. A "group" control starts a group, within
// which the arrow keys move the focus from a button or check box. A drop-down list is as long as its
// template allows and at most half the screen; a static text one line high stays on its line; a
// one-line edit without "autohscroll" takes no more typed text than it can show. A dialog larger than
// its screen's free area is drawn with a smaller font, so that all of it, buttons included, is on the
// screen. A list view's columns are as wide as their titles and grow to show each cell's text whole.
//
// A dialog's code keeps its state in a struct the procedure owns (see StatefulDialogProc below), never
// in file-scope variables, and names its controls by the constants of the program's generated id header.

#include <QDialog>
#include <QImage>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "platform/core/MessageSink.h"
#include "platform/core/UiBridge.h"
#include "platform/qt/DialogControls.h"
#include "platform/qt/DialogTemplate.h"

namespace pellora {

class QtUiBridge;
class WindowTimers;

enum class DialogMessage { Init, Command, Timer, Close, Help, Destroy, Private };
enum class Notify { None, Clicked, DoubleClicked, SelectionChange, EditChange, SetFocus, KillFocus };

struct DialogEvent {
    DialogMessage message = DialogMessage::Command;
    int id = 0;  // Command: control or command id; Timer: timer id; Private: message number
    Notify notify = Notify::None;
    long long wParam = 0;  // Init: the creation argument; Private: first argument
    long long lParam = 0;  // Command, Private: the number argument
    std::string text;      // Command: the text argument (a line for a list)
};

class Dialog;
// Returns non-zero when it handled the event (and, for commands sent by code, the answer).
using DialogProc = std::function<long long(Dialog& dialog, const DialogEvent& event)>;
using TimerProc = std::function<void(Dialog& dialog, int timerId)>;

// A procedure whose state lives as long as the dialog: each dialog made with the returned procedure
// gets its own `State`, made from `initial`, and passed to `proc` with every event.
template <class State>
DialogProc StatefulDialogProc(State initial,
                              std::function<long long(Dialog&, const DialogEvent&, State&)> proc) {
    auto state = std::make_shared<State>(std::move(initial));
    return [state, proc = std::move(proc)](Dialog& dialog, const DialogEvent& event) {
        return proc(dialog, event, *state);
    };
}

// Custom controls: a template control of kind "custom" is made by the factory registered for its
// "class". `notify` tells the dialog procedure of the user's actions on it.
using CustomControlFactory = std::function<QWidget*(QWidget* parent, const ControlTemplate& control,
                                                    std::function<void(Notify)> notify)>;
void RegisterCustomControl(const std::string& className, CustomControlFactory factory);
bool IsCustomControlRegistered(const std::string& className);

// What F1 and the caption's help button open when the procedure leaves Help unhandled: the program's
// help for an id (the template's help id). Returns the handler replaced.
using DialogHelpHandler = std::function<void(int helpId)>;
DialogHelpHandler InstallDialogHelpHandler(DialogHelpHandler handler);

// The point size of a dialog font drawn for `templatePoints` on a desktop whose font has
// `desktopPoints` (the templates were drawn for an 8-point desktop font).
double DialogFontPoints(int templatePoints, double desktopPoints);

enum class DialogMode { Modal, Modeless };

class Dialog : public QDialog {
    Q_OBJECT
public:
    // Builds the dialog and sends it Init; it is not shown yet. A "child" template is placed inside
    // `parent` at its top-left corner; any other is a window owned by `parent`. nullptr (after a
    // message) when the template id is unknown.
    static Dialog* Create(int templateId, QWidget* parent, DialogProc proc, DialogMode mode,
                          long long initParam = 0);
    static Dialog* Create(const DialogTemplate& dialogTemplate, QWidget* parent, DialogProc proc,
                          DialogMode mode, long long initParam = 0);

    // Runs a modal dialog and returns the code given to end(); -1 when it cannot be created.
    static int RunModal(int templateId, QWidget* owner, DialogProc proc, long long initParam = 0);
    static int RunModal(const DialogTemplate& dialogTemplate, QWidget* owner, DialogProc proc,
                        long long initParam = 0);

    // Creates a modeless dialog and shows it.
    static Dialog* CreateModeless(int templateId, QWidget* parent, DialogProc proc, long long initParam = 0);

    ~Dialog() override;

    int templateId() const { return template_.id; }
    const DialogTemplate& dialogTemplate() const { return template_; }
    OwnerId windowId();

    // Controls by id. In test and debug builds a handle on an id the dialog lacks, or on a control of
    // another kind, stops the program with a message naming both: that is a fault of the code, never
    // of the user. In release builds such a handle does nothing (see DialogControls.h).
    bool hasItem(int id) const { return items_.count(id) != 0; }
    QWidget* item(int id) const;
    // The kind of control `id`; false when the dialog has none.
    bool itemKind(int id, ControlKind& kind) const;
    ControlHandle control(int id) { return require(id, {}, "control"), ControlHandle{this, id}; }
    ButtonHandle button(int id) {
        require(id, {ControlKind::Button, ControlKind::Check, ControlKind::Radio}, "button");
        return {this, id};
    }
    CheckHandle check(int id) {
        require(id, {ControlKind::Check, ControlKind::Radio}, "check");
        return {this, id};
    }
    EditHandle edit(int id) {
        require(id, {ControlKind::Edit, ControlKind::Combo, ControlKind::Spin}, "edit");
        return {this, id};
    }
    ListHandle list(int id) { return require(id, {ControlKind::ListBox}, "list"), ListHandle{this, id}; }
    ComboHandle combo(int id) { return require(id, {ControlKind::Combo}, "combo"), ComboHandle{this, id}; }
    LabelHandle label(int id) {
        require(id, {ControlKind::Static, ControlKind::Icon, ControlKind::Group}, "label");
        return {this, id};
    }
    SpinHandle spin(int id) { return require(id, {ControlKind::Spin}, "spin"), SpinHandle{this, id}; }
    ListViewHandle listView(int id) {
        return require(id, {ControlKind::ListView}, "list view"), ListViewHandle{this, id};
    }
    TabsHandle tabs(int id) { return require(id, {ControlKind::Tabs}, "tabs"), TabsHandle{this, id}; }
    // The widget a custom control's factory made, as the type it made.
    template <class W>
    W* custom(int id) {
        require(id, {ControlKind::Custom}, "custom");
        return qobject_cast<W*>(item(id));
    }

    // Checks `checkId` and unchecks the other buttons with ids from `first` to `last`.
    void checkRadioButton(int first, int last, int checkId);

    // Dialog units to pixels with this dialog's font.
    QRect mapDialogRect(int x, int y, int cx, int cy) const;
    QSize baseUnits() const { return baseUnits_; }

    // Messages from code on the dialog's thread, handled at once (send) or queued (post).
    long long sendCommand(int id, long long lParam = 0, const std::string& text = {},
                          Notify notify = Notify::None);
    void postCommand(int id, long long lParam = 0, const std::string& text = {});
    long long sendPrivate(int message, long long wParam = 0, long long lParam = 0);
    void postPrivate(int message, long long wParam = 0, long long lParam = 0);

    // The bridge for worker threads: each message arrives as a command (id, lParam = value, text).
    // It stays valid after the dialog is gone (sends then return 0).
    std::shared_ptr<UiBridge> bridge();

    // Numbered timers: each tick goes to the procedure as a Timer event, or to `timerProc`.
    void setTimer(int timerId, int milliseconds);
    void setTimer(int timerId, int milliseconds, TimerProc timerProc);
    void stopTimer(int timerId);
    bool isTimerRunning(int timerId) const;

    // Ends a modal dialog with `code` (a dialog not yet running ends as soon as it would start).
    void end(int code);
    bool isEnded() const { return ended_; }
    int endCode() const { return endCode_; }

    // Destroys the dialog: the procedure gets Destroy, the bridge closes, timers stop, and the object
    // is deleted once control is back in the event loop.
    void dispose();
    bool isDisposed() const { return disposed_; }

    // The dialog as it looks, for screenshot tests.
    QImage renderImage();
    bool savePng(const std::string& path);

    // Used by the handles: signals raised while this is non-zero do not notify the procedure.
    struct Quiet {
        explicit Quiet(Dialog* d) : dialog(d) {
            if (dialog) ++dialog->quiet_;
        }
        ~Quiet() {
            if (dialog) --dialog->quiet_;
        }
        Dialog* dialog;
    };
    void notify(int id, Notify code);

    // Asks for the dialog's help as F1 does.
    void requestHelp();

    // The placement a resizable dialog keeps for the rest of the program run, by template id.
    static void ForgetRememberedPlacements();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;
    void accept() override;

private:
    Dialog(const DialogTemplate& dialogTemplate, QWidget* parent, DialogProc proc, DialogMode mode);
    void require(int id, std::initializer_list<ControlKind> kinds, const char* handle) const;
    void measureBaseUnits();
    void fitFontToScreen();
    void build();
    void buildControls(const std::vector<ControlTemplate>& controls, QWidget* parent);
    QWidget* buildControl(const ControlTemplate& control, QWidget* parent);
    QWidget* buildTabs(const ControlTemplate& control, QWidget* parent);
    void place();
    void rememberPlacement();
    long long dispatch(const DialogEvent& event);
    long long command(int id, Notify code, long long lParam, const std::string& text);

    DialogTemplate template_;
    DialogProc proc_;
    DialogMode mode_;
    QSize baseUnits_;
    std::map<int, QWidget*> items_;
    std::map<int, ControlKind> kinds_;
    bool placed_ = false;
    std::unique_ptr<WindowTimers> timers_;
    std::shared_ptr<QtUiBridge> bridge_;
    int quiet_ = 0;
    bool ended_ = false;
    int endCode_ = 0;
    bool running_ = false;
    bool disposed_ = false;
    int groupCount_ = 0;            // the groups of controls made so far (tab pages add theirs)
    QObject* arrowKeys_ = nullptr;  // moves the focus within a group on the arrow keys
};

}  // namespace pellora
