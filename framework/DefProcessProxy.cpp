/*
 * Carries the messages from the model-definition program to its two peers and drops a link once
 * the peer no longer answers as expected. Sends wait for a reply, which decides what happens next;
 * posts only report whether the message could be handed over. The results program's proxy puts a
 * question about unsaved changes before the notices that would make that program close or change
 * its file. Both proxies live as single shared objects, so a link ended in one call stays ended
 * for all later ones.
 */
#include "framework/DefProcessProxy.h"

#include "framework/DefineLinkHost.h"
#include "framework/LaunchPeerProgram.h"
#include "framework/MessageBox.h"
#include "framework/RegisteredMessage.h"
#include "framework/RunningProgram.h"
#include "framework/StringTable.h"

using namespace pellora;

namespace {

// Built on first use and then shared by both proxies, as are the messages below.
RegisteredMessage& ClosedMessage() {
    static RegisteredMessage message(IDS_LINK_CLOSED);
    return message;
}
RegisteredMessage& NewFileMessage() {
    static RegisteredMessage message(IDS_LINK_NEW_FILE);
    return message;
}
RegisteredMessage& TestUnsavedMessage() {
    static RegisteredMessage message(IDS_LINK_TEST_UNSAVED);
    return message;
}
RegisteredMessage& DefineSavedMessage() {
    static RegisteredMessage message(IDS_LINK_DEFINE_SAVED);
    return message;
}
RegisteredMessage& ResolveMessage() {
    static RegisteredMessage message(IDS_LINK_RESOLVE);
    return message;
}

constexpr long long kUnderstood = 3;  // the peer's answer to a notice it acted upon

// A question box with the program's own caption. Asked without an owner when the owner cannot take
// it; when no box can be shown at all the answer is Yes, so that nothing is skipped silently.
int AskYesNo(OwnerId owner, const std::string& caption, const std::string& text) {
    const unsigned style = MB_YESNO | MB_ICONQUESTION;
    int answer = ShowCaptionedMessage(owner, style, caption.c_str(), text.c_str());
    if (answer == 0) answer = ShowCaptionedMessage(0, style, caption.c_str(), text.c_str());
    return answer == 0 ? IDYES : answer;
}

}  // namespace

// Only a timeout ends the link here; callers that need a particular answer must check the reply
// themselves.
LinkSendResult CDefProcessProxy::SendToPeer(RegisteredMessage& message) {
    LinkSendResult result;
    if (!IsLinked() || message.Id() == 0) return result;
    result = SendLinkMessage(peer_, message.Id(), 0, 0);
    if (result.status == LinkStatus::TimedOut) Forget();
    return result;
}

bool CDefProcessProxy::PostToPeer(RegisteredMessage& message) {
    if (!IsLinked() || message.Id() == 0) return false;
    return PostLinkMessage(peer_, message.Id(), 0, 0);
}

void CDefProcessProxy::NotifyClosed() {
    if (!IsLinked()) return;
    if (!PostToPeer(ClosedMessage())) Forget();
}

long long CDefProcessProxy::NotifyFileOpened() {
    if (!IsLinked()) return 0;
    long long answer = SendToPeer(NewFileMessage()).reply;
    // Stricter than SendToPeer: a peer that replies, but not with 3, is unlinked too.
    if (answer != kUnderstood) Forget();
    return answer;
}

void CDefProcessProxy::SendFilePath(OwnerId sender, const std::string& path) {
    // The qualified call bypasses the override in CDefContourProxy, which would ask about unsaved
    // changes a second time.
    CDefProcessProxy::NotifyFileOpened();
    // The notice may just have ended the link, so it is tested again before the path goes out.
    if (!IsLinked()) return;
    // A path that no path record can hold is not sent; the peer stays without a file.
    std::vector<unsigned char> record = MakeCopyDataPath(path);
    if (record.empty()) return;
    if (SendLinkCopyData(peer_, sender, 0, std::move(record)).status == LinkStatus::TimedOut) Forget();
}

void CDefProcessProxy::BringToFront() {
    if (IsLinked()) PostLinkMessage(peer_, WM_APP_RAISE, 0, 0);
}

void CDefSolveProxy::BringToFront() {
    CDefProcessProxy::BringToFront();
    if (!IsLinked() || LaunchFlags().autoStartSolve == 0) return;
    if (!PostToPeer(ResolveMessage())) Forget();
}

void CDefSolveProxy::NotifySaved() {
    PostToPeer(DefineSavedMessage());
}

void CDefContourProxy::CheckUnsavedChanges() {
    if (!IsLinked()) return;
    // Only the reply 1 means unsaved changes; a results program that gives another answer is not
    // asked to save.
    if (SendToPeer(TestUnsavedMessage()).reply != 1) return;
    int answer = AskYesNo(ViewWindowOwner(), LoadProgramString(IDS_APP_TITLE),
                          LoadProgramString(IDS_CONTOUR_UNSAVED_ASK));
    if (answer == IDYES) SendToPeer(DefineSavedMessage());
}

void CDefContourProxy::NotifyClosed() {
    // The question must come first, because the closing notice can unlink the peer and nothing
    // could then be saved.
    CheckUnsavedChanges();
    CDefProcessProxy::NotifyClosed();
}

long long CDefContourProxy::NotifyFileOpened() {
    CheckUnsavedChanges();
    return CDefProcessProxy::NotifyFileOpened();
}

void CDefContourProxy::SendFilePath(OwnerId sender, const std::string& path) {
    CheckUnsavedChanges();
    CDefProcessProxy::SendFilePath(sender, path);
}

long long CDefContourProxy::NotifySaved() {
    // Without a link the host is not touched and the sketch objects stay as they are.
    if (!IsLinked()) return 0;
    long long answer = SendToPeer(DefineSavedMessage()).reply;
    if (answer == kUnderstood) {
        // The local shared pointer keeps the host alive through the reload, even if another one is
        // installed meanwhile.
        auto host = CurrentDefineLinkHost();
        host->ReloadSketchObjects(host->CurrentDataFilePath());
    }
    return answer;
}

CDefSolveProxy& SolveProxy() {
    static CDefSolveProxy proxy;
    return proxy;
}

CDefContourProxy& ContourProxy() {
    static CDefContourProxy proxy;
    return proxy;
}
