#pragma once
// Files of a run's steps on disk: the lock file that marks a run in progress, the removal of the result
// files a run is about to write again, and the last saved step whose head file still matches the time
// steps.

#include <string>

// The lock file: the data file with its extension replaced by ".lkv". It exists, empty, while the
// calculation thread runs. Create returns 1, or 0 when it cannot be created; Delete removes it.
std::string LockFilePath(const std::string& dataFile);
int CreateLockFile(const std::string& path);
void DeleteLockFile(const std::string& path);

// Removes the numbered result files (".qh", ".qv", ".qm", ".qf", ".qef", ".qcf" with the step number)
// of the start step and later; a steady-state analysis keeps step 0 and removes the initial-step files
// (".qhin" and its companions) instead. Each removal is reported to the run dialog. 1, or 0 after
// "Invalid Data File Name." when the data file's name has no extension.
int DeleteOldResults();

// The last step of the first unbroken run of steps whose result file of the kind (the letter after
// ".q": 'h' for head files) exists and holds that step's elapsed time on its step line; steps before
// the first such file are passed over, and a missing or different file after it ends the run. 0 when
// no file matches.
int FindLastSavedStep(char kind);
