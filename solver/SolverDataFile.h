#pragma once
// The solver's reader of the model data file: the whole file into the SolverModelStore, in the unit
// system the file names, refusing a file it cannot run with a message that says why.

// Reads the current data file of the store into the store. 1 when the file was read; 0 after a
// message (9650 or 9651 for a file without nodes or elements, as one cut short is), the store then emptied
// (every table allocated empty, as after ResetSolverModelStore(StoreReset::EmptyTables)). The store is not
// reset first: the callers free and re-allocate it before a read.
int ReadSolverModelDataFile();

// Reads the climate section that follows the CLIMATE keyword line of the open data file into the
// climate settings and the day table of the store. 1, or 0 after a message (the data-file reader then
// ends the read).
int ReadSolverClimateData(int file);
