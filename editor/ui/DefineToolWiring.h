#pragma once
// Connects the definition program's mesh tools to its view: what a press or release does in each tool's
// interaction mode, what the tools tell the windows, and the reset of their state for a new model.

void InstallDefineMeshTools();
