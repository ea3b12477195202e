#pragma once
// The program's open data file as the framework sees it. Each program keeps the path in its own model
// and installs a provider at start-up; references between project files are written relative to it.

#include <functional>
#include <string>

// The full path of the open data file, empty when none (or when no provider is installed).
std::string CurrentDataFilePath();
// Replaces the provider and returns the previous one.
std::function<std::string()> InstallCurrentDataFilePath(std::function<std::string()> provider);
