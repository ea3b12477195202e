/*
 * Reads another data file twice: once to list its climate sets, and again to load the one chosen
 * by number. Both passes walk the lines in the same way, letting the section pass step over other
 * content and testing the remaining lines for a climate header. The chosen section is read into a
 * local set, swapped into the edited model set and then copied into the editor by Reload. The
 * editor must be open for this.
 */
#include "functions/ClimateImport.h"

#include <map>
#include <utility>

#include "framework/DataFileImportPass.h"
#include "framework/DataFileLines.h"
#include "framework/LineFile.h"
#include "framework/MessageBox.h"
#include "framework/ProjectFiles.h"
#include "framework/RunningProgram.h"
#include "framework/StringTable.h"
#include "framework/TextBuffers.h"
#include "functions/ClimateStrings.h"
#include "functions/FunctionImport.h"
#include "model/ClimateSectionReader.h"
#include "model/ModelStrings.h"

namespace {

// The defaults the set gets before the chosen section fills it.
ClimateDataSet ImportDefaults() {
    ClimateDataSet set{};
    set.distributionPattern = 1;
    set.rainfallPeriod = 1;
    set.energySource = 1;
    // 100 percent leaves values unscaled; the zero from the initialization would wipe them out
    // when shown.
    for (float& scale : set.scales) scale = 100.0f;
    return set;
}

}  // namespace

bool ListClimateSets(const std::string& path, std::vector<ClimateSetChoice>& sets) {
    DataFileImportPass pass(path);
    if (!pass.IsOpen()) {
        ShowStringMessage(MainWindowOwner(), kStringCannotOpenFile);
        return false;
    }
    // The map sorts by number, and emplace ignores a number it already holds, so the first
    // description stays.
    std::map<int, std::string> found;
    float version = kImportVersionWithoutFileInfo;
    std::string line;
    int got = 0;
    while ((got = pass.Source().Next(line)) == 1) {
        TrimLeft(line);
        const int passed = PassOverImportSection(pass.Source(), line, version);
        // Below zero means the pass failed, so `got` is made negative to reach the failure message
        // after the loop. Zero ends the search normally, and a positive result leaves the line to
        // be tested as a header.
        if (passed < 0) got = -1;
        if (passed <= 0) break;
        int number = 0;
        char description[80];
        if (!ReadClimateHeader(line, 0, number, description) || number < 0) continue;
        std::string name = description;
        if (name.empty()) name = LoadProgramString(kStringClimateNotNamed);
        found.emplace(number, std::move(name));
    }
    if (got < 0) {
        pass.Source().ShowFailure(MainWindowOwner());
        return false;
    }
    if (found.empty()) {
        ShowStringMessage(MainWindowOwner(), kStringNoClimateData);
        return false;
    }
    // The caller's list is replaced only now, so a failed listing leaves it as it was.
    sets.clear();
    for (auto& [number, name] : found) sets.push_back({number, std::move(name)});
    return true;
}

std::string ClimateSetChoiceText(const ClimateSetChoice& choice) {
    return std::to_string(choice.number) + " - " + choice.name;
}

bool ImportClimateSet(const std::string& path, int number, ClimateEditor& editor) {
    DataFileImportPass pass(path);
    if (!pass.IsOpen()) {
        ShowStringMessage(MainWindowOwner(), kStringCannotOpenFile);
        return false;
    }
    float version = kImportVersionWithoutFileInfo;
    std::string line;
    int got = 0;
    while ((got = pass.Source().Next(line)) == 1) {
        TrimLeft(line);
        const int passed = PassOverImportSection(pass.Source(), line, version);
        if (passed <= 0) {
            got = passed < 0 ? -1 : 0;
            break;
        }
        int found = 0;
        char description[80];
        // Set 0 is a set of its own (a section without a number), not "any set".
        if (ReadClimateHeader(line, 0, found, description) && found == number) break;
    }
    // A match leaves the loop with `got` still 1. A file that ends without the set gives 0 and
    // returns false with no message; only a read failure shows one.
    if (got != 1) {
        if (got < 0) pass.Source().ShowFailure(MainWindowOwner());
        return false;
    }
    // The section is read into a set of its own, so that a refused one leaves the model's as it was.
    ClimateDataSet incoming = ImportDefaults();
    // `line` still holds the matching header, which the reader receives together with the source
    // standing just behind it.
    if (ReadClimateData(pass.Source(), line, incoming) != 1) {
        pass.Source().ShowFailure(MainWindowOwner());
        return false;
    }
    ClimateDataSet& model = editor.EditedSet();
    // The swap must precede Reload, which copies from the model. It also keeps the old set in
    // `incoming`, so a second swap restores it without needing memory when Reload fails.
    std::swap(model, incoming);
    if (!editor.Reload()) {
        std::swap(model, incoming);
        return false;
    }
    return true;
}
