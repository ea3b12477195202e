/*
 * Turns mouse clicks into sketch lines, circles and arcs, and works out the rubber band to show
 * between clicks. The click counters and points in SketchToolClicks carry the state from one click
 * to the next: early clicks only store points, and the one that completes an object writes a
 * record into the first free slot of its table. The band function reads the same state without
 * changing it, so its cases must follow the counters as the click functions leave them.
 */
#include "drawing/SketchTools.h"

#include <new>
#include <vector>

namespace {

// The first free slot of a table, or a new one at the end: the record, numbered and this program's own.
template <typename Record>
Record& TakeFreeSlot(std::vector<Record>& table) {
    // Number 0 marks a free slot. The returned reference holds only until the table next grows, so
    // callers fill the record at once.
    std::size_t index = 0;
    while (index < table.size() && table[index].number != 0) ++index;
    if (index == table.size())
        table.emplace_back();
    else
        table[index] = Record{};
    Record& record = table[index];
    record.owner = ObjectOwner::Define;
    record.flag = 1;
    // A number other than 0 is what makes the slot count as taken, for this search and for the
    // writers.
    record.number = static_cast<int>(index) + 1;
    return record;
}

float F(double value) {
    return static_cast<float>(value);
}

}  // namespace

// Lines are chained: clicks at P, Q and R add P-Q and then Q-R. The counter stays at 2 after the
// second click and is not set back here, so the chain goes on until lineClicks is made 0
// elsewhere.
SketchClickResult SketchLineClick(SketchToolClicks& tool, const SketchLineStyle& style,
                                  SketchObjects& objects, const SketchClick& click) {
    if (tool.lineClicks == 0) {
        tool.previous = tool.current = click.snapped;
        tool.lineClicks = 1;
        return SketchClickResult::PointTaken;
    }
    // The points move on before the record is made. If there is no room for it, the next line
    // still starts at this click.
    tool.previous = tool.current;
    tool.current = click.snapped;
    tool.lineClicks = 2;
    try {
        SketchLine& line = TakeFreeSlot(objects.lines);
        line.x1 = F(tool.previous.x);
        line.y1 = F(tool.previous.y);
        line.x2 = F(tool.current.x);
        line.y2 = F(tool.current.y);
        line.thickness = style.thickness;
        line.arrowEnd1 = style.arrowEnd1;
        line.arrowEnd2 = style.arrowEnd2;
        return SketchClickResult::ObjectAdded;
    } catch (const std::bad_alloc&) {
        return SketchClickResult::NoRoom;
    }
}

SketchClickResult SketchCircleClick(SketchToolClicks& tool, SketchObjects& objects,
                                    const SketchClick& click) {
    if (tool.circleClicks == 0) {
        tool.centre = click.snapped;
        tool.circleClicks = 1;
        return SketchClickResult::PointTaken;
    }
    // Reset before the slot is taken, so that the next click begins a new circle whether or not
    // this one could be added.
    tool.circleClicks = 0;
    try {
        SketchCircle& circle = TakeFreeSlot(objects.circles);
        circle.cx = F(tool.centre.x);
        circle.cy = F(tool.centre.y);
        // The second click is stored as a point on the circle, not as a radius.
        circle.px = F(click.snapped.x);
        circle.py = F(click.snapped.y);
        return SketchClickResult::ObjectAdded;
    } catch (const std::bad_alloc&) {
        return SketchClickResult::NoRoom;
    }
}

SketchClickResult SketchArcClick(SketchToolClicks& tool, SketchObjects& objects, const SketchClick& click) {
    // The count goes up first, so 1, 2 and 3 below name the click being handled, and between
    // clicks the counter holds the number of points already taken.
    ++tool.arcClicks;
    if (tool.arcClicks == 1) {
        tool.arcCentre = click.snapped;
        return SketchClickResult::PointTaken;
    }
    if (tool.arcClicks == 2) {
        tool.arcFirst = click.snapped;
        return SketchClickResult::PointTaken;
    }
    // The third click only gives a direction: it is not snapped.
    tool.arcSecond = click.at;
    // As with circles, the count starts over even when the arc finds no room.
    tool.arcClicks = 0;
    try {
        SketchArc& arc = TakeFreeSlot(objects.arcs);
        arc.cx = F(tool.arcCentre.x);
        arc.cy = F(tool.arcCentre.y);
        arc.x1 = F(tool.arcFirst.x);
        arc.y1 = F(tool.arcFirst.y);
        arc.x2 = F(tool.arcSecond.x);
        arc.y2 = F(tool.arcSecond.y);
        return SketchClickResult::ObjectAdded;
    } catch (const std::bad_alloc&) {
        return SketchClickResult::NoRoom;
    }
}

SketchBand SketchToolBand(const SketchToolClicks& tool, SketchTool kind, const SketchClick& pointer) {
    // When no point has been taken yet, the band is returned just as it is constructed here.
    SketchBand band;
    switch (kind) {
        case SketchTool::Lines:
            if (tool.lineClicks == 0) break;
            band.kind = SketchBand::Line;
            // The last point clicked is where the next line will start, so the band keeps
            // following the pointer after each line added.
            band.from = tool.current;
            band.to = pointer.snapped;
            break;
        case SketchTool::Circles:
            if (tool.circleClicks == 0) break;
            band.kind = SketchBand::Circle;
            band.from = tool.centre;
            band.to = pointer.snapped;
            break;
        case SketchTool::Arcs:
            // With only the centre known, a full circle through the pointer previews the radius
            // that the second click will fix.
            if (tool.arcClicks == 1) {
                band.kind = SketchBand::Circle;
                band.from = tool.arcCentre;
                band.to = pointer.snapped;
            } else if (tool.arcClicks == 2) {
                band.kind = SketchBand::Arc;
                band.from = tool.arcCentre;
                band.to = tool.arcFirst;
                // The unsnapped pointer is used here because the third click is stored unsnapped
                // too; a snapped one would show a different arc from the one added.
                band.towards = pointer.at;
            }
            break;
    }
    return band;
}
