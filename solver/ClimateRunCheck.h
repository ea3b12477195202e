#pragma once
// What a transient run with climate nodes needs of the climate data set before it starts: a day for every
// day its time steps reach, and a value for every daily quantity it will use on those days.

// 1 when the run may start; 0 after a message naming the day (and the quantity) that is missing. A
// steady analysis and a model without climate nodes use no days and always pass.
int CheckClimateDaysForRun();
