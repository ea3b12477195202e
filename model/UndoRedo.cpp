#include "model/UndoRedo.h"

#include <new>

int CUndoRedo::Commit(int discardCurrent) {
    if (current_ && current_->IsEqual()) return 1;
    std::unique_ptr<CMemorySnapshot> next = CreateSnapshot();
    if (!next || !next->Take()) return 0;
    // The old current snapshot must find its place before anything is dropped.
    try {
        if (current_ && !discardCurrent) undo_.push_front(nullptr);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    ClearRedo();
    if (current_ && !discardCurrent) {
        undo_.front() = std::move(current_);
        TrimUndo();
    }
    current_ = std::move(next);
    UpdateMemoryUsage();
    return 1;
}

int CUndoRedo::Undo() {
    if (GetUndoCount() < 1) return 0;
    try {
        redo_.push_front(nullptr);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (!undo_.front()->Restore()) {
        redo_.pop_front();
        return 0;
    }
    redo_.front() = std::move(current_);
    current_ = std::move(undo_.front());
    undo_.pop_front();
    if (notifyToolDialog) notifyToolDialog(kUndoCommand);
    UpdateMemoryUsage();
    return 1;
}

int CUndoRedo::Redo() {
    if (GetRedoCount() < 1) return 0;
    try {
        undo_.push_front(nullptr);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (!redo_.front()->Restore()) {
        undo_.pop_front();
        return 0;
    }
    undo_.front() = std::move(current_);
    current_ = std::move(redo_.front());
    redo_.pop_front();
    TrimUndo();
    if (notifyToolDialog) notifyToolDialog(kRedoCommand);
    UpdateMemoryUsage();
    return 1;
}

void CUndoRedo::Reset() {
    current_.reset();
    ClearUndo();
    ClearRedo();
}

void CUndoRedo::TrimUndo() {
    while (level_ > 0 && GetUndoCount() > level_) undo_.pop_back();
}

std::unique_ptr<CMemorySnapshot> CVorn1UndoRedo::CreateSnapshot() {
    try {
        return std::make_unique<CVorn1Snapshot>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

CVorn1UndoRedo& TheUndoRedo() {
    static CVorn1UndoRedo manager;
    return manager;
}

int ResetUndoHistory() {
    TheUndoRedo().Reset();
    return TheUndoRedo().Commit(0);
}
