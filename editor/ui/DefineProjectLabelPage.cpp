// The definition program's "Project ID" page of its text dialog (drawing/ui/ProjectLabelPage.h) with
// this program's controls; a changed title or separator redraws the page with every label on it.

#include "drawing/ui/ProjectLabelPage.h"
#include "editor/ui/DefinePageView.h"
#include "resources/define/DefineIds.h"

pellora::DialogProc DefineProjectLabelDialogProc() {
    return ProjectLabelPageProc({IDC_PROJECT_LABEL_ITEMS, IDC_PROJECT_LABEL_TITLE,
                                 IDC_PROJECT_LABEL_SEPARATOR, IDC_PROJECT_LABEL_VALUE,
                                 IDC_PROJECT_LABEL_RESET, IDC_PROJECT_LABEL_COPY, ID_PROJECT_LABEL_REBUILD,
                                 RepaintDefineView});
}
