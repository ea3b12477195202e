#pragma once
// For the definition program's tool tests: a ground mesh made as the region tool makes it (four corner
// nodes and a quadrilateral region of e1 x e2 elements joined to the model), materials to use, the
// ground most view tests start from, and a click or drag of the left button on the view.

#include <QApplication>
#include <QMouseEvent>

#include <array>
#include <cstdint>
#include <vector>

#include "drawing/PageMapping.h"
#include "drawing/ui/PageView.h"
#include "editor/ui/DefineCommands.h"
#include "mesh/RegionMesh.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"
#include "resources/define/DefineIds.h"

namespace pellora::test {

// Meshes the region of `corners` (counter-clockwise from the first, model units) into e1 x e2
// quadrilaterals. False when the generator refused.
inline bool MeshGround(const std::vector<std::array<float, 2>>& corners, int e1, int e2) {
    RegionMeshSettings settings;
    settings.pattern = MeshPattern::Quadrilateral;
    settings.e1 = e1;
    settings.e2 = e2;
    NodeTable& nodes = Model().nodes;
    for (std::size_t i = 0; i < corners.size() && i < 4; ++i) {
        const std::size_t n = nodes.Count();
        nodes.SetCount(n + 1);
        nodes[n] = DefineNode{};
        nodes[n].number = static_cast<std::int32_t>(n + 1);
        nodes[n].x = corners[i][0];
        nodes[n].y = corners[i][1];
        settings.cornerNodes[i] = nodes[n].number;
    }
    SaveRegionMeshCounts();
    return GenerateRegionMesh(settings) == 1 && FinishRegionMesh() == 1;
}

// Materials 1 to `count`, without functions.
inline void GiveMaterials(int count) {
    Model().materials.SetCount(static_cast<std::size_t>(count));
    for (int m = 0; m < count; ++m) {
        Model().materials[static_cast<std::size_t>(m)] = MaterialRecord{};
        Model().materials[static_cast<std::size_t>(m)].number = static_cast<std::uint8_t>(m + 1);
    }
}

// The view tests' ground: 4 m wide and 2 m high in 4 x 2 elements with materials 1 to `materials`, as
// the history's first step, zoomed to the objects. False when the mesh was refused.
inline bool ShowGround(int materials) {
    if (!MeshGround({{0, 0}, {4, 0}, {4, 2}, {0, 2}}, 4, 2)) return false;
    GiveMaterials(materials);
    TheUndoRedo().Reset();
    TheUndoRedo().Commit(0);
    DefineOnCmdMsg(ID_ZOOM_OBJECTS);
    return true;
}

// Moves the pointer to the model point (x, y) of `view`, presses and releases the left button there.
inline void ClickModelPoint(PageView& view, double x, double y) {
    const QPoint at = view.ViewToClient(WorldToPage(static_cast<float>(x), static_cast<float>(y), 1));
    for (QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), QPointF(view.viewport()->mapToGlobal(at)), button,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    }
}

// The left button pressed at the model point (x1, y1) of `view` and released at (x2, y2), the pointer
// moving between.
inline void DragModelPoints(PageView& view, double x1, double y1, double x2, double y2) {
    auto send = [&view](QEvent::Type type, double x, double y, Qt::MouseButton button,
                        Qt::MouseButtons held) {
        const QPoint at = view.ViewToClient(WorldToPage(static_cast<float>(x), static_cast<float>(y), 1));
        QMouseEvent event(type, QPointF(at), QPointF(view.viewport()->mapToGlobal(at)), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    };
    send(QEvent::MouseMove, x1, y1, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, x1, y1, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, x2, y2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, x2, y2, Qt::LeftButton, Qt::NoButton);
}

}  // namespace pellora::test
