#include "solver/RunBridge.h"

#include <atomic>

namespace {

std::atomic<pellora::UiBridge*> g_runDialog{nullptr};
std::atomic<pellora::UiBridge*> g_mainWindow{nullptr};

}  // namespace

pellora::UiBridge* InstallRunDialogBridge(pellora::UiBridge* bridge) {
    return g_runDialog.exchange(bridge);
}

pellora::UiBridge* InstallMainWindowBridge(pellora::UiBridge* bridge) {
    return g_mainWindow.exchange(bridge);
}

void SendRunDialog(int command, long long value, const std::string& text) {
    if (pellora::UiBridge* bridge = g_runDialog.load()) bridge->Send(command, value, text);
}

void PostRunDialog(int command, long long value) {
    if (pellora::UiBridge* bridge = g_runDialog.load()) bridge->Post(command, value);
}

void SendIterationLine(const std::string& text) {
    SendRunDialog(kAppendIterationLineCommand, 0, text);
}

void SendRedrawGraph() {
    if (pellora::UiBridge* bridge = g_mainWindow.load()) bridge->Send(kCalcThreadRedrawGraph, 0);
}

void PostRunFinished(int result) {
    if (pellora::UiBridge* bridge = g_mainWindow.load()) bridge->Post(kCalcThreadFinished, result);
}
