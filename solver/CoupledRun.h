#pragma once
// What a run coupled with a partner adds to the start, the calculation thread and the finish of every
// run (AnalysisStart.h): the stress partner's mutex, KEY block and data file, or the transport partner's
// blocks, events and data file; the driver of the transport-coupled run; and the partner's release at
// the end.

// The partner set-up of a start, after the data file was read again. For a stress-coupled run the
// partner's mutex, KEY block and data file (StressLink.h); for a transport-coupled run the shared
// blocks and events made afresh and the partner's data file (TransportLink.h); any run first closes
// blocks an earlier transport-coupled run left. 1, or 0 after the failing step's message.
[[nodiscard]] int PrepareCoupledStart();

// The material functions of the run: for a stress-coupled run after forgetting the partner's data
// blocks. 1, or 0 after a message.
[[nodiscard]] int PrepareRunFunctions();

// The driver of a coupled analysis type: the transport-coupled loop, or nothing (0) for the
// stress-coupled run, whose flow the partner computes.
[[nodiscard]] int RunCoupledDriver(int analysisType);

// At the end of the calculation thread: a transport partner that may be waiting learns that a run
// that did not succeed has ended.
void ReleaseCoupledPartner(int result);

// At the finish of a run: a stress partner is told 890 when the run ended without success and it did
// not ask for a quiet stop, then its mutex and KEY block are let go.
void FinishCoupledRun(int result);
