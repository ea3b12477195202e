#include "editor/DefineCommandSet.h"

namespace {

// New Problem, opening the command line's file, Redraw, Default Mode, Toolbars, Help Topics, Using Help, the
// help commands and Exit.
constexpr int kBuiltCommands[] = {264, 3020, 144, 280, 40010, 40011, 40012, 57669, 57670, 57665, 100, 59393};

}  // namespace

bool IsDefineCommandBuilt(int id) {
    for (int built : kBuiltCommands)
        if (built == id) return true;
    return false;
}
