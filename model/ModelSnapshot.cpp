/*
 * Holds a complete copy of the drawing, the model tables, the page settings and the project-file
 * references, which can be put back into the live model or compared with it. Operations that copy
 * first build full duplicates in local variables and touch their target only once all of them
 * exist, so a memory shortage returns 0 and leaves the target as it was. A store's tables own
 * further blocks, so they are released before another store is moved over them. Comparing changes
 * neither side.
 */
#include "model/ModelSnapshot.h"

#include <cstring>
#include <new>

#include "model/ModelTransaction.h"
#include "model/SnapshotEquality.h"
#include "model/TableMemory.h"

namespace {

template <class T>
std::size_t TableBytes(const pellora::RecordTable<T>& table) {
    // Capacity rather than Count: slots reserved but not in use occupy memory as well.
    return table.Capacity() * sizeof(T);
}

template <class T>
std::size_t BlockBytes(const RecordBlock<T>& block) {
    // A block of flux segments (four floats, 16 bytes each) with capacity 10 gives 160 bytes,
    // however many segments are filled.
    return block.capacity * sizeof(T);
}

bool PagesEqual(const PageSetup& a, const PageSetup& b) {
    // The measures are compared exactly, without a tolerance, so the smallest change of a page
    // size or origin counts as a difference.
    return a.unit == b.unit && a.width == b.width && a.height == b.height && a.originX == b.originX &&
           a.originY == b.originY;
}

bool ScalesEqual(const EngineeringScale& a, const EngineeringScale& b) {
    return a.unit == b.unit && a.horizontalScale == b.horizontalScale && a.verticalScale == b.verticalScale &&
           a.lockScales == b.lockScales && a.unitSystem == b.unitSystem;
}

bool FontsEqual(const PageFont& a, const PageFont& b) {
    // The font is compared byte for byte, so any differing byte in it makes the fonts unequal.
    return std::memcmp(&a.font, &b.font, sizeof a.font) == 0 && a.nodeNumberSize == b.nodeNumberSize &&
           a.elementNumberSize == b.elementNumberSize && a.axesSize == b.axesSize;
}

// Copies of the project-file references; false when memory runs out.
bool CopyFiles(const std::array<CMVOfficeFile, kModelMemberFileCount>& from,
               std::array<CMVOfficeFile, kModelMemberFileCount>& to) {
    try {
        // Takes the same path as a real shortage, so callers see one kind of failure.
        if (AllocationShouldFail()) throw std::bad_alloc();
        // A failure midway leaves `to` partly filled; callers therefore pass a local array and
        // discard it when false comes back.
        for (int k = 0; k < kModelMemberFileCount; ++k) to[k].Assign(from[k]);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Puts the tables and settings of `from` into the model; the title block and start step (the
// drawing's and nobody's) and the climate description and set number stay as the model has them.
void InstallModelStore(DefineModelStore& from) {
    DefineModelStore& m = Model();
    // Saved first because the whole analysis and climate records are overwritten below; the kept
    // fields are then copied back over the incoming ones.
    AnalysisSettings kept = m.analysis;
    char description[sizeof m.climate.description];
    std::memcpy(description, m.climate.description, sizeof description);
    std::int32_t setNumber = m.climate.setNumber;

    // Function records own their closed-form curve through a plain pointer, which overwriting
    // would not free, so the old tables are released before the moves.
    ReleaseModelTables(m);
    m.analysis = from.analysis;
    std::memcpy(m.analysis.title, kept.title, sizeof kept.title);
    std::memcpy(m.analysis.comments, kept.comments, sizeof kept.comments);
    std::memcpy(m.analysis.dateStamp, kept.dateStamp, sizeof kept.dateStamp);
    std::memcpy(m.analysis.timeStamp, kept.timeStamp, sizeof kept.timeStamp);
    m.analysis.startStep = kept.startStep;
    m.convergence = from.convergence;
    m.time = std::move(from.time);
    m.materials = std::move(from.materials);
    for (int k = 0; k < kFunctionKindCount; ++k) m.functions[k] = std::move(from.functions[k]);
    m.fluxSections = std::move(from.fluxSections);
    m.waterTableLines = std::move(from.waterTableLines);
    m.nodes = std::move(from.nodes);
    m.elements = std::move(from.elements);
    m.edges = std::move(from.edges);
    m.pole = from.pole;
    m.climate = std::move(from.climate);
    std::memcpy(m.climate.description, description, sizeof description);
    m.climate.setNumber = setNumber;
    // Leaves the source as a fresh store, holding nothing that the model now owns.
    from = DefineModelStore{};
}

}  // namespace

std::size_t ModelTableBytes(const DefineModelStore& s) {
    std::size_t bytes = TableBytes(s.materials) + TableBytes(s.time.steps) + TableBytes(s.nodes) +
                        TableBytes(s.elements) + TableBytes(s.edges) + TableBytes(s.climate.days) +
                        TableBytes(s.fluxSections) + TableBytes(s.waterTableLines);
    for (const FunctionTable& table : s.functions) {
        bytes += TableBytes(table);
        // Runs over the capacity like TableBytes, so a block held by a slot beyond the count is
        // included. Closed-form curves are not part of the sum.
        for (std::size_t i = 0; i < table.Capacity(); ++i) bytes += BlockBytes(table[i].points);
    }
    for (std::size_t i = 0; i < s.fluxSections.Capacity(); ++i)
        bytes += BlockBytes(s.fluxSections[i].segments);
    for (std::size_t i = 0; i < s.waterTableLines.Capacity(); ++i)
        bytes += BlockBytes(s.waterTableLines[i].segments);
    return bytes;
}

CVorn1Snapshot::~CVorn1Snapshot() {
    FreeHeldModel();
}

void CVorn1Snapshot::FreeHeldModel() {
    // Release comes first, while the handles are still there; the fresh store then makes a second
    // call, such as the destructor's after Free, find nothing to release.
    ReleaseModelTables(model_.store);
    model_.store = DefineModelStore{};
}

std::size_t CVorn1Snapshot::HeldBytes() const {
    return sizeof(CVorn1Snapshot) + DrawingBytes(drawing_) + ModelTableBytes(model_.store);
}

// Returns 1 on success and 0 when a copy could not be made; for Compare, 0 means that something
// differs.
int CVorn1Snapshot::Apply(SnapshotOperation operation) {
    switch (operation) {
        case SnapshotOperation::Save: {
            DrawingSnapshotState drawing;
            ModelSnapshotState model;
            if (!CaptureDrawing(drawing) || !CopyFiles(TheModelMemberFiles().files, model.files)) return 0;
            if (!DuplicateModelStore(Model(), model.store)) return 0;
            const PageSettings& page = ThePageSettings();
            model.scale = page.scale;
            model.page = page.page;
            model.font = page.font;
            // From here the new copy is complete, so the previous one can go.
            FreeHeldModel();
            drawing_ = std::move(drawing);
            model_ = std::move(model);
            break;
        }
        // Works on duplicates and leaves the held copy in place, so the same snapshot can be
        // restored repeatedly.
        case SnapshotOperation::Restore: {
            DrawingSnapshotState drawing;
            std::array<CMVOfficeFile, kModelMemberFileCount> files;
            DefineModelStore store;
            try {
                if (AllocationShouldFail()) throw std::bad_alloc();
                drawing = drawing_;
            } catch (const std::bad_alloc&) {
                return 0;
            }
            if (!CopyFiles(model_.files, files) || !DuplicateModelStore(model_.store, store)) return 0;
            // Everything is copied: from here on nothing can fail.
            InstallDrawing(drawing);
            PageSettings& page = ThePageSettings();
            page.scale = model_.scale;
            page.page = model_.page;
            page.font = model_.font;
            InstallModelStore(store);
            // Swapping puts the model's former references into the local array, which drops them
            // when the block ends.
            for (int k = 0; k < kModelMemberFileCount; ++k)
                std::swap(TheModelMemberFiles().files[k], files[k]);
            break;
        }
        // Scale, page, font and file references stay in the snapshot; only the drawing and the
        // store are emptied.
        case SnapshotOperation::Free:
            drawing_ = DrawingSnapshotState{};
            FreeHeldModel();
            break;
        case SnapshotOperation::Compare: {
            if (!DrawingEquals(drawing_)) return 0;
            const PageSettings& page = ThePageSettings();
            if (!ScalesEqual(page.scale, model_.scale) || !PagesEqual(page.page, model_.page) ||
                !FontsEqual(page.font, model_.font) || !ModelStoresEqual(Model(), model_.store))
                return 0;
            for (int k = 0; k < kModelMemberFileCount; ++k)
                if (!TheModelMemberFiles().files[k].IsSameReference(model_.files[k])) return 0;
            // Returns directly because nothing held has changed and the size needs no update.
            return 1;
        }
    }
    size_ = HeldBytes();
    return 1;
}

int CVorn1Snapshot::CopyFrom(const CMemorySnapshot& other) {
    // A snapshot of another class is refused before anything is changed.
    const auto* source = dynamic_cast<const CVorn1Snapshot*>(&other);
    if (!source) return 0;
    DrawingSnapshotState drawing;
    ModelSnapshotState model;
    try {
        if (AllocationShouldFail()) throw std::bad_alloc();
        drawing = source->drawing_;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (!CopyFiles(source->model_.files, model.files) ||
        !DuplicateModelStore(source->model_.store, model.store))
        return 0;
    model.scale = source->model_.scale;
    model.page = source->model_.page;
    model.font = source->model_.font;
    // The source is fully duplicated by now, so copying a snapshot onto itself also works.
    FreeHeldModel();
    drawing_ = std::move(drawing);
    model_ = std::move(model);
    taken_ = source->taken_;
    size_ = source->size_;
    return 1;
}
