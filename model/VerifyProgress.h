#pragma once
// The progress lines of sorting and verification and the Stop request of the dialog that shows them.
// A run reports each line through VerifyLine and PostVerifyLine; the dialog (a VerifyListener) lists
// the lines and lets its own events run between them, so that its Stop button is noticed. Without a
// listener (the SOLVE command) the lines go nowhere and the run only polls the Stop flag.

#include <string>

class VerifyListener {
public:
    virtual ~VerifyListener() = default;
    // Appends a line to the dialog's list.
    virtual void AppendLine(const std::string& line) = 0;
    // Lets the dialog handle its pending events (a click on Stop among them).
    virtual void DispatchPending() {}
};

// A string-table text as it goes into a line (empty for id 0).
std::string VerifyText(int id);

// Stores `line` in VerifyLine and shows it in the dialog at once.
void ReportVerifyText(VerifyListener* dialog, const std::string& line);

// The line being reported.
std::string& VerifyLine();
// Errors found by the current verification.
int& VerifyErrorCount();
// Set by the dialog's Stop button; tested and cleared by PollVerifyStop.
int& VerifyStopRequested();

// When a stop was requested: reports "Stopped.", clears the request and returns 1; else 0.
int PollVerifyStop(VerifyListener* dialog);

// Lets the dialog run, then reports VerifyLine unless it is empty. 0 when a stop was noticed, else 1.
int PostVerifyLine(VerifyListener* dialog);

// Loads string `id` into VerifyLine and posts it. 0 when a stop was noticed.
int PostVerifyString(VerifyListener* dialog, int id);

// "   ERROR:  " + text `first` + `number` + text `second` (string ids, 0 for none; the number is left
// out when it is -1), reported at once.
void FormatVerifyError(VerifyListener* dialog, long number, int first, int second);

// Texts and numbers in the order A a B b C c D (string ids, 0 for none); trailing numbers that are 0
// are left out (with c non-zero all three show, else with b non-zero a and b, else a alone when
// non-zero). Reported at once.
void FormatVerifyMessage(VerifyListener* dialog, int textA, long a, int textB, long b, int textC, long c,
                         int textD);
