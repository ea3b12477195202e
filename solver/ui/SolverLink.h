#pragma once
// The solver's side of the program link. While a run is in progress the requests that would change
// the model (the main window's commands, "Open file message", a path by copy-data) are held and
// handed on, in the order they came, once the run has ended.

#include "solver/ui/SolverApplication.h"

// 1 when it took the message (held for after the run), else 0. With no run in progress it first
// hands on the held messages.
int DeferLinkMessage(const SolverMessage& message);

// The link messages of the model-definition program and the solver's own "Open file message":
// 3 for those handled with an answer, else 0.
long long HandleLinkMessage(const SolverMessage& message);

// How many messages are held.
int HeldLinkMessageCount();

// Codes of the stress partner's "ZELMAR_FLUX coupling" (wParam).
enum StressLinkCode : int {
    kStressStartRun = 801,
    kStressSetHalt = 805,
    kStressAcknowledge = 847,
    kStressStartAtStep = 882,
    kStressResumeOrPause = 883,  // lParam 0 pauses the calculation thread, any other value resumes it
    kStressStopQuietly = 892,
};

// The stress partner's codes: 1 when acted on, else 0. A pause is cooperative: the calculation
// thread waits at its next poll of the computing flag, never while it holds a lock or waits for a
// window.
long long HandleStressLinkMessage(long long code, long long lParam);
