#include <gtest/gtest.h>

#include <new>

#include "curves/CFuncFredXing.h"
#include "model/ModelTransaction.h"
#include "model/ReaderTestSupport.h"
#include "model/TableMemory.h"

using namespace pellora::test;

namespace {

class ModelTransactionTest : public ReaderFixture {};

// A change that fails after editing the blocks records own (points, curves, segments) leaves the
// model with the same data and blocks of its own; a change that succeeds keeps its edits.
TEST_F(ModelTransactionTest, AFailedChangeLeavesTheModelAsItWasAndASuccessfulOneStays) {
    ASSERT_EQ(ReadFixture("reader/fields-5.20.qnd"), 1);
    std::string before = ModelBytes();
    auto edit = [] {
        DefineModelStore& m = Model();
        FunctionCurve& s = m.Functions(FunctionKind::WaterContent)[1];
        s.points[0].y = 0.99f;
        delete s.curveModel;
        s.curveModel = nullptr;
        m.waterTableLines[0].segments[1].x1 = 42.0f;
        m.nodes.SetCount(1);
        std::snprintf(m.analysis.title, sizeof m.analysis.title, "edited");
    };
    EXPECT_EQ(ChangeModelAtomically([&] {
                  edit();
                  return 0;
              }),
              0);
    EXPECT_EQ(ModelBytes(), before);
    ASSERT_NE(Model().Functions(FunctionKind::WaterContent)[1].curveModel, nullptr);

    EXPECT_EQ(ChangeModelAtomically([&] {
                  edit();
                  return 1;
              }),
              1);
    EXPECT_NE(ModelBytes(), before);
    EXPECT_STREQ(Model().analysis.title, "edited");
    EXPECT_EQ(Model().Functions(FunctionKind::WaterContent)[1].curveModel, nullptr);
}

TEST_F(ModelTransactionTest, AModelThatCannotBeSetAsideIsNotChanged) {
    ASSERT_EQ(ReadFixture("reader/fields-5.20.qnd"), 1);
    std::string before = ModelBytes();
    for (long successes = 0; successes < 40; ++successes) {
        Sink().Clear();
        bool ran = false;
        InjectAllocationFailure(successes);
        int result = ChangeModelAtomically([&] {
            ran = true;
            return 1;
        });
        InjectAllocationFailure(-1);
        if (ran) break;
        EXPECT_EQ(result, 0);
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0], "Not enough memory available.");
        EXPECT_EQ(ModelBytes(), before);
    }
}

// Memory that runs out inside a change (a text or a list that cannot grow) abandons the change.
TEST_F(ModelTransactionTest, AChangeThatRunsOutOfMemoryIsAbandoned) {
    ASSERT_EQ(ReadFixture("reader/fields-5.20.qnd"), 1);
    std::string before = ModelBytes();
    Sink().Clear();
    EXPECT_EQ(ChangeModelAtomically([] {
                  Model().nodes.SetCount(1);
                  throw std::bad_alloc();
                  return 1;
              }),
              0);
    EXPECT_EQ(ModelBytes(), before);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Not enough memory available."});
}

}  // namespace
