/*
 * Gives page commands their way to the view, looked up through the frame at each call. A missing
 * frame, or a view of another kind, is tolerated throughout.
 */
#include "editor/ui/DefinePageView.h"

#include <QWidget>

#include "drawing/PageMapping.h"
#include "drawing/ui/PageView.h"
#include "drawing/ui/PageZoom.h"
#include "editor/ui/DefineFrame.h"
#include "model/ModelStore.h"
#include "model/UndoRedo.h"

PageView* TheDefinePageView() {
    CMainFrame* frame = TheDefineFrame();
    return frame ? qobject_cast<PageView*>(frame->View()) : nullptr;
}

void RepaintDefineView() {
    if (PageView* view = TheDefinePageView())
        view->InvalidatePage();
    else if (CMainFrame* frame = TheDefineFrame(); frame && frame->View())
        frame->View()->update();
}

void ChangePageKeepingViewCentre(const std::function<void()>& change) {
    PageView* view = TheDefinePageView();
    double x = 0.0, y = 0.0;
    // The centre is read under the old mapping and restored after UpdatePageMapping, since the
    // change may move that model point to another place on the page.
    if (view) GetViewCentre(*view, x, y);
    change();
    UpdatePageMapping();
    if (view) CentreViewOn(*view, x, y);
}

void CommitPageChange() {
    RepaintDefineView();
    SetModelModified();
    (void)TheUndoRedo().Commit(0);
}
