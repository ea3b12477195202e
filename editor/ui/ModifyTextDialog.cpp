/*
 * Runs one dialog in two ways and puts its text on the page. The interaction mode found at Init
 * decides whether the dialog edits one text modally or stays open while clicks place text. The
 * dialog and the click handlers meet in the shared sketch text template: the controls are filled
 * from it, Apply writes it back, and a click places what it then holds. Each dialog has its own
 * state, which lasts until Destroy.
 */
#include "editor/ui/ModifyTextDialog.h"

#include <QPointer>
#include <QTabWidget>

#include <cmath>
#include <cstdio>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "drawing/DrawingState.h"
#include "drawing/PageSettings.h"
#include "drawing/SketchPicking.h"
#include "drawing/ui/SketchTextControls.h"
#include "drawing/ui/SketchTextDialogTabs.h"
#include "editor/InteractionMode.h"
#include "editor/SketchTextTool.h"
#include "editor/ViewInput.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefinePageView.h"
#include "editor/ui/DefineTables.h"
#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "framework/ui/Help.h"
#include "framework/ui/WindowPlacement.h"
#include "model/ModelStore.h"
#include "platform/qt/WindowIds.h"
#include "resources/define/DefineIds.h"

namespace {

using pellora::Dialog;
using pellora::DialogEvent;
using pellora::DialogMessage;
using pellora::LogFont;
using pellora::Notify;

constexpr int kDoneText = 1722, kPointsText = 1723, kSketchTextTitle = 1724;
constexpr int kTextTabTitle = 3601, kProjectIdTabTitle = 1901;
constexpr int kModifyTextHelpTopic = 11802;
constexpr int kNotEnoughMemoryMessage = 1869;
constexpr int kPointsPerInch = 72;
constexpr int kScreenDpi = 96;

using TextDialogState = SketchTextDialogState;

const SketchTextDialogIds kIds{IDC_TEXT_TABS,      IDC_TEXT_EDIT, IDC_TEXT_FONT_NAME,
                               IDC_TEXT_FONT_SIZE, IDC_TEXT_FONT, IDC_TEXT_HORIZONTAL,
                               IDC_TEXT_VERTICAL,  kPointsText,   DefineDialogProcedure};

int ViewDpiY() {
    QWidget* view = TheDefineApplication().view;
    return view ? view->logicalDpiY() : kScreenDpi;
}

void AddTab(Dialog& dialog, TextDialogState& s, int titleId, CDynText* object) {
    AddSketchTextTab(dialog, kIds, s, titleId, object);
}

// The tab of `object` is shown (none for the "Text" tab): the template generates its text.
void TabShown(CDynText* object) {
    // The kind and the object change together, so a null object leaves a plain template with no
    // generator.
    SketchTextTemplate& tmpl = TheSketchTextTemplate();
    tmpl.kind = object ? static_cast<DynTextKind>(object->GetKind()) : DynTextKind::Plain;
    tmpl.object = object;
}

// Shows the contents of tab `index`.
void ShowTab(Dialog& dialog, TextDialogState& s, int index) {
    ShowSketchTextTab(dialog, kIds, s, index, TabShown);
}

void ReleaseViewMouse() {
    if (DefineViewPort* port = TheDefineViewPort()) port->ReleaseMouse();
    ViewMouse().mouseCaptured = 0;
    ViewMouse().dragActive = 0;
}

void BuildTabs(Dialog& dialog, TextDialogState& s) {
    const SketchTextTemplate& tmpl = TheSketchTextTemplate();
    // Taken before ShowTab below, which passes on TabShown and with it the means to rewrite this
    // same template. A label without an object counts as plain text.
    const bool label = tmpl.kind == DynTextKind::ProjectLabel && tmpl.object;
    // The callback adds the tabs and returns the one to show. Sketch Text has the text at 0 and
    // the label at 1; Modify Text has a single tab of the fitting kind, at 0.
    const int selected = RebuildSketchTextTabs(dialog, kIds, [&] {
        if (!s.modify) {
            AddTab(dialog, s, kTextTabTitle, nullptr);
            AddTab(dialog, s, kProjectIdTabTitle, label ? tmpl.object : &TheSketchProjectLabel());
            return label ? 1 : 0;
        }
        AddTab(dialog, s, label ? kProjectIdTabTitle : kTextTabTitle, label ? tmpl.object : nullptr);
        return 0;
    });
    ShowTab(dialog, s, selected);
}

void Init(Dialog& dialog, TextDialogState& s) {
    s.modify = CurrentInteractionMode() == InteractionMode::ModifyText;
    PlaceWindowAtViewTopRight(&dialog);
    ReleaseViewMouse();
    BuildTabs(dialog, s);
    const SketchTextTemplate& tmpl = TheSketchTextTemplate();
    dialog.edit(IDC_TEXT_EDIT).setText(EditTextOf(tmpl.text));
    if (s.modify) {
        dialog.control(IDC_TEXT_TABS).setEnabled(false);
    } else {
        // No button applies the settings here: SketchTextClick sends IDOK itself, and the Cancel
        // button becomes the one that ends the tool.
        dialog.control(pellora::IDOK).setVisible(false);
        dialog.control(pellora::IDCANCEL).setText(LoadProgramString(kDoneText));
        dialog.setWindowTitle(QString::fromStdString(LoadProgramString(kSketchTextTitle)));
    }
    s.font = ThePageSettings().sketchTextFont;
    // A negative height asks for the character height rather than the cell height, and fabs keeps
    // it negative for either sign of the size. Size 12 at 96 dots per inch gives -12 * 96 / 72 =
    // -16.
    s.font.height = static_cast<int>(
        std::lround(-std::fabs(tmpl.size) * ViewDpiY() / static_cast<double>(kPointsPerInch)));
    dialog.control(IDC_TEXT_FONT_NAME).setText(FontDisplayName(s.font));
    // Whole tenths of a point, so 10.5 is kept as 105; Apply divides by 10 to get it back.
    s.tenths = static_cast<int>(std::lround(tmpl.size * 10.0f));
    ShowSketchTextSize(dialog, kIds, s.tenths);
    dialog.checkRadioButton(
        IDC_TEXT_HORIZONTAL, IDC_TEXT_VERTICAL,
        s.font.orientation == kVerticalTextAngle ? IDC_TEXT_VERTICAL : IDC_TEXT_HORIZONTAL);
    SetEditDisplayFont(dialog, IDC_TEXT_EDIT, s.font);
    ReplaceTabsWithBlanks(dialog, IDC_TEXT_EDIT);
    dialog.control(IDC_TEXT_EDIT).setFocus();
    dialog.edit(IDC_TEXT_EDIT).selectAll();
}

// The dialog's text, font, angle and size go into the template; false after the memory message, with
// the template as it was.
bool Apply(Dialog& dialog, TextDialogState& s) {
    if (s.shownPage) s.shownPage->sendCommand(pellora::IDOK);
    SketchTextTemplate& tmpl = TheSketchTextTemplate();
    // The text comes first because its conversion may run out of memory: returning here leaves the
    // font, the size and the modified flag untouched.
    try {
        tmpl.text = StoredTextOf(dialog.edit(IDC_TEXT_EDIT).text());
    } catch (const std::bad_alloc&) {
        ShowStringMessage(dialog.windowId(), kNotEnoughMemoryMessage);
        return false;
    }
    LogFont& font = ThePageSettings().sketchTextFont;
    font = s.font;
    // The two angles are kept equal, and the radio button, not the angle in s.font, has the last
    // word.
    font.escapement = font.orientation = dialog.check(IDC_TEXT_VERTICAL).isChecked() ? kVerticalTextAngle : 0;
    tmpl.size = static_cast<float>(s.tenths) / 10.0f;
    SetModelModified();
    return true;
}

void Cancel(Dialog& dialog, const TextDialogState& s) {
    // Closes with the same result as OK, which ModifyTextClick drops; the difference is that Apply
    // has not run.
    if (s.modify) {
        dialog.end(1);
        return;
    }
    // Destroy erases the state behind s, so s is not read after this call.
    dialog.dispose();
    // Done ends the tool; when the tool's end closed the dialog, the tool is already over.
    if (CurrentInteractionMode() == InteractionMode::SketchText) CancelViewTool();
}

void Destroy(Dialog& dialog, TextDialogState& s) {
    DefineApplication& app = TheDefineApplication();
    if (app.toolDialog == &dialog) app.toolDialog = nullptr;
    // Leaves the template plain, so it does not keep pointing at an object shown by the closed
    // dialog.
    TabShown(nullptr);
    DisposeSketchTextPages(s);
}

long long Command(Dialog& dialog, const DialogEvent& event, TextDialogState& s) {
    switch (event.id) {
        case pellora::IDOK:
            // In Sketch Text the dialog stays open for the next click; in Modify Text it stays
            // open only when Apply failed.
            if (Apply(dialog, s) && s.modify) dialog.end(1);
            return 1;
        case pellora::IDCANCEL:
            Cancel(dialog, s);
            return 1;
        default:
            return SketchTextControlCommand(dialog, kIds, s, event, TabShown);
    }
}

using TextDialogStates = std::map<const Dialog*, TextDialogState>;

long long TextDialogProc(Dialog& dialog, const DialogEvent& event, TextDialogStates& states) {
    // Creates the entry on a dialog's first message, and Init resets it. Map references hold when
    // other entries come and go, so s stays good until the erase in Destroy.
    TextDialogState& s = states[&dialog];
    switch (event.message) {
        case DialogMessage::Init:
            s = TextDialogState{};
            Init(dialog, s);
            return 1;
        case DialogMessage::Command:
            return Command(dialog, event, s);
        case DialogMessage::Close:
            Cancel(dialog, s);
            return 1;
        case DialogMessage::Help:
            ShowHelpForId(s.modify ? kModifyTextHelpTopic : IDD_MODIFY_TEXT);
            return 1;
        case DialogMessage::Destroy:
            Destroy(dialog, s);
            states.erase(&dialog);
            return 1;
        default:
            return 0;
    }
}

pellora::OwnerId ViewOwner() {
    return pellora::WindowId(TheDefineApplication().view);
}

// Places the template, with `object` as the generator of a project label.
int Place(double x, double y, const CDynText* object) {
    const int placed = PlaceDefineSketchText(x, y, object);
    if (placed == kNoRoomForText) {
        ShowStringMessage(ViewOwner(), kNotEnoughMemoryMessage);
        return 0;
    }
    // Other negative results mean nothing was placed: they count as success, without a repaint.
    if (placed >= 0) RepaintDefineView();
    return 1;
}

}  // namespace

