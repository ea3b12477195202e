/*
 * Ties toolbar commands to view options through one table and flips the options. ToggleViewOption
 * looks the command up with ViewOptionOfCommand, flips the option found and then adjusts its
 * coupled partner in the same ViewOptions, so a rejected id leaves everything as it was.
 */
#include "editor/DefineViewToggles.h"

#include "resources/define/DefineIds.h"

namespace {

struct ViewButton {
    int command;
    ViewOption option;
};

constexpr ViewButton kViewButtons[] = {
    {ID_VIEW_NODES, ViewOption::Nodes},
    {ID_VIEW_NODE_NUMBERS, ViewOption::NodeNumbers},
    {ID_VIEW_ELEMENTS, ViewOption::Elements},
    {ID_VIEW_ELEMENT_NUMBERS, ViewOption::ElementNumbers},
    {ID_VIEW_INFINITE_SYMBOLS, ViewOption::InfiniteSymbols},
    {ID_VIEW_MATERIAL_COLOURS, ViewOption::MaterialColours},
    {ID_VIEW_FLUX_SECTIONS, ViewOption::FluxSections},
    {ID_VIEW_SKETCH_OBJECTS, ViewOption::SketchObjects},
    {ID_VIEW_AXES, ViewOption::Axes},
    {ID_VIEW_WATER_TABLE, ViewOption::InitialWaterTable},
    {ID_VIEW_BOUNDARY_CONDITIONS, ViewOption::BoundaryConditions},
    {ID_VIEW_PICTURES, ViewOption::Pictures},
    {ID_VIEW_INITIAL_CONDITIONS, ViewOption::InitialConditions},
    {ID_VIEW_COVER_DETAIL, ViewOption::CoverDetail},
};

int Flag(bool on) {
    return on ? 1 : 0;
}

}  // namespace

// Writes `option` just when the id is in the table; otherwise the caller's value stays.
bool ViewOptionOfCommand(int id, ViewOption& option) {
    for (const ViewButton& button : kViewButtons)
        if (button.command == id) {
            option = button.option;
            return true;
        }
    return false;
}

bool ToggleViewOption(int id, ViewOptions& view) {
    ViewOption option{};
    if (!ViewOptionOfCommand(id, option)) return false;
    // Any nonzero value counts as on and becomes 0. The flip comes first because the coupling
    // below reads the new value.
    view[option] = Flag(view[option] == 0);
    // The numbers follow their objects off; the objects follow their numbers on.
    if (option == ViewOption::Nodes)
        view[ViewOption::NodeNumbers] = Flag(view[ViewOption::NodeNumbers] && view[ViewOption::Nodes]);
    // With both at 0, switching the numbers on gives nodes 0 || 1 = 1; switching them off again
    // gives 1 || 0, so the nodes stay shown.
    if (option == ViewOption::NodeNumbers)
        view[ViewOption::Nodes] = Flag(view[ViewOption::Nodes] || view[ViewOption::NodeNumbers]);
    if (option == ViewOption::Elements)
        view[ViewOption::ElementNumbers] =
            Flag(view[ViewOption::ElementNumbers] && view[ViewOption::Elements]);
    if (option == ViewOption::ElementNumbers)
        view[ViewOption::Elements] = Flag(view[ViewOption::Elements] || view[ViewOption::ElementNumbers]);
    return true;
}
