/*
 * Compares the free width on both sides of the partner, moves the partner only when the wider side
 * is too narrow, and sets the solver against the partner's edge as moved.
 */
#include "solver/PartnerPlacement.h"

#include <algorithm>

PartnerPlacement PlaceBesidePartner(int screenWidth, int width, const ScreenRect& partner) {
    PartnerPlacement placement;
    ScreenRect moved = partner;
    const int partnerWidth = partner.Width();
    auto moveTo = [&](int left) {
        placement.movePartner = true;
        placement.partnerLeft = left;
        moved.left = left;
        moved.right = left + partnerWidth;
    };
    if (partner.left > screenWidth - partner.right) {
        // More room on the left.
        if (partner.left < width) moveTo(std::min(width, screenWidth - partnerWidth));
        placement.x = moved.left - width;
    } else {
        // Screen 1920, solver 800, partner 100 to 1200: 720 is free, so the partner moves to 20
        // and x becomes 1120.
        if (screenWidth - partner.right < width) moveTo(std::max(0, screenWidth - partnerWidth - width));
        placement.x = moved.right;
    }
    placement.y = moved.top;
    return placement;
}
