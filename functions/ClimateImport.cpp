#include "functions/ClimateImport.h"

#include <unistd.h>

#include <map>
#include <utility>

#include "framework/DataFileLines.h"
#include "framework/LineFile.h"
#include "framework/MessageBox.h"
#include "framework/ProjectFiles.h"
#include "framework/RunningProgram.h"
#include "framework/StringTable.h"
#include "functions/ClimateStrings.h"
#include "model/ClimateSectionReader.h"
#include "model/ModelStrings.h"

namespace {

// A data file open for one pass, its own line reader state released and the file closed however the
// pass ends.
class ImportPass {
public:
    explicit ImportPass(const std::string& path) : file_(OpenProjectFile(path, nullptr, OF_READ)), source_(file_, state_) {
        if (file_ < 0) ShowStringMessage(MainWindowOwner(), kStringCannotOpenFile);
    }
    ~ImportPass() {
        if (file_ < 0) return;
        ReadLine(file_, "clearbuf", 0, state_);
        ::close(file_);
    }
    ImportPass(const ImportPass&) = delete;
    ImportPass& operator=(const ImportPass&) = delete;

    bool IsOpen() const { return file_ >= 0; }
    DataFileLineSource& Source() { return source_; }

private:
    int file_;
    LineReaderState state_;
    DataFileLineSource source_;
};

// The defaults the set gets before the chosen section fills it.
ClimateDataSet ImportDefaults() {
    ClimateDataSet set{};
    set.distributionPattern = 1;
    set.rainfallPeriod = 1;
    set.energySource = 1;
    for (float& scale : set.scales) scale = 100.0f;
    return set;
}

}  // namespace

bool ListClimateSets(const std::string& path, std::vector<ClimateSetChoice>& sets) {
    ImportPass pass(path);
    if (!pass.IsOpen()) return false;
    std::map<int, std::string> found;
    std::string line;
    int got = 0;
    while ((got = pass.Source().Next(line)) == 1) {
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
    sets.clear();
    for (auto& [number, name] : found) sets.push_back({number, std::move(name)});
    return true;
}

std::string ClimateSetChoiceText(const ClimateSetChoice& choice) {
    return std::to_string(choice.number) + " - " + choice.name;
}

bool ImportClimateSet(const std::string& path, int number, ClimateEditor& editor) {
    ImportPass pass(path);
    if (!pass.IsOpen()) return false;
    std::string line;
    int got = 0;
    while ((got = pass.Source().Next(line)) == 1) {
        int found = 0;
        char description[80];
        if (ReadClimateHeader(line, number, found, description)) break;
    }
    if (got != 1) {
        if (got < 0) pass.Source().ShowFailure(MainWindowOwner());
        return false;
    }
    // The section is read into a set of its own, so that a refused one leaves the model's as it was.
    ClimateDataSet incoming = ImportDefaults();
    if (ReadClimateData(pass.Source(), line, incoming) != 1) {
        pass.Source().ShowFailure(MainWindowOwner());
        return false;
    }
    ClimateDataSet& model = editor.EditedSet();
    std::swap(model, incoming);
    if (!editor.Reload()) {
        std::swap(model, incoming);
        return false;
    }
    return true;
}
