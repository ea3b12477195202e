#pragma once
// Verification of the model before it is solved: a fixed sequence of checks over the model tables
// that reports problems as progress lines (model/VerifyProgress.h) and repairs what it can on the way
// (element orientation, integration orders, mid-side nodes shared by neighbours, mid-side nodes off
// their side, triangles marked infinite). Errors are counted in VerifyErrorCount; correction lines
// and warnings of precision or time-step length are not. The model is marked modified.

#include "model/VerifyProgress.h"

// Runs every check; the last line is "Verification completed -- N error(s) found.". Returns 1 when
// every check ran to its end (errors found do not make it fail; the caller reads VerifyErrorCount);
// 0 when a stop was noticed or work memory ran out (after "Not enough memory available.").
int VerifyModel(VerifyListener* dialog);

// The climate check alone: missing climate values, time steps that must start each day on a day
// boundary, time steps too long for the climate distribution, too few climate days, and vegetation
// switched on without vegetation conditions. Runs only the vegetation check when no node uses the
// climate data set. 0 only when a stop was noticed.
int VerifyClimateData(VerifyListener* dialog);
