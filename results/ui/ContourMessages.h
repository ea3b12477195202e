#pragma once
// The results program's message box (ShowErrorBox): every warning of the shared message routines
// passes here. A warning raised while command 230 reloads the problem behind another program's window
// is held back (the reload is repeated when this program comes to the front); any other brings the
// program's window to the front and shows the box.

// Wraps the installed message sink with the results program's behaviour. Installing twice wraps once.
void InstallContourMessageBoxes();

// Whether the program's window is the active one (a held-back reload waits for it). Tests replace it.
void InstallForegroundTest(bool (*isForeground)());
