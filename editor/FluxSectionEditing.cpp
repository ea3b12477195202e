/*
 * Applies the shared polyline routines to the model's flux-section table. ChooseFluxSectionToDraw
 * puts the section into a drawing state that lasts as long as the program, and FluxSectionClick
 * draws with that state; the key-in functions take the section as an argument instead.
 */
#include "editor/FluxSectionEditing.h"

#include "editor/PolylineDrawing.h"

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
    // The section must be stored first, since BeginPolylineDrawing is told it only through the
    // state.
    FluxSectionDrawing().line = section;
    return BeginPolylineDrawing(Model().fluxSections, FluxSectionDrawing(), anchor);
}

int FluxSectionClick(double x, double y, pellora::PagePoint& at) {
    return ClickPolylineInView(Model().fluxSections, FluxSectionDrawing(), x, y, at);
}

std::vector<PointRow> FluxSectionPointRows(std::int32_t section) {
    return PolylinePointRows(Model().fluxSections, section);
}

int StoreFluxSectionPoints(std::int32_t section, const std::vector<PointRow>& rows) {
    // Returning before RecordPolylineEdit keeps a failed store from leaving an undo step.
    if (!StorePolylinePoints(Model().fluxSections, section, rows)) return 0;
    RecordPolylineEdit();
    return 1;
}
