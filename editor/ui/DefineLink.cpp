/*
 * Ties this program to the solver and the contour program through one endpoint kept in
 * TheDefineApplication().link. Incoming messages wake a Qt notifier on the endpoint's descriptor,
 * which dispatches what is pending to DispatchLinkMessage, while outgoing news goes through the
 * two peer proxies. OpenDefineLink sets up the host, endpoint, owners and notifier in that order,
 * and CloseDefineLink takes them down after saying goodbye to the peers. The SOLVE and CONTOUR
 * commands hand the model over as a file, so both save changes before launching.
 */
#include "editor/ui/DefineLink.h"

#include <QSocketNotifier>

#include <memory>

#include "drawing/PageFileReader.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefineFiles.h"
#include "editor/ui/DefineFrame.h"
#include "editor/ui/DefinePageView.h"
#include "framework/DefProcessProxy.h"
#include "framework/DefineLinkHost.h"
#include "framework/DispatchLinkMessage.h"
#include "framework/LaunchPeerProgram.h"
#include "framework/RunningProgram.h"
#include "model/ModelStore.h"
#include "model/VerifySortCommand.h"
#include "platform/core/LinkEndpoint.h"

namespace {

constexpr int kSortingAndVerifyingText = 61290;  // "Sorting mesh and verifying data..."

class ModelLinkHost : public DefineLinkHost {
public:
    std::string CurrentDataFilePath() override { return Model().dataFilePath; }
    bool ReloadSketchObjects(const std::string& dataFilePath) override {
        // Reading the page file replaces every sketch object: unsaved ones of this program would be lost.
        if (Model().modified) return false;
        // The leading :: is needed: without it the call would find this member and recurse. Only a
        // result of exactly 1 counts as read, and the repaint runs either way.
        const bool read = ::ReloadSketchObjects(dataFilePath) == 1;
        RepaintDefineView();
        return read;
    }
};

// A model with changes is saved first; false when the user cancels or the save fails.
bool SavedForPeer() {
    // An unchanged model passes without calling SaveIfModified; for a changed one, 0 stops the
    // launch and other values let it go on.
    return !Model().modified || SaveIfModified() != 0;
}

}  // namespace

bool OpenDefineLink() {
    InstallDefineLinkHost(std::make_shared<ModelLinkHost>());
    TheDefineApplication().link.endpoint = pellora::LinkEndpoint::Open([](const pellora::LinkMessage& message) {
        // The id is looked up at each message because the endpoint member is still unassigned
        // while Open runs; until then it is 0.
        const pellora::OwnerId self = TheDefineApplication().link.endpoint ? TheDefineApplication().link.endpoint->Id() : 0;
        return DispatchLinkMessage(self, message.message, message.wParam, message.lParam);
    });
    if (!TheDefineApplication().link.endpoint) return false;
    SetMainWindowOwner(TheDefineApplication().link.endpoint->Id());
    SetViewWindowOwner(TheDefineApplication().link.endpoint->Id());
    if (CMainFrame* frame = TheDefineFrame()) {
        // The frame is the notifier's parent, so deleting the frame deletes it too. Without a
        // frame no notifier is made.
        TheDefineApplication().link.notifier = new QSocketNotifier(TheDefineApplication().link.endpoint->WaitingDescriptor(), QSocketNotifier::Read, frame);
        QObject::connect(TheDefineApplication().link.notifier, &QSocketNotifier::activated, frame, [] {
            if (TheDefineApplication().link.endpoint) TheDefineApplication().link.endpoint->DispatchPending();
        });
    }
    return true;
}

void CloseDefineLink() {
    // The farewell goes out first, while the links and the endpoint still exist.
    ContourProxy().NotifyClosed();
    SolveProxy().NotifyClosed();
    ContourProxy().Link(0);
    SolveProxy().Link(0);
    // Deleted before the endpoint is reset, because it watches that endpoint's descriptor.
    delete TheDefineApplication().link.notifier.data();  // null once the closed frame took it along
    TheDefineApplication().link.notifier = nullptr;
    SetMainWindowOwner(0);
    SetViewWindowOwner(0);
    TheDefineApplication().link.endpoint.reset();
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
    if (CMainFrame* frame = TheDefineFrame()) frame->UpdateStatusPanes(kSortingAndVerifyingText);
    // Sorting comes before saving, so that the file the solver is started on holds the sorted
    // model.
    if (!SortAndVerifyForSolve()) return;
    if (!SavedForPeer()) return;
    LaunchPeerProgram(IDS_SOLVER_PROGRAM, Model().dataFilePath);
}

void RunContourCommand() {
    if (!SavedForPeer()) return;
    LaunchPeerProgram(IDS_CONTOUR_PROGRAM, Model().dataFilePath);
}
