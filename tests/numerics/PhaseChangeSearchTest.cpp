// The phase-change search: which points it marks per search, and when it completes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numerics/properties/PhaseChangeSearch.h"
#include "support/TestSoilModel.h"

using namespace pellora::test;

namespace {

// Temperatures after and before the change. Against the phase-change temperature of 0 used here,
// {-1, 1} has crossed into frozen and {1, -1} into thawed, while {-1, -2} has crossed nothing.
struct PointTemperatures {
    double now;
    double before;
    bool active = true;
};

struct SearchCase {
    const char* what;
    // The order matters: points[i] fills marker slot i and so character i of each string in
    // markers.
    std::vector<PointTemperatures> points;  // one one-point element each
    int regionsPerIteration;
    bool groundFreezing;
    std::vector<std::string> markers;  // after each search: '.' none, 'T' thawed, 'F' frozen
    PhaseChangeSearchState finalState;
    int lines;  // completion lines sent
};

std::string Markers(const GaussPointTables& t) {
    std::string s;
    for (std::size_t i = 0; i < t.phaseChangeMarker.Count(); ++i)
        s += t.phaseChangeMarker[i] == PhaseChangeMarker::Thawed ? 'T'
             : t.phaseChangeMarker[i] == PhaseChangeMarker::Frozen ? 'F'
                                                                   : '.';
    return s;
}

class PhaseChangeSearchTest : public SoilModelTest {
protected:
    void Build(const SearchCase& c) {
        // A fresh model drops the nodes, markers, lines and search state of the previous row, so
        // no case depends on the ones before it.
        model = CTestSoilModel{};
        model.materials[1] = SoilMaterial{1, 1, 1.0, 0.0, 0, 0};
        model.materials[2] = SoilMaterial{0, 1, 1.0, 0.0, 0, 0};
        model.settings.phaseChangeTemperature = 0.0;
        model.settings.gaussRegionsPerIteration = c.regionsPerIteration;
        model.settings.includeGroundFreezing = c.groundFreezing;
        for (const PointTemperatures& p : c.points) {
            // All three nodes get the same temperature, so the interpolated value is p.now
            // wherever the integration point lies.
            int a = model.AddNode(0.0, 0.0, p.now), b = model.AddNode(0.0, 0.0, p.now), d = model.AddNode(1.0, 0.0, p.now);
            // Node numbers count from 1, the vector from 0.
            for (int n : {a, b, d}) model.nodes[static_cast<std::size_t>(n - 1)].previousTemperature = p.before;
            model.AddElement({a, b, d}, p.active ? 1 : 2, 1);
        }
        AllocateTables();
    }
};

}  // namespace

