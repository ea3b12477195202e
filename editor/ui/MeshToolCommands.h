#pragma once
// The mesh commands of the definition program: Key In Nodes and Elements, Generate Plan View, and the
// Draw Nodes, Draw Elements, Element Properties and Infinite Elements tools with their modeless dialogs.

// Runs one of these commands; false for any other id.
bool RunMeshToolCommand(int id);
