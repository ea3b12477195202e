#include "solver/ui/RunLists.h"

#include "platform/qt/Dialog.h"
#include "resources/solve/SolveIds.h"

namespace {

// How long after a line is drawn the lines that follow wait to be drawn together.
constexpr int kListRedrawMilliseconds = 200;

}  // namespace

void RunLists::Attach(pellora::Dialog* dialog) {
    dialog_ = dialog;
    iterations.Attach(dialog, IDC_ITERATION_LIST);
    steps.Attach(dialog, IDC_STEP_LIST);
    balance.Attach(dialog, IDC_BALANCE_LIST);
}

void RunLists::Reset() {
    ResumeAll();
    iterations.Reset();
    steps.Reset();
    balance.Reset();
}

void RunLists::Show(RunListBuffer& list, const std::string& text) {
    list.Append(text);
    if (!dialog_) {
        list.Flush();
        return;
    }
    if (dialog_->isTimerRunning(ID_LIST_REDRAW_TIMER)) {
        list.Flush(true);
        return;
    }
    list.Flush();
    dialog_->setTimer(ID_LIST_REDRAW_TIMER, kListRedrawMilliseconds, [this](pellora::Dialog&, int) { ResumeAll(); });
}

void RunLists::Redraw() {
    ResumeAll();
    iterations.Redraw();
    steps.Redraw();
    balance.Redraw();
}

void RunLists::ResumeAll() {
    if (dialog_) dialog_->stopTimer(ID_LIST_REDRAW_TIMER);
    iterations.Resume();
    steps.Resume();
    balance.Resume();
}

void RunListBuffer::Attach(pellora::Dialog* dialog, int listId) {
    dialog_ = dialog && dialog->hasItem(listId) ? dialog : nullptr;
    listId_ = listId;
    held_ = false;
}

void RunListBuffer::Reset() {
    pending_.clear();
    taken_ = 0;
    shown_ = 0;
    if (dialog_) dialog_->list(listId_).clear();
}

void RunListBuffer::Append(const std::string& text) {
    pending_.push_back(text);
}

void RunListBuffer::Flush(bool held) {
    if (pending_.size() == taken_) return;
    shown_ += static_cast<int>(pending_.size() - taken_);
    taken_ = pending_.size();
    if (!dialog_) {
        pending_.clear();
        taken_ = 0;
        return;
    }
    auto list = dialog_->list(listId_);
    if (held && !held_) {
        list.setRedraw(false);
        held_ = true;
    }
    // A list that is not drawn takes its lines when it is drawn again: each line put in lays the list's
    // rows out again, and so does each scroll to the last line.
    if (held_) return;
    Insert(list);
}

void RunListBuffer::Insert(pellora::ListHandle& list) {
    for (const std::string& line : pending_) list.insert(-1, line);
    pending_.clear();
    taken_ = 0;
    list.setTopIndex(shown_ - 1);
}

void RunListBuffer::Resume() {
    if (!held_) return;
    held_ = false;
    if (!dialog_) return;
    auto list = dialog_->list(listId_);
    if (taken_ > 0) Insert(list);
    list.setRedraw(true);
}

void RunListBuffer::Redraw() {
    if (held_ || !dialog_) return;
    auto list = dialog_->list(listId_);
    list.setRedraw(false);
    list.setRedraw(true);
}
