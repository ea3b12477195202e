#pragma once
// String-table ids of the definition program that the model code shows or reads.

enum ModelStringId : int {
    kStringDataFileFilter = 1061,     // "*.qnd"
    kStringPageFileExtension = 1062,  // ".qn2"
    kStringCannotAccessMemory = 1085,
    kStringNotEnoughMemory = 1869,
    kStringElementMissingNode = 9401,
    kStringElementDegenerateSide = 9402,
    kStringSettingsSection = 61236,  // profile section of the program's settings
    kStringAutoStartSolve = 61237,
    kStringAutoExitSolve = 61238,
};
