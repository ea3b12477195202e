/*
 * Shows one start-up picture at a time and drives it by the step numbers given to ShowSplash.
 * SplashState keeps the current window, the bitmap id and the argument setting between calls. Step
 * 1 starts the widget's timer, step 5 closes the window or leaves that to a timer still running,
 * and step 0 blocks in the nested event loop of WaitForSplash. Closing clears the shared window
 * pointer, which is how the other functions learn that the splash is gone.
 */
#include "framework/ui/Splash.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <optional>

#include "framework/RunningProgram.h"
#include "framework/ui/ApplicationOwned.h"
#include "platform/qt/DesktopApplication.h"
#include "platform/qt/ImageResources.h"
#include "platform/qt/WindowIds.h"

namespace {

// The widget deletes itself after closing, so code that may run after a close must ask
// State().window before touching it.
class SplashWidget : public QWidget {
public:
    SplashWidget(QWidget* owner, const QPixmap& picture)
        : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), picture_(picture) {
        setAttribute(Qt::WA_DeleteOnClose);
        setCursor(Qt::ArrowCursor);
        // Client area exactly the picture, inside a one-pixel border.
        setFixedSize(picture_.size() / picture_.devicePixelRatio() + QSize(2 * kBorder, 2 * kBorder));
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    }

    // Set anew by each ShowSplash call that shows the window, and true for step 1 alone.
    bool closeOnInput = false;
    bool timerArmed = false;
    bool timerFired = false;
    // Set by a step 5 that comes while the timer is running; Tick then does the closing.
    bool closeWhenFired = false;

    // Arming again restarts the full 800 ms and drops a close requested during the earlier run.
    void ArmTimer() {
        timerArmed = true;
        timerFired = false;
        closeWhenFired = false;
        timer_.start(kSplashCloseMilliseconds);
    }

    QTimer& Timer() { return timer_; }
    std::function<void()> onClosed;

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawPixmap(kBorder, kBorder, picture_);
        painter.setPen(palette().color(QPalette::WindowText));
        // A one-pixel pen draws the right and bottom edges at x + width and y + height, so without
        // the -1 they would fall outside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void keyPressEvent(QKeyEvent*) override {
        if (closeOnInput) close();
    }
    void mousePressEvent(QMouseEvent*) override {
        if (closeOnInput) close();
    }

private:
    // In logical pixels: a 400 x 200 picture with device pixel ratio 2 covers 200 x 100, and the
    // window becomes 202 x 102.
    static constexpr int kBorder = 1;

    void Tick() {
        timerFired = true;
        if (closeWhenFired) close();
    }

    QPixmap picture_;
    QTimer timer_;
};

struct SplashState {
    // QPointer also turns null when the widget is destroyed without a close, for example along
    // with its owner.
    QPointer<SplashWidget> window;
    int bitmapId = 0;
    // Empty until SetSplashCommandLineHasArguments is called; until then the real command line
    // decides.
    std::optional<bool> hasArguments;
};

SplashState& State() {
    return ApplicationOwned<SplashState>();
}

// A closed splash is forgotten at once (it is deleted a moment later), so a later step makes a new one.
void SplashWidget::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (State().window == this) State().window = nullptr;
    timer_.stop();
    // Runs after the shared pointer is cleared, so WaitForSplash finds the splash already
    // forgotten when its loop ends.
    if (onClosed) onClosed();
}

bool StartedWithArguments() {
    SplashState& s = State();
    if (s.hasArguments) return *s.hasArguments;
    return pellora::ProgramArguments().size() > 1;
}

QRect OwnerRect(QWidget* owner) {
    if (owner) return owner->window()->frameGeometry();
    QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen the empty rectangle leads SplashPositionOverOwner to (0, 0).
    return screen ? screen->availableGeometry() : QRect();
}

// Shows the picture and waits until the splash is gone, its timer has fired or the program quits;
// the main window takes no input meanwhile.
void WaitForSplash(SplashWidget* splash, QWidget* owner) {
    QWidget* main = pellora::WindowFromId(MainWindowOwner());
    if (!main && owner) main = owner->window();
    if (main) main->setEnabled(false);
    QEventLoop loop;
    splash->onClosed = [&loop] { loop.quit(); };
    QObject::connect(&splash->Timer(), &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    // A timer that has already fired sends no further timeout to end the loop, so the wait is
    // skipped.
    if (!splash->timerFired) loop.exec();
    // The callback refers to the local loop, so a splash that outlives the wait must lose it. The
    // pointer is only compared until it is known to be the current window.
    if (State().window == splash) splash->onClosed = nullptr;
    if (main) {
        main->setEnabled(true);
        main->activateWindow();
        main->setFocus();
    }
}

}  // namespace

QPoint SplashPositionOverOwner(const QRect& owner, const QSize& size) {
    int right = owner.x() + owner.width(), bottom = owner.y() + owner.height();
    // Centred, unless the splash is wider than the owner, when the right edges meet: for an owner
    // at x 500 of width 200 and a splash of width 400, centring gives 400 and the right limit 300,
    // so x is 300.
    int x = std::min(owner.x() + owner.width() / 2 - size.width() / 2, right - size.width());
    int y = std::min(owner.y() + owner.height() / 2 - size.height() / 2, bottom - size.height());
    return QPoint(std::max(x, 0), std::max(y, 0));
}

void SetSplashCommandLineHasArguments(bool hasArguments) {
    State().hasArguments = hasArguments;
}

QWidget* SplashWindow() {
    return State().window.data();
}

int ShowSplash(QWidget* owner, int bitmapId, int step) {
    SplashState& s = State();
    // The first nonzero id stays in force, and later calls cannot change the picture.
    if (s.bitmapId == 0) s.bitmapId = bitmapId;

    // Handled before the argument test, so a splash shown by step 0 can be closed in a program
    // started with arguments too.
    if (step == 5) {
        if (s.window) {
            if (s.window->timerArmed && !s.window->timerFired)
                s.window->closeWhenFired = true;
            else
                s.window->close();
        }
        return -1;
    }
    if (step >= 1 && step <= 4 && StartedWithArguments()) return -1;

    if (!s.window) {
        QPixmap picture = QPixmap::fromImage(pellora::LoadImageResource(s.bitmapId));
        // No window is kept when the picture cannot be loaded, so a later step tries again.
        if (picture.isNull()) return -1;
        s.window = new SplashWidget(owner, picture);
        s.window->move(SplashPositionOverOwner(OwnerRect(owner), s.window->size()));
    }
    s.window->closeOnInput = step == 1;
    s.window->show();
    s.window->raise();
    // Paints at once, as start-up code may not return to the event loop for a while.
    s.window->repaint();

    if (step == 1) s.window->ArmTimer();
    // The splash may be closed during the wait, so s.window can be null afterwards.
    if (step == 0) WaitForSplash(s.window, owner);
    return -1;
}
