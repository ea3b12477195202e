#pragma once
// Help on a bar button (Shift+F1 in a frame): the pointer turns into the help pointer, and the next
// click on a button of one of the frame's bars opens the help of that button's command instead of
// running it; a click anywhere else opens the help contents, and Esc leaves without help. Greyed
// buttons answer too, since a command not available now is still worth reading about.

#include <QObject>

#include <functional>

class QMainWindow;

class BarHelpMode : public QObject {
public:
    // `commandHelp` opens the topic of a bar command, `contents` the contents.
    BarHelpMode(QMainWindow* frame, std::function<void(int commandId)> commandHelp,
                std::function<void()> contents);
    ~BarHelpMode() override;

    void Enter();
    bool Active() const { return active_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Leave();
    // The command of the bar button at `watched` (a button of one of the frame's bars); 0 for none.
    int BarCommandAt(QObject* watched) const;

    QMainWindow* frame_;
    std::function<void(int)> commandHelp_;
    std::function<void()> contents_;
    bool active_ = false;
};
