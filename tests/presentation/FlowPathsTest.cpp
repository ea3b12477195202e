// Flow paths through fields the real solver computed: a uniform oblique flow, whose paths are straight
// lines along the velocity from the inflow side to the outflow side; a purely horizontal flow; and the
// embankment, where a small integrator of the test's own follows the same field.

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "presentation/FlowFieldProblems.h"
#include "presentation/FlowPaths.h"
#include "results/ContourSaving.h"
#include "results/ContourToolMode.h"
#include "shapes/ShapeFunctions.h"

using namespace pellora::test;

namespace {

// The distance of (x, y) from the line through (x0, y0) along (dx, dy).
double DistanceFromLine(double x, double y, double x0, double y0, double dx, double dy) {
    return std::fabs((x - x0) * dy - (y - y0) * dx) / std::hypot(dx, dy);
}

class UniformFlowPaths : public ResultsTest {
protected:
    void Open(const std::string& name, double gx, double gy, bool twoMaterials = false) {
        const std::string path = SolvedProblem(folder, name, UniformFlowModel::Build(gx, gy, twoMaterials));
        ASSERT_FALSE(path.empty());
        ASSERT_EQ(OpenProblem(path), 1) << ::testing::PrintToString(Shown());
        Sink().Clear();
    }
    void TearDown() override {
        ContourTools().mode = ContourTool::None;
        ResultsTest::TearDown();
    }
};

TEST_F(UniformFlowPaths, AnObliquePathIsStraightAlongTheVelocityFromInflowToOutflow) {
    Open("uniform-oblique.qnd", 0.5, 0.25);
    for (const auto& start : {std::pair{2.0, 2.0}, std::pair{1.3, 2.7}, std::pair{3.1, 0.6}}) {
        SCOPED_TRACE(::testing::Message() << "from " << start.first << ", " << start.second);
        FlowPathPoints points;
        ASSERT_EQ(TraceFlowPath(points, start.first, start.second), 1) << ::testing::PrintToString(Shown());
        ASSERT_GE(points.size(), 3u);
        for (std::size_t k = 0; k < points.size(); ++k) {
            EXPECT_LT(DistanceFromLine(points[k].x, points[k].y, start.first, start.second, 0.5, 0.25), 1e-4);
            if (k > 0) {
                EXPECT_GT(points[k].time, points[k - 1].time);
                EXPECT_GT(points[k].x, points[k - 1].x);
            }
        }
        // Upstream end on the inflow sides (x = 0 or y = 0), downstream end on the outflow sides.
        const FlowPathPoint& first = points.front();
        const FlowPathPoint& last = points.back();
        EXPECT_TRUE(std::fabs(first.x) < 1e-4 || std::fabs(first.y) < 1e-4) << first.x << ", " << first.y;
        EXPECT_TRUE(std::fabs(last.x - 4.0) < 1e-4 || std::fabs(last.y - 4.0) < 1e-4) << last.x << ", " << last.y;
        // The travel time is the path length over the pore-free Darcy speed the solver reports.
        const double speed = UniformFlowModel::ks * std::hypot(0.5, 0.25);
        EXPECT_NEAR(last.time - first.time, std::hypot(last.x - first.x, last.y - first.y) / speed,
                    1e-3 * (last.time - first.time));
    }
    EXPECT_TRUE(Shown().empty()) << ::testing::PrintToString(Shown());
    const ResultsModel& m = TheResultsModel();
    ASSERT_EQ(m.flowPathTraces.size(), 3u);
    for (const FlowPath& path : m.flowPathTraces) {
        EXPECT_GT(path.number, 0);
        for (std::size_t k = 1; k < path.segments.size(); ++k) {
            EXPECT_EQ(path.segments[k].x1, path.segments[k - 1].x2);
            EXPECT_EQ(path.segments[k].visible, 1);
            EXPECT_GE(path.segments[k].element, 1);
        }
    }
}

TEST_F(UniformFlowPaths, AHorizontalFlowIsTraced) {
    // Heads falling along x only: the y velocity is 0 everywhere.
    Open("uniform-horizontal.qnd", 0.5, 0.0);
    // The solver leaves round-off of 1e-17 in the y velocities; the exact field has none, and a rule
    // that stops at any negligible component would trace nothing in it.
    for (NodeResults& w : TheResultsModel().nodeResults) {
        EXPECT_LT(std::fabs(w.words[kSignedYVelocityWord]), 1e-15f);
        w.words[kSignedYVelocityWord] = 0.0f;
    }
    FlowPathPoints points;
    ASSERT_EQ(TraceFlowPath(points, 1.5, 2.5), 1) << ::testing::PrintToString(Shown());
    EXPECT_NEAR(points.front().x, 0.0, 1e-4);
    EXPECT_NEAR(points.back().x, 4.0, 1e-4);
    for (const FlowPathPoint& p : points) EXPECT_NEAR(p.y, 2.5, 1e-4);
    EXPECT_TRUE(Shown().empty()) << ::testing::PrintToString(Shown());
}

// A path through a node on the outline leaves the mesh there: it ends on that node, not beyond it.
TEST_F(UniformFlowPaths, APathThroughABoundaryNodeEndsOnIt) {
    Open("uniform-oblique.qnd", 0.5, 0.25);
    ResultsModel& m = TheResultsModel();
    std::vector<float> vx;
    for (const NodeResults& w : m.nodeResults) vx.push_back(w.words[kSignedXVelocityWord]);
    const struct {
        const char* name;
        double x, y;
        bool reversed;  // the x velocities turned round: the node is then reached upstream
        double nodeX, nodeY;
    } cases[] = {
        {"downstream through a node", 2.0, 1.0, false, 4.0, 2.0},
        {"from the node", 4.0, 2.0, false, 4.0, 2.0},
        {"upstream through a node", 2.0, 2.0, true, 4.0, 1.0},
    };
    const auto inMesh = [](double x, double y) {
        return x >= -1e-4 && x <= 4.0 + 1e-4 && y >= -1e-4 && y <= 4.0 + 1e-4;
    };
    const auto onOutline = [](const FlowPathPoint& p) {
        return std::fabs(p.x) < 1e-4 || std::fabs(p.x - 4.0) < 1e-4 || std::fabs(p.y) < 1e-4 ||
               std::fabs(p.y - 4.0) < 1e-4;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < vx.size(); ++i)
            m.nodeResults[i].words[kSignedXVelocityWord] = c.reversed ? -vx[i] : vx[i];
        FlowPathPoints points;
        ASSERT_EQ(TraceFlowPath(points, c.x, c.y), 1) << ::testing::PrintToString(Shown());
        ASSERT_GE(points.size(), 3u);
        for (const FlowPathPoint& p : points) EXPECT_TRUE(inMesh(p.x, p.y)) << p.x << ", " << p.y;
        const FlowPathPoint& first = points.front();
        const FlowPathPoint& last = points.back();
        EXPECT_TRUE(onOutline(first)) << first.x << ", " << first.y;
        EXPECT_TRUE(onOutline(last)) << last.x << ", " << last.y;
        const FlowPathPoint& node = c.reversed ? first : last;
        EXPECT_NEAR(node.x, c.nodeX, 1e-4);
        EXPECT_NEAR(node.y, c.nodeY, 1e-4);
        for (const FlowPathSegment& s : m.flowPathTraces.back().segments)
            if (s.visible == 1)
                EXPECT_TRUE(inMesh(s.x1, s.y1) && inMesh(s.x2, s.y2))
                    << s.x1 << ", " << s.y1 << " to " << s.x2 << ", " << s.y2;
    }
}

