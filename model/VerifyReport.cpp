/*
 * Shows a line at once and then lets the dialog run, with errors also raising the shared count.
 */
#include "model/VerifyReport.h"

int ReportVerifyError(VerifyListener* dialog, const std::string& line) {
    ++VerifyErrorCount();
    return ReportVerifyNote(dialog, line);
}

int ReportVerifyNote(VerifyListener* dialog, const std::string& line) {
    ReportVerifyText(dialog, line);
    // PostVerifyLine would otherwise list the same line a second time.
    VerifyLine().clear();
    return PostVerifyLine(dialog);
}
