#pragma once
// The branches of the per-step thermal set-up that belong to other modules: the climate surface (with
// ponding and the root uptake of vegetation below the node) and the thermosyphon and convective
// boundaries. Each of those modules installs its handler for the life of a run; a node that needs a
// handler that is not installed stops the set-up with a message.

class CSurfaceBoundaries {
public:
    virtual ~CSurfaceBoundaries() = default;
    // Sets up climate node `node` (index from 0) for the current step of a transient analysis: heat status
    // Prescribed with the surface temperature, water status and nodal flux (or ponded head) from the
    // surface balance, and the root uptake of the nodes below it. 1, or 0 after a message.
    virtual int SetUpClimateNode(int node) = 0;
    // The step's nodal heat flux of a thermosyphon node or of a convective pipe or surface node.
    virtual double ThermosyphonHeatFlux(int node) = 0;
    virtual double ConvectiveSurfaceHeatFlux(int node) = 0;
};

// The installed handlers, or nullptr.
CSurfaceBoundaries* CurrentSurfaceBoundaries();
// Installs handlers (nullptr removes them) and returns the ones they replace.
CSurfaceBoundaries* InstallSurfaceBoundaries(CSurfaceBoundaries* handlers);
