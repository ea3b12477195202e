/*
 * Sizes and resets the tables of integration point state, which are laid out element by element.
 * The offset builders come first: they turn the elements' point counts into start positions and a
 * total, and the allocations size their tables from those totals. State is then found through an
 * element's offset and its point count, so a change of either calls for new offsets and then new
 * tables. The last two functions work in place on existing tables, clearing the phase change data
 * or undoing a step's ice.
 */
#include "numerics/points/GaussPointTables.h"

#include <exception>

#include "framework/MessageBox.h"
#include "numerics/properties/SoilMessages.h"
#include "numerics/properties/SoilModel.h"

namespace {

bool IsIntegrationRule(int count) { return count == 1 || count == 3 || count == 4 || count == 9; }

CSoilModel* ModelOrMessage() {
    CSoilModel* model = CurrentSoilModel();
    // Owner 0, since without a model there is no MessageOwner() to ask.
    if (!model) ShowStringMessage(0, kGaussTablesNotReadyMessage);
    return model;
}

// offset(e) = sum of the point counts of the elements before e; total = the sum over all elements.
int BuildGaussOffsets(CSoilModel& model, pellora::RecordTable<int>& offsets, long& total) {
    const long count = model.ElementCount() > 0 ? model.ElementCount() : 0;
    try {
        offsets.Free();
        offsets.ResizeAtLeastOne(static_cast<std::size_t>(count));
        offsets.SetCount(static_cast<std::size_t>(count));
    } catch (const std::exception&) {
        ShowStringMessage(model.MessageOwner(), kSoilOutOfMemoryMessage);
        return 0;
    }
    long sum = 0;
    for (long e = 0; e < count; ++e) {
        SoilElement element{};
        if (!model.ReadElement(e, element)) {
            ShowFormattedMessage(model.MessageOwner(), kSoilMissingElementMessage, e + 1);
            return 0;
        }
        if (!IsIntegrationRule(element.pointCount)) {
            ShowFormattedMessage(model.MessageOwner(), kInvalidPointCountMessage, e + 1, element.pointCount);
            return 0;
        }
        // The offset is stored before the element's own points are added: point counts 4, 3 and 9
        // give offsets 0, 4 and 7 and a total of 16.
        offsets[static_cast<std::size_t>(e)] = static_cast<int>(sum);
        sum += element.pointCount;
    }
    // Set only once every element has passed, so after a failure the old total stands beside a
    // partly filled offset table and the caller must heed the 0.
    total = sum;
    return 1;
}

// Sizes a table to `records` zero-filled records (at least one).
template <class T>
void AllocateZeroed(pellora::RecordTable<T>& table, long records) {
    table.Free();
    table.ResizeAtLeastOne(static_cast<std::size_t>(records > 0 ? records : 0));
    table.SetCount(static_cast<std::size_t>(records > 0 ? records : 0));
}

}  // namespace

int BuildWaterGaussOffsets() {
    CSoilModel* model = ModelOrMessage();
    if (!model) return 0;
    GaussPointTables& tables = model->GaussTables();
    return BuildGaussOffsets(*model, tables.waterOffsets, tables.waterTotal);
}

int BuildHeatGaussOffsets() {
    CSoilModel* model = ModelOrMessage();
    if (!model) return 0;
    GaussPointTables& tables = model->GaussTables();
    return BuildGaussOffsets(*model, tables.heatOffsets, tables.heatTotal);
}

int BuildGasGaussOffsets() {
    CSoilModel* model = ModelOrMessage();
    if (!model) return 0;
    GaussPointTables& tables = model->GaussTables();
    return BuildGaussOffsets(*model, tables.gasOffsets, tables.gasTotal);
}

// Needs the water and heat totals, and the gas total when gasState is set, from the offset
// builders. Earlier point state is lost, because each table is freed before it is sized again.
int AllocateGaussPointState(bool gasState) {
    CSoilModel* model = ModelOrMessage();
    if (!model) return 0;
    GaussPointTables& tables = model->GaussTables();
    tables.gasState = gasState;
    try {
        AllocateZeroed(tables.water, kGaussStateBlocks * tables.waterTotal);
        AllocateZeroed(tables.heat, kGaussStateBlocks * tables.heatTotal);
        if (gasState)
            AllocateZeroed(tables.gas, kGaussStateBlocks * tables.gasTotal);
        else
            tables.gas.Free();
        // One record per water point, not one per block and point: a waterTotal of 16 gives 16
        // records.
        AllocateZeroed(tables.previousLogConductivity, tables.waterTotal);
    } catch (const std::exception&) {
        // All four are freed together, so a failure part way leaves no mix of new and old sizes.
        tables.water.Free();
        tables.heat.Free();
        tables.gas.Free();
        tables.previousLogConductivity.Free();
        ShowStringMessage(model->MessageOwner(), kSoilOutOfMemoryMessage);
        return 0;
    }
    return 1;
}

int AllocatePhaseChangeTables() {
    CSoilModel* model = ModelOrMessage();
    if (!model) return 0;
    GaussPointTables& tables = model->GaussTables();
    try {
        // Both tables follow the water points, so BuildWaterGaussOffsets must have set waterTotal.
        AllocateZeroed(tables.phaseChangeMarker, tables.waterTotal);
        AllocateZeroed(tables.peakFreezingSlope, tables.waterTotal);
    } catch (const std::exception&) {
        tables.phaseChangeMarker.Free();
        tables.peakFreezingSlope.Free();
        ShowStringMessage(model->MessageOwner(), kSoilOutOfMemoryMessage);
        return 0;
    }
    return 1;
}

void ClearPhaseChangeTables() {
    CSoilModel* model = CurrentSoilModel();
    if (!model) return;
    GaussPointTables& tables = model->GaussTables();
    // The count is read before Clear and set again afterwards, so the table keeps its number of
    // records.
    std::size_t markers = tables.phaseChangeMarker.Count();
    tables.phaseChangeMarker.Clear();
    tables.phaseChangeMarker.SetCount(markers);
    std::size_t slopes = tables.peakFreezingSlope.Count();
    tables.peakFreezingSlope.Clear();
    tables.peakFreezingSlope.SetCount(slopes);
}

// Takes the step's ice change back out of the ice content. Ice 0.30 with a change of 0.05 returns
// to 0.25, and a negative change, from melting, is added back. Without a model it returns
// silently.
void TakeBackStepIce() {
    CSoilModel* model = CurrentSoilModel();
    if (!model) return;
    GaussPointTables& tables = model->GaussTables();
    const long elements = model->ElementCount();
    for (long e = 0; e < elements && static_cast<std::size_t>(e) < tables.heatOffsets.Count(); ++e) {
        SoilElement element{};
        // An element that cannot be read is passed over without a message and its points keep
        // their ice.
        if (!model->ReadElement(e, element)) continue;
        const long offset = tables.heatOffsets[static_cast<std::size_t>(e)];
        for (int i = 0; i < element.pointCount; ++i) {
            const std::size_t change =
                static_cast<std::size_t>(GaussEntry(offset, element.pointCount, HeatBlock::StepIceChange, i));
            const std::size_t ice =
                static_cast<std::size_t>(GaussEntry(offset, element.pointCount, HeatBlock::IceContent, i));
            if (ice >= tables.heat.Count()) continue;
            tables.heat[ice] -= tables.heat[change];
            // Ice content cannot go below zero: 0.03 less a change of 0.05 is stored as 0.
            if (tables.heat[ice] < 0.0) tables.heat[ice] = 0.0;
            // With the change zeroed, a second call before new changes are recorded takes nothing
            // more away.
            tables.heat[change] = 0.0;
        }
    }
}
