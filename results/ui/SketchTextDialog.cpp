/*
 * Runs the dialog that places sketch texts on the results view and edits one already there.
 * Placing keeps it open while clicks on the page add texts; editing runs it until it returns a
 * result. Text, size and generator travel through TheCurrentTextSettings and the font through
 * ThePageSettings, shared by the dialog and both click handlers. A click for a new text first
 * sends the open dialog IDOK, which stores its controls there. A pick loads the text's values into
 * the same settings, runs the dialog and copies the result back.
 */
#include "results/ui/SketchTextDialog.h"

#include <QPointer>
#include <QTabWidget>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "drawing/DrawingState.h"
#include "drawing/DynText.h"
#include "drawing/PageSettings.h"
#include "drawing/SketchObjects.h"
#include "drawing/SketchPicking.h"
#include "drawing/SketchTextEditing.h"
#include "drawing/ui/SketchTextControls.h"
#include "drawing/ui/SketchTextDialogTabs.h"
#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "framework/ui/Help.h"
#include "framework/ui/WindowPlacement.h"
#include "platform/qt/WindowIds.h"
#include "presentation/SketchTextPlacement.h"
#include "resources/contour/ContourIds.h"
#include "results/ContourToolMode.h"
#include "results/CurrentTextSettings.h"
#include "results/ResultsModel.h"
#include "results/ui/ContourApplication.h"
#include "results/ui/ContourCommands.h"
#include "results/ui/ContourTables.h"
#include "results/ui/ContourView.h"

