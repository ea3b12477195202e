#include "editor/FluxSectionEditing.h"

#include "drawing/GridSnap.h"
#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"

namespace {

void RecordEdit() {
    SetModelModified();
    (void)TheUndoRedo().Commit(0);
}

}  // namespace

bool IsFluxSectionNumberAllowed(long number) {
    return number >= 1 && number <= kMaxFluxSectionNumber;
}

PolylineDrawState& FluxSectionDrawing() {
    static PolylineDrawState state;
    return state;
}

std::vector<int> UsedFluxSectionNumbers() {
    std::vector<int> numbers;
    const FluxSectionTable& table = Model().fluxSections;
    for (std::size_t i = 0; i < table.Count(); ++i)
        if (table[i].number != 0) numbers.push_back(table[i].number);
    return numbers;
}

bool ChooseFluxSectionToDraw(std::int32_t section, pellora::PagePoint& anchor) {
    PolylineDrawState& state = FluxSectionDrawing();
    state.line = section;
    if (!ContinuePolyline(Model().fluxSections, state)) return false;
    anchor = WorldToPage(state.currentX, state.currentY, 1);
    return true;
}

int FluxSectionClick(double x, double y, pellora::PagePoint& at) {
    const GridSettings& grid = ThePageSettings().grid;
    if (grid.snap) SnapPointToGrid(grid, x, y, x, y);
    at = WorldToPage(static_cast<float>(x), static_cast<float>(y), 1);
    bool added = false;
    if (!ClickPolylinePoint(Model().fluxSections, FluxSectionDrawing(), x, y, added)) return 0;
    if (added) RecordEdit();
    return 1;
}

std::vector<PointRow> FluxSectionPointRows(std::int32_t section) {
    return PolylinePointRows(Model().fluxSections, section);
}

int StoreFluxSectionPoints(std::int32_t section, const std::vector<PointRow>& rows) {
    if (!StorePolylinePoints(Model().fluxSections, section, rows)) return 0;
    RecordEdit();
    return 1;
}
