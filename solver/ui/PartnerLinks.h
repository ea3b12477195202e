#pragma once
// The main window's side of the partner links: the transport partner's "ZkrXkpMsg" codes, the transport
// link of a density-dependent data file handed over by command 120, and the end of every partner link
// when the program closes. A calculation thread waiting for a partner is always let go first: Stop, the
// partner's close request and closing the program clear the computing flag, which ends the wait.

#include "resources/solve/SolveIds.h"

// The transport partner's codes (wParam of "ZkrXkpMsg").
enum TransportLinkCode : int {
    kTransportQueryDensityDependent = 101,  // 1 when the loaded data file is density-dependent
    kTransportStart = 102,                  // start the run: StartAnalysis's result
    kTransportClose = 103,                  // close the program: 1
    kTransportSetStartStep = 104,           // SetStartStep (lParam)
    kTransportQueryDataLoaded = 105,        // 1 when a data file has been loaded
};

// The registered id of "ZkrXkpMsg".
unsigned TransportLinkMessageId();

// The answer to a transport partner's code; 0 for codes it does not know. A close stops a run in
// progress and waits for its thread before the window goes, so nothing of the run outlives the blocks.
long long HandleTransportLinkMessage(long long code, long long lParam);

// After command 120 has read a data file: a density-dependent one gets its shared blocks and events
// named after the main window, and its partner data file is read; a stress-coupled one starts the
// keep-alive the stress partner hears every minute. 1, or 0 after the failing step's message (the
// caller then resets the program).
[[nodiscard]] int OpenPartnerLink();

// The run dialog's timer that sends the stress partner its keep-alive (code 848) every minute.
inline constexpr int kStressKeepAliveTimer = ID_STRESS_KEEP_ALIVE_TIMER;
inline constexpr int kStressKeepAliveMs = 60000;
inline constexpr int kStressKeepAliveCode = 848;

// When the program closes: the run already stopped and waited for, the transport blocks and events
// and the stress partner's objects are let go.
void ClosePartnerLinks();
