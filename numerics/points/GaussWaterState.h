#pragma once
// Recomputing the water state of every integration point outside the element matrices.

// The end of a steady-state analysis: theta and m_w of every point from the pressure in water block 1
// (m_w at least m_v, or 1e-25 when m_v is 0); 0 at points of elements without a conductivity or a
// water-content function. 1, or 0 after a message when the model cannot be read.
[[nodiscard]] int UpdateGaussWaterContent();

// The transport-coupled analysis, after each step: theta and m_w (EvaluateGaussWaterContent) and K at the
// current pressure (without limiting, frozen-soil reduction or anisotropy) of every point; 0 at points of
// inactive elements. 1; 0 after one message when an active element has no water-content function or the
// model cannot be read (the run then stops).
[[nodiscard]] int RefreshGaussWaterState();

// theta at the current pressure and m_w at the mean pressure of the step (at least 1e-25) into water
// blocks 2 and 3; returns gamma_w x m_w, or -1 after message 1156 when the material has no water-content
// function (or after a message when the point cannot be read).
double EvaluateGaussWaterContent(const double N[8], long element, int point);
