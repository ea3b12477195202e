/*
 * Enter puts an event filter on the whole application and a help cursor on its override stack. The
 * next mouse press on a widget, or Esc, ends the mode through Leave, which undoes both.
 */
#include "framework/ui/BarHelpMode.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>

#include "platform/qt/Menus.h"

BarHelpMode::BarHelpMode(QMainWindow* frame, std::function<void(int)> commandHelp, std::function<void()> contents)
    : QObject(frame), frame_(frame), commandHelp_(std::move(commandHelp)), contents_(std::move(contents)) {}

BarHelpMode::~BarHelpMode() {
    // The override cursor belongs to the application, so it would outlast this object if the mode
    // were still on here.
    if (active_) Leave();
}

void BarHelpMode::Enter() {
    if (active_) return;
    active_ = true;
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
    // On the application: a greyed button gets no mouse events of its own.
    qApp->installEventFilter(this);
}

void BarHelpMode::Leave() {
    active_ = false;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
}

int BarHelpMode::BarCommandAt(QObject* watched) const {
    auto* button = qobject_cast<QToolButton*>(watched);
    if (!button) return 0;
    auto* bar = qobject_cast<QToolBar*>(button->parentWidget());
    if (!bar || bar->window() != frame_) return 0;
    return pellora::MenuItemCommand(button->defaultAction());
}

bool BarHelpMode::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            // The application's filter also sees the press on its way to the native window object;
            // that one passes, and the mode ends on the widget that is hit.
            if (!watched->isWidgetType()) return false;
            const int command = BarCommandAt(watched);
            // The mode ends before a callback runs, so whatever help opens already has the normal
            // cursor and gets its clicks.
            Leave();
            if (command != 0 && commandHelp_)
                commandHelp_(command);
            else if (contents_)
                contents_();
            return true;
        }
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                Leave();
                return true;
            }
            return false;
        default:
            return false;
    }
}
