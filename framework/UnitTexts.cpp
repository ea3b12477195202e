#include "framework/UnitTexts.h"

#include <mutex>

#include "framework/EngineeringUnits.h"
#include "framework/StringTable.h"

namespace {
constexpr int kFirstUnitTextId = 11010;
}  // namespace

const std::string& GetConductivityUnitText(int unitSystem) {
    static std::mutex mutex;
    static std::string texts[kUnitSystemCount];
    static const std::string empty;
    if (unitSystem < 0 || unitSystem >= kUnitSystemCount) return empty;
    std::lock_guard<std::mutex> lock(mutex);
    // Kept once loaded; a text asked for before the program's table was installed is loaded later.
    std::string& text = texts[unitSystem];
    if (text.empty()) text = LoadProgramString(kFirstUnitTextId + unitSystem);
    return text;
}
