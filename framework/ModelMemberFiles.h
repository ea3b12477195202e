#pragma once
// The model's references to other project files (the initial-conditions files of a transient run and
// the like), kept for the definition program's model and its snapshots.

#include <array>

#include "framework/OfficeFile.h"

constexpr int kModelMemberFileCount = 6;

// The places of the references: the three working copies that the analysis settings edit, then the
// three the model keeps. The model's initial-conditions file is the one its data file names.
enum ModelMemberFile {
    kWorkingInitialHeadFile,
    kWorkingPoreWaterPressureFile,
    kWorkingInitialConditionsFile,
    kInitialHeadFile,
    kPoreWaterPressureFile,
    kInitialConditionsFile,
};

struct ModelMemberFiles {
    std::array<CMVOfficeFile, kModelMemberFileCount> files;
    int modelLoaded = 0;  // a model has been set up since start-up
};

// The process-wide references of the definition program's model.
ModelMemberFiles& TheModelMemberFiles();