TEST_F(UniformFlowPaths, ClickingAPathDeletesItAndFreeRecordsAreReused) {
    Open("uniform-oblique.qnd", 0.5, 0.25);
    ResultsModel& m = TheResultsModel();
    double x = 2.0, y = 2.0;
    int path = -1, segment = -1;
    EXPECT_EQ(FindNearestFlowPathSegment(x, y, path, segment), -1);
    ASSERT_EQ(TraceFlowPath(2.0, 2.0), 1);
    ASSERT_EQ(TraceFlowPath(1.0, 3.0), 1);
    ASSERT_EQ(TraceFlowPath(3.0, 1.0), 1);
    // The same place again lies on the first path.
    ASSERT_EQ(FindNearestFlowPathSegment(x, y, path, segment), 1);
    EXPECT_EQ(path, 0);
    EXPECT_NEAR(DistanceFromLine(x, y, 2.0, 2.0, 0.5, 0.25), 0.0, 0.01);
    ASSERT_EQ(DeleteFlowPath(path), 1);
    ASSERT_EQ(m.flowPathTraces.size(), 3u);
    EXPECT_EQ(m.flowPathTraces[0].number, 0);
    // A click far from every path finds none.
    x = 0.2;
    y = 3.8;
    EXPECT_EQ(FindNearestFlowPathSegment(x, y, path, segment), 0);
    // The next path takes the free record; deleting the last drops it.
    ASSERT_EQ(TraceFlowPath(2.5, 2.5), 1);
    EXPECT_EQ(m.flowPathTraces[0].number, 1);
    EXPECT_EQ(m.flowPathTraces[0].startX, 2.5f);
    ASSERT_EQ(DeleteFlowPath(2), 1);
    EXPECT_EQ(m.flowPathTraces.size(), 2u);
    // A box round only part of a path removes nothing; one round the whole mesh removes them all.
    EXPECT_EQ(RemoveFlowPathsInRectangle(0.0, 0.0, 2.0, 4.0), 0);
    EXPECT_EQ(RemoveFlowPathsInRectangle(-1.0, -1.0, 5.0, 5.0), 2);
    EXPECT_TRUE(m.flowPathTraces.empty());
}

