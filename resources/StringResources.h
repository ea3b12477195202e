#pragma once
// Installs one program's string table as the process-wide table (see framework/StringTable.h) and
// makes that program the running program (framework/RunningProgram.h).
void InstallDefineStrings();   // Pellora1
void InstallSolveStrings();    // Pellora2
void InstallContourStrings();  // Pellora3
