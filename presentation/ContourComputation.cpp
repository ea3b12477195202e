/*
 * Turns the node values of the results model into line segments per contour level and filled
 * polygons per shading interval. A pass splits each contoured element into triangles with linear
 * values, and each triangle adds pieces to the arrays of the levels and intervals it reaches.
 * Index k in those arrays stands for the k-th level or interval, even where it is empty.
 * ComputeContours replaces the model's lines and shading, while ComputeStepIsoline appends to the
 * step isolines. The computing functions return 1 on success, also when there is nothing to draw,
 * and 0 on failure.
 */
#include "presentation/ContourComputation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "framework/MessageBox.h"
#include "framework/RunningProgram.h"
#include "framework/Rounding.h"
#include "presentation/ContourRange.h"
#include "results/ResultsMessages.h"
#include "results/ResultsModel.h"
#include "shapes/ShapeFunctions.h"

namespace {

constexpr int kSignificantDigits = 6;
constexpr std::size_t kGrowthStep = 100;  // records a working array grows by
// Level or interval arrays a pass sets up in full (about 100 MB of empty arrays); a longer list stops at
// the last that can meet the data, and more than this up to there is refused as more than can be held.
constexpr std::int32_t kMostWorkingArrays = 1 << 22;

// Levels and bounds are rounded before they are compared with node values, so that a level built
// by float arithmetic can still equal a value meant to lie on it.
float Sig6(float value) {
    return RoundFloatToSignificant(value, kSignificantDigits);
}

// The sub-triangles of each shape, as point slots.
struct SubTriangleRow {
    int count;
    int slots[8][3];
};
// The shape number picks the row, so the rows must keep the order of the shape constants. Slots 0
// to 3 are corners, 4 to 7 the middles of the sides and 8 the centre of a quadrilateral; triangles
// use 0 to 2 and 4 to 6.
constexpr SubTriangleRow kSubTriangles[4] = {
    {4, {{0, 1, 8}, {1, 2, 8}, {2, 3, 8}, {3, 0, 8}}},
    {8, {{0, 4, 8}, {4, 1, 8}, {1, 5, 8}, {5, 2, 8}, {2, 6, 8}, {6, 3, 8}, {3, 7, 8}, {7, 0, 8}}},
    {1, {{0, 1, 2}}},
    {4, {{0, 4, 6}, {1, 5, 4}, {2, 6, 5}, {4, 5, 6}}},
};

// The two corners a mid-side slot lies between.
constexpr int kQuadrilateralSides[4][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
constexpr int kTriangleSides[3][2] = {{0, 1}, {1, 2}, {2, 0}};

// floor or ceil of a quotient, kept within [low, high] (a quotient that is no number counts as low).
int ClampedWhole(double value, int low, int high) {
    // The limits are tested before the cast because converting NaN or a double beyond the range of
    // int is undefined.
    if (std::isnan(value) || value < low) return low;
    if (value > high) return high;
    return static_cast<int>(value);
}

template <class T>
void AppendGrowing(std::vector<T>& array, const T& record) {
    // Asks for a fixed step of room instead of leaving growth to the vector, as a pass may hold
    // very many small arrays.
    if (array.size() == array.capacity()) array.reserve(array.capacity() + kGrowthStep);
    array.push_back(record);
}

void ShowNoMemory() {
    ShowStringMessage(ViewWindowOwner(), kNoMemoryMessage);
}

// Material numbers count from 1 and 0 means none; an index or number outside its table gives null.
const ContourMaterial* MaterialOf(const ResultsModel& m, long index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m.elements.Count()) return nullptr;
    const std::uint8_t number = m.elements[static_cast<std::size_t>(index)].material;
    if (number == 0 || number > m.materials.Count()) return nullptr;
    return &m.materials[number - 1u];
}

// Node numbers count from 1, and the 0 of an unused slot gives null like any number past the
// table.
const ContourNode* NodeOf(const ResultsModel& m, std::int32_t number) {
    if (number <= 0 || static_cast<std::size_t>(number) > m.nodes.Count()) return nullptr;
    return &m.nodes[static_cast<std::size_t>(number) - 1];
}

bool AnyCornerValueMissing(const ContourTriangle& t) {
    return !std::isfinite(t.v[0]) || !std::isfinite(t.v[1]) || !std::isfinite(t.v[2]);
}

// Keeps the first `first` levels of the target and adds the new ones behind them. The result is
// built aside and moved in at the end, so running out of memory leaves the target as it was. A
// level without segments still gets its empty block, which keeps the level numbers in step.
int CopyLevels(const WorkingLineList& lines, ContourLineList& target, std::size_t first) {
    try {
        ContourLineList copy(target.begin(), target.begin() + static_cast<std::ptrdiff_t>(first));
        for (const std::vector<ContourSegment>& level : lines) {
            pellora::RecordTable<ContourSegment> block;
            if (!level.empty()) {
                block.Resize(level.size());
                std::copy(level.begin(), level.end(), block.Data());
                block.SetCount(level.size());
            }
            copy.push_back(std::move(block));
        }
        target = std::move(copy);
        return 1;
    } catch (const std::bad_alloc&) {
        ShowNoMemory();
        return 0;
    }
}

// The greatest value of the contoured sub-triangles; -infinity when none has all its values.
float ContouredMaximum() {
    const ResultsModel& m = TheResultsModel();
    float high = -std::numeric_limits<float>::infinity();
    for (std::size_t e = 0; e < m.elements.Count(); ++e) {
        if (!IsElementContoured(static_cast<long>(e))) continue;
        for (const ContourTriangle& triangle : ElementSubTriangles(static_cast<long>(e)))
            if (!AnyCornerValueMissing(triangle))
                high = std::max({high, triangle.v[0], triangle.v[1], triangle.v[2]});
    }
    return high;
}

// How many of base + k step (k = 0 .. count - 1) are, rounded, not above `high`; those past them lie
// above every value and get no pieces. The levels rise with k, so the first one above is searched for.
std::int32_t ArraysUpTo(float base, float step, std::int32_t count, float high) {
    // Halves the range until below is the first k above `high`. With base 0, step 1, count 8 and
    // high 2.5 it tries k = 4, 2 and 3 and returns 3, for levels 0, 1 and 2. A high of -infinity
    // gives 0.
    std::int32_t below = 0, above = count;
    while (below < above) {
        const std::int32_t k = below + (above - below) / 2;
        if (Sig6(static_cast<float>(k) * step + base) <= high)
            below = k + 1;
        else
            above = k;
    }
    return below;
}

}  // namespace

