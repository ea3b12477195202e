/*
 * Fills the local derivative table for a quadrilateral, triangle or line, chosen from the occupied
 * slots. Corner derivatives are written first, then each mid-side node present adds its own and
 * corrects the two corners of its side. That order matters because SetSlot overwrites while
 * TakeFromCorners subtracts.
 */
#include "numerics/elements/ShapeDerivatives.h"

namespace {

bool Present(const int nodes[8], int slot) { return nodes[slot - 1] > 0; }

// Half of a mid-side derivative comes off each corner of its side, as in the function values.
void TakeFromCorners(double D[2][8], int midSlot, int cornerA, int cornerB) {
    for (int row = 0; row < 2; ++row) {
        D[row][cornerA - 1] -= 0.5 * D[row][midSlot - 1];
        D[row][cornerB - 1] -= 0.5 * D[row][midSlot - 1];
    }
}

void SetSlot(double D[2][8], int slot, double dr, double ds) {
    D[0][slot - 1] = dr;
    D[1][slot - 1] = ds;
}

}  // namespace

void ComputeShapeDerivatives(double D[2][8], double r, double s, const int nodes[8]) {
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 8; ++k) D[row][k] = 0.0;

    // Slot 4 has to be tested before slot 3, since a quadrilateral fills both and would otherwise
    // be handled as a triangle.
    if (Present(nodes, 4)) {
        SetSlot(D, 1, 0.25 * (1.0 + s), 0.25 * (1.0 + r));
        SetSlot(D, 2, -0.25 * (1.0 + s), 0.25 * (1.0 - r));
        SetSlot(D, 3, -0.25 * (1.0 - s), -0.25 * (1.0 - r));
        SetSlot(D, 4, 0.25 * (1.0 - s), -0.25 * (1.0 + r));
        if (Present(nodes, 5)) {
            SetSlot(D, 5, -r * (1.0 + s), 0.5 * (1.0 - r * r));
            // At r = 0.5, s = 0 slot 5 has dr = -0.5, which moves corner 1 from 0.25 to 0.5 and
            // corner 2 from -0.25 to 0; the three still sum to 0.
            TakeFromCorners(D, 5, 1, 2);
        }
        if (Present(nodes, 6)) {
            SetSlot(D, 6, -0.5 * (1.0 - s * s), -s * (1.0 - r));
            TakeFromCorners(D, 6, 2, 3);
        }
        if (Present(nodes, 7)) {
            SetSlot(D, 7, -r * (1.0 - s), -0.5 * (1.0 - r * r));
            TakeFromCorners(D, 7, 3, 4);
        }
        if (Present(nodes, 8)) {
            SetSlot(D, 8, 0.5 * (1.0 - s * s), -s * (1.0 + r));
            TakeFromCorners(D, 8, 4, 1);
        }
        return;
    }

    if (Present(nodes, 3)) {
        SetSlot(D, 1, -1.0, -1.0);
        SetSlot(D, 2, 1.0, 0.0);
        SetSlot(D, 3, 0.0, 1.0);
        if (Present(nodes, 5)) {
            SetSlot(D, 5, 4.0 - 8.0 * r - 4.0 * s, -4.0 * r);
            TakeFromCorners(D, 5, 1, 2);
        }
        if (Present(nodes, 6)) {
            SetSlot(D, 6, 4.0 * s, 4.0 * r);
            TakeFromCorners(D, 6, 2, 3);
        }
        if (Present(nodes, 7)) {
            SetSlot(D, 7, -4.0 * s, 4.0 - 4.0 * r - 8.0 * s);
            // Slot 7 closes the triangle between corners 3 and 1, unlike the quadrilateral, where
            // it lies between 3 and 4.
            TakeFromCorners(D, 7, 3, 1);
        }
        return;
    }

    // Slots 1 and 2 are filled without a presence test. With a middle node at r = 0.5, slot 5 gets
    // -1, corner 1 becomes 1 and corner 2 becomes 0.
    D[0][0] = 0.5;
    D[0][1] = -0.5;
    if (Present(nodes, 5)) {
        D[0][4] = -2.0 * r;
        D[0][0] -= 0.5 * D[0][4];
        D[0][1] -= 0.5 * D[0][4];
    }
}
