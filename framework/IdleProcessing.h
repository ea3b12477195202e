#pragma once
// The application's idle work (toolbar, status bar and menu updates) run at once, before a dialog
// opens or after a bar was shown, instead of waiting for the event loop to become idle.

#include <functional>

// The application's idle handler: called with 0, 1, 2 ... while it returns non-zero (more to do).
using IdleHandler = std::function<int(long count)>;

// Installs the handler (an empty one: none); returns the handler replaced.
IdleHandler InstallIdleHandler(IdleHandler handler);

// Calls the installed handler with the counts 0, 1, 2 and so on until it returns 0. A handler that
// never reports the end is stopped after kMaxIdleRounds calls, so that the program cannot hang here.
void RunIdleProcessing();

constexpr long kMaxIdleRounds = 10000;
