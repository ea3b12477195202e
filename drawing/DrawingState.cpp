#include "drawing/DrawingState.h"

#include <utility>

#include "drawing/PageSettings.h"
#include "platform/core/RecordingDeviceContext.h"

namespace {

constexpr double kScreenPixelsPerPageUnit = 96.0 / 254.0;

std::function<std::unique_ptr<pellora::DeviceContext>()>& MeasuringSource() {
    static std::function<std::unique_ptr<pellora::DeviceContext>()> source;
    return source;
}

}  // namespace

int& DrawingToMetafile() {
    static int flag = 0;
    return flag;
}

int& MetafileRendering() {
    static int flag = 0;
    return flag;
}

int& TextEscapementSign() {
    static int sign = 1;
    return sign;
}

std::unique_ptr<pellora::DeviceContext> ViewMeasuringContext() {
    if (MeasuringSource()) return MeasuringSource()();
    auto dc = std::make_unique<pellora::RecordingDeviceContext>(kScreenPixelsPerPageUnit);
    const PageMapping& m = ThePageSettings().mapping;
    dc->SetWindowOrigin(PagePoint{0, m.clientHeight - m.pageHeight});
    return dc;
}

void InstallViewMeasuringContext(std::function<std::unique_ptr<pellora::DeviceContext>()> source) {
    MeasuringSource() = std::move(source);
}
