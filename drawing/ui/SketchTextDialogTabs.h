#pragma once
// The tabs and font controls of the text dialogs of both drawing programs: a "Text" tab showing the
// text edit and tabs of generated texts, each showing its settings page over the edit; the font's name
// and size in points. Each program names its own controls and says which settings page a template has.

#include <QPointer>

#include <functional>
#include <vector>

#include "platform/core/LogFont.h"
#include "platform/qt/Dialog.h"

class CDynText;
class QTabWidget;

struct SketchTextDialogIds {
    int tabs, edit, fontName, fontSize;
    int fontButton, horizontal, vertical;
    int pointsText;  // the string after the size
    // The procedure of a settings page's template, none when the program has no page for it.
    std::function<const pellora::DialogProc*(int templateId)> pageProcedure;
};

// One open dialog: the object of each tab (none for the "Text" tab) with its settings page, the page
// on display, and the font and size the dialog shows (the size in tenths of a point, signed as the
// stored size).
struct SketchTextDialogState {
    bool modify = false;
    std::vector<CDynText*> tabObjects;
    std::vector<QPointer<pellora::Dialog>> pages;
    QPointer<pellora::Dialog> shownPage;
    pellora::LogFont font{};
    int tenths = 0;
};

QTabWidget* SketchTextTabWidget(pellora::Dialog& dialog, const SketchTextDialogIds& ids);

// Replaces every tab by those `addTabs` adds, without notifications, and selects the tab it returns.
// Returns that tab, 0 when the dialog has no tabs.
int RebuildSketchTextTabs(pellora::Dialog& dialog, const SketchTextDialogIds& ids,
                          const std::function<int()>& addTabs);

// A tab titled by string `titleId`, with the settings page of `object` (hidden) when there is one.
void AddSketchTextTab(pellora::Dialog& dialog, const SketchTextDialogIds& ids, SketchTextDialogState& s,
                      int titleId, CDynText* object);

// Shows the contents of tab `index`: the settings page of its object, or the text edit. `shown` hears
// the object of the tab (none for the text) before the focus goes to the tabs.
void ShowSketchTextTab(pellora::Dialog& dialog, const SketchTextDialogIds& ids, SketchTextDialogState& s,
                       int index, const std::function<void(CDynText* object)>& shown);

// The size in points ("%1.5g") and the string after it.
void ShowSketchTextSize(pellora::Dialog& dialog, const SketchTextDialogIds& ids, int tenths);

// The font dialog on the dialog's font; a choice is shown in the name, the size and the edit.
void ChooseSketchTextDialogFont(pellora::Dialog& dialog, const SketchTextDialogIds& ids,
                                SketchTextDialogState& s);

void DisposeSketchTextPages(SketchTextDialogState& s);

// A command of the dialog's own controls other than OK and Cancel: the font button, the angle
// buttons, the edit and the tabs (`shown` as for ShowSketchTextTab); any other goes to the settings
// page on display.
long long SketchTextControlCommand(pellora::Dialog& dialog, const SketchTextDialogIds& ids,
                                   SketchTextDialogState& s, const pellora::DialogEvent& event,
                                   const std::function<void(CDynText* object)>& shown);
