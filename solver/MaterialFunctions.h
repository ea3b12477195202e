#pragma once
// Before a run the functions of the data file become curves the solver can evaluate quickly: points in
// ascending x, conductivity on a log10 scale, a fitted slope at every point, and for water-content
// functions the suction where the Fredlund-Xing slope stops being constant. Then each node is given its
// equation status: no equation outside the active elements, prescribed where a value is fixed.

// Checks the materials the active elements use, prepares the conductivity, water-content, modifier and
// boundary functions, and allocates and marks the node statuses and equation numbers. 1, or 0 after
// its messages (the functions prepared so far stay prepared; the caller re-reads the file).
int PrepareMaterialFunctions();

// Prepares the conductivity functions alone: y becomes log10 K and the slopes are fitted. Apply it once
// per read of the data file. 1, or 0 after its messages.
int PrepareConductivityFunctions();

// Sets every node's water, heat and gas status: NoEquation outside the active elements, Prescribed for
// a head, temperature or concentration boundary, Free otherwise. Returns 1.
int MarkActiveNodes();
