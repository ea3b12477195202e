// The link with the stress partner, with a fake partner that owns its mutex and KEY block in an
// in-process space and listens on a link endpoint of its own: the names the solver builds, the
// partner's data file, the release, and what the partner is told at the end of a run.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/StringTable.h"
#include "platform/core/SharedChannel.h"
#include "solver/CoupledRun.h"
#include "solver/HeadlessRun.h"
#include "solver/RunBridge.h"
#include "solver/RunTestSupport.h"
#include "solver/StressLink.h"
#include "support/DataFileColumns.h"
#include "support/LinkTestFolder.h"

using namespace pellora::test;
using namespace pellora::channel;

namespace {

// Plays the partner's side to test how the solver finds it, reads its data file and lets go of it.
// The fixture installs a space and a partner id; a test then makes the mutex and the KEY block,
// writes model.qnd with model.BQG beside it and opens the coupling, which needs the id, the mutex
// and a readable partner file in place. The last test runs the model as a whole and records what
// reaches an endpoint. The id enters the names in two ways: in decimal for the mutex, in
// hexadecimal for the blocks.
constexpr long long kPartner = 0x2F4A1;  // 193697

// A consolidation model of a small column; the partner's data file gives its steps.
DataFileModel StressModel() {
    DataFileModel m;
    m.title = "Coupled column";
    m.analysisType = 3;
    // The partner's limit is weighed against this 50, and the larger one holds.
    m.maxIterations = 50;
    m.materials.push_back({1, 1, 1, 1});
    m.conductivity.push_back({"K", {{-100.0, 1e-5}, {0.0, 1e-5}, {100.0, 1e-5}}, 1e-5, 0.0});
    m.waterContent.push_back({"Stiff", {{-100.0, 0.399}, {0.0, 0.4}, {100.0, 0.401}}, 0.4, 1e-5});
    m.thermalConductivity.push_back({"Thermal K", {}, 2.0, 0.0});
    m.heatCapacity.push_back({"Heat capacity", {}, 2.0e6, 0.0});
    AddColumn(m, EvenLevels(1.0, 2), 0.5, [](DataFileNode& node, int level) {
        if (level == 0) {
            node.hydraulicType = 1;
            node.hydraulicValue = 1.0;
        }
    });
    // A single step, so that three steps in the store can only have come from the partner's file.
    m.steps.push_back({1.0, 1.0, 1});
    return m;
}

// The partner's data file: every section the solver passes over, a CONVERGE limit and three steps, the
// second without its save flag.
std::string PartnerDataFile(int limit) {
    // The limit is the first number under CONVERGE. In a TIME row the increment comes before the
    // elapsed time: 10, 20 and 5 run up to 10, 30 and 35.
    return "FILEINFO\r\n  version 5\r\n"
           "TITLE\r\nt\r\nc\r\nd\r\ne\r\n"
           "ANALYSIS\r\n 3 1\r\n"
           "CONVERGE\r\n" +
           std::to_string(limit) +
           " 0.1 0.01\r\n"
           "MATERIAL 2\r\n1 \r\na\r\nb\r\n2 \r\na\r\nb\r\n"
           "BCFUNCTION 1\r\n1 2\r\nname\r\n0 0\r\n1 1\r\n"
           "HFUNCTION 0\r\n"
           "TIME 3\r\n1 10.0 10.0 1\r\n2 20.0 30.0\r\n3 5.0 35.0 0\r\n"
           "NODE 2\r\n1 0 0\r\n2 1 0\r\n"
           "ELEMENT 1\r\n1 1 2 3 4\r\n"
           "WATERTABLE 1 0.5\r\n0 0\r\n"
           "MATLCOLOR 2\r\n1 \r\n2 \r\n";
}

class StressLinkTest : public SolverRunTest {
protected:
    void SetUp() override {
        SolverRunTest::SetUp();
        // The space is handed over as a bare pointer and stays the fixture's own, so TearDown has
        // to withdraw it before the fixture is destroyed.
        InstallSpace(space.get());
        SetStressPartnerWindow(kPartner);
    }
    // The coupling and its blocks go first, while the space they came from is still installed; the
    // id and the space are taken back after that.
    void TearDown() override {
        ReleaseStressCoupling();
        ClosePartnerBlocks();
        SetStressPartnerWindow(0);
        InstallSpace(nullptr);
        SolverRunTest::TearDown();
    }
    // The partner's objects for data file model.qnd.
    void CreatePartnerObjects() {
        ChannelError error = ChannelError::None;
        // The names are written out rather than built with the solver's functions, so a change in
        // its naming makes the opening fail. They fit kPartner and model.qnd alone.
        mutex = space->CreateMutex("model193697", error);
        key = space->CreateBlock("2F4A1KEY", 64, error);
        ASSERT_TRUE(mutex && key);
    }
    // Loading the model afresh also puts back the steps and the iteration limit that an earlier
    // scan replaced.
    void WriteModel(int partnerLimit) {
        folder.Write("model.qnd", DataFileText(StressModel()));
        folder.Write("model.BQG", PartnerDataFile(partnerLimit));
        ASSERT_EQ(Load(folder.File("model.qnd")), 1);
    }
    bool ShownContains(const std::string& text) const {
        for (const std::string& shown : Shown())
            if (shown.find(text) != std::string::npos) return true;
        return false;
    }

