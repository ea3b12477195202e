// The Analysis Settings dialog: a tab control over five pages, each a child dialog. A page writes the
// model when it is left and on OK; OK makes the whole edit one undo step, Cancel puts back the
// snapshot taken when the dialog opened.

#include <QPointer>
#include <QTabWidget>

#include <array>
#include <memory>

#include "editor/ui/AnalysisPages.h"
#include "editor/ui/DefineApplication.h"
#include "framework/StringTable.h"
#include "framework/ui/Help.h"
#include "model/ModelSnapshot.h"
#include "model/UndoRedo.h"
#include "resources/define/DefineIds.h"

namespace {

using pellora::Dialog;
using pellora::DialogEvent;
using pellora::DialogMessage;

// Builds a child dialog for each page behind an empty tab and shows one at a time over the page
// area. Init makes the pages and calls ShowPage for the remembered tab; TabChanged asks the shown
// page whether it may be left and then calls ShowPage again, which stores the old page before the
// new one loads. Commands the dialog does not know go on to the shown page. These steps share one
// HostState, whose `shown` index and snapshot decide what OK stores and what Cancel restores.
// DispatchPageEvent is the page's side of the same exchange.
constexpr int kProjectIdTitle = 40035, kTypeTitle = 40033, kControlTitle = 40034, kConvergenceTitle = 40036,
              kTimeTitle = 40037;

// Ties a page's template and title to its procedure; the five classes below differ only in the
// values they pass. The title is kept as a string id and loaded on each GetTitle call, so building
// the static pages reads no strings.
class CTabPage : public CDlgTab {
public:
    CTabPage(int templateId, int titleId, pellora::DialogProc (*proc)())
        : templateId_(templateId), titleId_(titleId), proc_(proc) {}
    int GetTemplateId() const override { return templateId_; }
    std::string GetTitle() const override { return LoadProgramString(titleId_); }
    pellora::DialogProc GetDialogProc() const override { return proc_(); }

private:
    int templateId_;
    int titleId_;
    // Points to the function that makes the procedure, not to the procedure itself; GetDialogProc
    // calls it each time.
    pellora::DialogProc (*proc_)();
};

class CTabAnlsProjID : public CTabPage {
public:
    CTabAnlsProjID() : CTabPage(IDD_ANALYSIS_PROJECT_ID, kProjectIdTitle, ProjectIdPageProc) {}
};
class CTabAnlsType : public CTabPage {
public:
    CTabAnlsType() : CTabPage(IDD_ANALYSIS_TYPE, kTypeTitle, TypePageProc) {}
};
class CTabAnlsCtrl : public CTabPage {
public:
    CTabAnlsCtrl() : CTabPage(IDD_ANALYSIS_CONTROL, kControlTitle, ControlPageProc) {}
};
class CTabAnlsConv : public CTabPage {
public:
    CTabAnlsConv() : CTabPage(IDD_ANALYSIS_CONVERGENCE, kConvergenceTitle, ConvergencePageProc) {}
};
class CTabAnlsTime : public CTabPage {
public:
    CTabAnlsTime() : CTabPage(IDD_ANALYSIS_TIME, kTimeTitle, TimePageProc) {}
};

struct HostState {
    // A QPointer turns null when its page is destroyed, so code that uses an entry tests it first.
    std::array<QPointer<Dialog>, kAnalysisPageCount> pages;
    int shown = -1;  // the tab whose page is shown; -1 before the first
    std::unique_ptr<CVorn1Snapshot> snapshot;
};

// The result is null when the item is no QTabWidget, and the callers use it untested, so the
// template has to supply one.
QTabWidget* Tabs(Dialog& dialog) {
    return qobject_cast<QTabWidget*>(dialog.item(IDC_ANALYSIS_TABS));
}

// The tab itself gets only an empty widget, because the page is a child of the host and is laid
// over the page area. Returns null when the page could not be made; its tab stays, so the tab
// indexes still match s.pages.
Dialog* CreateAnalysisPage(Dialog& host, const CDlgTab& page, int index) {
    QTabWidget* tabs = Tabs(host);
    tabs->insertTab(index, new QWidget(tabs), QString::fromStdString(page.GetTitle()));
    // The page's address travels as the creation parameter; it stays valid because AnalysisPage
    // hands out static objects.
    Dialog* window = Dialog::Create(page.GetTemplateId(), &host, page.GetDialogProc(),
                                    pellora::DialogMode::Modeless, reinterpret_cast<long long>(&page));
    if (!window) return nullptr;
    if (QWidget* area = host.item(IDC_ANALYSIS_PAGE_AREA)) window->move(area->pos());
    window->hide();
    return window;
}

// True when the shown page may be left (it has said why not otherwise).
bool MayLeaveShownPage(HostState& s) {
    // With no page shown yet, or one already destroyed, there is nobody to object.
    if (s.shown < 0 || !s.pages[static_cast<std::size_t>(s.shown)]) return true;
    int refuse = 0;
    // The page answers through the address of this local, so the answer must be there when
    // sendCommand returns.
    s.pages[static_cast<std::size_t>(s.shown)]->sendCommand(kPageValidateCommand,
                                                            reinterpret_cast<long long>(&refuse));
    return refuse == 0;
}

// Does not ask whether the old page may be left: callers check MayLeaveShownPage first.
void ShowPage(Dialog& dialog, HostState& s, int index) {
    if (s.shown >= 0) {
        if (Dialog* old = s.pages[static_cast<std::size_t>(s.shown)]) {
            old->hide();
            // The old page stores before the new one refreshes, so the new page loads what was
            // just entered.
            old->sendCommand(pellora::IDOK);
        }
    } else {
        // Runs once per opening, since Init sets `shown` to -1. It comes before a page has stored
        // anything, so Cancel can go back past every tab change.
        s.snapshot = std::make_unique<CVorn1Snapshot>();
        s.snapshot->Take();
    }
    s.shown = index;
    if (Dialog* page = s.pages[static_cast<std::size_t>(index)]) {
        page->sendPrivate(kPageRefreshMessage);
        page->show();
        page->raise();
        page->update();
    }
    (void)dialog;
}

void Init(Dialog& dialog, HostState& s) {
    s.shown = -1;  // the procedure, and so its state, serves every opening
    s.snapshot.reset();
    QTabWidget* tabs = Tabs(dialog);
    {
        // Qt makes the first tab inserted the current one; a change notice reaching TabChanged
        // here would show a page while s.pages is still being filled.
        Dialog::Quiet quiet(&dialog);
        while (tabs->count() > 0) delete tabs->widget(0);
        for (int i = 0; i < kAnalysisPageCount; ++i)
            s.pages[static_cast<std::size_t>(i)] = CreateAnalysisPage(dialog, AnalysisPage(i), i);
    }
    int remembered = TheDefineApplication().analysisSettingsTab;
    // A remembered index outside 0 to 4, such as -1, falls back to the first tab.
    if (remembered < 0 || remembered >= kAnalysisPageCount) remembered = 0;
    {
        Dialog::Quiet quiet(&dialog);
        tabs->setCurrentIndex(remembered);
    }
    // Called directly because the selection above gives no change to act on, for instance when tab
    // 0 was already current.
    ShowPage(dialog, s, remembered);
}

void TabChanged(Dialog& dialog, HostState& s) {
    QTabWidget* tabs = Tabs(dialog);
    const int index = tabs->currentIndex();
    // An index equal to `shown` means the page is already up; -1 means there is no tab.
    if (index == s.shown || index < 0) return;
    if (!MayLeaveShownPage(s)) {
        Dialog::Quiet quiet(&dialog);
        // The tab control has already moved when the notice comes, so a refusal moves it back; the
        // page itself was never switched.
        tabs->setCurrentIndex(s.shown);
        return;
    }
    ShowPage(dialog, s, index);
}

// The shown page is checked and stored first, then the others reload and store. With tab 2 shown,
// page 2 stores and pages 0, 1, 3 and 4 follow.
void Accept(Dialog& dialog, HostState& s) {
    if (!MayLeaveShownPage(s)) return;
    if (s.shown >= 0)
        if (Dialog* page = s.pages[static_cast<std::size_t>(s.shown)]) page->sendCommand(pellora::IDOK);
    for (int i = 0; i < kAnalysisPageCount; ++i) {
        Dialog* page = s.pages[static_cast<std::size_t>(i)];
        if (i == s.shown || !page) continue;
        // Without the reload, a page left earlier would write its old control values over what
        // later pages stored.
        page->sendPrivate(kPageRefreshMessage);
        page->sendCommand(pellora::IDOK);
    }
    TheDefineApplication().analysisSettingsTab = s.shown;
    // Comes after the last store, so the undo step holds the values of all the pages.
    TheUndoRedo().Commit(0);
    dialog.end(1);
}

// Every page drops its own data before the model is restored, not just the shown one, since pages
// visited earlier may hold some too. No undo step is recorded.
void Cancel(Dialog& dialog, HostState& s) {
    for (QPointer<Dialog>& page : s.pages)
        if (page) page->sendCommand(pellora::IDCANCEL);
    TheDefineApplication().analysisSettingsTab = s.shown;
    if (s.snapshot) s.snapshot->Restore();
    dialog.end(1);
}

long long AnalysisSettingsDialog(Dialog& dialog, const DialogEvent& event, HostState& s) {
    switch (event.message) {
        case DialogMessage::Init:
            Init(dialog, s);
            return 1;
        case DialogMessage::Command:
            switch (event.id) {
                case pellora::IDOK:
                    Accept(dialog, s);
                    return 1;
                case pellora::IDCANCEL:
                    Cancel(dialog, s);
                    return 1;
                case IDC_ANALYSIS_TABS:
                    if (event.notify == pellora::Notify::SelectionChange) TabChanged(dialog, s);
                    return 1;
                default:
                    // The page's answer becomes the dialog's, so a command the page does not
                    // handle stays unhandled.
                    if (s.shown >= 0)
                        if (Dialog* page = s.pages[static_cast<std::size_t>(s.shown)])
                            return page->sendCommand(event.id, event.lParam, event.text, event.notify);
                    return 0;
            }
        case DialogMessage::Help:
            ShowHelpForId(IDD_ANALYSIS_SETTINGS);
            return 1;
        case DialogMessage::Destroy:
            for (QPointer<Dialog>& page : s.pages)
                if (page) page->dispose();
            return 1;
        default:
            return 0;
    }
}

}  // namespace

