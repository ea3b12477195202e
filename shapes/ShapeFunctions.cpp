/*
 * Evaluates the functions at one point in an order that matters: the corner functions are set
 * first as if no mid-side node existed, then each present mid-side function is computed and half
 * of it taken off each of its two corners. A mid-side entry is not altered afterwards, so the
 * corrections are independent of one another and the functions still sum to 1.
 */
#include "shapes/ShapeFunctions.h"

namespace {

bool Present(const int nodes[8], int slot) { return nodes[slot - 1] > 0; }

// A mid-side function takes half of itself from the corners at the ends of its side.
void TakeFromCorners(double N[8], int midSlot, int cornerA, int cornerB) {
    // At r = 0, s = 1 of a quadrilateral, corners 1 and 2 start at 0.5 and slot 5 is 1, so both
    // corners drop to 0, as they must at another node.
    N[cornerA - 1] -= 0.5 * N[midSlot - 1];
    N[cornerB - 1] -= 0.5 * N[midSlot - 1];
}

}  // namespace

void ComputeShapeFunctions(double N[8], double r, double s, const int nodes[8]) {
    for (int k = 0; k < 8; ++k) N[k] = 0.0;

    if (Present(nodes, 4)) {
        N[0] = 0.25 * (1.0 + r) * (1.0 + s);
        N[1] = 0.25 * (1.0 - r) * (1.0 + s);
        N[2] = 0.25 * (1.0 - r) * (1.0 - s);
        N[3] = 0.25 * (1.0 + r) * (1.0 - s);
        if (Present(nodes, 5)) {
            N[4] = 0.5 * (1.0 - r * r) * (1.0 + s);
            TakeFromCorners(N, 5, 1, 2);
        }
        if (Present(nodes, 6)) {
            N[5] = 0.5 * (1.0 - r) * (1.0 - s * s);
            TakeFromCorners(N, 6, 2, 3);
        }
        if (Present(nodes, 7)) {
            N[6] = 0.5 * (1.0 - r * r) * (1.0 - s);
            TakeFromCorners(N, 7, 3, 4);
        }
        if (Present(nodes, 8)) {
            N[7] = 0.5 * (1.0 + r) * (1.0 - s * s);
            TakeFromCorners(N, 8, 4, 1);
        }
        return;
    }

    if (Present(nodes, 3)) {
        const double L = 1.0 - r - s;
        N[0] = L;
        N[1] = r;
        N[2] = s;
        if (Present(nodes, 5)) {
            N[4] = 4.0 * r * L;
            TakeFromCorners(N, 5, 1, 2);
        }
        if (Present(nodes, 6)) {
            N[5] = 4.0 * r * s;
            TakeFromCorners(N, 6, 2, 3);
        }
        if (Present(nodes, 7)) {
            N[6] = 4.0 * s * L;
            TakeFromCorners(N, 7, 3, 1);
        }
        return;
    }

    N[0] = 0.5 * (1.0 + r);
    N[1] = 0.5 * (1.0 - r);
    if (Present(nodes, 5)) {
        N[4] = 1.0 - r * r;
        TakeFromCorners(N, 5, 1, 2);
    }
}
