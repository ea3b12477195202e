#pragma once
// The start step of a run and the initial-condition files that go with it: the default names of a
// start step (the head and material-property files of the step before it), the check of a file the
// user chooses, and the comparison of the meshes of two data files.

#include <string>
#include <vector>

// Start step := step, current step := step - 1, then the default names (DefaultInitialConditionNames)
// and the run dialog's file labels. Returns the result of DefaultInitialConditionNames.
int SetStartStep(int step);

// Clears the three initial-condition names; from start step 2 on sets the head name when the head file
// of the step before exists, and the K name when its material-property file exists too. 1 when both
// are set or the start step is below 2, else 0.
int DefaultInitialConditionNames();

// Whether the data file's drive, folder and title with `extension` names an existing file; `path`
// receives that name.
bool StepFileExists(const std::string& dataFile, const std::string& extension, std::string& path);
// The steps whose file of `letters` (".qh") the data file's folder may hold, from one listing of it
// (see StepsWithFiles): the steps not among them need no StepFileExists.
std::vector<int> StepsListedBeside(const std::string& dataFile, const char* letters);

// The type tags of a chosen initial-condition file.
inline constexpr char kHeadFileTag[] = "qh";
inline constexpr char kPorePressureFileTag[] = "u";

// Checks a chosen initial-condition file: 1 valid, -1 its extension is not the tag followed by "in" or
// by two or more digits, -2 (a file of this problem) its step is not the one before `startStep`
// (-1: no start step to check), -3 its elapsed time is not that of its step in the time-step table.
int CheckInitialConditionFileName(const std::string& dataFile, const std::string& chosen, const char* tag,
                                  int startStep);

// 1 when the two data files have the same nodes (coordinates compared exactly) and the same elements
// (corner nodes); 0 after 10069, 10070 with the node, 10071 or 10072 with the element, after "Cannot
// open Data file." or (a file without its NODE or ELEMENT rows) silently.
int CompareDataFileMeshes(const std::string& fileA, const std::string& fileB);
