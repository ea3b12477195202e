#pragma once
// What the model-definition program's side of the link needs of the program around it: the open data
// file and the re-reading of sketch objects (its windows are the owners of framework/RunningProgram.h).
// The program installs its host at start-up; until then a host with no file answers.

#include <memory>
#include <string>

class DefineLinkHost {
public:
    virtual ~DefineLinkHost() = default;
    // The full path of the open data file; empty when none is open.
    virtual std::string CurrentDataFilePath() = 0;
    // Re-reads the sketch objects of the project's page file and of the results program's settings file.
    virtual bool ReloadSketchObjects(const std::string& dataFilePath) = 0;
};

std::shared_ptr<DefineLinkHost> CurrentDefineLinkHost();
// Installs the host (nullptr restores the empty one) and returns the one it replaces.
std::shared_ptr<DefineLinkHost> InstallDefineLinkHost(std::shared_ptr<DefineLinkHost> host);