    // Declared before the mutex and the block, and so destroyed after them.
    std::unique_ptr<SharedSpace> space = MakeInProcessSpace();
    std::unique_ptr<SharedMutex> mutex;
    std::unique_ptr<SharedBlock> key;
};

TEST_F(StressLinkTest, ObjectsAreNamedByTheHandleAndTheDataFile) {
    // Block names start with the id in capital hexadecimal without padding, so 0x1a gives 1A; the
    // block's number selects the ending.
    EXPECT_EQ(PartnerBlockName(kPartner, 810), "2F4A1KEY");
    EXPECT_EQ(PartnerBlockName(kPartner, 801), "2F4A1NDF");
    EXPECT_EQ(PartnerBlockName(0x1a, 816), "1ASKL");
    // The mutex takes the data file's name and the decimal id. Folders are dropped with either
    // slash, and of the extensions just the last, so my.model.qnd leaves my.model.
    EXPECT_EQ(PartnerMutexName("/projects/dam/model.qnd", kPartner), "model193697");
    EXPECT_EQ(PartnerMutexName("C:\\dam\\my.model.qnd", 7), "my.model7");

    CreatePartnerObjects();
    WriteModel(80);
    key->Data()[0] = 42;
    ASSERT_EQ(OpenStressCoupling(), 1) << (Shown().empty() ? "" : Shown().front());
    EXPECT_TRUE(StressCouplingIsOpen());
    // The size is the one CreatePartnerObjects gave, so the solver has opened the partner's block
    // and not made its own.
    EXPECT_EQ(PartnerBlockSize(810), 64u);
    // Only the partner's own block ids are opened.
    EXPECT_EQ(OpenPartnerBlock(900), nullptr);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(StressLinkTest, ThePartnersDataFileGivesTheStepsAndALargerIterationLimit) {
    CreatePartnerObjects();
    struct Case {
        int partnerLimit;
        int expectedLimit;
    } cases[] = {{80, 80}, {10, 50}};
    for (const Case& c : cases) {
        // Without this reload the second case would start from the first one's 80 instead of 50.
        WriteModel(c.partnerLimit);
        ASSERT_EQ(Store().convergence.maximumIterations, 50);
        ASSERT_EQ(ScanStressDataFile(), 1) << (Shown().empty() ? "" : Shown().front());
        EXPECT_EQ(Store().convergence.maximumIterations, c.expectedLimit) << c.partnerLimit;
        ASSERT_EQ(Store().timeSteps.Count(), 3u);
        const double increments[] = {10.0, 20.0, 5.0}, elapsed[] = {10.0, 30.0, 35.0};
        const int saves[] = {1, 1, 0};  // a line without its flag saves
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(Store().timeSteps[i].increment, increments[i]) << i;
            EXPECT_EQ(Store().timeSteps[i].elapsedTime, elapsed[i]) << i;
            EXPECT_EQ(Store().timeSteps[i].save, saves[i]) << i;
        }
    }
}

TEST_F(StressLinkTest, AMissingPartnerOrObjectOrAnUnreadableFileEndsTheStartWithAMessage) {
    struct Case {
        const char* label;
        long long partner;
        bool objects;
        std::string dataFile;  // "-" none
        // A part of the text to look for. For a malformed section it takes in the line where
        // reading stopped: "TIME some" has no count, and a count of 3 with one row quotes that
        // row.
        std::string message;
    } cases[] = {
        {"no partner", 0, true, PartnerDataFile(5), "Cannot find ZELMAR SOLVE."},
        {"no mutex", kPartner, false, PartnerDataFile(5), "Cannot create mutex."},
        {"no data file", kPartner, true, "-", "PELLORA cannot open the specified ZELMAR data file."},
        {"bad count", kPartner, true, "TIME some\r\n", "reading the ZELMAR data file.\nTIME some"},
        {"short section", kPartner, true, "TIME 3\r\n1 10.0 10.0 1\r\n",
         "reading the ZELMAR data file.\n1 10.0 10.0 1"},
        {"no section", kPartner, true, "nothing here\r\n", "reading the ZELMAR data file."},
    };
    for (const Case& c : cases) {
        // Nothing may carry over from the case before: an old message could satisfy the check, and
        // an old mutex would spoil the "no mutex" case.
        sink->Clear();
        ReleaseStressCoupling();
        mutex.reset();
        key.reset();
        if (c.objects) CreatePartnerObjects();
        SetStressPartnerWindow(c.partner);
        WriteModel(5);
        // WriteModel has just put a good partner file in place; the case removes it or writes its
        // own text over it.
        if (c.dataFile == "-")
            std::remove(folder.File("model.BQG").c_str());
        else
            folder.Write("model.BQG", c.dataFile);
        EXPECT_EQ(OpenStressCoupling(), 0) << c.label;
        EXPECT_TRUE(ShownContains(c.message)) << c.label << ": " << (Shown().empty() ? "" : Shown().front());
    }
}

TEST_F(StressLinkTest, ReleaseIsIdempotentAndLetsThePartnerTakeItsMutex) {
    CreatePartnerObjects();
    WriteModel(5);
    ASSERT_EQ(OpenStressCoupling(), 1);
    ReleaseStressCoupling();
    EXPECT_FALSE(StressCouplingIsOpen());
    // The second call of each has nothing left to release and must do no harm.
    ReleaseStressCoupling();
    ClosePartnerBlocks();
    ClosePartnerBlocks();
    EXPECT_FALSE(StressCouplingIsOpen());
    // The test still owns the mutex object, so a lock that succeeds shows that the solver no
    // longer holds it.
    EXPECT_EQ(mutex->Lock(100), WaitResult::Signalled);
}

// A stress-coupled Start computes nothing here and ends with 0: the partner hears 890 with lParam 1,
// unless it asked for a quiet stop during the run.
TEST_F(StressLinkTest, TheRunsEndIsToldToThePartnerUnlessItAskedForAQuietStop) {
    ScopedLinkFolder links;
    // The handler can run while the test goes on, so the list is guarded. Lock and list are
    // declared ahead of the endpoint and so outlive it.
    std::mutex mutexOfSeen;
    std::vector<std::pair<long long, long long>> seen;
    const unsigned coupling = pellora::RegisterLinkMessage(LoadProgramString(800));
    ServedEndpoint partner([&](const pellora::LinkMessage& m) {
        std::lock_guard<std::mutex> lock(mutexOfSeen);
        if (m.message == coupling) seen.emplace_back(m.wParam, m.lParam);
        return 0LL;
    });
    // The endpoint's id takes the place of kPartner, so the object names are built from it below
    // and CreatePartnerObjects does not fit.
    SetStressPartnerWindow(partner.Id());
    for (bool quiet : {false, true}) {
        {
            // The lock is given up before the run starts; held longer, it would keep the handler
            // waiting.
            std::lock_guard<std::mutex> lock(mutexOfSeen);
            seen.clear();
        }
        sink->Clear();
        ChannelError error = ChannelError::None;
        mutex = space->CreateMutex("model" + std::to_string(partner.Id()), error);
        char name[64];
        std::snprintf(name, sizeof name, "%llXKEY", static_cast<unsigned long long>(partner.Id()));
        key = space->CreateBlock(name, 64, error);
        ASSERT_TRUE(mutex && key);
        WriteModel(5);
        std::ostringstream lines;
        CHeadlessRunBridge bridge(lines);
        // The flag is set from the run's own output, and so during the run and not before it.
        bridge.onLine = [quiet](int, const std::string&) {
            if (quiet) Store().quiet = 1;
        };
        EXPECT_EQ(RunDataFileHeadless(folder.File("model.qnd"), bridge), 0);
        EXPECT_FALSE(StressCouplingIsOpen());
        // The partner's loop takes posted messages at once; give it a moment either way.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::lock_guard<std::mutex> lock(mutexOfSeen);
        if (quiet) {
            EXPECT_TRUE(seen.empty());
        } else {
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0], std::make_pair(890LL, 1LL));
        }
        // The next pass has the same id and so the same names; the old objects go before new ones
        // are made.
        mutex.reset();
        key.reset();
    }
}

}  // namespace
