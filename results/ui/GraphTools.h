#pragma once
// The graph tool (its Draw Graph dialog and node picking, the graph window and the Graph Data table)
// and the node and element information tools (their View Information dialog) joined to the results
// window: their dialog procedures, the view's mouse hooks and the node marks on the view.

// Put the tools' clicks and drags into the view's hooks (DrawGraphDialog.cpp, InformationDialog.cpp).
void InstallDrawGraphTool();
void InstallInformationTools();

// The Graph Data dialog over the tables of the last collection, owned by `owner`.
class QWidget;
void RunGraphDataDialog(QWidget* owner);

// The file dialog of Save As in the Graph Data dialog; the chosen path, or "" when cancelled. Tests
// replace it.
#include <functional>
#include <string>
void InstallGraphDataSaveChooser(std::function<std::string()> chooser);

// Node marks and their redraw on the view (installed when a tool first needs them).
void EnsureNodeMarksOnView();
