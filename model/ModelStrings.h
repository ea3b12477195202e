#pragma once
// String-table ids of the definition program that the model code shows or reads.

enum ModelStringId : int {
    kStringCannotOpenFile = 1036,
    kStringDefineCaption = 1045,      // "PELLORA DEFINE"
    kStringDataFileFilter = 1061,     // "*.qnd"
    kStringPageFileExtension = 1062,  // ".qn2"
    kStringCannotAccessMemory = 1085,
    kStringEarlierFunctions = 1680,    // an earlier version: check the functions
    kStringNotEnoughMemory = 1869,
    kStringElementMissingNode = 9401,
    kStringElementDegenerateSide = 9402,
    kStringNoEdgeTable = 9508,        // the mesh layer has not connected the edge table
    kStringEarlierNumbering = 61207,  // an earlier version: numbering may change at Verify/Sort
    kStringSettingsSection = 61236,   // profile section of the program's settings
    kStringAutoStartSolve = 61237,
    kStringAutoExitSolve = 61238,
};
