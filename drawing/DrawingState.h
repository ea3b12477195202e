#pragma once
// What every drawing pass of a program consults besides its settings: the modes that a metafile copy
// sets around its pass, and the device context of the view window in which texts are measured when
// the target of a drawing is not the view (a metafile, a DXF file, the segment builders). Each program's
// application object holds its drawing state and installs it at start-up; until a program does (tests,
// headless runs) a state with the defaults stands in.

#include <functional>
#include <memory>

#include "platform/core/DeviceContext.h"

using MeasuringContextSource = std::function<std::unique_ptr<pellora::DeviceContext>()>;

struct DrawingState {
    // 1 while a drawing is recorded as a metafile (sizes then come from the view's measuring context).
    int toMetafile = 0;
    // 1 while a drawing is rendered into an old-style metafile: marker sizes are not equalised on it.
    int metafileRendering = 0;
    // Multiplies the escapement of scalable text fonts; 1 except for metafile writers that record
    // angles the other way round.
    int textEscapementSign = 1;
    // The view's measuring context, installed by the view (InstallViewMeasuringContext).
    MeasuringContextSource measuringSource;
};

// The drawing state in force.
DrawingState& TheDrawingState();
// Makes `state` the one in force (nullptr: the defaults' again); returns the one replaced, or nullptr
// for the defaults'.
DrawingState* InstallDrawingState(DrawingState* state);

// Sets the modes of a metafile pass for its lifetime and puts the previous ones back after it.
class MetafilePassScope {
public:
    explicit MetafilePassScope(bool oldStyle);
    ~MetafilePassScope();
    MetafilePassScope(const MetafilePassScope&) = delete;
    MetafilePassScope& operator=(const MetafilePassScope&) = delete;

private:
    int toMetafile_, metafileRendering_;
};

// A device context of the view window in page units, its window origin at (0, client height - page
// height) of the program's page mapping, for measuring texts. The view installs the source when it is
// made; without one a fixed-pitch recording context at 96 pixels an inch stands in (headless runs).
std::unique_ptr<pellora::DeviceContext> ViewMeasuringContext();
void InstallViewMeasuringContext(MeasuringContextSource source);
