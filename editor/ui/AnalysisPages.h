#pragma once
// The pages of the Analysis Settings dialog and how the dialog talks to them. Each page is a child
// dialog of its own; the dialog sends the page it shows:
// - kPageValidateCommand with the address of an int (set to 0) as its number: a page that cannot be
//   left sets it non-zero, after its own message;
// - IDOK: store the controls into the model; IDCANCEL: drop what the page keeps for itself;
// - the private kPageRefreshMessage: load the controls from the model again.
// A page updates which of its controls are enabled after every message it handles.

#include <functional>
#include <string>

#include "framework/ui/DialogFields.h"
#include "platform/qt/Dialog.h"

constexpr int kPageValidateCommand = 20000;
constexpr int kPageRefreshMessage = 10064;

// The messages of the pages' field checks.
constexpr int kPositiveRealMessage = 1052;     // "Data value must be a valid floating point number > 0."
constexpr int kNonNegativeRealMessage = 1053;  // "... >= 0."
constexpr int kPositiveIntegerMessage = 1055;  // "Data value must be an integer > 0."

// One field's check: true when it passes, else false after its message with the field selected.
struct PageFieldCheck {
    int id;
    DlgFieldPredicate predicate;
    ValueCheck check;
    int message;
};
bool CheckPageField(pellora::Dialog& dialog, const PageFieldCheck& field);

// A page as the dialog knows it: its template, its tab's title and its procedure.
class CDlgTab {
public:
    virtual ~CDlgTab() = default;
    virtual int GetTemplateId() const = 0;
    virtual std::string GetTitle() const = 0;
    virtual pellora::DialogProc GetDialogProc() const;  // handles nothing
};

// The procedures of the five pages, in tab order.
pellora::DialogProc ProjectIdPageProc();
pellora::DialogProc TypePageProc();
pellora::DialogProc ControlPageProc();
pellora::DialogProc ConvergencePageProc();
pellora::DialogProc TimePageProc();

// The pages in tab order.
constexpr int kAnalysisPageCount = 5;
const CDlgTab& AnalysisPage(int tabIndex);

// What a page does with each message of the dialog; a missing action does nothing (a missing
// `mayLeave` lets the page be left, a missing `command` handles nothing).
struct PageActions {
    std::function<void()> load = {};          // Init and kPageRefreshMessage
    std::function<bool()> mayLeave = {};      // kPageValidateCommand
    std::function<void()> store = {};         // IDOK
    std::function<void()> cancel = {};        // IDCANCEL
    std::function<long long()> command = {};  // the page's own controls
    std::function<void()> enable = {};        // after every message handled
};
// The frame every page's procedure shares: the handled messages answer non-zero.
long long DispatchPageEvent(const pellora::DialogEvent& event, const PageActions& actions);
