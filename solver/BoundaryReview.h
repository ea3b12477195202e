#pragma once
// The review of the boundary nodes that may change their condition between passes (a seepage face):
// a flux node that fills with water becomes a head node at zero pressure, and a head node through
// which water would enter becomes a flux node again.

#include "solver/ReviewResult.h"

// Reviews every node with the review flag. Switched when a node was switched, NoneSwitched when none was
// (or no node is reviewed), Failed when the nodal fluxes could not be computed (after their message).
[[nodiscard]] ReviewResult ReviewBoundaryConditions();
