#pragma once
// What the assemblies share for one element: its record and whether its material is active, read through
// the soil model, and the carrier that takes its matrix into a sparse system through its nodes' equations.

#include "framework/MessageBox.h"
#include "numerics/equations/DenseMatrix.h"
#include "numerics/equations/DenseVector.h"
#include "numerics/equations/SparseSystem.h"
#include "numerics/properties/SoilModel.h"
#include "platform/core/Assert.h"

// Reads element `e` (index from 0) and whether its material is active: a null material (no conductivity
// function) makes the element inactive. 1, or 0 after a message when the element or its material is
// missing.
[[nodiscard]] int ReadAssemblyElement(const CSoilModel& soil, OwnerId owner, long e, SoilElement& element,
                                      bool& active);

// An element's equations, each with the row of the element matrix it belongs to, and the matrix handed to
// the system: reserved once per assembly for the largest element and freed whatever the exit.
class CElementCarrier {
public:
    CElementCarrier() = default;
    ~CElementCarrier() {
        list_.FreeStorage();
        rows_.FreeStorage();
        matrix_.FreeStorage();
    }
    CElementCarrier(const CElementCarrier&) = delete;
    CElementCarrier& operator=(const CElementCarrier&) = delete;

    // Room for `largest` equations; false when it cannot be had.
    bool Reserve(int largest) {
        largest_ = largest;
        return list_.Reserve(largest) >= largest && rows_.Reserve(largest) >= largest &&
               matrix_.Reserve(largest, largest) >= largest * largest;
    }
    // A new element: no equations yet.
    void Begin() {
        list_.Resize(0);
        rows_.Resize(0);
    }
    // Equation `equation` takes row `row` of the element matrix.
    void Add(int equation, int row) {
        const int n = list_.Size();
        PELLORA_ASSERT(n < largest_, "the element carrier is reserved for the largest element");
        list_.Resize(n + 1);
        rows_.Resize(n + 1);
        list_.At(n) = equation;
        rows_.At(n) = row;
    }
    const CDenseVector<int>& List() const { return list_; }
    // Adds the rows and columns of C that belong to the equations to the system: the rows of the first
    // `rows` equations only, when given. 1, or 0 after the system's message.
    template <int N>
    int AddTo(CSparseSystem& system, const double (&C)[N][N], int rows = -1) {
        const int n = list_.Size();
        const int m = rows < 0 ? n : rows;
        PELLORA_ASSERT(m <= n, "the rows added are rows of the element's equations");
        matrix_.Resize(m, n);
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < n; ++j) matrix_.Set(i, j, C[rows_.At(i)][rows_.At(j)]);
        return system.AddElementMatrix(list_, matrix_);
    }

private:
    CDenseVector<int> list_;
    CDenseVector<int> rows_;
    CDenseMatrix matrix_;
    int largest_ = 0;
};
