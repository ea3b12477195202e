/*
 * Runs a data file to its end without windows by putting one bridge in place of both the run
 * dialog and the main window. Lines sent by the run go to the stream, while the posted finish
 * message wakes the caller blocked in WaitForFinish. The previous bridges are put back afterwards.
 */
#include "solver/HeadlessRun.h"

#include "solver/AnalysisStart.h"
#include "solver/RunBridge.h"
#include "solver/SolverModelStore.h"

CHeadlessRunBridge::CHeadlessRunBridge(std::ostream& out) : out_(out) {}

long long CHeadlessRunBridge::Send(const pellora::UiMessage& message) {
    switch (message.command) {
        case kAppendIterationLineCommand:
        case kAppendStepLineCommand:
        case kAppendBalanceLineCommand: {
            std::lock_guard<std::mutex> lock(mutex_);
            out_ << message.text << '\n';
            out_.flush();
        }
            // Called with the mutex already released, so a callback that uses this bridge again
            // cannot deadlock on it.
            if (onLine) onLine(message.command, message.text);
            return 1;
        default:
            return 0;
    }
}

void CHeadlessRunBridge::Post(const pellora::UiMessage& message) {
    if (message.command != kCalcThreadFinished) return;
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
    result_ = static_cast<int>(message.value);
    finished_.notify_all();
}

int CHeadlessRunBridge::WaitForFinish() {
    std::unique_lock<std::mutex> lock(mutex_);
    // The flag also covers a finish posted before the wait began; clearing it readies the bridge
    // for another run.
    finished_.wait(lock, [this] { return done_; });
    done_ = false;
    return result_;
}

int RunDataFileHeadless(const std::string& path, CHeadlessRunBridge& bridge) {
    std::shared_ptr<pellora::UiBridge> dialog = InstallRunDialogBridge(BorrowedBridge(bridge));
    std::shared_ptr<pellora::UiBridge> window = InstallMainWindowBridge(BorrowedBridge(bridge));
    SolverStore().currentDataFile = path;
    int result = 0;
    if (StartAnalysis(kStartButtonCommand)) {
        result = bridge.WaitForFinish();
        WaitForCalculationThread();
    }
    FinishAnalysis(result);
    InstallMainWindowBridge(window);
    InstallRunDialogBridge(dialog);
    return result;
}
