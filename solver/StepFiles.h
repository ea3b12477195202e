#pragma once
// Files of a run's steps on disk: the lock file that marks a run in progress, the removal of the result
// files a run is about to write again, and the last saved step whose head file still matches the time
// steps.

#include <string>
#include <vector>

// The lock file: the data file with its extension replaced by ".lkv" (in the archive's directory for a
// compressed project). It exists, empty and locked (flock), from the start of a run until its files are
// back in the project archive, so that a second program cannot run the same model meanwhile; the
// kernel drops the lock of a program that dies, so a lock file it leaves never blocks a run.
std::string LockFilePath(const std::string& dataFile);

// Takes the run lock of a data file (and sets the run's lock-file path). 1 when this program holds it
// now; 0 after 9816 when another program runs the model, or after 9817 with the reason when the lock
// file cannot be made.
int AcquireRunLock(const std::string& dataFile);
// Removes the lock file and lets the lock go; nothing when none is held.
void ReleaseRunLock();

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

// The step numbers (from 1, ascending, each once) of the files `base` + `letters` + digits ("m" +
// ".qh" finds "m.qh07"), names compared ignoring case, that lie beside `base` (in the archive's
// directory for a compressed project): the folder is listed once, so that a table of many steps asks
// no more of the file system than its files. A number found here still needs its own check of the
// file; a number missing here has no file.
std::vector<int> StepsWithFiles(const std::string& base, const char* letters);