// The number of gaps between contours times the colours in each: 11 contours with 4 colours give
// 40. The product is formed in 64 bits, so one too large for 32 bits is noticed and gives 0
// instead of wrapping.
std::int32_t ShadingIntervalCount(std::int32_t contours, std::int32_t colours) {
    const std::int64_t count = (static_cast<std::int64_t>(contours) - 1) * colours;
    if (count <= 0 || count > std::numeric_limits<std::int32_t>::max()) return 0;
    return static_cast<std::int32_t>(count);
}

int ShadingColourIntervalCount() {
    const ResultsModel& m = TheResultsModel();
    const std::int32_t set = ShadingIntervalCount(m.contour.contourCount, m.contour.coloursPerInterval);
    const std::size_t held = m.shading.size();
    // Usually the number of arrays held. When the settings ask for more than a pass sets up and
    // the list is shorter, the number from the settings counts, since the array indices still
    // refer to it.
    return set > kMostWorkingArrays && static_cast<std::size_t>(set) > held ? set : static_cast<int>(held);
}

// An element without a valid material is not reported as inactive, yet IsElementContoured leaves
// it out as well.
int IsElementInactive(long index) {
    const ContourMaterial* material = MaterialOf(TheResultsModel(), index);
    return material != nullptr && material->conductivityFunction == 0 ? 1 : 0;
}

int IsElementContoured(long index) {
    const ResultsModel& m = TheResultsModel();
    const ContourMaterial* material = MaterialOf(m, index);
    if (material == nullptr || material->hidden != 0 || material->conductivityFunction == 0) return 0;
    const ContourElement& e = m.elements[static_cast<std::size_t>(index)];
    if ((e.xInfinity != 0 || e.yInfinity != 0) && m.view[kShowInfiniteElements] == 0) return 0;
    return 1;
}

// The index must lie inside the element table. A node in slot 3 makes the element a quadrilateral,
// and a single mid-side node is enough for the shape with mids; ElementSubTriangles fills in the
// others.
int GetElementShape(long index) {
    const ContourElement& e = TheResultsModel().elements[static_cast<std::size_t>(index)];
    if (e.nodes[3] != 0) {
        const bool mids = e.nodes[4] != 0 || e.nodes[5] != 0 || e.nodes[6] != 0 || e.nodes[7] != 0;
        return mids ? kQuadrilateralWithMids : kPlainQuadrilateral;
    }
    const bool mids = e.nodes[4] != 0 || e.nodes[5] != 0 || e.nodes[6] != 0;
    return mids ? kTriangleWithMids : kPlainTriangle;
}

