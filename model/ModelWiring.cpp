#include "model/ModelWiring.h"

#include "framework/CurrentDataFile.h"
#include "framework/ModelMemberFiles.h"
#include "framework/ProjectFiles.h"
#include "model/ModelStore.h"

namespace {
CMVOfficeFile& PendingInitialConditionsReference() {
    static CMVOfficeFile pending;
    return pending;
}
}  // namespace

void ConnectModelToProjectFiles() {
    ModelLifecycleHooks& hooks = ModelHooks();
    hooks.resetProjectFileReferences = [] { ResetProjectFileReferences(); };
    hooks.releaseProjectArchives = [] { CloseAllArchives(); };
    hooks.writeInitialConditionsReference = [](int file) {
        return TheModelMemberFiles().files[kInitialConditionsFile].WriteReference(file);
    };
    // A read keeps the reference aside until the whole data file has been read, so a failed read
    // leaves the model's reference as it was.
    hooks.readInitialConditionsReference = [](int file) {
        PendingInitialConditionsReference() = CMVOfficeFile();
        return PendingInitialConditionsReference().ReadReference(file, false);
    };
    hooks.commitInitialConditionsReference = [] {
        ModelMemberFiles& members = TheModelMemberFiles();
        members.files[kInitialConditionsFile].Assign(PendingInitialConditionsReference());
        members.files[kWorkingInitialConditionsFile].Assign(PendingInitialConditionsReference());
    };
    // References are written relative to the open data file, the one a save writes.
    InstallCurrentDataFilePath([] { return Model().dataFilePath; });
}
