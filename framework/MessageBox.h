#pragma once
// The message boxes of all three programs. Every failure shown to the user goes through these; the box
// itself goes to the process-wide message sink (a real box in a desktop program).

#include "platform/core/MessageSink.h"

using pellora::OwnerId;

// Shows a box with the given style. The text is `format` filled with the arguments in the printf
// manner; the caption is "Error %d" with the calling thread's last system error (errno), or "Error"
// when there is none. Showing a box spends the number, and the window code clears it before each
// event it hands to the program, so the number is that of a call that failed for this very event.
// Returns the button pressed, or 0 when no box could be shown.
int ShowMessageBox(OwnerId owner, unsigned style, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// A box with a caption of its own instead of the error caption (a few internal checks name
// themselves this way). The text is shown as given. Returns the button pressed, or 0.
int ShowCaptionedMessage(OwnerId owner, unsigned style, const char* caption, const char* text);

// The string-table text of `stringId`, shown as a warning. Returns 0.
int ShowStringMessage(OwnerId owner, int stringId);

// The string-table text followed directly by `text` (at most 549 characters in all). Returns 0.
int ShowStringMessageWithText(OwnerId owner, int stringId, const char* text);

// The string-table text used as a printf format for the arguments. Returns 0.
int ShowFormattedMessage(OwnerId owner, int stringId, ...);

// Limits of the composed boxes.
constexpr std::size_t kMessageCaptionMax = 275;
constexpr std::size_t kMessageTextMax = 1099;
