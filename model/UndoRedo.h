#pragma once
// Undo and redo by whole-state snapshots. After every completed edit the editing code sets the
// model's modified flag and calls Commit(0) on the program's undo manager (TheUndoRedo): when the
// model differs from the state last recorded, that state goes onto the Undo stack and a snapshot of
// the new one becomes current. Undo and Redo put a whole recorded state back, the modified flag
// included. The level bounds the Undo stack (0 or less: no bound).

#include <deque>
#include <functional>
#include <memory>

#include "model/ModelSnapshot.h"

class CUndoRedo {
public:
    CUndoRedo() = default;
    CUndoRedo(const CUndoRedo&) = delete;
    CUndoRedo& operator=(const CUndoRedo&) = delete;
    virtual ~CUndoRedo() = default;

    int GetUndoCount() const { return static_cast<int>(undo_.size()); }
    int GetRedoCount() const { return static_cast<int>(redo_.size()); }

    // Records an undo point: nothing when the model still equals the current snapshot (1); otherwise
    // the Redo stack is emptied, the current snapshot goes onto the Undo stack (or is deleted when
    // `discardCurrent` is non-zero) and a new snapshot of the model becomes current. Returns 1; 0 when
    // the new snapshot could not get its memory: then nothing has changed, the history included.
    int Commit(int discardCurrent);
    // Steps back to the state before the last recorded edit. 1; 0 with nothing changed when there is
    // no Undo entry or the state cannot be put back for lack of memory.
    int Undo();
    // Steps forward again. 1; 0 with nothing changed when there is no Redo entry or memory runs out.
    int Redo();
    // After a save: the current state, when the model still equals it, is the unmodified one; every
    // state of the Undo and Redo stacks puts the model back marked as modified.
    void MarkSaved();
    // Forgets the current snapshot and both stacks.
    void Reset();
    void ClearUndo() { undo_.clear(); }
    void ClearRedo() { redo_.clear(); }
    // Takes effect with the next entry pushed onto the Undo stack.
    void SetLevel(int level) { level_ = level; }
    int GetLevel() const { return level_; }
    // Bytes the current snapshot holds (0 without one).
    std::size_t UpdateMemoryUsage() const { return current_ ? current_->GetSize() : 0; }

    // Told after a successful Undo (with 40027) or Redo (with 40028), so that the open tool dialog can
    // show the restored model.
    std::function<void(int command)> notifyToolDialog;

protected:
    // A new, empty snapshot of the program's kind; null when memory runs out.
    virtual std::unique_ptr<CMemorySnapshot> CreateSnapshot() = 0;

private:
    using SnapshotStack = std::deque<std::unique_ptr<CMemorySnapshot>>;
    // Restores the front entry of `from`, which becomes current; the current one goes onto `to`.
    int Step(SnapshotStack& from, SnapshotStack& to, int command);
    void TrimUndo();

    int level_ = 10;
    SnapshotStack undo_;  // most recent at the front
    SnapshotStack redo_;  // most recently undone at the front
    std::unique_ptr<CMemorySnapshot> current_;
};

class CVorn1UndoRedo : public CUndoRedo {
protected:
    std::unique_ptr<CMemorySnapshot> CreateSnapshot() override;
};

// Main-frame command ids that the tool dialog's notification carries.
constexpr int kUndoCommand = 40027;
constexpr int kRedoCommand = 40028;

// The program's undo manager.
CVorn1UndoRedo& TheUndoRedo();

// Empties the undo history and records the model as its first state: after a new model and after a
// model was opened. 1; 0 when the snapshot could not get its memory (the history is then empty).
int ResetUndoHistory();
