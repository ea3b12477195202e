/*
 * Lets a click pick a node, an element or an edge, marks it in the model and reports it to a
 * dialog. Press chooses the Click function for the mode, which finds an index; Select, shared by
 * the three kinds, then moves the marker byte, calls the sink and asks for a repaint.
 * DrawInformationMarks works from the marker bytes, not from the remembered indexes, which serve
 * to find and clear the previous mark.
 */
#include "editor/InformationTools.h"

#include <utility>

#include "drawing/DrawingPalette.h"
#include "editor/ModelPicking.h"
#include "editor/ViewInput.h"
#include "model/ModelStore.h"
#include "resources/define/DefineIds.h"

namespace {

using pellora::PagePoint;

constexpr int kNodeHelpTopic = 3098, kElementHelpTopic = 3099, kEdgeHelpTopic = 3031;
// The marked side is drawn this wide (page units); the node square reaches this far past the symbol.
constexpr int kEdgeMarkWidth = 14;
constexpr int kNodeMarkMargin = 2;

std::function<void(int, int)>& Sink() {
    static std::function<void(int, int)> sink;
    return sink;
}

void TellDialog(int command, int index) {
    // The sink is empty until a dialog installs one and again after nullptr is installed; calling
    // an empty std::function would throw.
    if (Sink()) Sink()(command, index);
}

void Invalidate() {
    if (DefineViewPort* port = TheDefineViewPort()) port->InvalidateView();
}

// The marker byte of object `index` of a table, or nullptr outside it.
template <class Record>
std::uint8_t* MarkOf(pellora::RecordTable<Record>& table, int index, std::uint8_t Record::*byte) {
    // Covers both the -1 of nothing picked and an index past the end, so callers need only test
    // for nullptr.
    if (index < 0 || static_cast<std::size_t>(index) >= table.Count()) return nullptr;
    return &(table[static_cast<std::size_t>(index)].*byte);
}

// The common steps of the three selections: `remembered` is the tool's index of the object kind.
template <class Record>
int Select(int state, int index, int& remembered, pellora::RecordTable<Record>& table,
           std::uint8_t Record::*byte, int command) {
    // The table may have shrunk since the last pick. A remembered index of 7 with 5 records left
    // becomes -1, and there is then no old mark to clear.
    if (remembered >= static_cast<int>(table.Count())) remembered = -1;
    // A miss returns before the old mark is cleared, so the earlier pick stays marked and
    // remembered.
    if (state == 1 && index == -1) return 1;
    // The old mark must go before the new one is set; in the reverse order, picking the same
    // object twice would leave it unmarked.
    if (std::uint8_t* mark = MarkOf(table, remembered, byte); mark && *mark) *mark = 0;
    if (state == 1) {
        // The dialog is told before the mark and the remembered index change, so a sink that reads
        // InformationTool() still finds the previous pick there and must use the index it is
        // given.
        TellDialog(command, index);
        if (std::uint8_t* mark = MarkOf(table, index, byte)) *mark = 1;
        remembered = index;
        InformationTool().frameShown = 1;
    } else {
        // The remembered index is kept when the tool ends; frameShown is what tells that nothing
        // is picked any more.
        InformationTool().frameShown = 0;
    }
    Invalidate();
    return 1;
}

// Turns a 1-based node number into its record; 0, as in an empty slot, and numbers past the table
// give nullptr.
const DefineNode* NodeOfNumber(std::int32_t number) {
    const NodeTable& nodes = Model().nodes;
    if (number <= 0 || static_cast<std::size_t>(number) > nodes.Count()) return nullptr;
    return &nodes[static_cast<std::size_t>(number) - 1];
}

// The stored page position is used as it is, not mapped again from x and y, so it must be up to
// date when the marks are drawn.
PagePoint At(const DefineNode& node) {
    return PagePoint{node.pagePosition[0], node.pagePosition[1]};
}

void DrawElementMark(pellora::DeviceContext& dc, const DefineElement& e) {
    const int corners = e.nodes[3] != 0 ? 4 : 3;
    std::vector<PagePoint> outline;
    for (int c = 0; c < corners; ++c) {
        const DefineNode* node = NodeOfNumber(e.nodes[c]);
        // Points are gathered before anything is drawn, so an element with an unresolved corner
        // gets no outline instead of a partial one.
        if (node == nullptr) return;
        outline.push_back(At(*node));
    }
    // Repeating the first corner closes the outline: a triangle is drawn from four points.
    outline.push_back(outline.front());
    dc.Polyline(outline);
}

int Press(InteractionMode mode, double x, double y) {
    switch (mode) {
        case InteractionMode::ViewNodeInfo:
            return NodeInfoClick(1, x, y);
        case InteractionMode::ViewElementInfo:
            return ElementInfoClick(1, x, y);
        // Stands for the edge mode, the only other mode for which InstallInformationViewTools
        // installs this press.
        default:
            return EdgeInfoClick(1, x, y);
    }
}

}  // namespace

InformationToolState& InformationTool() {
    static InformationToolState state;
    return state;
}

void InstallInformationDialogSink(std::function<void(int command, int index)> sink) {
    Sink() = std::move(sink);
}

