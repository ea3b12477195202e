#pragma once
// The definition program's page view as the page commands and dialogs reach it: zooming, centring and
// repainting it, and a page change that keeps the model point at the view's centre where it was.

#include <functional>

class PageView;

// The frame's view when it is a page view, else nullptr.
PageView* TheDefinePageView();
// Repaints the whole view.
void RepaintDefineView();
// Runs `change` (which alters the page or the scales), recomputes the page mapping and scrolls the view
// so that the model point that was at its centre is there again.
void ChangePageKeepingViewCentre(const std::function<void()>& change);
// The end of a page change made by a dialog: repaint, the model marked modified, one undo point.
void CommitPageChange();
