#pragma once
// The definition program's side of the link with the solver and the results program: its endpoint,
// which the programs it starts announce themselves to, the news it passes on, and SOLVE and CONTOUR.

// Opens the endpoint and makes it the main window and view of the shared routines. False when it
// cannot be opened (the program then runs without the other two).
bool OpenDefineLink();
// Tells both programs that this one closes, then closes the endpoint.
void CloseDefineLink();

// The news of the model for both linked programs.
void TellPeersSaved();
void TellPeersNewPath();
void TellPeersNewModel();

// SOLVE: sorts and verifies the model, saves it when it has changes, and starts the solver on it (or
// brings the running one forward). CONTOUR: saves when changed and starts the results program.
void RunSolveCommand();
void RunContourCommand();
