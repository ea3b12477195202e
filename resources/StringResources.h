#pragma once
// Installs one program's string table as the process-wide table (see framework/StringTable.h) and
// makes that program the running program (framework/RunningProgram.h).
void InstallDefineStrings();   // Pellora1
void InstallSolveStrings();    // Pellora2
void InstallContourStrings();  // Pellora3

// Each program's dialog templates, menus and pictures (resources/<program>/dialogs.json and images/),
// in the library pellora_resources_<program>_ui once the program has them. False when the templates
// do not read (after a message).
bool InstallDefineDialogs();
bool InstallSolveDialogs();
bool InstallContourDialogs();
