#pragma once
// What the System Information dialog shows of the computer the program runs on.

#include <string>
#include <vector>

// "user on computer", or the one of them that is known, or "".
std::string UserAndComputerText();
// One line per fact, its label and value separated by a tab: the operating system, the number of
// processors, the processor, the physical memory and the swap space, each in MB.
std::vector<std::string> SystemInformationLines();
