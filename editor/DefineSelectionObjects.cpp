/*
 * Gives the selection code one kind-and-index interface over records kept in different tables:
 * whether a record may be selected, whether it is, setting its flag, and its box in model units.
 * The flags live in the model, the sketch objects and the page settings themselves, so a change is
 * visible at once to all code that reads those records. IsSelectable is the gate and must come
 * first, because the other kind-based functions index the tables without a range check.
 */
#include "editor/DefineSelectionObjects.h"

#include <algorithm>

#include "drawing/SketchPicking.h"
#include "editor/FluxSectionPicking.h"
#include "editor/PolylinePicking.h"

using K = SelectionCategory;

bool PictureTakesPart(const PictureNode& p) {
    return p.kind != PictureKind::ObjectsLayer && p.owner == ObjectOwner::Define && p.placed;
}

// Looks at ownership alone. Axes with all four sides switched off still pass, so a caller that
// needs something visible must also ask AnyAxisSide.
bool AxesAreOwn() {
    return ThePageSettings().axes.owner == ObjectOwner::Define;
}

bool AnyAxisSide() {
    const AxesDisplay& a = ThePageSettings().axes;
    return a.left || a.right || a.top || a.bottom;
}

// Returns a reference so that IsSelected can read the flag and SetSelected can write it in place.
std::int32_t& PoleSelectedFlag() {
    return Model().pole.toolWords[0];
}

// The range test stands first in each table case, so short-circuiting keeps a bad index from being
// read. A negative int converted to size_t becomes huge and fails the same test. The axes and the
// pole are single objects and ignore the index.
bool IsSelectable(SelectionCategory kind, std::size_t i) {
    const DefineModelStore& m = Model();
    const SketchObjects& o = TheSketchObjects();
    switch (kind) {
        case K::Node:
            return i < m.nodes.Count() && m.nodes[i].number > 0;
        case K::Element:
            return i < m.elements.Count() && m.elements[i].number > 0;
        case K::SketchLine:
            return i < o.lines.size() && OwnInUse(o.lines[i]);
        case K::SketchText:
            return i < o.texts.size() && OwnInUse(o.texts[i]);
        case K::SketchCircle:
            return i < o.circles.size() && OwnInUse(o.circles[i]);
        case K::SketchArc:
            return i < o.arcs.size() && OwnInUse(o.arcs[i]);
        case K::FluxSection:
            return i < m.fluxSections.Count() && InUse(m.fluxSections[i]);
        case K::WaterTableLine:
            return i < m.waterTableLines.Count() && InUse(m.waterTableLines[i]);
        case K::Picture:
            return i < o.pictures.size() && PictureTakesPart(o.pictures[i]);
        case K::Axes:
            return AxesAreOwn();
        case K::InfiniteElementPole:
            return PoleExists();
    }
    return false;
}

bool IsSelected(SelectionCategory kind, std::size_t i) {
    const DefineModelStore& m = Model();
    const SketchObjects& o = TheSketchObjects();
    switch (kind) {
        case K::Node:
            return m.nodes[i].selected != 0;
        case K::Element:
            return m.elements[i].selected != 0;
        case K::SketchLine:
            return o.lines[i].selected != 0;
        case K::SketchText:
            return o.texts[i].selected != 0;
        case K::SketchCircle:
            return o.circles[i].selected != 0;
        case K::SketchArc:
            return o.arcs[i].selected != 0;
        case K::FluxSection:
            // Flux sections and water-table lines keep their selection flag in `spare`, so that
            // field cannot hold anything else while this code uses it.
            return m.fluxSections[i].spare != 0;
        case K::WaterTableLine:
            return m.waterTableLines[i].spare != 0;
        case K::Picture:
            return o.pictures[i].selected != 0;
        case K::Axes:
            return ThePageSettings().axes.selected != 0;
        case K::InfiniteElementPole:
            return PoleSelectedFlag() != 0;
    }
    return false;
}

