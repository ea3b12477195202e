#pragma once
// The review of the boundary nodes that may change their condition between passes (a seepage face):
// a flux node that fills with water becomes a head node at zero pressure, and a head node through
// which water would enter becomes a flux node again.

// Reviews every node with the review flag. 1 when a node was switched, 0 when none was (or no node is
// reviewed), -1 when the nodal fluxes could not be computed.
int ReviewBoundaryConditions();