// The limit counts freezing and thawing separately. In the first row, with a limit of 2, the first
// search takes -3 and then the earlier of the two -2 points, and likewise 3 and the earlier 2,
// giving "FF.TT."; the second takes the two left over. Completion needs a search that finds
// nothing new, so the third one reports it.
TEST_F(PhaseChangeSearchTest, MarksTheFurthestPointsPastFreezingUpToTheLimitAndCompletesOnce) {
    const SearchCase cases[] = {
        {"ties: the point found first goes first",
         {{-2, 1}, {-3, 1}, {-2, 1}, {2, -1}, {3, -1}, {2, -1}},
         2,
         true,
         {"FF.TT.", "FFFTTT", "FFFTTT"},
         PhaseChangeSearchState::Completed,
         1},
        {"limit per search, then completion reported once",
         {{-1, 1}, {-5, 1}, {-4, 1}, {-3, 1}, {-2, 1}},
         2,
         true,
         {".FF..", ".FFFF", "FFFFF", "FFFFF", "FFFFF"},
         PhaseChangeSearchState::Completed,
         1},
        {"no crossing at exactly the phase-change temperature",
         {{0, 1}, {-1, 0}, {1, 0}, {0, -1}, {-1, -2}, {2, 1}},
         10,
         true,
         {"......"},
         PhaseChangeSearchState::Completed,
         1},
        {"inactive elements are never marked",
         {{-1, 1, false}, {1, -1, false}, {-1, 1}},
         10,
         true,
         {"..F", "..F"},
         PhaseChangeSearchState::Completed,
         1},
        {"zero regions per iteration: nothing marked, complete at once",
         {{-1, 1}, {1, -1}},
         0,
         true,
         {"..", ".."},
         PhaseChangeSearchState::Completed,
         1},
        {"ground freezing not included: no visit and no line",
         {{-1, 1}, {1, -1}},
         10,
         false,
         {"..", ".."},
         PhaseChangeSearchState::Completed,
         0},
        {"a search that marks leaves the state searching",
         {{-1, 1}},
         10,
         true,
         {"F"},
         PhaseChangeSearchState::Searching,
         0},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.what);
        Build(c);
        // The searches of a row run on the same model, so markers accumulate from one string to
        // the next.
        for (const std::string& expected : c.markers) {
            // The result is 1 even when nothing is marked or the search had already completed.
            EXPECT_EQ(SearchPhaseChange(), 1);
            EXPECT_EQ(Markers(model.tables), expected);
        }
        EXPECT_EQ(model.run.phaseChangeSearchState, c.finalState);
        // Comparing the whole list also catches a completion line repeated by a later search.
        EXPECT_EQ(model.lines, std::vector<std::string>(static_cast<std::size_t>(c.lines), "Phase change search completed."));
        EXPECT_EQ(sink->Count(), 0u);
    }
}

TEST_F(PhaseChangeSearchTest, PointsOfOneElementAreFoundInRuleOrder) {
    // A quadrilateral whose top edge has frozen and bottom edge not: only its upper points cross.
    model.materials[1] = SoilMaterial{1, 1, 1.0, 0.0, 0, 0};
    // With room for one point per search, the tie between the two upper points shows up as two
    // separate searches.
    model.settings.gaussRegionsPerIteration = 1;
    model.settings.includeGroundFreezing = true;
    model.AddSquare(1, 4, 0.0, 0.0);
    // With a two-by-two Gauss rule the upper points get about 0.79 * -1 + 0.21 * 0.5 = -0.68 and
    // the lower ones about +0.18, so only the upper ones fall below 0.
    model.nodes[0].temperature = model.nodes[1].temperature = -1.0;  // slots 1 and 2 (top)
    model.nodes[2].temperature = model.nodes[3].temperature = 0.5;
    for (SoilNode& n : model.nodes) n.previousTemperature = 1.0;
    AllocateTables();
    EXPECT_EQ(SearchPhaseChange(), 1);
    EXPECT_EQ(Markers(model.tables), "F...");  // points 1 and 2 equally cold: the first
    EXPECT_EQ(SearchPhaseChange(), 1);
    EXPECT_EQ(Markers(model.tables), "FF..");
    EXPECT_EQ(SearchPhaseChange(), 1);
    EXPECT_EQ(model.run.phaseChangeSearchState, PhaseChangeSearchState::Completed);
}

TEST_F(PhaseChangeSearchTest, StopDuringTheSearchChangesNothing) {
    Build({"", {{-1, 1}, {1, -1}}, 10, true, {}, PhaseChangeSearchState::Searching, 0});
    // Both points have crossed and would be marked, so the unchanged markers below are due to the
    // stop alone.
    model.computing = false;
    EXPECT_EQ(SearchPhaseChange(), 0);
    EXPECT_EQ(Markers(model.tables), "..");
    EXPECT_EQ(model.run.phaseChangeSearchState, PhaseChangeSearchState::Searching);
    EXPECT_TRUE(model.lines.empty());
    EXPECT_EQ(sink->Count(), 0u);

    // Tables that were never allocated: a message, nothing marked.
    model.computing = true;
    // Computing is switched back on first; otherwise the 0 could come from the stop instead of the
    // freed table.
    model.tables.phaseChangeMarker.Free();
    EXPECT_EQ(SearchPhaseChange(), 0);
    EXPECT_EQ(sink->Texts(), std::vector<std::string>{"The integration-point tables of the run are not ready."});
}
