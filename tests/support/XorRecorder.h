#pragma once
// A recording device context that behaves as exclusive-or feedback does on a window: a figure drawn
// with RasterOp::Invert appears, and the same figure drawn again with it is gone.

#include <algorithm>

#include "platform/core/RecordingDeviceContext.h"

namespace pellora::test {

class XorRecorder : public pellora::RecordingDeviceContext {
protected:
    void Record(pellora::DrawCall call) override {
        if (call.rasterOp == pellora::RasterOp::Invert) {
            auto same = std::find(calls_.begin(), calls_.end(), call);
            if (same != calls_.end()) {
                calls_.erase(same);
                return;
            }
        }
        calls_.push_back(std::move(call));
    }
};

}  // namespace pellora::test
