#include "editor/DefineCommandSet.h"

namespace {

// New, New Problem, Options, System Information, Verify/Sort, SOLVE, CONTOUR, Open, Save, Save As,
// opening the command line's file, Redraw, Default Mode, Toolbars, Help Topics, Using Help, the help
// commands and Exit; then the commands of the tools, group by group.
constexpr int kBuiltCommands[] = {101, 264, 40043, 40059, 221,   258,   251,   102,   104, 105,  3020,
                                  144, 280, 40010, 40011, 40012, 57669, 57670, 57665, 100, 59393,
                                  // Page, Scale, Snap Grid and the zoom commands
                                  131, 133, 257, 259, 260, 261, 262, 263,
                                  // Analysis Settings
                                  40023,
                                  // the ten KeyIn Functions lists
                                  156, 160, 161, 163, 40022, 40047, 40048, 40049, 40050, 40051,
                                  // Print
                                  200,
                                  // Material Properties, the boundary-condition tool and its review lists
                                  155, 175, 159, 40006,
                                  // Key In Nodes and Elements, Generate Plan View, Draw Element Properties
                                  // and Draw Infinite Elements
                                  157, 158, 164, 176, 178,
                                  // KeyIn Climate
                                  40045,
                                  // flux sections, the initial water table and the initial conditions
                                  162, 177, 40003, 40004, 40052,
                                  // Modify Objects
                                  210,
                                  // Node, Element and Edge Information, Cover Layers
                                  148, 149, 40013, 40055,
                                  // Preferences (menu and the command no button issues), Sketch Lines,
                                  // Sketch Text and Modify Text
                                  141, 279, 183, 181, 186,
                                  // Axes and Sketch Axes, Import Picture and Modify Pictures, Export
                                  132, 185, 40044, 40032, 113,
                                  // Draw Elements, and region corners without its dialog
                                  173, 174,
                                  // Undo, Redo, Copy All, Save Default Settings, Import Data File,
                                  // Draw Nodes, Sketch Circles and Sketch Arcs
                                  40027, 40028, 121, 110, 103, 172, 182, 184,
                                  // Copy Selected and Print Selected
                                  253, 255,
};
// Set Zoom and Set Grid.
constexpr int kViewSettingCommands[] = {142, 143};

}  // namespace

bool IsDefineCommandBuilt(int id) {
    if (id >= 57616 && id <= 57621) return true;  // the recent files
    if ((id >= 269 && id <= 278) || (id >= 281 && id <= 284)) return true;  // the View Preferences buttons
    for (int built : kBuiltCommands)
        if (built == id) return true;
    for (int built : kViewSettingCommands)
        if (built == id) return true;
    return false;
}
