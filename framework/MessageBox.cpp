/*
 * Composes message texts and captions, cuts them to their limits and passes them to the current
 * message sink. The functions that show an error caption save errno first, because loading or
 * formatting a text could change it, and then go through ShowComposed, which clears it.
 * ShowWithCaption is the common last step.
 */
#include "framework/MessageBox.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "framework/StringTable.h"

namespace {

std::string FormatV(const char* format, va_list args) {
    char buffer[kMessageTextMax + 1];
    // vsnprintf cuts a longer text to kMessageTextMax characters and still ends it with a null.
    std::vsnprintf(buffer, sizeof buffer, format ? format : "", args);
    return buffer;
}

std::string ErrorCaption(int systemError) {
    if (systemError == 0) return "Error";
    return "Error " + std::to_string(systemError);
}

int ShowWithCaption(OwnerId owner, unsigned style, std::string caption, std::string text) {
    if (text.size() > kMessageTextMax) text.resize(kMessageTextMax);
    if (caption.size() > kMessageCaptionMax) caption.resize(kMessageCaptionMax);
    pellora::MessageBoxRequest request{owner, std::move(text), std::move(caption), style};
    return pellora::CurrentMessageSink()->Show(request);
}

// The number is the failing call's: once shown it is spent, so that the next box, which may have
// nothing to do with a system call, does not show it again.
int ShowComposed(OwnerId owner, unsigned style, int systemError, std::string text) {
    errno = 0;
    return ShowWithCaption(owner, style, ErrorCaption(systemError), std::move(text));
}

}  // namespace

int ShowMessageBox(OwnerId owner, unsigned style, const char* format, ...) {
    int systemError = errno;  // read before anything else can change it
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    return ShowComposed(owner, style, systemError, std::move(text));
}

// Bypasses ShowComposed, so errno is neither put into the caption nor cleared here. A null caption
// or text becomes an empty string.
int ShowCaptionedMessage(OwnerId owner, unsigned style, const char* caption, const char* text) {
    return ShowWithCaption(owner, style, caption ? caption : "", text ? text : "");
}

int ShowStringMessage(OwnerId owner, int stringId) {
    int systemError = errno;
    ShowComposed(owner, pellora::MB_ICONEXCLAMATION, systemError, LoadProgramString(stringId, 825));
    return 0;
}

int ShowStringMessageWithText(OwnerId owner, int stringId, const char* text) {
    int systemError = errno;
    std::string composed = LoadProgramString(stringId, 550);
    // The text gets what room the table text leaves: after 500 characters, 49 more. The size test
    // keeps the unsigned subtraction from wrapping.
    if (composed.size() < 549 && text) composed.append(text, 0, 549 - composed.size());
    if (composed.size() > 549) composed.resize(549);
    ShowComposed(owner, pellora::MB_ICONEXCLAMATION, systemError, std::move(composed));
    return 0;
}

int ShowFormattedMessage(OwnerId owner, int stringId, ...) {
    int systemError = errno;
    std::string format = LoadProgramString(stringId, 550);
    va_list args;
    va_start(args, stringId);
    // The table text must ask for the same argument types as the caller passes; the declaration
    // has no format attribute to let the compiler check this.
    std::string text = FormatV(format.c_str(), args);
    va_end(args);
    ShowComposed(owner, pellora::MB_ICONEXCLAMATION, systemError, std::move(text));
    return 0;
}
