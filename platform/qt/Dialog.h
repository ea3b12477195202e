#pragma once
// The dialog host. A dialog is built from its template (DialogTemplate.h): real Qt widgets placed at
// the template's rectangles, converted from dialog units with the dialog font's metrics. Its dialog
// procedure receives the events the host makes from Qt: init, command (a control id and its
// notification, or a command id sent by code or by a worker thread), timer, close, help, destroy and
// the dialog's private messages.
//
// Defaults: in a modal dialog an IDOK or IDCANCEL command that the procedure leaves unhandled ends the
// dialog with that id. Closing a dialog (its close button, WM_CLOSE) asks the procedure first; left
// unhandled it becomes IDCANCEL, and a modeless dialog that still stays is destroyed.

#include <QDialog>
#include <QImage>

#include <functional>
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

    // Controls by id.
    bool hasItem(int id) const { return items_.count(id) != 0; }
    QWidget* item(int id) const;
    ControlHandle control(int id) { return {this, id}; }
    ButtonHandle button(int id) { return {this, id}; }
    CheckHandle check(int id) { return {this, id}; }
    EditHandle edit(int id) { return {this, id}; }
    ListHandle list(int id) { return {this, id}; }
    ComboHandle combo(int id) { return {this, id}; }
    LabelHandle label(int id) { return {this, id}; }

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

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;
    void accept() override;

private:
    Dialog(const DialogTemplate& dialogTemplate, QWidget* parent, DialogProc proc, DialogMode mode);
    void build();
    QWidget* buildControl(const ControlTemplate& control);
    long long dispatch(const DialogEvent& event);
    long long command(int id, Notify code, long long lParam, const std::string& text);

    DialogTemplate template_;
    DialogProc proc_;
    DialogMode mode_;
    QSize baseUnits_;
    std::map<int, QWidget*> items_;
    std::unique_ptr<WindowTimers> timers_;
    std::shared_ptr<QtUiBridge> bridge_;
    int quiet_ = 0;
    bool ended_ = false;
    int endCode_ = 0;
    bool running_ = false;
    bool disposed_ = false;
};

}  // namespace pellora
