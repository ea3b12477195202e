#pragma once
// Print in the definition program: "Nothing to print." for a model with nothing drawn, else the print
// dialog with its area and zoom, and the model drawn on the printer.

// Runs Print (true when `id` is that command).
bool RunDefinePrintCommand(int id);
