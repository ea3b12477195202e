#pragma once
// Messages of the Key In Nodes and Key In Elements dialogs and of the mesh tools beside them.

enum KeyInMessage : int {
    kKeyInCannotFindNode = 1086,       // "Cannot find node."
    kKeyInSameNodeTwice = 1090,        // "Element cannot contain the same node twice."
    kKeyInNoMaterials = 1161,          // "No materials defined."
    kKeyInSideOfThreeElements = 1863,  // "Error : Cannot share an edge among more than two elements."
    kKeyInNumberTooLarge = 61451,      // "Numbers above 10000000 cannot be stored."
};
