/*
 * Keeps a list of drawn figures in which a repeated inverting figure cancels itself, and replays
 * what is left through a painter.
 */
#include "platform/qt/OverlayContext.h"

#include <algorithm>

#include "platform/qt/QtDeviceContext.h"

namespace pellora {

void OverlayContext::Record(DrawCall call) {
    if (call.rasterOp == RasterOp::Invert) {
        // Inverting A, then B, then A again leaves only B; the order of the others is kept.
        auto same = std::find(calls_.begin(), calls_.end(), call);
        if (same != calls_.end()) {
            calls_.erase(same);
            return;
        }
    }
    calls_.push_back(std::move(call));
}

void OverlayContext::Paint(QPainter& painter, double pixelsPerUnitX, double pixelsPerUnitY,
                           PagePoint windowOrigin) const {
    QtDeviceContext dc(&painter, pixelsPerUnitX, pixelsPerUnitY);
    dc.SetWindowOrigin(windowOrigin);
    for (const DrawCall& call : Figures()) ReplayDrawCall(dc, call);
}

}  // namespace pellora