// Returns 0 for every message; CTabPage replaces it with the page's own procedure.
pellora::DialogProc CDlgTab::GetDialogProc() const {
    return [](Dialog&, const DialogEvent&) -> long long { return 0; };
}

bool CheckPageField(Dialog& dialog, const PageFieldCheck& field) {
    return ValidateDlgField(dialog, field.id, field.predicate, field.check, field.message) != 0;
}

long long DispatchPageEvent(const DialogEvent& event, const PageActions& actions) {
    // Answers 1 even when the action is missing, so a page without a load or store still counts as
    // having handled the message.
    const auto run = [](const std::function<void()>& action) {
        if (action) action();
        return 1;
    };
    long long handled = 0;
    switch (event.message) {
        case DialogMessage::Init:
            handled = run(actions.load);
            break;
        case DialogMessage::Private:
            if (event.id == kPageRefreshMessage) handled = run(actions.load);
            break;
        case DialogMessage::Command:
            switch (event.id) {
                case kPageValidateCommand:
                    // Only a refusal writes to the caller's int; a page that may be left keeps the
                    // 0 the caller put there.
                    if (actions.mayLeave && !actions.mayLeave())
                        if (int* answer = reinterpret_cast<int*>(event.lParam)) *answer = 1;
                    handled = 1;
                    break;
                case pellora::IDOK:
                    handled = run(actions.store);
                    break;
                case pellora::IDCANCEL:
                    handled = run(actions.cancel);
                    break;
                default:
                    handled = actions.command ? actions.command() : 0;
                    break;
            }
            break;
        default:
            break;
    }
    // Runs last so that it sees the values just loaded or changed; a command answered with 0 skips
    // it.
    if (handled && actions.enable) actions.enable();
    return handled;
}

// `tabIndex` must lie in 0 to kAnalysisPageCount - 1. The array order fixes both the tab order and
// the meaning of the remembered index.
const CDlgTab& AnalysisPage(int tabIndex) {
    static const CTabAnlsProjID projectId;
    static const CTabAnlsType type;
    static const CTabAnlsCtrl control;
    static const CTabAnlsConv convergence;
    static const CTabAnlsTime time;
    static const CDlgTab* const pages[kAnalysisPageCount] = {&projectId, &type, &control, &convergence,
                                                             &time};
    return *pages[tabIndex];
}

pellora::DialogProc DefineAnalysisSettingsDialogProc() {
    return pellora::StatefulDialogProc<HostState>(HostState{}, AnalysisSettingsDialog);
}
