#include "editor/FluxSectionPicking.h"

#include <algorithm>
#include <cstdint>

#include "drawing/PageMapping.h"
#include "editor/PolylinePicking.h"
#include "model/ModelStore.h"

namespace {

constexpr int kOutlineMargin = 25;  // page units around the view outline

}  // namespace

ModelBox FluxSectionWorldRect(std::size_t section) {
    return section < 1 ? ModelBox{} : PolylineWorldRect(Model().fluxSections, section - 1);
}

pellora::PageRect FluxSectionPageRect(std::size_t section) {
    const ModelBox box = FluxSectionWorldRect(section);
    const PagePoint a = WorldToPage(box.xMinimum, box.yMinimum, 1);
    const PagePoint b = WorldToPage(box.xMaximum, box.yMaximum, 1);
    return {std::min(a.x, b.x) - kOutlineMargin, std::max(a.y, b.y) + kOutlineMargin,
            std::max(a.x, b.x) + kOutlineMargin, std::min(a.y, b.y) - kOutlineMargin};
}

int FindFluxSectionAt(double& x, double& y, int& section, int& segment) {
    return FindNearestPolylineSegment(Model().fluxSections, x, y, section, segment);
}
