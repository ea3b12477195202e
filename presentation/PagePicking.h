#pragma once
// Picking a straight piece (a contour segment, a flux-section segment, a flow-path segment) near a
// click on the page: the foot of the perpendicular from the click onto the piece's line, counted only
// within the piece's x and y ranges, and its squared distance from the click with the foot cut to
// whole page units. A piece farther than 20 page units (2 mm of the zoomed page) is not picked.

#include "platform/core/DeviceContext.h"

constexpr long long kPickSquaredDistance = 400;
constexpr long long kNoPieceDistance = 2000000000;

// The foot F of the perpendicular from p onto the line a-b (vertical and horizontal lines exactly);
// false when F lies outside the x or y range of the piece (ends included).
bool FootOnPagePiece(pellora::PagePoint p, pellora::PagePoint a, pellora::PagePoint b, double& fx, double& fy);

// The squared distance from p to the foot cut to whole units.
long long SquaredDistanceToFoot(pellora::PagePoint p, double fx, double fy);

// Keeps the nearest candidate: a later one replaces the best only when strictly nearer.
struct NearestPiece {
    long long distance = kNoPieceDistance;
    int first = -1, second = -1;  // e.g. level and segment, or section and segment
    double fx = 0.0, fy = 0.0;

    // Offers the piece a-b for the click p under the numbers (first, second).
    void Offer(pellora::PagePoint p, pellora::PagePoint a, pellora::PagePoint b, int firstIndex, int secondIndex);
    // Whether a piece was found within the pick distance.
    bool Found() const { return first >= 0 && distance <= kPickSquaredDistance; }
};