TEST_F(UniformFlowPaths, StoredStartPointsAreTracedAgainAndHiddenMaterialsHideTheirPieces) {
    Open("uniform-oblique.qnd", 0.5, 0.25);
    ResultsModel& m = TheResultsModel();
    // As the settings file leaves them: start points only; one outside the mesh.
    m.flowPathTraces.resize(3);
    m.flowPathTraces[0].startX = 2.0f;
    m.flowPathTraces[0].startY = 2.0f;
    m.flowPathTraces[1].startX = 1.0f;
    m.flowPathTraces[1].startY = 3.0f;
    m.flowPathTraces[2].startX = 9.0f;
    m.flowPathTraces[2].startY = 9.0f;
    TraceAllFlowPaths();
    ASSERT_EQ(m.flowPathTraces.size(), 2u);
    for (const FlowPath& path : m.flowPathTraces) {
        EXPECT_GT(path.number, 0);
        EXPECT_GT(path.segments.size(), 2u);
    }
    EXPECT_EQ(m.flowPathTraces[1].number, 2);
    // Retracing after the material was hidden: the path still runs, none of it drawn.
    m.materials[0].hidden = 1;
    const std::size_t before = m.flowPathTraces[0].segments.size();
    RetraceFlowPaths();
    ASSERT_EQ(m.flowPathTraces.size(), 2u);
    EXPECT_EQ(m.flowPathTraces[0].segments.size(), before);
    for (const FlowPathSegment& s : m.flowPathTraces[0].segments) EXPECT_EQ(s.visible, 0);
}

// Opening a problem traces the stored starts again. One in a material hidden since the save traces
// nothing, but it is still the user's path and the next save must keep it; one off the mesh is given up.
TEST_F(UniformFlowPaths, OpeningKeepsStartsInHiddenMaterialsAndDropsThoseOffTheMesh) {
    Open("uniform-two-materials.qnd", 0.5, 0.25, true);
    ResultsModel& m = TheResultsModel();
    m.materials[1].hidden = 1;  // the right half
    const struct {
        const char* name;
        float x, y;
        bool kept, traced;
    } cases[] = {
        {"in a shown material", 0.5f, 3.5f, true, true},  // leaves at the top before reaching the right half
        {"in a hidden material", 3.5f, 1.5f, true, false},
        {"outside the mesh", 9.0f, 9.0f, false, false},
    };
    const std::size_t count = std::size(cases);
    m.flowPaths.SetCount(count);
    for (std::size_t i = 0; i < count; ++i) m.flowPaths[i] = {cases[i].x, cases[i].y, 1};
    LoadFlowPathStarts();
    TraceAllFlowPaths();
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].name);
        const bool held = i < m.flowPathTraces.size() && m.flowPathTraces[i].number != 0;
        EXPECT_EQ(held, cases[i].kept);
        // The starts the settings file is written from.
        EXPECT_EQ(i < m.flowPaths.Count() && m.flowPaths[i].active != 0, cases[i].kept);
        if (!held) continue;
        EXPECT_EQ(m.flowPathTraces[i].number, static_cast<int>(i) + 1);
        EXPECT_EQ(m.flowPathTraces[i].startX, cases[i].x);
        EXPECT_EQ(m.flowPathTraces[i].startY, cases[i].y);
        EXPECT_EQ(!m.flowPathTraces[i].segments.empty(), cases[i].traced);
    }
}

