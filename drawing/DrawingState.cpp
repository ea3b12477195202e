/*
 * Holds the one drawing state that the program's drawing code shares, either an installed one or
 * the built-in defaults. Everything here goes through TheDrawingState, so a swap takes effect at
 * the next call.
 */
#include "drawing/DrawingState.h"

#include <utility>

#include "drawing/PageSettings.h"
#include "platform/core/RecordingDeviceContext.h"

namespace {

constexpr double kScreenPixelsPerPageUnit = 96.0 / 254.0;

struct InstalledDrawingState {
    DrawingState defaults;
    DrawingState* installed = nullptr;
};

InstalledDrawingState& Installed() {
    static InstalledDrawingState state;
    return state;
}

}  // namespace

DrawingState& TheDrawingState() {
    InstalledDrawingState& state = Installed();
    return state.installed ? *state.installed : state.defaults;
}

// The pointer is kept as it is and nothing here deletes it, so the state must outlive its
// installation.
DrawingState* InstallDrawingState(DrawingState* state) {
    return std::exchange(Installed().installed, state);
}

// The old values are saved, not assumed to be 0, so passes can nest. Do not swap the installed
// state during a pass, as the destructor writes to the one then in force.
MetafilePassScope::MetafilePassScope(bool oldStyle)
    : toMetafile_(TheDrawingState().toMetafile), metafileRendering_(TheDrawingState().metafileRendering) {
    TheDrawingState().toMetafile = 1;
    TheDrawingState().metafileRendering = oldStyle ? 1 : 0;
}

MetafilePassScope::~MetafilePassScope() {
    TheDrawingState().toMetafile = toMetafile_;
    TheDrawingState().metafileRendering = metafileRendering_;
}

std::unique_ptr<pellora::DeviceContext> ViewMeasuringContext() {
    const MeasuringContextSource& source = TheDrawingState().measuringSource;
    if (source) return source();
    auto dc = std::make_unique<pellora::RecordingDeviceContext>(kScreenPixelsPerPageUnit);
    const PageMapping& m = ThePageSettings().mapping;
    dc->SetWindowOrigin(PagePoint{0, m.clientHeight - m.pageHeight});
    return dc;
}

void InstallViewMeasuringContext(MeasuringContextSource source) {
    TheDrawingState().measuringSource = std::move(source);
}
