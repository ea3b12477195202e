#pragma once
// Command 175: opens the Draw Boundary Conditions tool beside the view in node mode, with nodes and
// boundary conditions shown; chosen while the tool is open, it closes the tool.
void OpenBoundaryConditionsTool();
