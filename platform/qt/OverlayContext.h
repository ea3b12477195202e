#pragma once
// The feedback of interactive tools in a view (rubber bands, selection frames, handles), drawn over
// the page without touching it. What is drawn with RasterOp::Invert appears, and disappears when the
// same figure is drawn again with it, as exclusive-or feedback behaves on the window system the
// programs come from; what is drawn with RasterOp::Copy stays. The view paints the figures over its
// page and forgets them all when the whole page is painted again.

#include <QPainter>

#include "platform/core/RecordingDeviceContext.h"

namespace pellora {

class OverlayContext : public RecordingDeviceContext {
public:
    explicit OverlayContext(double pixelsPerUnit = 1.0) : RecordingDeviceContext(pixelsPerUnit) {}

    // The figures shown, oldest first.
    const std::vector<DrawCall>& Figures() const { return Calls(); }
    void Clear() { ClearCalls(); }

    // Paints the figures with `painter` at the resolution and window origin of the view.
    void Paint(QPainter& painter, double pixelsPerUnitX, double pixelsPerUnitY, PagePoint windowOrigin) const;

protected:
    void Record(DrawCall call) override;
};

}  // namespace pellora
