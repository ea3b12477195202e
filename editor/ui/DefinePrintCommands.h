#pragma once
// Print in the definition program: "Nothing to print." for a model with nothing drawn, else the print
// dialog with its area and zoom, and the model drawn on the printer; Print Selected prints a box.

// Runs Print or Print Selected (true when `id` is one of them).
bool RunDefinePrintCommand(int id);

// The box of Print Selected: released, the print dialog opens on the drawing inside it.
void InstallPrintSelectionTool();
