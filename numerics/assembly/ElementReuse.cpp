#include "numerics/assembly/ElementReuse.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "numerics/equations/SameBits.h"
#include "numerics/equations/SparseSystem.h"

namespace {

thread_local CElementReuse* tCurrent = nullptr;

// Whether a node's inputs are those kept, to the last bit. Every field is compared, without a branch
// between them: nearly every node is the same, and the pass over them is one of the assembly's costs on a
// large mesh.
inline bool SameNode(const SoilNode& x, const SoilNode& y) {
    const std::uint64_t differ =
        (BitsOf(x.y) ^ BitsOf(y.y)) | (BitsOf(x.z) ^ BitsOf(y.z)) |
        (BitsOf(x.hydraulicStepValue) ^ BitsOf(y.hydraulicStepValue)) | (BitsOf(x.head) ^ BitsOf(y.head)) |
        (BitsOf(x.previousHead) ^ BitsOf(y.previousHead)) | (BitsOf(x.temperature) ^ BitsOf(y.temperature)) |
        (BitsOf(x.previousTemperature) ^ BitsOf(y.previousTemperature));
    return (differ == 0) & (x.thermalType == y.thermalType) & (x.waterFree == y.waterFree);
}

// The rows of C an element with slots `node` uses, in the order its entry keeps them.
int UsedRows(const int (&node)[8], int (&rows)[16]) {
    int n = 0;
    for (int k = 0; k < 8; ++k)
        if (node[k] >= 0) rows[n++] = k;
    for (int i = 0; i < n; ++i) rows[n + i] = 8 + rows[i];
    return n;
}

int UsedSlots(const int (&node)[8]) {
    int n = 0;
    for (const int k : node) n += k >= 0 ? 1 : 0;
    return n;
}

// An element of n used slots keeps its 2n rows of C over 2n columns and three loads per slot. One without
// a free heat row keeps its n water rows and their two loads only: its heat rows hold no more than
// off-diagonal terms (its heat conductance and storage are zero) of prescribed equations, which the
// prescribed values replace whatever they hold. Both then keep the n x n pressure block and the n Newton
// loads of the other linearisation. The loads in use are kept apart, in the order of the elements: every
// assembly reads them, and there they come one after the other.
constexpr std::size_t EntrySize(int n, bool heatRows) {
    return static_cast<std::size_t>((heatRows ? 4 * n * n : 2 * n * n) + n * n + n);
}
std::size_t LoadCount(int n, bool heatRows) {
    return static_cast<std::size_t>((heatRows ? 3 : 2) * n);
}

// The rows an entry keeps over its 2n columns, each with its offsets into A.
constexpr std::size_t OffsetCount(int n, bool heatRows) {
    return static_cast<std::size_t>((heatRows ? 2 * n : n) * 2 * n);
}

// Exchanges an entry's pressure block and Newton's loads with those of the other linearisation.
void SwapLinearisation(double* entry, double* loads, int n, bool heatRows) {
    const int columns = 2 * n;
    const int rows = heatRows ? 2 * n : n;
    const int stride = heatRows ? 3 : 2;
    double* otherBlock = entry + rows * columns;
    double* otherLoads = otherBlock + n * n;
    for (int a = 0; a < n; ++a) {
        std::swap_ranges(entry + a * columns, entry + a * columns + n, otherBlock + a * n);
        std::swap(loads[stride * a + 1], otherLoads[a]);
    }
}

}  // namespace

void CElementReuse::ForgetAll() {
    std::fill(kept_.begin(), kept_.end(), 0);
}

