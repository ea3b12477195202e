#pragma once
// The solver's command line: the data file, the partner's and the launcher's endpoints, and the
// switches that start the run at once (/s) and end the program when it is done (/x).

#include <string>
#include <vector>

struct SolverCommandLine {
    bool hasDataFile = false;
    std::string dataFile;      // made absolute
    long long partner = 0;     // the stress partner's endpoint; 0 = none
    bool hasLauncher = false;
    long long launcher = 0;    // the launching program's endpoint; 0 = none
    bool start = false;        // /s
    bool exitWhenDone = false; // /x
};

// Whether `argument` is one of the switch words "/s", "/x", "-s", "-x" in either case. Only these
// are switches: every other argument, one starting with '/' included, is positional, since an
// absolute path starts with '/'.
bool IsSolverSwitch(const std::string& argument);

// Reads the arguments after the program name (argument 0 is skipped). Positional arguments, in
// order: the data file (enclosing quotes removed; an empty one is skipped but counts; a relative
// path is put after `currentDirectory`), the partner endpoint and the launcher endpoint (decimal);
// further ones are ignored.
SolverCommandLine ParseSolverCommandLine(const std::vector<std::string>& arguments,
                                         const std::string& currentDirectory);
