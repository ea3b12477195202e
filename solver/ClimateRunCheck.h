#pragma once
// What a transient run with climate nodes or thermosyphons needs of the climate data set before it starts:
// a day for every day its time steps reach, and a value for every daily quantity it will use on those
// days; and the records of its surface boundaries.

// 1 when the run may start; 0 after a message naming the day (and the quantity) that is missing. A
// steady analysis and a model without climate nodes use no days and always pass.
int CheckClimateDaysForRun();

// 1 when the surface boundaries of a transient run can work: climate nodes have the climate data set's
// days, every thermosyphon and convective node has the record of the THERMOSYPHON or PIPESURFACE
// section that begins with its number, and thermosyphons have climate days for their air. A thermosyphon
// record with a heat-rate divisor of 0 is refused in any run. 0 after a message naming the node.
int CheckSurfaceBoundariesForRun();
