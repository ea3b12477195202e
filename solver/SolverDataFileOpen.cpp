/*
 * Normalises separators and looks the file up ignoring case; without a match the path is tried as
 * given.
 */
#include "solver/SolverDataFileOpen.h"

#include <fcntl.h>

#include "platform/core/FileLookup.h"

int OpenSolverDataFile(const std::string& path) {
    if (path.empty()) return -1;
    std::string found = pellora::ResolvePathIgnoringCase(pellora::NormalizeSeparators(path)).value_or(path);
    return ::open(found.c_str(), O_RDONLY | O_CLOEXEC);
}
