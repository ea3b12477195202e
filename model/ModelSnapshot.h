#pragma once
// Whole-state snapshots of the definition program: a deep copy of everything the user can change,
// taken before an operation and restored or compared afterwards. The undo history keeps a chain of
// them; a dialog that edits on trial restores one on Cancel; a command that may change nothing
// (sorting and verifying before a solve) compares one to tell.
//
// CMemorySnapshot holds the drawing state: the modified flag, the sketch objects, the axes, the title
// block, the display segments and the pictures. CVorn1Snapshot adds the model: the page units and
// fonts, the settings records, every model table, the infinite-element pole, the project-file
// references and the climate data set (not its description or set number). The start step, the
// view options, the grid, the zoom and the custom strings are not part of a snapshot.
//
// Taking or restoring copies the whole state first and changes nothing until the copy is complete:
// when memory runs out the operation returns 0 and leaves the model and the snapshot as they were.

#include <cstddef>
#include <memory>
#include <vector>

#include "drawing/Axes.h"
#include "drawing/PageSettings.h"
#include "drawing/SegmentStore.h"
#include "drawing/SketchObjects.h"
#include "framework/ModelMemberFiles.h"
#include "model/ModelStore.h"

enum class SnapshotOperation : int { Save = 0, Restore = 1, Free = 2, Compare = 3 };

// The drawing state a snapshot holds.
struct DrawingSnapshotState {
    int modified = 0;
    std::vector<SketchText> texts;
    std::vector<SketchLine> lines;
    std::vector<SketchCircle> circles;
    std::vector<SketchArc> arcs;
    AxesDisplay axes;
    char title[80] = {};
    char comments[80] = {};
    char dateStamp[24] = {};
    char timeStamp[24] = {};
    ActiveSideSegmentTable axisParts{};
    int openSegment = 0;
    int segmentCount = 0;
    std::vector<DisplaySegment> segments;
    std::vector<PictureNode> pictures;
};

class CMemorySnapshot {
public:
    CMemorySnapshot() = default;
    CMemorySnapshot(const CMemorySnapshot&) = delete;
    CMemorySnapshot& operator=(const CMemorySnapshot&) = delete;
    virtual ~CMemorySnapshot() = default;

    // Copies the current state into the snapshot (replacing what it held) and marks it taken. 1; 0
    // when memory ran out (the snapshot then holds what it held before).
    int Take();
    // Puts the held state back; the snapshot keeps its copy. 1; 0 when memory ran out (the model is
    // then unchanged) or nothing was ever taken.
    int Restore();
    // Non-zero when the current state equals the held one.
    int IsEqual();
    // Bytes the snapshot holds, as of its last operation.
    std::size_t GetSize() const { return size_; }
    bool IsTaken() const { return taken_ != 0; }
    // Sets the modified flag that Restore puts back (a save changes which state is unmodified).
    void SetHeldModified(int modified) { drawing_.modified = modified; }

    // Makes this snapshot an independent copy of `other` (of the same kind). 1; 0 when memory ran out.
    virtual int CopyFrom(const CMemorySnapshot& other) = 0;
    // Save, Restore and Compare return 1, or 0 (out of memory, or different); Free returns 1.
    virtual int Apply(SnapshotOperation operation);

protected:
    // The current drawing state; false when memory runs out.
    static bool CaptureDrawing(DrawingSnapshotState& state);
    // Makes `state` the current drawing state (it is emptied).
    static void InstallDrawing(DrawingSnapshotState& state);
    static bool DrawingEquals(const DrawingSnapshotState& held);
    static std::size_t DrawingBytes(const DrawingSnapshotState& state);

    DrawingSnapshotState drawing_;
    int taken_ = 0;
    std::size_t size_ = sizeof(CMemorySnapshot);
};

// The model part a CVorn1Snapshot holds besides the drawing.
struct ModelSnapshotState {
    EngineeringScale scale;
    PageSetup page;
    PageFont font;
    DefineModelStore store;  // settings and tables; the climate description and set number unused
    std::array<CMVOfficeFile, kModelMemberFileCount> files;
};

class CVorn1Snapshot : public CMemorySnapshot {
public:
    CVorn1Snapshot() = default;
    ~CVorn1Snapshot() override;
    int CopyFrom(const CMemorySnapshot& other) override;
    int Apply(SnapshotOperation operation) override;

private:
    void FreeHeldModel();
    std::size_t HeldBytes() const;

    ModelSnapshotState model_;
};

// Bytes of the blocks a model's tables hold (records and the blocks they own).
std::size_t ModelTableBytes(const DefineModelStore& store);
