#pragma once
// The model-definition program's handles on its two peers, the solver and the results program. A
// proxy is linked while it holds the peer's endpoint, which the peer announces when it starts
// (DispatchLinkMessage stores it). Every operation on an unlinked proxy does nothing.
//
// A peer that stays silent through a send (it hangs) is forgotten, so that the next operation does not
// wait for it again.

#include <string>

#include "platform/core/LinkMessage.h"
#include "platform/core/LinkTransport.h"
#include "platform/core/MessageSink.h"

class RegisteredMessage;

// String ids of the link messages and texts in the model-definition program's table.
enum DefineLinkString : int {
    IDS_LINK_TEST_UNSAVED = 10013,     // "Message to linked contour to test if file is not saved"
    IDS_LINK_DEFINE_SAVED = 10041,     // "Signal that DEFINE has saved changes."
    IDS_CONTOUR_UNSAVED_ASK = 10042,   // "Unsaved changes made in CONTOUR. Save Changes?"
    IDS_LINK_RESOLVE = 10048,          // "Message sent from DEFINE to SOLVE to re-solve the problem"
    IDS_LINK_SOLVE_STARTED = 11003,    // "VORN DEFINE to SOLVE link"
    IDS_APP_TITLE = 57349,             // the application's title
    IDS_LINK_CONTOUR_STARTED = 61242,  // "DEFINE-CONTOUR Linking through Window Handles"
    IDS_LINK_RESOLVED = 61243,         // "Message indicating problem re-solved."
    IDS_LINK_CLOSED = 61245,           // "Application closed."
    IDS_LINK_NEW_FILE = 61246,         // "A new file is opened."
};

class CDefProcessProxy {
public:
    virtual ~CDefProcessProxy() = default;
    // Posts "Application closed."; the peer is forgotten when that cannot be posted.
    virtual void NotifyClosed();
    // Sends "A new file is opened." and returns the answer; any answer but 3 ends the link.
    virtual long long NotifyFileOpened();
    // Tells the peer to open `path`: "A new file is opened.", then the path as copy-data naming `sender`.
    virtual void SendFilePath(pellora::OwnerId sender, const std::string& path);
    // Has the peer restore its window and come to the front.
    virtual void BringToFront();

    pellora::LinkEndpointId Peer() const { return peer_; }
    bool IsLinked() const { return peer_ != 0; }
    // Stores the peer's endpoint (0 unlinks); done when the peer announces itself.
    void Link(pellora::LinkEndpointId peer) { peer_ = peer; }

protected:
    void Forget() { peer_ = 0; }
    // Sends `message` to the peer; a peer that stays silent is forgotten. Not linked: nothing, answer 0.
    pellora::LinkSendResult SendToPeer(RegisteredMessage& message);
    // Posts `message` to the peer. False when not linked, the id is 0 or the post fails.
    bool PostToPeer(RegisteredMessage& message);

private:
    pellora::LinkEndpointId peer_ = 0;
};

class CDefSolveProxy : public CDefProcessProxy {
public:
    // Also asks the solver to solve again when automatic start is on.
    void BringToFront() override;
    // Posts "Signal that DEFINE has saved changes." so that the solver reads the file again.
    void NotifySaved();
};

class CDefContourProxy : public CDefProcessProxy {
public:
    void NotifyClosed() override;
    long long NotifyFileOpened() override;
    void SendFilePath(pellora::OwnerId sender, const std::string& path) override;
    // Sends "Signal that DEFINE has saved changes." and returns the answer: 3 when the results program
    // saved its own changes and reloaded (the sketch objects are then read again here), 4 when not.
    long long NotifySaved();
    // When the results program holds unsaved changes, asks the user whether it should save them first.
    void CheckUnsavedChanges();
};

// The program's two proxies.
CDefSolveProxy& SolveProxy();
CDefContourProxy& ContourProxy();
