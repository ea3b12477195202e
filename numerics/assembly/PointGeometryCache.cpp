#include "numerics/assembly/PointGeometryCache.h"

#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace {

// About the points a front touches in an iteration of a 100k-node mesh; 1.9 MiB.
constexpr std::size_t kSlots = 4096;

struct KeptPoint {
    bool used = false;
    // What the geometry follows from.
    long element = -1;
    int point = -1;
    bool axisymmetric = false;
    KernelElement kernel{};
    double X[8][2]{};
    GaussPoint rule{};
    double thickness = 0.0;
    // What it is.
    double N[8]{};
    double B[2][8]{};
    double x = 0.0, y = 0.0, detJ = 0.0, w = 0.0;
};

static_assert(std::is_trivially_copyable_v<KeptPoint> && std::is_trivially_destructible_v<KeptPoint>,
              "the slots live in zeroed memory from calloc");

// Zeroed memory from the system, so a slot's page is touched only when a point is kept there: a small
// mesh does not fault in the whole table. A zeroed slot is unused.
struct SlotTable {
    KeptPoint* slots = nullptr;
    ~SlotTable() { std::free(slots); }
};

SlotTable& Slots() {
    thread_local SlotTable table;
    return table;
}

// Consecutive elements take consecutive slots, as many as they have points: spaced by the most points an
// element can have, four-point elements left five slots of nine empty.
std::size_t SlotOf(const ElementIntegration& e, int point) {
    const std::size_t first = static_cast<std::size_t>(e.index) * static_cast<std::size_t>(e.count);
    return (first + static_cast<std::size_t>(point)) % kSlots;
}

bool SameInputs(const KeptPoint& k, const ElementIntegration& e, int i) {
    return k.used && k.element == e.index && k.point == i && k.axisymmetric == e.axisymmetric &&
           std::memcmp(&k.kernel, &e.element, sizeof k.kernel) == 0 &&
           std::memcmp(k.X, e.X, sizeof k.X) == 0 && std::memcmp(&k.rule, &e.rule[i], sizeof k.rule) == 0 &&
           std::memcmp(&k.thickness, &e.thickness, sizeof k.thickness) == 0;
}

}  // namespace

bool TakeKeptPointGeometry(const ElementIntegration& e, int i, PointGeometry& g, double& w) {
    const KeptPoint* slots = Slots().slots;
    if (slots == nullptr || e.index < 0 || i < 0 || i >= kMaxGaussPoints) return false;
    const KeptPoint& k = slots[SlotOf(e, i)];
    if (!SameInputs(k, e, i)) return false;
    std::memcpy(g.N, k.N, sizeof g.N);
    std::memcpy(g.B, k.B, sizeof g.B);
    g.x = k.x;
    g.y = k.y;
    g.detJ = k.detJ;
    w = k.w;
    return true;
}

void KeepPointGeometry(const ElementIntegration& e, int i, const PointGeometry& g, double w) {
    SlotTable& table = Slots();
    if (e.index < 0 || i < 0 || i >= kMaxGaussPoints) return;
    if (table.slots == nullptr) {
        table.slots = static_cast<KeptPoint*>(std::calloc(kSlots, sizeof(KeptPoint)));
        if (table.slots == nullptr) return;  // kept nothing: each point is computed, as it would be anyway
    }
    KeptPoint& k = table.slots[SlotOf(e, i)];
    k.used = true;
    k.element = e.index;
    k.point = i;
    k.axisymmetric = e.axisymmetric;
    k.kernel = e.element;
    std::memcpy(k.X, e.X, sizeof k.X);
    k.rule = e.rule[i];
    k.thickness = e.thickness;
    std::memcpy(k.N, g.N, sizeof k.N);
    std::memcpy(k.B, g.B, sizeof k.B);
    k.x = g.x;
    k.y = g.y;
    k.detJ = g.detJ;
    k.w = w;
}
