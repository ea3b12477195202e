#pragma once
// A small in-memory mesh for the element kernel, installed for the life of a test, with the solver's
// string table and a recording message sink.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "numerics/elements/ElementMesh.h"
#include "platform/core/MessageSink.h"
#include "resources/StringResources.h"

class CTestMesh : public CElementMesh {
public:
    std::vector<KernelElement> elements;
    std::vector<std::pair<double, double>> nodes;
    double poleX = 0.0;
    double poleY = 0.0;

    // Adds a node and returns its 1-based number.
    int AddNode(double x, double y) {
        nodes.emplace_back(x, y);
        return static_cast<int>(nodes.size());
    }
    // Adds an element and returns its 0-based index.
    long AddElement(std::initializer_list<int> slots, int pointCount, int xInfinity = 0, int yInfinity = 0) {
        KernelElement e{{0, 0, 0, 0, 0, 0, 0, 0}, pointCount, xInfinity, yInfinity};
        int k = 0;
        for (int n : slots) e.nodes[k++] = n;
        elements.push_back(e);
        return static_cast<long>(elements.size()) - 1;
    }

    bool ReadElement(long index, KernelElement& element) const override {
        if (index < 0 || index >= static_cast<long>(elements.size())) return false;
        element = elements[index];
        return true;
    }
    bool ReadNodeXY(long number, double& x, double& y) const override {
        if (number < 1 || number > static_cast<long>(nodes.size())) return false;
        x = nodes[number - 1].first;
        y = nodes[number - 1].second;
        return true;
    }
    void ReadPole(double& px, double& py) const override {
        px = poleX;
        py = poleY;
    }
    pellora::OwnerId MessageOwner() const override { return 77; }
};

class ElementKernelTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallSolveStrings();
        previous_ = InstallElementMesh(&mesh);
    }
    void TearDown() override { InstallElementMesh(previous_); }

    CTestMesh mesh;
    std::shared_ptr<pellora::RecordingMessageSink> sink = std::make_shared<pellora::RecordingMessageSink>();
    pellora::ScopedMessageSink scope{sink};

private:
    CElementMesh* previous_ = nullptr;
};