TEST_F(UniformFlowPaths, PathsSurviveSavingAndReopening) {
    Open("uniform-saved.qnd", 0.5, 0.25);
    ResultsModel& m = TheResultsModel();
    ASSERT_EQ(TraceFlowPath(2.0, 2.0), 1);
    ASSERT_EQ(TraceFlowPath(1.0, 3.0), 1);
    ASSERT_EQ(TraceFlowPath(3.0, 1.0), 1);
    ASSERT_EQ(DeleteFlowPath(1), 1);  // a free record between two paths is not saved
    const std::vector<FlowPath> before = m.flowPathTraces;
    ASSERT_EQ(SaveContourFileAndArchive(m.dataFilePath), 1) << ::testing::PrintToString(Shown());

    ASSERT_EQ(OpenProblem(folder.File("uniform-saved.qnd")), 1) << ::testing::PrintToString(Shown());
    LoadFlowPathStarts();
    TraceAllFlowPaths();
    ASSERT_EQ(m.flowPathTraces.size(), 2u);
    const FlowPath* kept[] = {&before[0], &before[2]};
    for (std::size_t i = 0; i < 2; ++i) {
        const FlowPath& path = m.flowPathTraces[i];
        EXPECT_EQ(path.number, static_cast<int>(i) + 1);
        EXPECT_NEAR(path.startX, kept[i]->startX, 1e-4);
        EXPECT_NEAR(path.startY, kept[i]->startY, 1e-4);
        ASSERT_EQ(path.segments.size(), kept[i]->segments.size());
        EXPECT_NEAR(path.segments.back().x2, kept[i]->segments.back().x2, 1e-3);
        EXPECT_NEAR(path.segments.back().y2, kept[i]->segments.back().y2, 1e-3);
    }
}