int NodeInfoSelect(int state, int index) {
    // The remembered index, the table and the marker byte must belong to the same kind of object,
    // as Select pairs them without checking.
    return Select(state, index, InformationTool().node, Model().nodes, &DefineNode::selected,
                  ID_INFO_SHOW_NODE);
}

int ElementInfoSelect(int state, int index) {
    return Select(state, index, InformationTool().element, Model().elements, &DefineElement::selected,
                  ID_INFO_SHOW_ELEMENT);
}

int EdgeInfoSelect(int state, int index) {
    return Select(state, index, InformationTool().edge, Model().edges, &DefineEdge::highlight,
                  ID_INFO_SHOW_EDGE);
}

int NodeInfoClick(int state, double x, double y) {
    return state == 1 ? NodeInfoSelect(1, FindNearestNode(x, y)) : NodeInfoSelect(0, -1);
}

int ElementInfoClick(int state, double x, double y) {
    return state == 1 ? ElementInfoSelect(1, FindElementAt(x, y)) : ElementInfoSelect(0, -1);
}

int EdgeInfoClick(int state, double x, double y) {
    if (state != 1) return EdgeInfoSelect(0, -1);
    std::size_t row = 0;
    // The row is used only when the search returns 1; any other result becomes -1, which Select
    // takes as a miss.
    return EdgeInfoSelect(1, FindNearestEdge(x, y, &row) == 1 ? static_cast<int>(row) : -1);
}

void ClearNodeInfoMarkers() {
    // Sweeps the whole table instead of relying on the remembered index, which stays as it is
    // along with frameShown.
    for (DefineNode& node : Model().nodes) node.selected = 0;
    Invalidate();
}

int InfoHelpTopic() {
    switch (CurrentInteractionMode()) {
        case InteractionMode::ViewNodeInfo:
            return kNodeHelpTopic;
        case InteractionMode::ViewElementInfo:
            return kElementHelpTopic;
        case InteractionMode::ViewEdgeInfo:
            return kEdgeHelpTopic;
        default:
            return 0;
    }
}

void DrawInformationMarks(pellora::DeviceContext& dc, int symbolSize) {
    // The dialog's mode decides what is drawn, not the view's current interaction mode that
    // InfoHelpTopic goes by.
    const InteractionMode mode = InformationTool().dialogMode;
    if (mode != InteractionMode::ViewNodeInfo && mode != InteractionMode::ViewElementInfo &&
        mode != InteractionMode::ViewEdgeInfo)
        return;
    const DefineModelStore& m = Model();
    // The previous raster operation, brush and pen are kept and put back at the end, so that what
    // is drawn next in the pass is not inverted.
    const pellora::RasterOp op = dc.SetRasterOp(pellora::RasterOp::Invert);
    const pellora::Brush brush = dc.SelectBrush(kHollowBrush);
    const pellora::Pen pen = dc.SelectPen(DrawingPens[kPenBlack]);
    if (mode == InteractionMode::ViewNodeInfo) {
        // The square reaches half the symbol plus the margin from the node's centre: a symbol size
        // of 10 gives 5 + 2 = 7, a square 14 units across.
        const int h = symbolSize / 2 + kNodeMarkMargin;
        for (const DefineNode& node : m.nodes)
            if (node.number != 0 && node.selected) {
                const PagePoint c = At(node);
                dc.Rectangle(pellora::PageRect{c.x - h, c.y + h, c.x + h, c.y - h});
            }
    } else if (mode == InteractionMode::ViewElementInfo) {
        // The returned pen is ignored because the one to restore was saved above; keeping this one
        // would restore the black pen instead.
        dc.SelectPen(
            pellora::Pen{pellora::PenStyle::Solid, symbolSize / 2 + 1, DrawingColourTable[kColourBlack]});
        for (const DefineElement& e : m.elements)
            if (e.number != 0 && e.selected) DrawElementMark(dc, e);
    } else {
        dc.SelectPen(
            pellora::Pen{pellora::PenStyle::Solid, kEdgeMarkWidth, DrawingColourTable[kColourBlack]});
        for (const DefineEdge& edge : m.edges) {
            if (!edge.highlight) continue;
            const DefineNode* a = NodeOfNumber(edge.node1);
            const DefineNode* b = NodeOfNumber(edge.node2);
            // An edge with an unresolved end is passed over and the remaining ones are still
            // drawn.
            if (a == nullptr || b == nullptr) continue;
            dc.MoveTo(a->pagePosition[0], a->pagePosition[1]);
            dc.LineTo(b->pagePosition[0], b->pagePosition[1]);
        }
    }
    dc.SelectPen(pen);
    dc.SelectBrush(brush);
    dc.SetRasterOp(op);
}

void InstallInformationViewTools() {
    for (InteractionMode mode :
         {InteractionMode::ViewNodeInfo, InteractionMode::ViewElementInfo, InteractionMode::ViewEdgeInfo}) {
        ViewTool tool;
        // The mode is captured by value, since the loop variable is gone by the time a press
        // arrives.
        tool.press = [mode](double x, double y, bool) { return Press(mode, x, y); };
        SetViewTool(mode, tool);
    }
}
