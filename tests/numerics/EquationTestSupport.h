#pragma once
// Shared pieces of the equation-system tests: the solver's string table with a recording message sink,
// element equation lists from plain lists, and systems filled from dense matrices.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "numerics/equations/SparseSystem.h"
#include "platform/core/MessageSink.h"
#include "resources/StringResources.h"

namespace equation_test {

// Installs the solver's string table and records every message box.
class MessageFixture : public ::testing::Test {
protected:
    void SetUp() override { InstallSolveStrings(); }
    std::vector<std::string> Texts() const { return sink->Texts(); }

    std::shared_ptr<pellora::RecordingMessageSink> sink = std::make_shared<pellora::RecordingMessageSink>();
    pellora::ScopedMessageSink scope{sink};
};

// Owns element lists built from plain lists and frees them.
struct OwnedLists {
    ElementEquationLists lists;
    explicit OwnedLists(const std::vector<std::vector<int>>& elements) {
        int total = 0;
        for (const auto& e : elements) total += static_cast<int>(e.size());
        lists.ElementStarts.Resize(static_cast<int>(elements.size()) + 1);
        lists.EquationList.Resize(total);
        int k = 0;
        lists.ElementStarts.At(0) = 0;
        for (std::size_t e = 0; e < elements.size(); ++e) {
            for (int eq : elements[e]) lists.EquationList.At(k++) = eq;
            lists.ElementStarts.At(static_cast<int>(e) + 1) = k;
        }
    }
    ~OwnedLists() { lists.FreeStorage(); }
    OwnedLists(const OwnedLists&) = delete;
    OwnedLists& operator=(const OwnedLists&) = delete;
};

// A CDenseVector that frees its storage at the end of the scope.
template <class T>
struct OwnedVector {
    CDenseVector<T> v;
    OwnedVector() = default;
    OwnedVector(std::initializer_list<T> values) {
        v.Resize(static_cast<int>(values.size()));
        int i = 0;
        for (const T& x : values) v.At(i++) = x;
    }
    explicit OwnedVector(const std::vector<T>& values) {
        v.Resize(static_cast<int>(values.size()));
        for (std::size_t i = 0; i < values.size(); ++i) v.At(static_cast<int>(i)) = values[i];
    }
    ~OwnedVector() { v.FreeStorage(); }
    OwnedVector(const OwnedVector&) = delete;
    OwnedVector& operator=(const OwnedVector&) = delete;
    std::vector<T> ToStd() const { return std::vector<T>(v.Data(), v.Data() + v.Size()); }
};

// A CDenseMatrix that frees its storage at the end of the scope.
struct OwnedMatrix {
    CDenseMatrix m;
    OwnedMatrix() = default;
    OwnedMatrix(std::initializer_list<std::initializer_list<double>> rows) {
        int r = static_cast<int>(rows.size());
        int c = r > 0 ? static_cast<int>(rows.begin()->size()) : 0;
        m.Resize(r, c);
        int i = 0;
        for (const auto& row : rows) {
            int j = 0;
            for (double x : row) m.Set(i, j++, x);
            ++i;
        }
    }
    ~OwnedMatrix() { m.FreeStorage(); }
    OwnedMatrix(const OwnedMatrix&) = delete;
    OwnedMatrix& operator=(const OwnedMatrix&) = delete;
};

// Adds `matrix` (rows and columns belonging to `equations`) to the system.
inline bool AddBlock(CSparseSystem& system, const std::vector<int>& equations,
                     const std::vector<std::vector<double>>& matrix) {
    OwnedVector<int> list(equations);
    OwnedMatrix block;
    int n = static_cast<int>(equations.size());
    block.m.Resize(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) block.m.Set(i, j, matrix[i][j]);
    return system.AddElementMatrix(list.v, block.m) == 1;
}

// The element lists of 4-node quadrilaterals on a grid of nodesX x nodesY nodes, numbered row by row,
// with the water then the heat equation of each node (2 node, 2 node + 1).
inline std::vector<std::vector<int>> GridWaterHeatElements(int nodesX, int nodesY) {
    std::vector<std::vector<int>> elements;
    for (int j = 0; j + 1 < nodesY; ++j)
        for (int i = 0; i + 1 < nodesX; ++i) {
            std::vector<int> list;
            for (int node :
                 {j * nodesX + i, j * nodesX + i + 1, (j + 1) * nodesX + i + 1, (j + 1) * nodesX + i})
                list.insert(list.end(), {2 * node, 2 * node + 1});
            elements.push_back(list);
        }
    return elements;
}

inline bool AddLoads(CSparseSystem& system, const std::vector<int>& equations,
                     const std::vector<double>& values) {
    OwnedVector<int> list(equations);
    OwnedVector<double> v(values);
    return system.AddToRightHandSide(list.v, v.v) == 1;
}

inline bool Prescribe(CSparseSystem& system, const std::vector<int>& equations,
                      const std::vector<double>& values) {
    OwnedVector<int> list(equations);
    OwnedVector<double> v(values);
    return system.ApplyPrescribedValues(list.v, v.v) == 1;
}

inline std::vector<double> SolutionOf(CSparseSystem& system) {
    OwnedVector<double> out;
    EXPECT_EQ(system.GetSolution(out.v), 1);
    return out.ToStd();
}

// The largest difference between two solutions, over the largest magnitude of the second.
inline double RelativeDifference(const std::vector<double>& x, const std::vector<double>& reference) {
    double difference = 0.0, largest = 0.0;
    for (std::size_t i = 0; i < x.size() && i < reference.size(); ++i) {
        difference = std::max(difference, std::fabs(x[i] - reference[i]));
        largest = std::max(largest, std::fabs(reference[i]));
    }
    return x.size() == reference.size() ? difference / largest : 1.0;
}

}  // namespace equation_test
