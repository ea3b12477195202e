#pragma once
// The earlier run a transient data file starts from: the reference its SOLVEINFO section keeps (three
// lines: path, path relative to the data file, saved step) and the result files of that step.

#include <string>

#include "solver/DataFileInput.h"

struct EarlierRunFiles {
    bool names = false;        // the reference names a file, and it exists
    std::string dataFile;      // the earlier run's data file
    std::string headFile;      // its head file of the referenced step
    std::string materialFile;  // its material-property file of that step
};

// Reads the three reference lines. 1, also for an empty reference; 0 when a line cannot be read (no
// message of its own), or after "Cannot open this file:  %s" when the file it names cannot be found.
int ReadEarlierRunReference(CSolverDataInput& in, const std::string& currentDataFile, EarlierRunFiles& files);
