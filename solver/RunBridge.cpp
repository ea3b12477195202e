/*
 * Keeps the two installed bridges in mutex-guarded slots and forwards messages to the windows
 * through them. A sender copies the slot's shared pointer under the lock, releases the lock, then
 * sends or posts on its copy; an empty slot drops the message. A separate atomic flag, set by
 * RequestGraphRedraw and cleared by TakeGraphRedrawRequest, merges redraw requests.
 */
#include "solver/RunBridge.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex g_mutex;  // guards the two pointers only; never held across a send
std::shared_ptr<pellora::UiBridge> g_runDialog;
std::shared_ptr<pellora::UiBridge> g_mainWindow;
std::atomic<bool> g_redrawWaiting{false};

std::shared_ptr<pellora::UiBridge> Exchange(std::shared_ptr<pellora::UiBridge>& slot,
                                            std::shared_ptr<pellora::UiBridge> bridge) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // After the swap the parameter holds the old bridge, which goes to the caller, so no bridge is
    // destroyed under the lock.
    slot.swap(bridge);
    return bridge;
}

std::shared_ptr<pellora::UiBridge> Current(const std::shared_ptr<pellora::UiBridge>& slot) {
    std::lock_guard<std::mutex> lock(g_mutex);
    return slot;
}

}  // namespace

std::shared_ptr<pellora::UiBridge> InstallRunDialogBridge(std::shared_ptr<pellora::UiBridge> bridge) {
    return Exchange(g_runDialog, std::move(bridge));
}

std::shared_ptr<pellora::UiBridge> InstallMainWindowBridge(std::shared_ptr<pellora::UiBridge> bridge) {
    // A request posted to the bridge replaced may never be handled: the new window starts clean.
    g_redrawWaiting = false;
    return Exchange(g_mainWindow, std::move(bridge));
}

std::shared_ptr<pellora::UiBridge> BorrowedBridge(pellora::UiBridge& bridge) {
    // The deleter does nothing: dropping the last reference leaves the caller's object alone.
    return std::shared_ptr<pellora::UiBridge>(&bridge, [](pellora::UiBridge*) {});
}

void SendRunDialog(int command, long long value, const std::string& text) {
    if (std::shared_ptr<pellora::UiBridge> bridge = Current(g_runDialog)) bridge->Send(command, value, text);
}

void PostRunDialog(int command, long long value) {
    if (std::shared_ptr<pellora::UiBridge> bridge = Current(g_runDialog)) bridge->Post(command, value);
}

void SendIterationLine(const std::string& text) {
    SendRunDialog(kAppendIterationLineCommand, 0, text);
}

void RequestGraphRedraw() {
    std::shared_ptr<pellora::UiBridge> bridge = Current(g_mainWindow);
    // The bridge is tested first, so without one the flag stays false and a later request can
    // still post.
    if (!bridge || g_redrawWaiting.exchange(true)) return;
    bridge->Post(kCalcThreadRedrawGraph, 0);
}

bool TakeGraphRedrawRequest() {
    return g_redrawWaiting.exchange(false);
}

void PostRunFinished(int result) {
    if (std::shared_ptr<pellora::UiBridge> bridge = Current(g_mainWindow)) bridge->Post(kCalcThreadFinished, result);
}
