#pragma once
// Commands of the definition view that start a mouse tool with its dialog: the Node, Element and Edge
// Information tools (a modeless View Information dialog beside the view) and the Cover Layers tool
// (two picks in the view, then the Draw Cover Layers dialog).

// Runs tool command `id`; false when it is not one of these.
bool RunDefineToolCommand(int id);

// Installs the view tools of these modes and the runner of the Draw Cover Layers dialog; the view calls
// it when it is made.
void InstallDefineToolModes();
