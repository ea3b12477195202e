/*
 * Keeps the undo history as one current snapshot between two stacks. Commit moves the current
 * snapshot onto the Undo stack, while Undo and Redo share Step, which passes snapshots from one
 * stack to the other through the current place.
 */
#include "model/UndoRedo.h"

#include <new>

int CUndoRedo::Commit(int discardCurrent) {
    if (current_ && current_->IsEqual()) return 1;
    std::unique_ptr<CMemorySnapshot> next = CreateSnapshot();
    if (!next || !next->Take()) return 0;
    // The old current snapshot must find its place before anything is dropped.
    try {
        // An empty slot is reserved while failure can still be reported; filling it later is a
        // plain move that cannot run out of memory.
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
    return Step(undo_, redo_, kUndoCommand);
}

int CUndoRedo::Redo() {
    return Step(redo_, undo_, kRedoCommand);
}

// The slot on the target stack is reserved before the model is touched, so after a successful
// Restore only moves remain. A failed Restore removes the slot again.
int CUndoRedo::Step(SnapshotStack& from, SnapshotStack& to, int command) {
    if (from.empty()) return 0;
    try {
        to.push_front(nullptr);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (!from.front()->Restore()) {
        to.pop_front();
        return 0;
    }
    to.front() = std::move(current_);
    current_ = std::move(from.front());
    from.pop_front();
    // Only an entry pushed onto the Undo stack applies a lowered level.
    if (&to == &undo_) TrimUndo();
    if (notifyToolDialog) notifyToolDialog(command);
    UpdateMemoryUsage();
    return 1;
}

void CUndoRedo::MarkSaved() {
    for (const auto& entry : undo_) entry->SetHeldModified(1);
    for (const auto& entry : redo_) entry->SetHeldModified(1);
    // A change not recorded yet was saved: the current snapshot differs from the file too.
    if (current_) current_->SetHeldModified(current_->IsEqual() ? 0 : 1);
}

void CUndoRedo::Reset() {
    current_.reset();
    ClearUndo();
    ClearRedo();
}

// The back holds the oldest state, so with level 10 an eleventh entry drops that one.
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
    // Without a current snapshot, Commit has nothing to compare or push and simply records the
    // model.
    TheUndoRedo().Reset();
    return TheUndoRedo().Commit(0);
}
