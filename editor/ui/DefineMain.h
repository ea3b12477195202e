#pragma once
// The definition program's start-up and shutdown: its name and profile, string table and resources,
// the help topics, the frame with its menu and bars, the model reset, the undo depth of the profile,
// and the file of the command line, opened from the message loop once the frame is shown.

#include <string>
#include <vector>

// The data file of the command line (enclosing quotes removed, a relative path put after
// `currentDirectory`); empty for an untitled model.
std::string ParseDefineCommandLine(const std::vector<std::string>& arguments,
                                   const std::string& currentDirectory);

// Everything of start-up after the application object: false when the frame cannot be made or the
// model cannot be reset (the program then ends).
bool OpenDefineWindows(const std::string& dataFile);
// Shutdown: the undo depth goes into the profile, then the windows, the model and the help window go.
void CloseDefineWindows();

// The program: start-up, message loop, shutdown. Returns the exit code.
int DefineWinMain(int argc, char** argv);

constexpr int kDefineApplicationName = 40057;  // "PELLORA DEFINE v5"