namespace {

using pellora::Dialog;
using pellora::DialogEvent;
using pellora::DialogMessage;
using pellora::LogFont;
using pellora::Notify;

constexpr int kDoneText = 1481, kPointsText = 1482, kSketchTextTitle = 1483;
constexpr int kTextTabTitle = 2100, kProjectIdTabTitle = 2102;
constexpr int kModifyTextHelpTopic = 11802;
constexpr int kNotEnoughMemoryMessage = 1109;
constexpr int kPointsPerInch = 72;
constexpr int kScreenDpi = 96;

using TextDialogState = SketchTextDialogState;

// A page only for a template the program has, with a procedure.
const pellora::DialogProc* SettingsPageProcedure(int templateId) {
    auto found = DialogProcTable().find(templateId);
    if (found == DialogProcTable().end() || !pellora::FindDialogTemplate(templateId)) return nullptr;
    return &found->second;
}

const SketchTextDialogIds kIds{IDC_TEXT_TABS,      IDC_TEXT_EDIT, IDC_TEXT_FONT_NAME,
                               IDC_TEXT_FONT_SIZE, IDC_TEXT_FONT, IDC_TEXT_HORIZONTAL,
                               IDC_TEXT_VERTICAL,  kPointsText,   SettingsPageProcedure};

// The "Project ID" tab's object while texts are placed: made once a run, with every item, so that its
// item choice carries from one opening of the dialog to the next.
CDynTextProjID& DialogProjectLabel() {
    std::unique_ptr<CDynTextProjID>& label = TheContourApplication().projectLabel;
    if (!label) label = std::make_unique<CDynTextProjID>();
    return *label;
}

int ViewDpiY() {
    CVorn3View* view = TheContourView();
    return view ? view->logicalDpiY() : kScreenDpi;
}

// Computes a * b / c in double, so the product cannot overflow an int, and rounds to the nearest
// integer, halves away from zero; c must not be zero.
int MulDiv(int a, int b, int c) {
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

void AddTab(Dialog& dialog, TextDialogState& s, int titleId, CDynText* object) {
    AddSketchTextTab(dialog, kIds, s, titleId, object);
}

// The tab of `object` is shown (none for the "Text" tab): the current settings generate its text.
void TabShown(CDynText* object) {
    CurrentTextSettings& current = TheCurrentTextSettings();
    current.kind = object ? static_cast<DynTextKind>(object->GetKind()) : DynTextKind::Plain;
    current.object = object;
}

// Shows the contents of tab `index`.
void ShowTab(Dialog& dialog, TextDialogState& s, int index) {
    ShowSketchTextTab(dialog, kIds, s, index, TabShown);
}

// The tool mode is read once into s.modify, which then decides the tabs, the buttons and what OK
// and Cancel do. The settings must already hold the text to show.
void Init(Dialog& dialog, TextDialogState& s) {
    s.modify = ContourToolMode() == ContourTool::ModifyText;
    PlaceWindowAtViewTopRight(&dialog);
    if (CVorn3View* view = TheContourView()) view->ReleaseMouse();
    ContourTools().mouseCaptured = false;
    ContourTools().dragActive = false;

    // The kind must be tested before ShowTab, whose TabShown callback can overwrite the current
    // kind and object.
    const CurrentTextSettings& current = TheCurrentTextSettings();
    const bool label = current.kind != DynTextKind::Plain && current.object;
    // The callback returns the index of the tab to open: 0 for plain text and 1 for the label
    // while placing. Editing adds a single tab, so its index is 0.
    const int selected = RebuildSketchTextTabs(dialog, kIds, [&] {
        if (!s.modify) {
            AddTab(dialog, s, kTextTabTitle, nullptr);
            AddTab(dialog, s, kProjectIdTabTitle, label ? current.object : &DialogProjectLabel());
            return label ? 1 : 0;
        }
        AddTab(dialog, s, label ? kProjectIdTabTitle : kTextTabTitle, label ? current.object : nullptr);
        return 0;
    });
    ShowTab(dialog, s, selected);
    dialog.edit(IDC_TEXT_EDIT).setText(EditTextOf(current.text));
    if (s.modify) {
        dialog.control(IDC_TEXT_TABS).setEnabled(false);
    } else {
        // OK is hidden while placing, but its command stays in use: a click on the page sends it.
        // Cancel takes the Done caption because it then ends the tool.
        dialog.control(pellora::IDOK).setVisible(false);
        dialog.control(pellora::IDCANCEL).setText(LoadProgramString(kDoneText));
        dialog.setWindowTitle(QString::fromStdString(LoadProgramString(kSketchTextTitle)));
    }
    s.font = ThePageSettings().sketchTextFont;
    // Points become a negative pixel height whichever sign the size has: 12 points at 96 dots per
    // inch give -12 * 96 / 72 = -16.
    s.font.height = MulDiv(-static_cast<int>(std::fabs(current.size)), ViewDpiY(), kPointsPerInch);
    dialog.control(IDC_TEXT_FONT_NAME).setText(FontDisplayName(s.font));
    s.tenths = static_cast<int>(current.size * 10.0f);
    ShowSketchTextSize(dialog, kIds, s.tenths);
    dialog.checkRadioButton(
        IDC_TEXT_HORIZONTAL, IDC_TEXT_VERTICAL,
        s.font.orientation == kVerticalTextAngle ? IDC_TEXT_VERTICAL : IDC_TEXT_HORIZONTAL);
    SetEditDisplayFont(dialog, IDC_TEXT_EDIT, s.font);
    ReplaceTabsWithBlanks(dialog, IDC_TEXT_EDIT);
    dialog.control(IDC_TEXT_EDIT).setFocus();
    dialog.edit(IDC_TEXT_EDIT).selectAll();
}

// The dialog's text, font, angle and size become the current settings; false after the memory
// message, with the settings as they were.
bool Apply(Dialog& dialog, TextDialogState& s) {
    if (s.shownPage) s.shownPage->sendCommand(pellora::IDOK);
    CurrentTextSettings& current = TheCurrentTextSettings();
    // The text goes first because storing it can run out of memory; a failure then returns before
    // the font, the size or the modified flag is touched.
    try {
        current.text = StoredTextOf(dialog.edit(IDC_TEXT_EDIT).text());
    } catch (const std::bad_alloc&) {
        ShowStringMessage(dialog.windowId(), kNotEnoughMemoryMessage);
        return false;
    }
    LogFont& font = ThePageSettings().sketchTextFont;
    font = s.font;
    // The radio button decides the direction, and both angles get the same value, so the
    // characters turn with their baseline.
    font.escapement = font.orientation = dialog.check(IDC_TEXT_VERTICAL).isChecked() ? kVerticalTextAngle : 0;
    current.size = static_cast<float>(s.tenths) / 10.0f;
    TheResultsModel().contourModified = true;
    return true;
}

void Cancel(Dialog& dialog, const TextDialogState& s) {
    if (s.modify) {
        dialog.end(0);
        return;
    }
    // Destroy erases this dialog's state, so s must not be read after this call.
    dialog.dispose();
    // Done ends the tool; when the tool's end closed the dialog, the tool is already over.
    if (ContourToolMode() == ContourTool::SketchText) {
        EndToolMode();
        ReleaseToolCapture();
    }
}

// The active dialog is cleared only when it is this one, so another one registered since stays
// active. The settings drop their pointer to a tab's generator before the pages are disposed.
void Destroy(Dialog& dialog, TextDialogState& s) {
    if (ActiveToolDialog() == &dialog) SetActiveToolDialog(nullptr);
    TabShown(nullptr);
    DisposeSketchTextPages(s);
}

// OK ends the dialog only when editing. While placing, Apply just stores the settings and the
// dialog stays for the next click; a failed Apply keeps it open in both uses.
long long Command(Dialog& dialog, const DialogEvent& event, TextDialogState& s) {
    switch (event.id) {
        case pellora::IDOK:
            if (Apply(dialog, s) && s.modify) dialog.end(1);
            return 1;
        case pellora::IDCANCEL:
            Cancel(dialog, s);
            return 1;
        default:
            return SketchTextControlCommand(dialog, kIds, s, event, TabShown);
    }
}

// What identifies a picked text while its dialog is open.
struct PickedText {
    int number;
    ObjectOwner owner;
    float x, y;
    std::string text;
    // Used only to compare addresses and never followed, since the object may be gone by the time
    // the dialog closes.
    const CDynText* generator;
};

// The coordinates compare exactly because they were copied from the text, not computed. Font and
// size are not compared.
bool IsSameText(const SketchText& t, const PickedText& p) {
    return t.number == p.number && t.owner == p.owner && t.x == p.x && t.y == p.y && t.text == p.text &&
           t.dynText.get() == p.generator;
}

// The open text dialogs' states, by dialog.
using TextDialogStates = std::map<const Dialog*, TextDialogState>;

long long TextDialogProc(Dialog& dialog, const DialogEvent& event, TextDialogStates& states) {
    // The first message creates the entry. References into a std::map survive insertions, so s
    // stays valid if another dialog adds its own state.
    TextDialogState& s = states[&dialog];
    switch (event.message) {
        case DialogMessage::Init:
            s = TextDialogState{};
            Init(dialog, s);
            return 1;
        case DialogMessage::Command:
            return Command(dialog, event, s);
        case DialogMessage::Help:
            ShowHelpForId(s.modify ? kModifyTextHelpTopic : IDD_SKETCH_TEXT);
            return 1;
        case DialogMessage::Destroy:
            Destroy(dialog, s);
            states.erase(&dialog);
            return 1;
        default:
            return 0;
    }
}

}  // namespace

pellora::DialogProc ContourTextDialogProc() {
    return pellora::StatefulDialogProc<TextDialogStates>(TextDialogStates{}, TextDialogProc);
}

// Returns 0 only when there was no room for the text; a click that places nothing for another
// reason still returns 1.
int ContourPlaceSketchText(double x, double y, CDynText* object) {
    // The open dialog stores its controls first, so the new text takes what the user sees there
    // now.
    if (Dialog* tool = ActiveToolDialog(); tool && tool->templateId() == IDD_SKETCH_TEXT)
        tool->sendCommand(pellora::IDOK);
    const int placed = PlaceSketchText(x, y, object);
    CVorn3View* view = TheContourView();
    if (placed == kNoRoomForText) {
        ShowStringMessage(pellora::WindowId(view), kNotEnoughMemoryMessage);
        return 0;
    }
    if (placed >= 0 && view) view->InvalidatePage();
    return 1;
}

// A miss or a cancel returns 1 like a finished edit; 0 means that memory ran out.
int ContourPickSketchText(double x, double y) {
    const int index = FindSketchTextAt(x, y, *ViewMeasuringContext(), ObjectOwner::Define);
    if (index < 0) return 1;
    const std::size_t at = static_cast<std::size_t>(index);
    CurrentTextSettings& current = TheCurrentTextSettings();
    LogFont& font = ThePageSettings().sketchTextFont;
    // This reference is good only until the dialog runs, since the list may be rebuilt meanwhile;
    // what is needed later is copied into label and before.
    const SketchText& picked = TheSketchObjects().texts[at];
    const bool label = picked.kind != DynTextKind::Plain && picked.dynText;
    const PickedText before{picked.number, picked.owner, picked.x,
                            picked.y,      picked.text,  picked.dynText.get()};
    // A label is edited through its own generator; the current settings come back afterwards.
    const CurrentTextSettings keptSettings = current;
    const LogFont keptFont = font;
    try {
        if (!label) current.text = picked.text;
    } catch (const std::bad_alloc&) {
        ShowStringMessage(pellora::WindowId(TheContourView()), kNotEnoughMemoryMessage);
        return 0;
    }
    font = picked.font;
    current.size = picked.size;
    current.kind = picked.kind;
    current.object = picked.dynText.get();
    bool ok = RunContourDialog(IDD_SKETCH_TEXT, TheContourView()) == 1;
    // The objects may have been read again while the dialog was open (the other program saved): the
    // change goes only into the text that was picked.
    std::vector<SketchText>& texts = TheSketchObjects().texts;
    // The bounds test must come first, as the list may have become shorter.
    ok = ok && at < texts.size() && IsSameText(texts[at], before);
    if (ok) {
        SketchText& text = texts[at];
        try {
            if (!label) text.text = current.text;
        } catch (const std::bad_alloc&) {
            // Only a plain text can get here, and it has no kept settings to restore, so returning
            // early skips nothing.
            ShowStringMessage(pellora::WindowId(TheContourView()), kNotEnoughMemoryMessage);
            return 0;
        }
        text.owner = ObjectOwner::Define;
        text.flag = current.flag;
        text.font = font;
        text.size = current.size;
        ContourTools().dragActive = false;
        if (CVorn3View* view = TheContourView()) view->InvalidatePage();
        TheResultsModel().contourModified = true;
    }
    // Runs after a cancel too, and only after the font and size were copied into the text. For a
    // plain text the values in the settings stay current instead.
    if (label) {
        current = keptSettings;
        font = keptFont;
    }
    return 1;
}

void InstallSketchTextTool() {
    ContourToolHooks& tools = TheContourToolHooks();
    tools.placeSketchText = [](double x, double y) {
        const CurrentTextSettings& current = TheCurrentTextSettings();
        return ContourPlaceSketchText(x, y, current.kind != DynTextKind::Plain ? current.object : nullptr);
    };
    tools.pickSketchText = ContourPickSketchText;
}