// The embankment: the test's own integrator (fourth-order Runge-Kutta with short steps, its own point
// location by inverting each element's bilinear map) through the nodal velocities the solver wrote.
class EmbankmentFlowPaths : public ResultsTest {
protected:
    static bool Locate(double x, double y, int& element, double& r, double& s) {
        const ResultsModel& m = TheResultsModel();
        for (std::size_t i = 0; i < m.elements.Count(); ++i) {
            const ContourElement& e = m.elements[i];
            double cx[4], cy[4];
            for (int k = 0; k < 4; ++k) {
                cx[k] = m.nodes[e.nodes[k] - 1].x;
                cy[k] = m.nodes[e.nodes[k] - 1].y;
            }
            if (x < *std::min_element(cx, cx + 4) - 1e-9 || x > *std::max_element(cx, cx + 4) + 1e-9 ||
                y < *std::min_element(cy, cy + 4) - 1e-9 || y > *std::max_element(cy, cy + 4) + 1e-9)
                continue;
            // Corners 1 (+1, +1), 2 (-1, +1), 3 (-1, -1), 4 (+1, -1); Newton from the centre.
            const double rr[4] = {1, -1, -1, 1}, ss[4] = {1, 1, -1, -1};
            double a = 0.0, b = 0.0;
            for (int it = 0; it < 30; ++it) {
                double fx = -x, fy = -y, xr = 0, xs = 0, yr = 0, ys = 0;
                for (int k = 0; k < 4; ++k) {
                    const double n = 0.25 * (1 + rr[k] * a) * (1 + ss[k] * b);
                    fx += n * cx[k];
                    fy += n * cy[k];
                    xr += 0.25 * rr[k] * (1 + ss[k] * b) * cx[k];
                    xs += 0.25 * ss[k] * (1 + rr[k] * a) * cx[k];
                    yr += 0.25 * rr[k] * (1 + ss[k] * b) * cy[k];
                    ys += 0.25 * ss[k] * (1 + rr[k] * a) * cy[k];
                }
                const double det = xr * ys - xs * yr;
                a -= (ys * fx - xs * fy) / det;
                b -= (-yr * fx + xr * fy) / det;
            }
            if (std::fabs(a) <= 1.0 + 1e-9 && std::fabs(b) <= 1.0 + 1e-9) {
                element = static_cast<int>(i);
                r = a;
                s = b;
                return true;
            }
        }
        return false;
    }
    static bool Velocity(double x, double y, double& vx, double& vy) {
        int element = 0;
        double r = 0, s = 0;
        if (!Locate(x, y, element, r, s)) return false;
        const ContourElement& e = TheResultsModel().elements[static_cast<std::size_t>(element)];
        double N[8];
        ComputeShapeFunctions(N, r, s, e.nodes);
        vx = vy = 0.0;
        for (int k = 0; k < 8; ++k) {
            if (e.nodes[k] <= 0) continue;
            const NodeResults& w = TheResultsModel().nodeResults[e.nodes[k] - 1];
            vx += N[k] * w.words[kSignedXVelocityWord];
            vy += N[k] * w.words[kSignedYVelocityWord];
        }
        return true;
    }
    // Follows the flow downstream from (x, y) in steps of `h` metres until it leaves the mesh.
    static std::vector<std::pair<double, double>> Integrate(double x, double y, double h) {
        std::vector<std::pair<double, double>> track{{x, y}};
        for (int k = 0; k < 20000; ++k) {
            double k1x, k1y, k2x, k2y, k3x, k3y, k4x, k4y;
            const auto unit = [&](double px, double py, double& ux, double& uy) {
                double vx = 0, vy = 0;
                if (!Velocity(px, py, vx, vy)) return false;
                const double v = std::hypot(vx, vy);
                ux = vx / v;
                uy = vy / v;
                return true;
            };
            if (!unit(x, y, k1x, k1y) || !unit(x + h / 2 * k1x, y + h / 2 * k1y, k2x, k2y) ||
                !unit(x + h / 2 * k2x, y + h / 2 * k2y, k3x, k3y) || !unit(x + h * k3x, y + h * k3y, k4x, k4y))
                break;
            x += h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
            y += h / 6 * (k1y + 2 * k2y + 2 * k3y + k4y);
            track.push_back({x, y});
        }
        return track;
    }
    static double DistanceToTrack(double x, double y, const std::vector<std::pair<double, double>>& track) {
        double best = 1e30;
        for (std::size_t k = 0; k + 1 < track.size(); ++k) {
            const double ax = track[k].first, ay = track[k].second;
            const double dx = track[k + 1].first - ax, dy = track[k + 1].second - ay;
            const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            best = std::min(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
        }
        return best;
    }
};

TEST_F(EmbankmentFlowPaths, AProgramPathStaysWithTheIndependentTrack) {
    const std::string path = SolvedProblem(folder, "embankment-transient.qnd", TransientEmbankmentModel());
    ASSERT_FALSE(path.empty());
    ASSERT_EQ(OpenProblem(path), 1) << ::testing::PrintToString(Shown());
    Sink().Clear();
    // A start in the saturated body, part way from the reservoir to the toe.
    const double x0 = 14.0, y0 = 2.0;
    FlowPathPoints points;
    ASSERT_EQ(TraceFlowPath(points, x0, y0), 1) << ::testing::PrintToString(Shown());
    const auto track = Integrate(x0, y0, 0.01);
    ASSERT_GT(track.size(), 100u);
    double worst = 0.0;
    std::size_t downstream = 0;
    for (const FlowPathPoint& p : points)
        if (p.time >= 0.0) {
            worst = std::max(worst, DistanceToTrack(p.x, p.y, track));
            ++downstream;
        }
    EXPECT_GT(downstream, 10u);
    // The program takes an eighth of an element (about 0.25 m) a step, first order: within 0.1 m.
    EXPECT_LT(worst, 0.1);
    // Both reach the downstream slope at about the same place.
    EXPECT_LT(std::hypot(points.back().x - track.back().first, points.back().y - track.back().second), 0.2);
}

}  // namespace
