#pragma once
// The model-definition program's handler of the link messages that reach its main frame. The frame
// calls it first for every message and then does its default processing.

#include "platform/core/MessageSink.h"

// A peer's start-up message links its proxy to the endpoint in wParam; the solver's news of a finished
// run makes the results program save its changes, reload and reopen the current data file.
// Returns 0 always.
long long DispatchLinkMessage(pellora::OwnerId frame, unsigned message, long long wParam, long long lParam);