pellora::DialogProc DefineModifyTextDialogProc() {
    return pellora::StatefulDialogProc<TextDialogStates>(TextDialogStates{}, TextDialogProc);
}

int SketchTextClick(double x, double y) {
    // The open tool dialog may belong to another tool, so its template id is checked. Without this
    // dialog the template is placed as it stands.
    if (Dialog* tool = TheDefineApplication().toolDialog; tool && tool->templateId() == IDD_MODIFY_TEXT)
        tool->sendCommand(pellora::IDOK);
    const SketchTextTemplate& tmpl = TheSketchTextTemplate();
    return Place(x, y, tmpl.kind != DynTextKind::Plain ? tmpl.object : nullptr);
}

int AddProjectLabelClick(double x, double y) {
    return Place(x, y, nullptr);
}

int ModifyTextClick(double x, double y) {
    const int index = FindSketchTextAt(x, y, *ViewMeasuringContext(), ObjectOwner::Define);
    if (index < 0) return 1;
    const ModifyTextResult result =
        ModifyDefineSketchText(index, [] { RunDefineModalDialog(IDD_MODIFY_TEXT); });
    ViewMouse().dragActive = 0;
    RepaintDefineView();
    if (result == ModifyTextResult::NoRoom) {
        ShowStringMessage(ViewOwner(), kNotEnoughMemoryMessage);
        return 0;
    }
    return 1;
}
