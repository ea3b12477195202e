#pragma once
// How the verification's checks report: an error is counted, a correction or warning is not; both
// are shown at once and then let the dialog run. Each returns 0 when a stop was noticed.

#include <string>

#include "model/VerifyProgress.h"
#include "model/VerifyStrings.h"

int ReportVerifyError(VerifyListener* dialog, const std::string& line);
int ReportVerifyNote(VerifyListener* dialog, const std::string& line);

// "   ERROR:  " followed by the given text.
inline std::string ErrorLine(const std::string& text) {
    return VerifyText(kStringErrorPrefix) + text;
}
