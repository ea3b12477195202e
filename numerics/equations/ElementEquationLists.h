#pragma once
// The equation numbers of every element's nodes, element after element: the list of element e is
// EquationList[ElementStarts[e]] up to EquationList[ElementStarts[e + 1]] (exclusive). ElementStarts
// has one entry per element plus a final one equal to the total length. In the water-heat system an
// element's list holds, for each occupied node slot whose node has equations, the water then the heat
// equation; in the gas system the gas equation of each such slot. The calculation thread builds the
// lists and owns them (it frees them with FreeStorage) until both systems are destroyed.

#include "numerics/equations/DenseVector.h"

struct ElementEquationLists {
    CDenseVector<int> ElementStarts;
    CDenseVector<int> EquationList;

    int ElementCount() const { return ElementStarts.Size() > 0 ? ElementStarts.Size() - 1 : 0; }
    void FreeStorage() {
        ElementStarts.FreeStorage();
        EquationList.FreeStorage();
    }
};
