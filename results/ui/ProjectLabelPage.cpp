/*
 * Hands the shared label page this program's control ids and the id of the rebuild command,
 * together with a callback that repaints the results view when there is one.
 */
#include "results/ui/ProjectLabelPage.h"

#include "drawing/ui/ProjectLabelPage.h"
#include "resources/contour/ContourIds.h"
#include "results/ui/ContourView.h"

pellora::DialogProc ContourProjectLabelDialogProc() {
    return ProjectLabelPageProc({IDC_PROJECT_LABEL_ITEMS, IDC_PROJECT_LABEL_TITLE,
                                 IDC_PROJECT_LABEL_SEPARATOR, IDC_PROJECT_LABEL_VALUE,
                                 IDC_PROJECT_LABEL_RESET, IDC_PROJECT_LABEL_COPY, ID_PROJECT_LABEL_REBUILD,
                                 [] {
                                     if (CVorn3View* view = TheContourView()) view->InvalidatePage();
                                 }});
}
