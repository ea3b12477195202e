#include "editor/ui/DefineLink.h"

#include <QSocketNotifier>

#include <memory>

#include "drawing/PageFileReader.h"
#include "editor/ui/DefineFiles.h"
#include "editor/ui/DefineFrame.h"
#include "framework/DefProcessProxy.h"
#include "framework/DefineLinkHost.h"
#include "framework/DispatchLinkMessage.h"
#include "framework/LaunchPeerProgram.h"
#include "framework/RunningProgram.h"
#include "model/ModelStore.h"
#include "model/VerifySortCommand.h"
#include "platform/core/LinkEndpoint.h"

namespace {

class ModelLinkHost : public DefineLinkHost {
public:
    std::string CurrentDataFilePath() override { return Model().dataFilePath; }
    bool ReloadSketchObjects(const std::string& dataFilePath) override {
        const bool read = ::ReloadSketchObjects(dataFilePath) == 1;
        if (CMainFrame* frame = TheDefineFrame())
            if (frame->View()) frame->View()->update();
        return read;
    }
};

std::unique_ptr<pellora::LinkEndpoint> g_endpoint;
QSocketNotifier* g_notifier = nullptr;

// A model with changes is saved first; false when the user cancels or the save fails.
bool SavedForPeer() {
    return !Model().modified || SaveIfModified() != 0;
}

}  // namespace

bool OpenDefineLink() {
    InstallDefineLinkHost(std::make_shared<ModelLinkHost>());
    g_endpoint = pellora::LinkEndpoint::Open([](const pellora::LinkMessage& message) {
        const pellora::OwnerId self = g_endpoint ? g_endpoint->Id() : 0;
        return DispatchLinkMessage(self, message.message, message.wParam, message.lParam);
    });
    if (!g_endpoint) return false;
    SetMainWindowOwner(g_endpoint->Id());
    SetViewWindowOwner(g_endpoint->Id());
    if (CMainFrame* frame = TheDefineFrame()) {
        g_notifier = new QSocketNotifier(g_endpoint->WaitingDescriptor(), QSocketNotifier::Read, frame);
        QObject::connect(g_notifier, &QSocketNotifier::activated, frame, [] {
            if (g_endpoint) g_endpoint->DispatchPending();
        });
    }
    return true;
}

void CloseDefineLink() {
    ContourProxy().NotifyClosed();
    SolveProxy().NotifyClosed();
    ContourProxy().Link(0);
    SolveProxy().Link(0);
    delete g_notifier;
    g_notifier = nullptr;
    SetMainWindowOwner(0);
    SetViewWindowOwner(0);
    g_endpoint.reset();
    InstallDefineLinkHost(nullptr);
}

void TellPeersSaved() {
    ContourProxy().NotifySaved();
    SolveProxy().NotifySaved();
}

void TellPeersNewPath() {
    ContourProxy().SendFilePath(ViewWindowOwner(), Model().dataFilePath);
    SolveProxy().SendFilePath(ViewWindowOwner(), Model().dataFilePath);
}

void TellPeersNewModel() {
    ContourProxy().NotifyFileOpened();
    SolveProxy().NotifyFileOpened();
}

void RunSolveCommand() {
    if (!SortAndVerifyForSolve()) return;
    if (!SavedForPeer()) return;
    LaunchPeerProgram(IDS_SOLVER_PROGRAM, Model().dataFilePath);
}

void RunContourCommand() {
    if (!SavedForPeer()) return;
    LaunchPeerProgram(IDS_CONTOUR_PROGRAM, Model().dataFilePath);
}