int SubTriangleCount(int shape) {
    return shape >= 0 && shape < 4 ? kSubTriangles[shape].count : 0;
}

// Gathers position and value for up to nine slots, then copies them out by the shape's table row.
// The index must be valid, and the result is empty when a corner node is missing.
std::vector<ContourTriangle> ElementSubTriangles(long index) {
    const ResultsModel& m = TheResultsModel();
    const ContourElement& e = m.elements[static_cast<std::size_t>(index)];
    const int shape = GetElementShape(index);
    const bool quadrilateral = shape == kPlainQuadrilateral || shape == kQuadrilateralWithMids;
    float x[9] = {}, y[9] = {}, v[9] = {};
    const int corners = quadrilateral ? 4 : 3;
    for (int slot = 0; slot < corners; ++slot) {
        // A corner the node table does not hold leaves the element out (the mesh reader refuses it).
        const ContourNode* node = NodeOf(m, e.nodes[slot]);
        if (node == nullptr) return {};
        x[slot] = node->x;
        y[slot] = node->y;
        v[slot] = node->contourValue;
    }
    for (int side = 0; side < corners; ++side) {
        const int slot = 4 + side;
        const ContourNode* node = NodeOf(m, e.nodes[slot]);
        if (node != nullptr) {
            x[slot] = node->x;
            y[slot] = node->y;
            v[slot] = node->contourValue;
            continue;
        }
        // A side without its own node gets the midpoint and mean value of its two corners, so an
        // element with only some mid-side nodes can still use the full split.
        const int a = quadrilateral ? kQuadrilateralSides[side][0] : kTriangleSides[side][0];
        const int b = quadrilateral ? kQuadrilateralSides[side][1] : kTriangleSides[side][1];
        x[slot] = (x[a] + x[b]) / 2.0f;
        y[slot] = (y[a] + y[b]) / 2.0f;
        v[slot] = (v[a] + v[b]) / 2.0f;
    }
    if (quadrilateral) {
        x[8] = (x[0] + x[1] + x[2] + x[3]) / 4.0f;
        y[8] = (y[0] + y[1] + y[2] + y[3]) / 4.0f;
        // The element's own interpolation at its centre, kept within the values that enter it.
        int present[8];
        // The shape functions depend on which nodes exist, so only real nodes are flagged and
        // summed; the mid-side values filled in above must not enter.
        for (int slot = 0; slot < 8; ++slot) present[slot] = NodeOf(m, e.nodes[slot]) != nullptr ? 1 : 0;
        double N[8];
        ComputeShapeFunctions(N, 0.0, 0.0, present);
        double sum = 0.0, low = v[0], high = v[0];
        for (int slot = 0; slot < 8; ++slot) {
            if (!present[slot]) continue;
            sum += N[slot] * v[slot];
            low = std::min<double>(low, v[slot]);
            high = std::max<double>(high, v[slot]);
        }
        // The limits come from the same nodes as the sum, so the centre cannot become a peak or
        // pit beyond them and draw contours that no node value supports.
        v[8] = static_cast<float>(std::clamp(sum, low, high));
    }
    const SubTriangleRow& row = kSubTriangles[shape];
    std::vector<ContourTriangle> triangles(static_cast<std::size_t>(row.count));
    for (int k = 0; k < row.count; ++k)
        for (int corner = 0; corner < 3; ++corner) {
            const int slot = row.slots[k][corner];
            triangles[static_cast<std::size_t>(k)].x[corner] = x[slot];
            triangles[static_cast<std::size_t>(k)].y[corner] = y[slot];
            triangles[static_cast<std::size_t>(k)].v[corner] = v[slot];
        }
    return triangles;
}

// Gives each corner -1, 0 or 1 for below, on or above the level, and returns 1 when the level
// makes a line in the triangle. Signs 0, 0, 1 (a side on the level) and -1, 0, 1 count. Signs 0,
// 1, 1 sum to 2 and only touch a corner, and three zeros are a flat triangle; neither gives a
// line.
int ClassifyTriangleVertices(const ContourTriangle& triangle, float level, int signs[3]) {
    const float rounded = Sig6(level);
    int sum = 0, zeros = 0;
    for (int k = 0; k < 3; ++k) {
        const float value = triangle.v[k];
        signs[k] = value == rounded ? 0 : (value < rounded ? -1 : 1);
        sum += signs[k];
        zeros += signs[k] == 0 ? 1 : 0;
    }
    return sum == 1 || sum == -1 || (sum == 0 && zeros != 3) ? 1 : 0;
}

