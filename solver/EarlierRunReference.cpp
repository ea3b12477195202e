/*
 * Turns a three-line reference to an earlier run into the names of that run's data file and two
 * result files. The lines are consumed in a fixed order, and the data file is looked for in
 * several places before the step number is read. The result file names are built from the path
 * found, without checking that those files exist.
 */
#include "solver/EarlierRunReference.h"

#include <cstdio>
#include <filesystem>

#include "framework/FileExists.h"
#include "framework/MessageBox.h"
#include "framework/TextBuffers.h"
#include "framework/TextScan.h"
#include "platform/core/FileLookup.h"
#include "solver/SolverMessages.h"
#include "solver/SolverModelStore.h"

namespace {

std::string Trimmed(std::string text) {
    TrimLeft(text);
    TrimRight(text);
    return text;
}

// The path with the text after its last '.' replaced by `letters` and the step in two or more digits.
std::string StepFileName(const std::string& path, const char* letters, int step) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "%s%02d", letters, step);
    std::size_t dot = path.find_last_of('.');
    std::size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder, so the suffix is appended: "a.b/dam"
    // becomes "a.b/dam.qh05". With "a/dam.dat" the ending is replaced, giving "a/dam.qh05".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + "." + suffix;
    return path.substr(0, dot + 1) + suffix;
}

}  // namespace

int ReadEarlierRunReference(CSolverDataInput& in, const std::string& currentDataFile,
                            EarlierRunFiles& files) {
    // Cleared first, so that every failure leaves names false and the paths empty.
    files = EarlierRunFiles{};
    if (in.Next() != 1) return 0;
    std::string saved = pellora::NormalizeSeparators(Trimmed(in.Line()));
    if (in.Next() != 1) return 0;
    std::string relative = pellora::NormalizeSeparators(Trimmed(in.Line()));
    std::string found;
    if (!saved.empty() || !relative.empty()) {
        std::filesystem::path folder = std::filesystem::path(currentDataFile).parent_path();
        std::string name = std::filesystem::path(relative.empty() ? saved : relative).filename().string();
        // The order sets the preference: the relative path from the current data file's folder,
        // then the saved path, then the bare file name in that folder, which finds a file moved
        // beside the data file.
        std::string candidates[] = {
            relative.empty() ? std::string() : (folder / relative).lexically_normal().string(), saved,
            name.empty() ? std::string() : (folder / name).string()};
        for (const std::string& candidate : candidates) {
            if (!candidate.empty() && FileExists(candidate)) {
                found = pellora::ResolvePathIgnoringCase(candidate).value_or(candidate);
                break;
            }
        }
        if (found.empty()) {
            ShowFormattedMessage(SolverMessageOwner(), kCannotOpenThisFileMessage, name.c_str());
            return 0;
        }
    }
    if (in.Next() != 1) return 0;
    int step = 0;
    // A line without a number counts as step 0, which gives the endings qh00 and qm00.
    if (ScanText(in.Line().c_str(), "%d", &step) != 1) step = 0;
    // An empty reference ends here, after its third line was consumed, so the next reader starts
    // behind it.
    if (found.empty()) return 1;
    files.names = true;
    files.dataFile = found;
    files.headFile = StepFileName(found, "qh", step);
    files.materialFile = StepFileName(found, "qm", step);
    return 1;
}
