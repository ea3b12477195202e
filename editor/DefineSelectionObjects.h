#pragma once
// The selectable objects of the definition program, kind by kind: which records take part, their
// selection bytes, their model boxes and a walk over the selected ones. Flux sections and water-table
// lines keep their selection in their last word.

#include <cstddef>
#include <cstdint>
#include <utility>

#include "drawing/PageSettings.h"
#include "drawing/SketchDrawing.h"
#include "drawing/SketchObjects.h"
#include "editor/DefineSelection.h"
#include "editor/PoleSymbol.h"
#include "model/ModelStore.h"

template <class Record>
bool OwnInUse(const Record& r) {
    return r.number > 0 && r.owner == ObjectOwner::Define;
}
// A flux section or water-table line with segments.
template <class Row>
bool InUse(const Row& r) {
    return r.number > 0 && r.segmentCount > 0 && r.segments;
}
bool PictureTakesPart(const PictureNode& p);
bool AxesAreOwn();
bool AnyAxisSide();
// The pole's selection flag; it counts only while the pole exists.
std::int32_t& PoleSelectedFlag();

// Whether the object exists and may be selected (shown or not), is selected, and sets its byte.
bool IsSelectable(SelectionCategory kind, std::size_t index);
bool IsSelected(SelectionCategory kind, std::size_t index);
void SetSelected(SelectionCategory kind, std::size_t index, int value);

// The model box of a selected node (a point), element (its corners), sketch line, circle or arc,
// picture, flux section, water-table line or the pole (its symbol); texts and axes are measured by the
// caller.
ModelBox SelectedObjectBox(SelectionCategory kind, std::size_t index);

// Calls visit(kind, index) for every selected object in use, by kind in the order nodes, elements,
// sketch lines, texts, circles, arcs, flux sections, water-table lines, pictures, axes, the pole.
template <class Visit>
void ForEachSelectedObject(Visit&& visit) {
    using K = SelectionCategory;
    const DefineModelStore& m = Model();
    const SketchObjects& o = TheSketchObjects();
    for (std::size_t i = 0; i < m.nodes.Count(); ++i)
        if (m.nodes[i].number > 0 && m.nodes[i].selected) visit(K::Node, i);
    for (std::size_t i = 0; i < m.elements.Count(); ++i)
        if (m.elements[i].number > 0 && m.elements[i].selected) visit(K::Element, i);
    for (std::size_t i = 0; i < o.lines.size(); ++i)
        if (OwnInUse(o.lines[i]) && o.lines[i].selected) visit(K::SketchLine, i);
    for (std::size_t i = 0; i < o.texts.size(); ++i)
        if (OwnInUse(o.texts[i]) && o.texts[i].selected) visit(K::SketchText, i);
    for (std::size_t i = 0; i < o.circles.size(); ++i)
        if (OwnInUse(o.circles[i]) && o.circles[i].selected) visit(K::SketchCircle, i);
    for (std::size_t i = 0; i < o.arcs.size(); ++i)
        if (OwnInUse(o.arcs[i]) && o.arcs[i].selected) visit(K::SketchArc, i);
    for (std::size_t i = 0; i < m.fluxSections.Count(); ++i)
        if (InUse(m.fluxSections[i]) && m.fluxSections[i].spare) visit(K::FluxSection, i);
    for (std::size_t i = 0; i < m.waterTableLines.Count(); ++i)
        if (InUse(m.waterTableLines[i]) && m.waterTableLines[i].spare) visit(K::WaterTableLine, i);
    for (std::size_t i = 0; i < o.pictures.size(); ++i)
        if (PictureTakesPart(o.pictures[i]) && o.pictures[i].selected) visit(K::Picture, i);
    if (AxesAreOwn() && ThePageSettings().axes.selected) visit(K::Axes, 0);
    if (PoleExists() && PoleSelectedFlag()) visit(K::InfiniteElementPole, 0);
}

// Calls visit(x, y) for every vertex of a flux section or water-table line: the first segment's start
// and every segment's end.
template <class Row, class Visit>
void ForEachVertex(const Row& row, Visit&& visit) {
    if (!InUse(row)) return;
    visit(row.segments[0].x1, row.segments[0].y1);
    for (std::int32_t k = 0; k < row.segmentCount; ++k) visit(row.segments[k].x2, row.segments[k].y2);
}
