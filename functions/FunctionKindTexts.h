#pragma once
// What each function kind shows in the Key In Functions list, the function editor and the import of
// functions: the menu command that opens its list, the list's caption, the editor's template and
// caption, the string ids of the point list's two headings, the import's title and "none found" text,
// and the help topic shared by the list, the editor and the import.

#include "model/ModelRecords.h"

struct FunctionKindTexts {
    FunctionKind kind;
    int command;  // the KeyIn menu command
    const char* listCaption;
    const char* editorCaption;
    int xHeadingId;  // string ids of the point list's headings
    int yHeadingId;
    bool estimates;   // "&Estimate..." shown
    bool logSuction;  // "&Use Log Suction" shown
};

// The texts of a kind.
const FunctionKindTexts& TextsOfKind(FunctionKind kind);
// The kind a KeyIn menu command opens; false for any other command.
bool FunctionKindOfCommand(int command, FunctionKind& kind);

// Help topic of a kind's list, editor and import: 11505 + kind.
int FunctionHelpTopic(FunctionKind kind);
// "Import Conductivity Functions" ...: string 1600 + kind - 1.
int ImportTitleId(FunctionKind kind);
// "No conductivity functions contained in " ...: string 1620 + kind - 1.
int NoFunctionsTextId(FunctionKind kind);
// The title joiner of the graph's caption, " vs. ".
inline constexpr int kTitleJoinerText = 1160;
