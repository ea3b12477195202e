/*
 * Copies a whole model and keeps the copy as the way back while a change runs on the live one. The
 * copy begins as a plain assignment, which shares the owned blocks with its source; those handles
 * are dropped and each block is then duplicated, so either store can be released without touching
 * the other. After the change exactly one of the two is released: the copy on success, the live
 * model otherwise.
 */
#include "model/ModelTransaction.h"

#include <new>
#include <stdexcept>
#include <utility>

#include "curves/CFuncFredXing.h"
#include "framework/MessageBox.h"
#include "framework/RunningProgram.h"
#include "model/ModelStrings.h"
#include "model/TableMemory.h"

namespace {

// Forgets the blocks a shallow copy shares with its source, so that releasing the copy cannot free
// what the source owns.
void DetachSharedBlocks(DefineModelStore& copy) {
    // The loops here run to the capacity, not the count, so a handle left in a slot past the count
    // is dropped too.
    for (FunctionTable& table : copy.functions)
        for (std::size_t i = 0; i < table.Capacity(); ++i) {
            table[i].points = RecordBlock<CurvePoint>{};
            table[i].curveModel = nullptr;
        }
    for (std::size_t i = 0; i < copy.fluxSections.Capacity(); ++i)
        copy.fluxSections[i].segments = RecordBlock<FluxSegment>{};
    for (std::size_t i = 0; i < copy.waterTableLines.Capacity(); ++i)
        copy.waterTableLines[i].segments = RecordBlock<WaterTableSegment>{};
}

// Expects the shared handles to be gone already. On false, or when Clone throws, the blocks made
// so far stay in `copy` for the caller to release.
bool DuplicateOwnedBlocks(const DefineModelStore& source, DefineModelStore& copy) {
    for (int k = 0; k < kFunctionKindCount; ++k) {
        const FunctionTable& from = source.functions[k];
        FunctionTable& to = copy.functions[k];
        for (std::size_t i = 0; i < from.Capacity(); ++i) {
            if (!DuplicateRecordBlock(from[i].points, to[i].points)) return false;
            if (from[i].curveModel) to[i].curveModel = from[i].curveModel->Clone().release();
        }
    }
    for (std::size_t i = 0; i < source.fluxSections.Capacity(); ++i)
        if (!DuplicateRecordBlock(source.fluxSections[i].segments, copy.fluxSections[i].segments))
            return false;
    for (std::size_t i = 0; i < source.waterTableLines.Capacity(); ++i)
        if (!DuplicateRecordBlock(source.waterTableLines[i].segments, copy.waterTableLines[i].segments))
            return false;
    return true;
}

}  // namespace

bool DuplicateModelStore(const DefineModelStore& source, DefineModelStore& copy) {
    try {
        if (AllocationShouldFail()) throw std::bad_alloc();
        copy = source;
    } catch (const std::bad_alloc&) {
        // The half-made copy may still hold handles to the source's blocks, so it is overwritten;
        // ReleaseModelTables would free what the source owns.
        copy = DefineModelStore{};
        return false;
    }
    DetachSharedBlocks(copy);
    bool complete = false;
    try {
        complete = DuplicateOwnedBlocks(source, copy);
    } catch (const std::bad_alloc&) {
        complete = false;
    }
    if (!complete) {
        ReleaseModelTables(copy);
        return false;
    }
    return true;
}

int ChangeModelAtomically(const std::function<int()>& change) {
    DefineModelStore saved;
    if (!DuplicateModelStore(Model(), saved)) {
        ShowStringMessage(MainWindowOwner(), kStringNotEnoughMemory);
        return 0;
    }
    int result = 0;
    try {
        result = change();
    } catch (const std::bad_alloc&) {
        // A text or list that could not grow half way through: the change is abandoned as a whole.
        ShowStringMessage(MainWindowOwner(), kStringNotEnoughMemory);
        result = 0;
    } catch (const std::length_error&) {
        ShowStringMessage(MainWindowOwner(), kStringNotEnoughMemory);
        result = 0;
    }
    // Only 1 keeps the change; -1 is undone just like 0. The live tables are released before the
    // move overwrites their handles.
    if (result == 1) {
        ReleaseModelTables(saved);
    } else {
        ReleaseModelTables(Model());
        Model() = std::move(saved);
    }
    return result;
}
