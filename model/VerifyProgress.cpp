/*
 * Builds message lines from string-table texts and numbers, hands them to the listener and watches
 * for a stop request. The current line, the error count and the stop flag are single values shared
 * by all callers, so a new run has to reset the count and the flag itself. Functions that post a
 * line return 0 once a stop is noticed, and callers pass that 0 upwards to end the run.
 */
#include "model/VerifyProgress.h"

#include "framework/StringTable.h"
#include "model/VerifyStrings.h"

namespace {

// A string-table text as it goes into a line.
constexpr std::size_t kVerifyTextLength = 275;
// The longest line a report holds.
constexpr std::size_t kVerifyLineLength = 827;

}  // namespace

std::string VerifyText(int id) {
    return id == 0 ? std::string() : LoadProgramString(id, kVerifyTextLength);
}

void ReportVerifyText(VerifyListener* dialog, const std::string& line) {
    // The stored line is the shortened one, so the listener gets at most 827 characters.
    VerifyLine() = line.substr(0, kVerifyLineLength);
    if (dialog) dialog->AppendLine(VerifyLine());
}

std::string& VerifyLine() {
    static std::string line;
    return line;
}

int& VerifyErrorCount() {
    static int count = 0;
    return count;
}

int& VerifyStopRequested() {
    static int requested = 0;
    return requested;
}

int PollVerifyStop(VerifyListener* dialog) {
    if (!VerifyStopRequested()) return 0;
    ReportVerifyText(dialog, VerifyText(kStringStopped));
    // Cleared once reported, so one request ends one run and does not stop the next.
    VerifyStopRequested() = 0;
    return 1;
}

int PostVerifyLine(VerifyListener* dialog) {
    // Events run before the line is listed, so a stop already waiting keeps it from appearing.
    // They run again after it to catch a stop made meanwhile.
    if (dialog) dialog->DispatchPending();
    if (PollVerifyStop(dialog)) return 0;
    if (!VerifyLine().empty()) {
        if (dialog) dialog->AppendLine(VerifyLine());
        if (dialog) dialog->DispatchPending();
        if (PollVerifyStop(dialog)) return 0;
    }
    return 1;
}

int PostVerifyString(VerifyListener* dialog, int id) {
    VerifyLine() = VerifyText(id);
    return PostVerifyLine(dialog);
}

void FormatVerifyError(VerifyListener* dialog, long number, int first, int second) {
    std::string line = VerifyText(kStringErrorPrefix) + VerifyText(first);
    if (number != -1) line += std::to_string(number);
    ReportVerifyText(dialog, line + VerifyText(second));
}

void FormatVerifyMessage(VerifyListener* dialog, int textA, long a, int textB, long b, int textC, long c,
                         int textD) {
    // The last number that is not 0 decides how many show: a = 0, b = 5, c = 0 gives 2, so the 0
    // of a is printed too.
    int shown = c != 0 ? 3 : b != 0 ? 2 : a != 0 ? 1 : 0;
    std::string line = VerifyText(textA);
    if (shown >= 1) line += std::to_string(a);
    line += VerifyText(textB);
    if (shown >= 2) line += std::to_string(b);
    line += VerifyText(textC);
    if (shown >= 3) line += std::to_string(c);
    ReportVerifyText(dialog, line + VerifyText(textD));
}