bool CElementReuse::Size(const CSoilModel& soil, const CEquationModel& equations) {
    const long elements = soil.ElementCount();
    if (offset_.size() == static_cast<std::size_t>(elements) + 1) return true;
    const int nodes = equations.NodeCount();
    try {
        offset_.assign(static_cast<std::size_t>(elements) + 1, 0);
        loadOffset_.assign(static_cast<std::size_t>(elements) + 1, 0);
        offsetsStart_.assign(static_cast<std::size_t>(elements) + 1, 0);
        for (long e = 0; e < elements; ++e) {
            SoilElement record{};
            int n = 0;
            bool heatRows = false;
            if (soil.ReadElement(e, record))
                for (const int number : record.nodes) {
                    if (number == 0) continue;
                    ++n;
                    heatRows = heatRows || (number > 0 && number <= nodes &&
                                            equations.GetEquationStatus(number - 1, EquationField::Heat) ==
                                                EquationStatus::Free);
                }
            const std::size_t index = static_cast<std::size_t>(e);
            offset_[index + 1] = offset_[index] + EntrySize(n, heatRows);
            loadOffset_[index + 1] = loadOffset_[index] + LoadCount(n, heatRows);
            offsetsStart_[index + 1] = offsetsStart_[index] + OffsetCount(n, heatRows);
        }
        // Left unfilled: only what an element keeps is read, so the pages of elements never kept stay
        // untouched.
        values_ = std::make_unique_for_overwrite<double[]>(offset_.back());
        loads_ = std::make_unique_for_overwrite<double[]>(loadOffset_.back());
        offsets_ = std::make_unique_for_overwrite<unsigned char[]>(offsetsStart_.back());
        kept_.assign(static_cast<std::size_t>(elements), 0);
        keptNewton_.assign(static_cast<std::size_t>(elements), 0);
        offsetsFound_.assign(static_cast<std::size_t>(elements), 0);
    } catch (const std::bad_alloc&) {
        for (auto* list : {&offset_, &loadOffset_, &offsetsStart_}) list->clear();
        values_.reset();
        loads_.reset();
        offsets_.reset();
        for (auto* list : {&kept_, &keptNewton_, &offsetsFound_}) list->clear();
        return false;
    }
    return true;
}

