#pragma once
// The phase-change search. After an iteration of a transient step has converged, the points whose
// temperature has crossed the phase-change temperature since the previous step and that carry no marker
// yet are marked, at most GaussRegionsPerIteration per direction per search: the warmest thawing points
// Thawed and the coldest freezing points Frozen (of equal temperatures the point found first). The latent
// heat of a point enters the heat equation only once it is marked, or once a search finds nothing left to
// mark; that search sets PhaseChangeSearchState to Completed and sends "Phase change search completed." to
// the run dialog once per step.

// 1 when the search ran; 0 when the user stopped the run during it (no message) or a list could not grow
// or the tables are not ready (after a message). No marker changes on a 0.
[[nodiscard]] int SearchPhaseChange();
