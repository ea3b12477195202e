#include "model/ModelWiring.h"

#include "framework/CurrentDataFile.h"
#include "framework/ModelMemberFiles.h"
#include "framework/ProjectFiles.h"
#include "model/ModelStore.h"

void ConnectModelToProjectFiles() {
    ModelLifecycleHooks& hooks = ModelHooks();
    hooks.resetProjectFileReferences = [] { ResetProjectFileReferences(); };
    hooks.releaseProjectArchives = [] { CloseAllArchives(); };
    hooks.writeInitialConditionsReference = [](int file) {
        return TheModelMemberFiles().files[kInitialConditionsFile].WriteReference(file);
    };
    // References are written relative to the open data file, the one a save writes.
    InstallCurrentDataFilePath([] { return Model().dataFilePath; });
}