void InterpolateLevelPoint(float xa, float ya, float va, float xb, float yb, float vb, float level, float& x,
                           float& y) {
    // The two values must differ. Callers ensure this by interpolating only between corners
    // classed differently. Values 2 and 6 with level 3 give t = 0.25.
    const float t = (level - va) / (vb - va);
    x = xa + t * (xb - xa);
    y = ya + t * (yb - ya);
}

int TriangleIsoSegments(const ContourPassValues& values, const ContourTriangle& triangle, WorkingLineList& lines) {
    const std::int32_t n = values.contours;
    if (n <= 0 || AnyCornerValueMissing(triangle)) return 1;
    const float first = Sig6(values.start);
    const float last = Sig6(static_cast<float>(n - 1) * values.increment + values.start);
    const float lo = Sig6(std::min({triangle.v[0], triangle.v[1], triangle.v[2]}));
    const float hi = Sig6(std::max({triangle.v[0], triangle.v[1], triangle.v[2]}));
    // A triangle outside the levels, or flat after rounding, has no line and counts as done.
    if (lo > last || hi < first || lo == hi) return 1;
    // Narrows the loop to levels near the triangle, with one spare at the top for rounding. With
    // levels from 0 in steps of 10, values from 12 to 27 give d = 1 and e = 4; levels 10, 20 and
    // 30 are tested and only 20 gives a line.
    int d = ClampedWhole(std::floor((lo - first) / values.increment), 0, n);
    int e = ClampedWhole(std::ceil((hi - first) / values.increment) + 1.0, 0, n);
    // A single level may come with an increment of 0; a highest value on that level then makes 0 /
    // 0, which is clamped to 0. The level must still be tested.
    if (d == 0 && e == 0) e = 1;
    if (d == n && e == n) d = n - 1;
    try {
        for (int k = d; k < e && static_cast<std::size_t>(k) < lines.size(); ++k) {
            const float level = static_cast<float>(k) * values.increment + first;
            int signs[3];
            if (!ClassifyTriangleVertices(triangle, level, signs)) continue;
            float px[3], py[3];
            int points = 0;
            // Walks round the corners, taking a corner on the level itself and a point on each
            // side whose ends lie strictly on opposite sides of it. Values 10, 20, 30 at level 20
            // give the second corner and the middle of the side from 30 back to 10.
            for (int i = 0; i < 3 && points <= 2; ++i) {
                const int j = (i + 1) % 3;
                if (signs[i] == 0) {
                    px[points] = triangle.x[i];
                    py[points] = triangle.y[i];
                    ++points;
                }
                if (points <= 2 && signs[i] * signs[j] == -1) {
                    InterpolateLevelPoint(triangle.x[i], triangle.y[i], triangle.v[i], triangle.x[j], triangle.y[j],
                                          triangle.v[j], level, px[points], py[points]);
                    ++points;
                }
            }
            if (points != 2) continue;
            AppendGrowing(lines[static_cast<std::size_t>(k)], ContourSegment{px[0], py[0], px[1], py[1], 0});
        }
    } catch (const std::bad_alloc&) {
        // The message is left to ContourElements, which also drops the pieces gathered so far.
        return 0;
    }
    return 1;
}

