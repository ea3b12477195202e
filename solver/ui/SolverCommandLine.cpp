/*
 * Sorts the arguments into switches and positional values in a single pass. Switches may stand
 * anywhere, as they are taken out before positions are counted; position alone then decides what a
 * remaining argument means. Unusable input raises no error: an endpoint that does not begin with a
 * number simply becomes 0.
 */
#include "solver/ui/SolverCommandLine.h"

#include <cstdlib>

#include "framework/PathServices.h"

namespace {

// The size test keeps a lone quote out of the first substr, where size() - 2 would wrap round; the
// second test turns it into an empty text.
std::string StripEnclosingQuotes(std::string text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    if (!text.empty() && text.front() == '"') return text.substr(1);
    return text;
}

// Reading stops at the first character that is not a digit: "120x" gives 120, while "x" and "-5"
// give 0.
long long DecimalEndpoint(const std::string& text) {
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    return value > 0 ? value : 0;
}

}  // namespace

bool IsSolverSwitch(const std::string& argument) {
    if (argument.size() != 2 || (argument[0] != '/' && argument[0] != '-')) return false;
    const char letter = argument[1];
    return letter == 's' || letter == 'S' || letter == 'x' || letter == 'X';
}

SolverCommandLine ParseSolverCommandLine(const std::vector<std::string>& arguments,
                                         const std::string& currentDirectory) {
    SolverCommandLine line;
    int positional = 0;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (IsSolverSwitch(argument)) {
            if (argument[1] == 's' || argument[1] == 'S')
                line.start = true;
            else
                line.exitWhenDone = true;
            continue;
        }
        // Counted before the empty check below, so an empty first argument followed by 5012 still
        // makes 5012 the partner.
        ++positional;
        if (positional == 1) {
            std::string path = StripEnclosingQuotes(argument);
            if (path.empty()) continue;
            line.hasDataFile = true;
            line.dataFile = PathFromFolder(currentDirectory, path);
        } else if (positional == 2) {
            line.partner = DecimalEndpoint(argument);
        } else if (positional == 3) {
            line.hasLauncher = true;
            line.launcher = DecimalEndpoint(argument);
        }
    }
    return line;
}
