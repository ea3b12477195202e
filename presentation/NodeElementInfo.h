#pragma once
// The node and element information tools: the element and integration region under a model point,
// and the heading and rows that list every offered result quantity of the loaded step at a node or at
// an integration point of an element. The View Information dialog shows them; copying gives the
// heading and the rows, each ended by CR LF.

#include <string>
#include <vector>

// The 0-based element whose outline holds the point (the point rounded to six significant digits);
// from the last element to the first, so a point on a shared side belongs to the later element. -1
// when none.
int FindElementContainingPoint(double x, double y);
// 1 when the point lies inside or on the boundary of element `number` (either corner order).
int ElementContainsPoint(double x, double y, int number);
// The integration region (1-9) of the 0-based element under the point: 1 for elements with one point
// or another count than 3, 4 or 9; 0 when no region holds it.
int ElementRegionAtPoint(int element, double x, double y);

// The loaded step appended to a heading: ", Step     (init)", ", Steady-State", ", Step n".
void AppendStepText(std::string& text);

// The heading and rows ("label\t%11.4e") of node `node` (0-based).
std::string NodeInfoHeading(int node);
std::vector<std::string> NodeInfoRows(int node);
// The heading and rows of integration point `point` (from 1) of element `element` (0-based), whose
// values the element information window holds (LoadElementInfoWindow).
std::string ElementInfoHeading(int element, int point);
std::vector<std::string> ElementInfoRows(int element, int point);

// The text copied to the clipboard: the heading (at most 275 characters) and every row, each followed
// by CR LF.
std::string InformationText(const std::string& heading, const std::vector<std::string>& rows);

// The picks of the tools. The node information keeps its node flagged and marked; the element
// information marks its region. Both return what the dialog is to show (-1: nothing changed).
struct ElementInfoPick {
    int element = -1;
    int point = 0;
};
int& InformationNode();
// select 1: the node (or -1 for nothing near the click: no change); select 0: deselects. The node shown.
int SelectInfoNode(int select, int node);
// select 1: picks the element and region under the point and loads its values; select 0: clears the
// mark. The element and integration point to show ({-1, 0} when nothing changed); `failed` when the
// values cannot be read (after the loader's message).
ElementInfoPick SelectElementInfoAt(int select, double x, double y, bool* failed = nullptr);

// The element and integration point as one command parameter of the dialog: the point (below 65536)
// in the low 16 bits, the element above them, so that no element number is cut short.
long long PackElementInfoPick(const ElementInfoPick& pick);
ElementInfoPick UnpackElementInfoPick(long long packed);
