#pragma once
// What the definition view paints on its page, between the page frame and the grid points.

#include "platform/core/DeviceContext.h"

// Paints the model into `paint` (view coordinates) of a screen pass: the model drawing.
void PaintDefinitionPage(pellora::DeviceContext& dc, const pellora::PageRect& paint);
