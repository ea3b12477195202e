/*
 * Keeps one constant row of captions and ids for each function kind and looks it up by kind or by
 * menu command. Lookups by kind turn the kind's value into a zero-based index, which also yields
 * the help topic and the import texts by counting up from a first id. The rows are constants, so a
 * returned reference stays valid for the whole run.
 */
#include "functions/FunctionKindTexts.h"

#include "platform/core/Assert.h"

namespace {

// Rows are found by position, so they have to stand in the order of the enum's values; a row out
// of place would show another kind's texts.
constexpr FunctionKindTexts kKinds[kFunctionKindCount] = {
    {FunctionKind::Conductivity, 156, "Conductivity Functions", "Hydraulic Conductivity Function", 1150, 1151,
     true, true},
    {FunctionKind::WaterContent, 160, "Vol. W.C. Functions", "Vol. Water Content Function", 1153, 1154, true,
     true},
    {FunctionKind::Boundary, 161, "Boundary Functions", "Boundary Function", 1155, 350, false, false},
    {FunctionKind::Modifier, 163, "Modifier Functions", "Modifier Function", 1440, 1441, false, true},
    {FunctionKind::GrainSize, 40022, "Grain Size Functions", "Grain Size Function", 61252, 61253, false,
     false},
    {FunctionKind::ThermalConductivity, 40047, "Thermal Conductivity Functions",
     "Thermal Conductivity Function", 1157, 1158, true, false},
    {FunctionKind::SpecificHeat, 40048, "Vol. Specific Heat Functions", "Vol. Specific Heat Function", 1159,
     1162, true, false},
    {FunctionKind::LeafAreaIndex, 40049, "Leaf Area Index Functions", "Leaf Area Index Function", 1163, 1164,
     true, false},
    {FunctionKind::PlantMoistureLimiting, 40050, "Plant Moisture Limiting Functions",
     "Plant Moisture Limiting Function", 1165, 1166, false, false},
    {FunctionKind::RootDepth, 40051, "Root Depth Functions", "Root Depth Function", 1167, 1168, false, false},
};

constexpr int kFirstHelpTopic = 11505;
constexpr int kFirstImportTitle = 1600;
constexpr int kFirstNoFunctionsText = 1620;

// A value outside the range falls back to row 0, so the table is not read beyond its ends.
int KindIndex(FunctionKind kind) {
    const int k = static_cast<int>(kind);
    PELLORA_ASSERT(k >= 1 && k <= kFunctionKindCount, "a function kind outside 1..10");
    return k >= 1 && k <= kFunctionKindCount ? k - 1 : 0;
}

}  // namespace

const FunctionKindTexts& TextsOfKind(FunctionKind kind) {
    return kKinds[KindIndex(kind)];
}

bool FunctionKindOfCommand(int command, FunctionKind& kind) {
    for (const FunctionKindTexts& texts : kKinds)
        if (texts.command == command) {
            kind = texts.kind;
            return true;
        }
    return false;
}

int FunctionHelpTopic(FunctionKind kind) {
    // For the kind of value 3 this is 11505 + 2 + 1 = 11508.
    return kFirstHelpTopic + KindIndex(kind) + 1;
}

int ImportTitleId(FunctionKind kind) {
    return kFirstImportTitle + KindIndex(kind);
}

int NoFunctionsTextId(FunctionKind kind) {
    return kFirstNoFunctionsText + KindIndex(kind);
}