int TriangleShadingPolygons(const ContourPassValues& values, const ContourTriangle& triangle,
                            ShadingPolygonList& shading) {
    const std::int32_t m = values.intervals;
    if (m <= 0 || values.colours <= 0 || AnyCornerValueMissing(triangle)) return 1;
    // Each contour gap is shared equally by its colours: an increment of 10 with 4 colours makes
    // intervals 2.5 wide.
    const float delta = values.increment / static_cast<float>(values.colours);
    const float start = values.start;
    const float end = static_cast<float>(m) * delta + start;
    const float vmin = std::min({triangle.v[0], triangle.v[1], triangle.v[2]});
    const float vmax = std::max({triangle.v[0], triangle.v[1], triangle.v[2]});
    if (vmin > end || vmax < start) return 1;
    int d = ClampedWhole(std::floor((vmin - start) / delta), 0, m);
    // The extra one gives flat triangles an interval too. With bounds 0, 10, 20, 30 and 40, a
    // triangle flat at 20 has d = 2 and e = 3, so it fills only the interval from 20 to 30.
    int e = ClampedWhole(std::ceil((vmax - start) / delta) + 1.0, 0, m);
    if (d == 0 && e == 0) e = 1;
    // A lowest value equal to the upper end gives d = m, past the last interval. Stepping back
    // lets a triangle flat at 40 in that example fill the interval from 30 to 40.
    if (d == m && e == m) d = m - 1;
    auto sign = [](float value, float bound) { return value == bound ? 0 : (value < bound ? -1 : 1); };
    try {
        for (int k = d; k < e && static_cast<std::size_t>(k) < shading.size(); ++k) {
            const float lo = static_cast<float>(k) * delta + start;
            const float hi = static_cast<float>(k + 1) * delta + start;
            const float loRounded = Sig6(lo), hiRounded = Sig6(hi);
            int code[3];
            // The two signs add up to the corner's place: -2 below the interval, -1 on its lower
            // bound, 0 inside, 1 on its upper bound and 2 above.
            for (int i = 0; i < 3; ++i) code[i] = sign(triangle.v[i], loRounded) + sign(triangle.v[i], hiRounded);
            ShadingPolygon polygon{};
            int points = 0;
            bool overflow = false;
            auto add = [&](float x, float y) {
                // A corner that does not fit marks the polygon, which is then dropped whole rather
                // than stored with a corner missing.
                if (points == kShadingPolygonCorners) {
                    overflow = true;
                    return;
                }
                polygon.x[points] = x;
                polygon.y[points] = y;
                ++points;
            };
            auto crossing = [&](int i, int j, float bound) {
                float x, y;
                InterpolateLevelPoint(triangle.x[i], triangle.y[i], triangle.v[i], triangle.x[j], triangle.y[j],
                                      triangle.v[j], bound, x, y);
                add(x, y);
            };
            // Collects the outline in walking order: a corner in or on the interval first, then
            // the cuts on the side that follows. For 10 to 20 and corner values 5, 15, 25 the
            // codes are -2, 0, 2, and the five points are the cut at 10, the second corner, the
            // cut at 20, then the cuts at 20 and 10 on the last side.
            for (int i = 0; i < 3; ++i) {
                const int j = (i + 1) % 3;
                const int a = code[i], b = code[j];
                if (a >= -1 && a <= 1) add(triangle.x[i], triangle.y[i]);
                // A side ending on the nearer bound needs no cut here, since that corner is added
                // on its own turn; a cut would double the point.
                if (a == -2 && (b == 0 || b == 1)) crossing(i, j, lo);
                else if (a == -2 && b == 2) {
                    crossing(i, j, lo);
                    crossing(i, j, hi);
                } else if (a == -1 && b == 2) crossing(i, j, hi);
                else if (a == 0 && b == -2) crossing(i, j, lo);
                else if (a == 0 && b == 2) crossing(i, j, hi);
                else if (a == 1 && b == -2) crossing(i, j, lo);
                else if (a == 2 && (b == 0 || b == -1)) crossing(i, j, hi);
                else if (a == 2 && b == -2) {
                    // Where a side passes through the whole interval, its cuts must come in the
                    // direction of travel, or the outline would cross itself.
                    crossing(i, j, hi);
                    crossing(i, j, lo);
                }
            }
            // Fewer than three points means the triangle only touches the interval at a corner or
            // along a side.
            if (overflow || points < 3) continue;
            polygon.count = points;
            AppendGrowing(shading[static_cast<std::size_t>(k)], polygon);
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

int ContourElements(const ContourPassValues& values, bool wantLines, bool wantShading, WorkingLineList& lines,
                    ShadingPolygonList& shading) {
    const ResultsModel& m = TheResultsModel();
    // A kind that is not wanted gets a count of 0, which leaves its array empty.
    std::int32_t levels = wantLines ? std::max(values.contours, 0) : 0;
    std::int32_t intervals = wantShading ? std::max(values.intervals, 0) : 0;
    if (levels > kMostWorkingArrays || intervals > kMostWorkingArrays) {
        // Indices stay those of the settings, so the arrays run from the first up to the data maximum.
        const float high = ContouredMaximum();
        // Lines count from the rounded start and shading from the unrounded one, as in the two
        // triangle functions; the bases must match for the cut to fall at the right index.
        if (levels > kMostWorkingArrays)
            levels = ArraysUpTo(Sig6(values.start), values.increment, levels, high);
        if (intervals > kMostWorkingArrays)
            intervals =
                ArraysUpTo(values.start, values.increment / static_cast<float>(std::max(values.colours, 1)),
                           intervals, high);
    }
    try {
        // Joins the path of a real allocation failure, so both end with empty arrays and the same
        // message.
        if (levels > kMostWorkingArrays || intervals > kMostWorkingArrays) throw std::bad_alloc();
        lines.assign(static_cast<std::size_t>(levels), {});
        shading.assign(static_cast<std::size_t>(intervals), {});
    } catch (const std::bad_alloc&) {
        lines.clear();
        shading.clear();
        ShowNoMemory();
        return 0;
    }
    for (std::size_t e = 0; e < m.elements.Count(); ++e) {
        if (!IsElementContoured(static_cast<long>(e))) continue;
        for (const ContourTriangle& triangle : ElementSubTriangles(static_cast<long>(e))) {
            const bool ok = (!wantLines || TriangleIsoSegments(values, triangle, lines)) &&
                            (!wantShading || TriangleShadingPolygons(values, triangle, shading));
            if (!ok) {
                ShowNoMemory();
                // Swapping with an empty list gives the memory back, which clear alone need not
                // do. Both lists go, so the caller never sees half a pass.
                WorkingLineList().swap(lines);
                ShadingPolygonList().swap(shading);
                return 0;
            }
        }
    }
    return 1;
}

int StoreContourLines(const WorkingLineList& lines, ContourLineList& target) {
    return CopyLevels(lines, target, 0);
}

int AppendContourLines(const WorkingLineList& lines, ContourLineList& target) {
    return CopyLevels(lines, target, target.size());
}

int FreeContourLineList(ContourLineList& list) {
    ContourLineList().swap(list);
    return 1;
}

void FreeShadingPolygons(ShadingPolygonList& list) {
    ShadingPolygonList().swap(list);
}

int ComputeContours() {
    ResultsModel& m = TheResultsModel();
    // Old results go first, so the early returns below leave no stale contours, and their memory
    // is free for the new pass.
    FreeContourLineList(m.contourLines);
    FreeShadingPolygons(m.shading);
    const ContourSettings& c = m.contour;
    // Values equal to six digits leave nothing to contour; the negated test also stops here when a
    // limit is NaN.
    if (!(Sig6(c.dataMaximum) > Sig6(c.dataMinimum))) return 1;
    ContourPassValues values;
    values.start = c.startValue;
    values.contours = c.contourCount;
    values.increment = c.increment;
    values.colours = c.coloursPerInterval;
    values.intervals = ShadingIntervalCount(c.contourCount, c.coloursPerInterval);
    // An increment that is no positive number gives no levels to tell apart.
    const bool spaced = values.increment > 0.0f && std::isfinite(values.increment);
    // A single level needs no spacing, so lines are still possible without a usable increment;
    // shading always needs its interval width.
    const bool wantLines = m.view[kShowContourLines] != 0 && values.contours > 0 && (spaced || values.contours == 1);
    const bool wantShading = m.view[kShowContourShading] != 0 && values.intervals > 0 && spaced;
    if (!wantLines && !wantShading) return 1;
    WorkingLineList lines;
    // Shading is built directly in the model, while lines pass through a working list. If storing
    // the lines fails, the shading is released too, so the two never disagree.
    if (!ContourElements(values, wantLines, wantShading, lines, m.shading)) return 0;
    if (!lines.empty() && !StoreContourLines(lines, m.contourLines)) {
        FreeShadingPolygons(m.shading);
        return 0;
    }
    // Asks for the spare room left by the stepwise growth to be given back, now that the arrays
    // are complete.
    for (auto& interval : m.shading) interval.shrink_to_fit();
    return 1;
}

int ComputeStepIsoline(std::int32_t code, float level) {
    ResultsModel& m = TheResultsModel();
    float minimum = 0.0f, maximum = 0.0f;
    if (!ComputeContourRange(code, minimum, maximum)) return 0;
    ContourPassValues values;
    values.start = level;
    values.contours = 1;
    values.intervals = 0;
    // With one level the increment is only ever multiplied by 0; a value of 1 keeps the divisions
    // by it defined.
    values.increment = 1.0f;
    values.colours = 1;
    WorkingLineList lines;
    ShadingPolygonList none;
    if (!ContourElements(values, true, false, lines, none)) return 0;
    // Each successful call adds exactly one level behind the earlier ones, empty if nothing
    // reaches it, so the isolines stay in the order of the calls.
    return AppendContourLines(lines, m.stepIsolines);
}
