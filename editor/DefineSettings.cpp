/*
 * Keeps the program's settings as integers in the current profile store. Every section and value
 * name is asked for by number through LoadProgramStringOr, with an English literal as the
 * fallback. ParseUndoDepth touches no store: it checks typed text and returns a depth that can
 * then be passed to WriteUndoDepth.
 */
#include "editor/DefineSettings.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "framework/StringOrFallback.h"
#include "platform/core/ProfileStore.h"

namespace {

constexpr int kSettingsSectionText = 61236;  // "Settings"
constexpr int kUndoDepthValueText = 61244;   // "UndoRedoLevel"

}  // namespace

int ReadUndoDepth(int builtIn) {
    return pellora::CurrentProfileStore()->GetInt(LoadProgramStringOr(kSettingsSectionText, "Settings"),
                                                  LoadProgramStringOr(kUndoDepthValueText, "UndoRedoLevel"),
                                                  builtIn);
}

void WriteUndoDepth(int depth) {
    pellora::CurrentProfileStore()->WriteInt(LoadProgramStringOr(kSettingsSectionText, "Settings"),
                                             LoadProgramStringOr(kUndoDepthValueText, "UndoRedoLevel"),
                                             depth);
}

int ParseUndoDepth(const std::string& text, int pending) {
    if (text.empty()) return pending;
    // strtol sets errno on overflow but does not clear it on success, so an old value would make
    // good text look bad.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The whole text must be used up: "20x" keeps `pending`, while " 20" passes because strtol
    // skips leading blanks. The INT_MAX test matters where long is wider than int.
    if (errno != 0 || end == text.c_str() || *end != '\0' || value < 0 || value > INT_MAX) return pending;
    return static_cast<int>(value);
}

void WriteSolveOptions(bool autoStart, bool autoExit) {
    constexpr int kAutoStartValueText = 61237;  // "AutoStartSolve"
    constexpr int kAutoExitValueText = 61238;   // "AutoExitSolve"
    auto profile = pellora::CurrentProfileStore();
    const std::string section = LoadProgramStringOr(kSettingsSectionText, "Settings");
    profile->WriteInt(section, LoadProgramStringOr(kAutoStartValueText, "AutoStartSolve"), autoStart ? 1 : 0);
    profile->WriteInt(section, LoadProgramStringOr(kAutoExitValueText, "AutoExitSolve"), autoExit ? 1 : 0);
}
