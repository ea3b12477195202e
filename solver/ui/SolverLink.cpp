/*
 * Holds back requests that would disturb a running calculation and carries out those of the linked
 * programs. SolverWindowProc passes its messages through DeferLinkMessage first; what that does
 * not take goes on to the handlers here or to the window's own. The held messages sit in a queue
 * in the application object, which is emptied by the first message to come through after the run.
 */
#include "solver/ui/SolverLink.h"

#include <atomic>
#include <deque>

#include "solver/RunBridge.h"
#include "solver/RunState.h"
#include "solver/SolverModelStore.h"
#include "solver/ui/RunDialog.h"
#include "solver/ui/SolverApplication.h"

int HeldLinkMessageCount() {
    return static_cast<int>(TheSolverApplication().heldLinkMessages.size());
}

// The two halves work on the same queue: during a run messages are added at the back, otherwise
// they are taken from the front before the new message is handled, which keeps the order of
// arrival.
int DeferLinkMessage(const SolverMessage& message) {
    if (IsRunInProgress()) {
        if (message.message == kCommandMessage || message.message == SolverMessageId(kOpenFileMessageText)) {
            TheSolverApplication().heldLinkMessages.push_back(message);
            return 1;
        }
        if (message.message == pellora::WM_COPYDATA) {
            // Stored in the form of an open request that carries the path itself, so the store's
            // pathToOpen is left alone until the message is handed on.
            TheSolverApplication().heldLinkMessages.push_back(
                SolverMessage{SolverMessageId(kOpenFileMessageText), message.wParam, 0, message.text});
            return 1;
        }
        return 0;
    }
    // Handling a held message can bring SolverWindowProc back here. The flag makes that inner call
    // return 0 at once, so the message is handled instead of starting a second loop on the queue.
    if (TheSolverApplication().replayingHeldMessages) return 0;
    TheSolverApplication().replayingHeldMessages = true;
    // A message handed on may start a run; the rest then stay queued until that run is over.
    while (!TheSolverApplication().heldLinkMessages.empty() && !IsRunInProgress()) {
        SolverMessage held = std::move(TheSolverApplication().heldLinkMessages.front());
        TheSolverApplication().heldLinkMessages.pop_front();
        SendSolverMessage(held);
    }
    TheSolverApplication().replayingHeldMessages = false;
    return 0;
}

long long HandleLinkMessage(const SolverMessage& message) {
    const unsigned id = message.message;
    if (id == 0) return 0;
    if (id == SolverMessageId(kClosedMessageText)) {
        PostSolverCommand(kExitRequestCommand, 0);
        return 3;
    }
    if (id == SolverMessageId(kNewFileMessageText)) {
        SendSolverCommand(kNewCommand);
        return 3;
    }
    if (id == SolverMessageId(kOpenFileMessageText)) {
        SolverStore().pathToOpen = message.text;
        PostSolverCommand(kOpenAndReadCommand, 0);
        return 3;
    }
    if (id == SolverMessageId(kResolveMessageText)) {
        // A request to solve is not among the messages held during a run, so one that comes then
        // is dropped.
        if (!IsRunInProgress()) PostRunDialogCommand(kStartCommand);
        return 0;
    }
    if (id == SolverMessageId(kSavedMessageText)) {
        // Opens again the path stored last, so that the saved contents replace the model in
        // memory.
        PostSolverMessage(
            SolverMessage{SolverMessageId(kOpenFileMessageText), 0, 0, SolverStore().pathToOpen});
        return 3;
    }
    return 0;
}

long long HandleStressLinkMessage(long long code, long long lParam) {
    switch (code) {
        case kStressStartRun:
            SendRunDialogCommand(kCoupledStartDialogCommand, 1);
            return 1;
        case kStressSetHalt:
            SolverRun().halt = static_cast<int>(lParam);
            return 1;
        case kStressAcknowledge:
            return 1;
        case kStressResumeOrPause:
            SetRunPaused(lParam == 0);
            return 1;
        case kStressStopQuietly:
            // Set ahead of the Stop command, so the flag is already up when the stop is carried
            // out.
            std::atomic_ref<int>(SolverStore().quiet).store(1);
            SendRunDialogCommand(kStopCommand);
            return 1;
        case kStressStartAtStep:
            // The partner's step replaces whatever initial conditions were chosen here.
            SolverStore().solveInfo.initialConditionChoice = 0;
            // StartTimeCommand's answer decides the result: in a coupled consolidation run whose
            // start step is already 5, a request for step 5 answers 0.
            return SendSolverCommand(kStartTimeCommand, lParam) != 0 ? 1 : 0;
        default:
            return 0;
    }
}
