#include "editor/DefineCommandSet.h"

namespace {

// New, New Problem, Options, System Information, Verify/Sort, SOLVE, CONTOUR, Open, Save, Save As,
// opening the command line's file, Redraw, Default Mode, Toolbars, Help Topics, Using Help, the help
// commands and Exit.
constexpr int kBuiltCommands[] = {101, 264, 40043, 40059, 221,   258,   251,   102,   104, 105,  3020,
                                  144, 280, 40010, 40011, 40012, 57669, 57670, 57665, 100, 59393};
// Set Zoom and Set Grid.
constexpr int kViewSettingCommands[] = {142, 143};

}  // namespace

bool IsDefineCommandBuilt(int id) {
    if (id >= 57616 && id <= 57621) return true;  // the recent files
    for (int built : kBuiltCommands)
        if (built == id) return true;
    for (int built : kViewSettingCommands)
        if (built == id) return true;
    return false;
}
