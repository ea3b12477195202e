#pragma once
// A page layout made from the model itself, for a model that has no page file of its own (or one that
// cannot be read): the unit its unit weight of water names, and the scale and origin that put its
// nodes on the page within a margin.

#include <span>

#include "drawing/PageSettings.h"

struct ModelPoint {
    float x;
    float y;
};

// The unit whose unit weight of water (62.4 feet, 9.807 metres, 0.03611 inches, 9.807e-6 millimetres)
// lies nearest; ties go to metres, then inches, then millimetres.
EngineeringUnit EngineeringUnitOfWaterUnitWeight(float unitWeight);

// Sets the engineering unit and one scale for both directions, the smallest 2-digit scale at which the
// rectangle fits the page inside its margin, and the origin that puts the rectangle's lower-left
// corner a round margin in from the page's lower-left corner. A rectangle without extent keeps the
// page's scale. Returns 1; -1 when the page mapping cannot be computed.
int FitPageToModel(PageSettings& settings, EngineeringUnit unit, double minimumX, double minimumY,
                   double maximumX, double maximumY);

// Resets the page font (and the sketch-text font with it); then, for a model with nodes, chooses the
// unit from the unit weight of water, turns the page to the model's shape and fits the page to the
// nodes. Returns 1; 0 when there are no nodes (only the font is reset); -1 when the page mapping
// cannot be computed.
int ApplyDefaultPageLayout(PageSettings& settings, float waterUnitWeight, std::span<const ModelPoint> nodes);