// Pass 0 or 1. Most kinds store only the low byte while `spare` and the pole's word take the whole
// value, so 256 would clear a node but select a flux section.
void SetSelected(SelectionCategory kind, std::size_t i, int value) {
    DefineModelStore& m = Model();
    SketchObjects& o = TheSketchObjects();
    const auto byte = static_cast<std::uint8_t>(value);
    switch (kind) {
        case K::Node:
            m.nodes[i].selected = byte;
            break;
        case K::Element:
            m.elements[i].selected = byte;
            break;
        case K::SketchLine:
            o.lines[i].selected = byte;
            break;
        case K::SketchText:
            o.texts[i].selected = byte;
            break;
        case K::SketchCircle:
            o.circles[i].selected = byte;
            break;
        case K::SketchArc:
            o.arcs[i].selected = byte;
            break;
        case K::FluxSection:
            m.fluxSections[i].spare = value;
            break;
        case K::WaterTableLine:
            m.waterTableLines[i].spare = value;
            break;
        case K::Picture:
            o.pictures[i].selected = byte;
            break;
        case K::Axes:
            ThePageSettings().axes.selected = byte;
            break;
        case K::InfiniteElementPole:
            PoleSelectedFlag() = value;
            break;
    }
}

// A result whose minimum exceeds its maximum means "no box". Merging it into a running minimum and
// maximum changes nothing, but its width or centre must not be used. Sketch texts and the axes
// have no case here and get that result.
ModelBox SelectedObjectBox(SelectionCategory kind, std::size_t i) {
    const DefineModelStore& m = Model();
    const SketchObjects& o = TheSketchObjects();
    switch (kind) {
        case K::Node:
            return ModelBox{m.nodes[i].x, m.nodes[i].y, m.nodes[i].x, m.nodes[i].y};
        case K::Element: {
            const DefineElement& e = m.elements[i];
            ModelBox box{3.4028235e38f, 3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
            // Node numbers are 1-based, so number 7 reads index 6. The walk ends at the first
            // number that is zero or beyond the table: {4, 5, 9, 0} boxes three nodes, and a zero
            // in first place leaves the box inverted.
            for (int k = 0;
                 k < 4 && e.nodes[k] > 0 && static_cast<std::size_t>(e.nodes[k]) <= m.nodes.Count(); ++k) {
                const DefineNode& n = m.nodes[static_cast<std::size_t>(e.nodes[k] - 1)];
                box.xMinimum = std::min(box.xMinimum, n.x);
                box.yMinimum = std::min(box.yMinimum, n.y);
                box.xMaximum = std::max(box.xMaximum, n.x);
                box.yMaximum = std::max(box.yMaximum, n.y);
            }
            return box;
        }
        case K::SketchLine: {
            const SketchLine& l = o.lines[i];
            // The ends may be stored in either order: x1 = 8 and x2 = 3 give a box from 3 to 8.
            return ModelBox{std::min(l.x1, l.x2), std::min(l.y1, l.y2), std::max(l.x1, l.x2),
                            std::max(l.y1, l.y2)};
        }
        case K::SketchCircle:
            return SketchCircleWorldRect(i);
        case K::SketchArc:
            return SketchArcWorldRect(i);
        case K::FluxSection:
            // This call takes a 1-based section number, unlike the neighbouring calls that take
            // the index itself.
            return FluxSectionWorldRect(i + 1);
        case K::WaterTableLine:
            return PolylineWorldRect(m.waterTableLines, i);
        case K::Picture: {
            const PictureNode& p = o.pictures[i];
            return ModelBox{std::min(p.x1, p.x2), std::min(p.y1, p.y2), std::max(p.x1, p.x2),
                            std::max(p.y1, p.y2)};
        }
        case K::InfiniteElementPole: {
            // Starts inverted so that the result still reads as "no box" if the call leaves it
            // untouched.
            ModelBox box{3.4028235e38f, 3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
            GetPoleWorldRect(box);
            return box;
        }
        default:
            return ModelBox{3.4028235e38f, 3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
    }
}
