#pragma once
// The results program's start-up and shutdown: the program's name and profile, its string table and
// resources, the help topics, the frame with its view, menu and bars, the model reset, and the command
// line, through which the definition program links this program to itself and names the data file.

#include <string>
#include <vector>

// The command line after the program's name: the data file (quotes removed, a relative path put after
// `currentDirectory`) and the launching program's link endpoint (0: none, the program runs on its own).
struct ContourCommandLine {
    std::string dataFile;
    long long launcher = 0;
};
ContourCommandLine ParseContourCommandLine(const std::vector<std::string>& arguments,
                                           const std::string& currentDirectory);

// Everything of start-up after the application object: false when the frame cannot be made or the
// model reset fails (the program then ends). The file of the command line is opened from the message
// loop (command 230), after a linked program has learned this program's endpoint.
bool OpenContourWindows(const ContourCommandLine& line);
// Shutdown: the windows, the model, the help window and the project archives.
void CloseContourWindows();

// The program: start-up, message loop, shutdown. Returns the exit code.
int ContourWinMain(int argc, char** argv);

// String ids of start-up.
constexpr int kContourApplicationName = 40022;  // "PELLORA CONTOUR v5"
constexpr int kContourLinkMessageText = 61229;  // "DEFINE-CONTOUR Linking through Window Handles"
constexpr int kLinkClosedMessageText = 61232;   // "Application closed."
constexpr int kLinkNewFileMessageText = 61233;  // "A new file is opened."
constexpr int kLinkUnsavedQueryText = 10013;    // "Message to linked contour to test if file is not saved"
