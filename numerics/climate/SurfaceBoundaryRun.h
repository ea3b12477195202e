#pragma once
// The surface boundaries of one run: the climate surface of each climate node with its ponding and the
// root uptake of its plants, and the thermosyphon and convective nodes. A run makes one, installed as the
// thermal set-up's handlers for its life; it keeps what the run learns once (the root columns) and the
// log of failed temperature searches.

#include "numerics/boundary/SurfaceBoundaries.h"
#include "numerics/climate/RootSearchLog.h"
#include "numerics/vegetation/RootUptake.h"

class CSurfaceBoundaryRun : public CSurfaceBoundaries {
public:
    // Installs itself, and puts back the handlers it replaced when it ends.
    CSurfaceBoundaryRun();
    ~CSurfaceBoundaryRun() override;
    CSurfaceBoundaryRun(const CSurfaceBoundaryRun&) = delete;
    CSurfaceBoundaryRun& operator=(const CSurfaceBoundaryRun&) = delete;

    // The climate node's temperature is prescribed at the surface temperature and its water takes the
    // surface's net flux over its contributing length. With the runoff option, a node whose surface is
    // under water (pressure not below 0) is held at the level of the pond over its catchment, or at its
    // own elevation when the routing has given it no pond (or one below it). Then the plants take their
    // water from the root zone below. 1, or 0 after a message.
    int SetUpClimateNode(int node) override;
    double ThermosyphonHeatFlux(int node) override;
    double ConvectiveSurfaceHeatFlux(int node) override;

private:
    CRootSearchLog log_;
    CRootUptakeRun roots_;
    CSurfaceBoundaries* previous_ = nullptr;
};
