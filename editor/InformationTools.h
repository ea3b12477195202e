#pragma once
// The Node, Element and Edge Information tools of the definition view: a click picks the node, element
// or element side under the pointer, marks it (the node's and element's `selected` byte, the side's
// `highlight` byte, drawn by DrawInformationMarks) and tells the View Information dialog, which lists
// its rows (editor/ModelInformationRows.h). Headless: the dialog listens through the installed sink.

#include <cstddef>
#include <functional>

#include "editor/InteractionMode.h"
#include "platform/core/DeviceContext.h"

// What the tools remember: the picked node, element and edge-table row (0-based, -1 none), and the
// dialog's own view of what it shows (its mode, its current node or element, and the node pair of the
// side it shows, by which the side is found again after Undo).
struct InformationToolState {
    int node = -1;
    int element = -1;
    int edge = -1;
    InteractionMode dialogMode = InteractionMode::Idle;
    int currentIndex = -1;
    int edgeNode1 = 0, edgeNode2 = 0;
    int frameShown = 0;  // set while an object is picked
};
InformationToolState& InformationTool();

// Where the tools send their command (ID_INFO_SHOW_NODE, ID_INFO_SHOW_ELEMENT, ID_INFO_SHOW_EDGE) and index:
// the open dialog installs it, and removes it (nullptr) when it goes.
void InstallInformationDialogSink(std::function<void(int command, int index)> sink);

// A press of the tool (state 1) picks the nearest node, the element under (x, y) or the nearest side
// and selects it; state 0 (the tool ends) removes the mark. 1.
int NodeInfoClick(int state, double x, double y);
int ElementInfoClick(int state, double x, double y);
int EdgeInfoClick(int state, double x, double y);

// Moves the mark to object `index` and tells the dialog (state 1); state 0 only removes the mark. A
// press beside every object (index -1 with state 1) changes nothing; an index at or past the table's
// end removes the mark and tells the dialog, which then lists nothing. 1.
int NodeInfoSelect(int state, int index);
int ElementInfoSelect(int state, int index);
int EdgeInfoSelect(int state, int index);

// Clears the mark of every node.
void ClearNodeInfoMarkers();

// The help topic of the current information mode: 3098 node, 3099 element, 3031 edge, else 0.
int InfoHelpTopic();

// Draws the marks of the picked objects into the view's pass: a square around each marked node, the
// outline of each marked element and a thick line along each highlighted side, all inverted, so that
// they show on any fill. `symbolSize` is the pass's node symbol size.
void DrawInformationMarks(pellora::DeviceContext& dc, int symbolSize);

// The view tools of the three modes (their presses), installed with the view.
void InstallInformationViewTools();
