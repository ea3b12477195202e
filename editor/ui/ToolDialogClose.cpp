/*
 * Closes a tool's dialog: the view goes idle first, and toolDialog is cleared before disposal so
 * it never points to a disposed dialog.
 */
#include "editor/ui/ToolDialogClose.h"

#include "editor/InteractionMode.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineApplication.h"

void CloseDefineToolDialog(pellora::Dialog& dialog) {
    ViewInteraction().currentMode = InteractionMode::Idle;
    SetCurrentViewCursor(kArrowViewCursor);
    DefineApplication& app = TheDefineApplication();
    if (app.toolDialog == &dialog) app.toolDialog = nullptr;
    dialog.dispose();
}
