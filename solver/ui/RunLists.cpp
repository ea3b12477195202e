#include "solver/ui/RunLists.h"

#include "platform/qt/Dialog.h"
#include "resources/solve/SolveIds.h"

void RunLists::Attach(pellora::Dialog* dialog) {
    iterations.Attach(dialog, IDC_ITERATION_LIST);
    steps.Attach(dialog, IDC_STEP_LIST);
    balance.Attach(dialog, IDC_BALANCE_LIST);
}

void RunLists::Reset() {
    iterations.Reset();
    steps.Reset();
    balance.Reset();
}

void RunListBuffer::Attach(pellora::Dialog* dialog, int listId) {
    dialog_ = dialog && dialog->hasItem(listId) ? dialog : nullptr;
    listId_ = listId;
}

void RunListBuffer::Reset() {
    pending_.clear();
    shown_ = 0;
    if (dialog_) dialog_->list(listId_).clear();
}

void RunListBuffer::Append(const std::string& text) {
    pending_.push_back(text);
}

void RunListBuffer::Flush() {
    if (pending_.empty()) return;
    if (dialog_) {
        auto list = dialog_->list(listId_);
        for (const std::string& line : pending_) list.insert(-1, line);
    }
    shown_ += static_cast<int>(pending_.size());
    if (dialog_) dialog_->list(listId_).setTopIndex(shown_ - 1);
    pending_.clear();
}
