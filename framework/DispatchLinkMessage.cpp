/*
 * Links a proxy when its peer announces itself and, after a finished run, has the results program
 * save before it is sent the data file again.
 */
#include "framework/DispatchLinkMessage.h"

#include "framework/DefProcessProxy.h"
#include "framework/DefineLinkHost.h"
#include "framework/RegisteredMessage.h"
#include "framework/RunningProgram.h"

long long DispatchLinkMessage(pellora::OwnerId frame, unsigned message, long long wParam, long long lParam) {
    static RegisteredMessage contourStarted(IDS_LINK_CONTOUR_STARTED);
    static RegisteredMessage solveStarted(IDS_LINK_SOLVE_STARTED);
    static RegisteredMessage resolved(IDS_LINK_RESOLVED);
    // An Id() of 0 marks an unusable message, so message 0 must not reach the comparisons and
    // match one.
    if (message == 0) return 0;
    if (message == contourStarted.Id()) ContourProxy().Link(wParam);
    if (message == solveStarted.Id()) SolveProxy().Link(wParam);
    if (message == resolved.Id()) {
        ContourProxy().NotifySaved();
        ContourProxy().SendFilePath(ViewWindowOwner(), CurrentDefineLinkHost()->CurrentDataFilePath());
    }
    return 0;
}
