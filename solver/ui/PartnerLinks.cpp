/*
 * Answers the transport partner's codes and sets up or ends the links that the loaded analysis
 * type calls for. Requests that start a run or move its start step are turned down while one is in
 * progress, and a close request stops the run first. Opening a link begins by ending what the
 * previous data file left behind, so it can be repeated for each new file.
 */
#include "solver/ui/PartnerLinks.h"

#include "numerics/properties/SoilModel.h"
#include "platform/core/LinkTransport.h"
#include "platform/qt/Dialog.h"
#include "platform/qt/Frame.h"
#include "solver/AnalysisStart.h"
#include "solver/InitialConditionNames.h"
#include "solver/SolverModelStore.h"
#include "solver/StressLink.h"
#include "solver/TransportLink.h"
#include "solver/ui/RunDialog.h"
#include "solver/ui/SolverApplication.h"

namespace {

bool IsDensityDependent() {
    return SolverStore().analysis.analysisType == static_cast<int>(AnalysisType::DensityDependent);
}

// Gives 0 while the application has no endpoint.
unsigned long long MainWindowNumber() {
    const SolverApplication& app = TheSolverApplication();
    return app.endpoint ? static_cast<unsigned long long>(app.endpoint->Id()) : 0;
}

// A zero answer means either that a run is already going or that the start failed. Only a failed
// start is finished here, and the held messages are then asked to be replayed.
long long StartForPartner() {
    if (IsRunInProgress()) return 0;
    const int started = StartAnalysis(kTransportStartCommand);
    if (started == 0) {
        FinishAnalysis(0);
        PostSolverMessage(SolverMessage{kReplayHeldMessage, 0, 0, {}});
    }
    return started;
}

long long CloseForPartner() {
    SolverApplication& app = TheSolverApplication();
    if (!app.mainWindow) return 1;
    // The calculation thread may be using the blocks or waiting for this very partner: it is stopped
    // and waited for before the window, and with it the blocks, goes.
    StopRunAndWait();
    app.mainWindow->close();
    return 1;
}

}  // namespace

unsigned TransportLinkMessageId() {
    return NamedSolverMessageId("ZkrXkpMsg");
}

long long HandleTransportLinkMessage(long long code, long long lParam) {
    switch (code) {
        case kTransportQueryDensityDependent:
            return IsDensityDependent() ? 1 : 0;
        case kTransportStart:
            return StartForPartner();
        case kTransportClose:
            return CloseForPartner();
        case kTransportSetStartStep:
            // The step must not change under a running calculation, so the partner gets 0 then.
            return IsRunInProgress() ? 0 : SetStartStep(static_cast<int>(lParam));
        case kTransportQueryDataLoaded:
            return IsDataFileLoaded() ? 1 : 0;
        default:
            return 0;
    }
}

int OpenPartnerLink() {
    pellora::Dialog* dialog = TheSolverApplication().runDialog;
    // Stopped first, so a new file of another analysis type does not inherit the keep-alive.
    if (dialog) dialog->stopTimer(kStressKeepAliveTimer);
    if (SolverStore().analysis.analysisType == static_cast<int>(AnalysisType::Consolidation) && dialog)
        dialog->setTimer(kStressKeepAliveTimer, kStressKeepAliveMs,
                         [](pellora::Dialog&, int) { NotifyStressPartner(kStressKeepAliveCode, 0); });
    if (!IsDensityDependent()) return 1;
    // Old blocks go before new ones are made, and the partner's data file is read only if making
    // them succeeded.
    CloseTransportSharedMemory();
    return CreateTransportSharedMemory(MainWindowNumber()) && ReadTransportDataFile();
}

// The timer stops before the stress coupling is released, so no keep-alive is sent to a partner
// already let go.
void ClosePartnerLinks() {
    if (pellora::Dialog* dialog = TheSolverApplication().runDialog) dialog->stopTimer(kStressKeepAliveTimer);
    CloseTransportSharedMemory();
    ReleaseStressCoupling();
    ClosePartnerBlocks();
}
