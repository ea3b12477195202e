#pragma once
// A fresh definition-program model for each test, with the program's string table, a recording
// message sink, an empty profile and no hooks installed; and small builders for meshes.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "model/ModelStore.h"
#include "model/NodeSearch.h"
#include "model/TableMemory.h"
#include "platform/core/MessageSink.h"
#include "platform/core/ProfileStore.h"
#include "resources/StringResources.h"

namespace pellora::test {

class ModelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        InstallDefineStrings();
        sink_ = std::make_shared<pellora::RecordingMessageSink>();
        scopedSink_ = std::make_unique<pellora::ScopedMessageSink>(sink_);
        pellora::InstallProfileStore(std::make_shared<pellora::MemoryProfileStore>());
        InjectAllocationFailure(-1);
        ModelHooks() = ModelLifecycleHooks{};
        PageCoincidenceTolerances() = CoincidenceTolerances{};
        // Each test starts from the store of a fresh program: a reset keeps some fields of the
        // model before it (the climate description and its dates), which must not leak between tests.
        if (Model().allocated) FreeModel();
        Model() = DefineModelStore{};
        ASSERT_EQ(NewModel(0, 0), 1);
        sink_->Clear();
    }
    void TearDown() override {
        InjectAllocationFailure(-1);
        ModelHooks() = ModelLifecycleHooks{};
    }

    pellora::RecordingMessageSink& Sink() { return *sink_; }

    // Appends node number count + 1 at (x, y) and returns its number.
    static std::int32_t AddNode(float x, float y) {
        NodeTable& nodes = Model().nodes;
        std::size_t n = nodes.Count();
        nodes.SetCount(n + 1);
        nodes[n] = DefineNode{};
        nodes[n].number = static_cast<std::int32_t>(n + 1);
        nodes[n].x = x;
        nodes[n].y = y;
        return nodes[n].number;
    }
    static DefineNode& NodeNo(std::int32_t number) { return Model().nodes[number - 1]; }

    // An element record with the given node slots (corners first, then mid-side nodes).
    static DefineElement MakeElement(std::int32_t number, std::initializer_list<std::int32_t> slots) {
        DefineElement e{};
        e.number = number;
        int i = 0;
        for (std::int32_t node : slots) e.nodes[i++] = node;
        e.material = 1;
        e.integrationOrder = 4;
        e.thickness = 1.0f;
        return e;
    }
    // Appends element number count + 1 and returns its number.
    static std::int32_t AddElement(std::initializer_list<std::int32_t> slots) {
        ElementTable& elements = Model().elements;
        std::size_t n = elements.Count();
        elements.SetCount(n + 1);
        elements[n] = MakeElement(static_cast<std::int32_t>(n + 1), slots);
        return elements[n].number;
    }
    static DefineElement& ElementNo(std::int32_t number) { return Model().elements[number - 1]; }

private:
    std::shared_ptr<pellora::RecordingMessageSink> sink_;
    std::unique_ptr<pellora::ScopedMessageSink> scopedSink_;
};

}  // namespace pellora::test
