#pragma once
// The definition program's one view: the page with the model, through which every mouse and key
// action reaches the interaction mode in use (editor/ViewInput). A left press, drag and release go to
// the mode's handlers; a right or middle click, Esc, or the focus lost during a captured drag cancel
// the mode; Tab moves the focus into the open tool dialog.

#include <memory>

#include "drawing/ui/PageView.h"

class DefineViewPort;

class CVorn1View : public PageView {
    Q_OBJECT

public:
    explicit CVorn1View(QWidget* parent = nullptr);
    ~CVorn1View() override;

protected:
    bool event(QEvent* event) override;

private:
    std::unique_ptr<DefineViewPort> port_;  // the mouse handlers' way to this window while it lives
};
