#pragma once
// What the definition program's model needs of the framework's project files, connected in one place.

// Installs the model's project-file hooks: a new model clears the member file references, a freed
// model lets every project archive go, a transient run's data file names the model's
// initial-conditions file, and the framework's current data file is the model's. The program calls
// it once at start-up, before the first model is made.
void ConnectModelToProjectFiles();