bool CElementReuse::Begin(const CSoilModel& soil, const CEquationModel& equations,
                          const ReuseIteration& iteration) {
    previousFinished_ = usable_ && finished_;
    const bool sameStep = usable_ && finished_ && SameBits(iteration.increment, last_.increment) &&
                          SameBits(iteration.weighting, last_.weighting);
    const bool sameLinearisation = iteration.newton == last_.newton;
    last_ = iteration;
    finished_ = false;
    usable_ = false;
    renewGiven_ = sumGiven_ = false;
    const int count = equations.NodeCount();
    try {
        if (nodes_.size() != static_cast<std::size_t>(count)) {
            nodes_.assign(static_cast<std::size_t>(count), NodeInputs{});
            nodeChanged_.assign(static_cast<std::size_t>(count), 1);
            ForgetAll();
        }
        changedNodes_.clear();
        changedNodes_.reserve(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        nodes_.clear();
        nodeChanged_.clear();
        return false;
    }
    if (!Size(soil, equations)) return false;
    if (!sameStep) ForgetAll();
    // Every kept element's pressure rows differ from those A holds; each takes the other terms in Take.
    switched_ = sameStep && !sameLinearisation;
    const EquationStatus* waterTable = equations.EquationStatusTable(EquationField::Water);
    const EquationStatus* heatTable = equations.EquationStatusTable(EquationField::Heat);
    // A block of nodes at a time: a call per node costs a third of the pass.
    constexpr int kBlock = 256;
    SoilNode block[kBlock]{};
    for (int i = 0; i < count; ++i) {
        if (i % kBlock == 0) {
            const long n = std::min(kBlock, count - i);
            if (soil.ReadNodes(i + 1L, n, block) != n) return false;
        }
        const SoilNode& now = block[i % kBlock];
        const EquationStatus water =
            waterTable ? waterTable[i] : equations.GetEquationStatus(i, EquationField::Water);
        const EquationStatus heat =
            heatTable ? heatTable[i] : equations.GetEquationStatus(i, EquationField::Heat);
        NodeInputs& before = nodes_[static_cast<std::size_t>(i)];
        // Written back only where they changed: most nodes keep their inputs from one iteration to the next.
        const bool same = water == before.water && heat == before.heat && SameNode(now, before.node);
        nodeChanged_[static_cast<std::size_t>(i)] = same ? 0 : 1;
        if (!same) {
            before = NodeInputs{now, water, heat};
            changedNodes_.push_back(i);
        }
    }
    usable_ = true;
    return true;
}

const std::vector<char>* CElementReuse::NodesToRenew(const CSoilModel& soil, unsigned long long matrixStamp) {
    if (!usable_ || !previousFinished_ || switched_ || !endStampValid_ || endStamp_ != matrixStamp)
        return nullptr;
    const long elements = soil.ElementCount();
    const std::size_t nodes = nodes_.size();
    try {
        if (elementNodes_.size() != 8 * static_cast<std::size_t>(elements) ||
            nodeElementStarts_.size() != nodes + 1) {
            elementNodes_.assign(8 * static_cast<std::size_t>(elements), -1);
            for (long e = 0; e < elements; ++e) {
                SoilElement record{};
                SoilMaterial material{};
                // The assembly reports an element it cannot read; one of a null material adds nothing.
                if (!soil.ReadElement(e, record) || !soil.ReadMaterial(record.material, material) ||
                    material.conductivityFunction == 0)
                    continue;
                for (int k = 0; k < 8; ++k) {
                    const int number = record.nodes[k];
                    if (number > 0 && static_cast<std::size_t>(number) <= nodes)
                        elementNodes_[8 * static_cast<std::size_t>(e) + k] = number - 1;
                }
            }
            ListNodeElements(elements, nodes);
        }
        renew_.assign(nodes, 0);
    } catch (const std::bad_alloc&) {
        for (auto* list : {&elementNodes_, &nodeElementStarts_, &nodeElements_})
            std::vector<int>().swap(*list);
        return nullptr;
    }
    // The elements not held: those not kept, and those of the nodes that changed.
    auto renewNodesOf = [this](std::size_t e) {
        for (std::size_t k = 8 * e; k < 8 * e + 8; ++k)
            if (elementNodes_[k] >= 0) renew_[static_cast<std::size_t>(elementNodes_[k])] = 1;
    };
    for (std::size_t e = 0; e < static_cast<std::size_t>(elements); ++e)
        if (!kept_[e]) renewNodesOf(e);
    for (const int n : changedNodes_)
        for (int k = nodeElementStarts_[n]; k < nodeElementStarts_[n + 1]; ++k)
            renewNodesOf(static_cast<std::size_t>(nodeElements_[k]));
    renewGiven_ = true;
    return &renew_;
}

void CElementReuse::ListNodeElements(long elements, std::size_t nodes) {
    nodeElementStarts_.assign(nodes + 1, 0);
    for (const int n : elementNodes_)
        if (n >= 0) ++nodeElementStarts_[static_cast<std::size_t>(n) + 1];
    for (std::size_t n = 0; n < nodes; ++n) nodeElementStarts_[n + 1] += nodeElementStarts_[n];
    nodeElements_.resize(static_cast<std::size_t>(nodeElementStarts_[nodes]));
    std::vector<int> next(nodeElementStarts_.begin(), nodeElementStarts_.end() - 1);
    for (long e = 0; e < elements; ++e)
        for (std::size_t k = 8 * static_cast<std::size_t>(e); k < 8 * static_cast<std::size_t>(e) + 8; ++k)
            if (elementNodes_[k] >= 0)
                nodeElements_[static_cast<std::size_t>(next[elementNodes_[k]]++)] = static_cast<int>(e);
}

const std::vector<char>* CElementReuse::NodesToSum(double* water, double* heat, int nodes) {
    const std::size_t count = static_cast<std::size_t>(nodes);
    bool partial = usable_ && renewGiven_ && renew_.size() == count && boundary_.size() == 2 * count &&
                   sums_.size() == 2 * count;
    try {
        if (boundary_.size() != 2 * count) {
            boundary_.assign(2 * count, 0.0);
            partial = false;
        }
        if (partial) {
            sum_.assign(count, 0);
            visit_.assign(kept_.size(), 0);
        }
    } catch (const std::bad_alloc&) {
        std::vector<double>().swap(boundary_);
        return nullptr;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const bool changed =
            !SameBits(water[i], boundary_[2 * i]) || !SameBits(heat[i], boundary_[2 * i + 1]);
        boundary_[2 * i] = water[i];
        boundary_[2 * i + 1] = heat[i];
        if (!partial) continue;
        sum_[i] = renew_[i] != 0 || changed ? 1 : 0;
        if (sum_[i]) {
            // The elements that add to the node are visited.
            for (int k = nodeElementStarts_[i]; k < nodeElementStarts_[i + 1]; ++k)
                visit_[static_cast<std::size_t>(nodeElements_[k])] = 1;
            continue;
        }
        water[i] = sums_[2 * i];
        heat[i] = sums_[2 * i + 1];
    }
    sumGiven_ = partial;
    return partial ? &sum_ : nullptr;
}

long CElementReuse::NextToVisit(long from) {
    if (!sumGiven_) return from;
    const long elements = static_cast<long>(visit_.size());
    long e = from;
    // Every node of an element that is not held is renewed: one passed by with nodes is held. One with
    // none read is of a null material (the model does not change during a run; an element that could not
    // be read failed the last assembly, and then nothing is passed by).
    for (; e < elements && !visit_[static_cast<std::size_t>(e)]; ++e)
        if (kept_[static_cast<std::size_t>(e)]) ++taken_;
    return e;
}

void CElementReuse::End(unsigned long long matrixStamp, const double* water, const double* heat, int nodes) {
    finished_ = true;
    endStamp_ = matrixStamp;
    endStampValid_ = true;
    const std::size_t count = static_cast<std::size_t>(nodes);
    if (water == nullptr || heat == nullptr) {
        std::vector<double>().swap(sums_);
        return;
    }
    try {
        sums_.resize(2 * count);
    } catch (const std::bad_alloc&) {
        std::vector<double>().swap(sums_);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        sums_[2 * i] = water[i];
        sums_[2 * i + 1] = heat[i];
    }
}

bool CElementReuse::Holds(long e, const int (&node)[8]) const {
    if (!usable_ || !kept_[static_cast<std::size_t>(e)]) return false;
    for (int k = 0; k < 8; ++k)
        if (node[k] >= 0 && nodeChanged_[static_cast<std::size_t>(node[k])]) return false;
    return true;
}

CElementReuse::Kept CElementReuse::Take(long e, const int (&node)[8]) {
    ++taken_;
    const int n = UsedSlots(node);
    const std::size_t index = static_cast<std::size_t>(e);
    const bool heatRows = offset_[index + 1] - offset_[index] == EntrySize(n, true);
    double* entry = values_.get() + offset_[index];
    double* loads = loads_.get() + loadOffset_[index];
    if ((keptNewton_[index] != 0) != last_.newton) {
        SwapLinearisation(entry, loads, n, heatRows);
        keptNewton_[index] = last_.newton ? 1 : 0;
    }
    return {entry, loads, n, heatRows};
}

const unsigned char* CElementReuse::Offsets(long e, const CSparseSystem& system, const int* list, int rows,
                                            int cols) {
    const std::size_t index = static_cast<std::size_t>(e);
    if (index >= offsetsFound_.size()) return nullptr;
    if (offsetsStamp_ != system.StructureStamp()) {
        std::fill(offsetsFound_.begin(), offsetsFound_.end(), 0);
        offsetsStamp_ = system.StructureStamp();
    }
    unsigned char* offsets = offsets_.get() + offsetsStart_[index];
    if (offsetsFound_[index] == 0) {
        const bool fits = offsetsStart_[index + 1] - offsetsStart_[index] ==
                          static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
        offsetsFound_[index] = fits && system.FindBlockOffsets(list, rows, cols, offsets) ? 1 : 2;
    }
    return offsetsFound_[index] == 1 ? offsets : nullptr;
}

void CElementReuse::Keep(long e, const int (&node)[8], const ElementContribution& in, bool heatRows,
                         bool reusable) {
    if (!usable_) return;
    const std::size_t index = static_cast<std::size_t>(e);
    int rows[16];
    const int n = UsedRows(node, rows);
    kept_[index] = reusable && offset_[index + 1] - offset_[index] == EntrySize(n, heatRows) ? 1 : 0;
    if (!kept_[index]) return;
    keptNewton_[index] = last_.newton ? 1 : 0;
    double* v = values_.get() + offset_[index];
    for (int a = 0; a < (heatRows ? 2 * n : n); ++a)
        for (int b = 0; b < 2 * n; ++b) *v++ = in.C[rows[a]][rows[b]];
    double* load = loads_.get() + loadOffset_[index];
    for (int a = 0; a < n; ++a) {
        *load++ = in.waterLoad[rows[a]];
        *load++ = in.newtonLoad[rows[a]];
        if (heatRows) *load++ = in.heatLoad[rows[a]];
    }
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b) *v++ = in.otherPressureBlock[rows[a]][rows[b]];
    for (int a = 0; a < n; ++a) *v++ = in.otherNewtonLoad[rows[a]];
}

CElementReuse* CurrentElementReuse() {
    return tCurrent;
}

ReuseUnchangedElements::ReuseUnchangedElements(bool on) : previous_(tCurrent), on_(on) {
    if (on_) tCurrent = &store_;
}

ReuseUnchangedElements::~ReuseUnchangedElements() {
    if (on_) tCurrent = previous_;
}
