/*
 * Keeps a text dialog's tab bar, its text edit and its settings pages in step. The widgets inside
 * the tab bar are empty; what a tab shows is either the edit or a modeless page laid over it,
 * found by tab index in `tabObjects` and `pages`, which grow together. Tabs are built first, then
 * ShowSketchTextTab swaps the contents, and SketchTextControlCommand routes the notifications of
 * the controls to these steps.
 */
#include "drawing/ui/SketchTextDialogTabs.h"

#include <QTabWidget>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "drawing/DynText.h"
#include "drawing/ui/SketchTextControls.h"
#include "framework/StringTable.h"

namespace {

using pellora::Dialog;

// Over the area of the text edit and hidden.
Dialog* CreateSettingsPage(Dialog& dialog, const SketchTextDialogIds& ids, CDynText& object) {
    const pellora::DialogProc* procedure = ids.pageProcedure(object.GetTemplateId());
    if (!procedure) return nullptr;
    // The page gets the address of `object` as a number, not a copy, so the object must outlive
    // the page's use of it.
    Dialog* page = Dialog::Create(object.GetTemplateId(), &dialog, *procedure, pellora::DialogMode::Modeless,
                                  reinterpret_cast<long long>(&object));
    if (!page) return nullptr;
    if (QWidget* edit = dialog.item(ids.edit)) page->move(edit->pos());
    page->hide();
    return page;
}

}  // namespace

QTabWidget* SketchTextTabWidget(Dialog& dialog, const SketchTextDialogIds& ids) {
    return qobject_cast<QTabWidget*>(dialog.item(ids.tabs));
}

// The state is not passed in, so a caller that rebuilds must empty `tabObjects` and `pages` before
// `addTabs` fills them, or indices and tabs no longer match.
int RebuildSketchTextTabs(Dialog& dialog, const SketchTextDialogIds& ids,
                          const std::function<int()>& addTabs) {
    QTabWidget* tabs = SketchTextTabWidget(dialog, ids);
    if (!tabs) return 0;
    // Stays in force until the return, so the final setCurrentIndex is silent too and the caller
    // has to show the returned tab itself.
    Dialog::Quiet quiet(&dialog);
    while (tabs->count() > 0) {
        // removeTab does not delete the widget, so it is fetched before and deleted after.
        QWidget* page = tabs->widget(0);
        tabs->removeTab(0);
        delete page;
    }
    const int selected = addTabs();
    tabs->setCurrentIndex(selected);
    return selected;
}

void AddSketchTextTab(Dialog& dialog, const SketchTextDialogIds& ids, SketchTextDialogState& s, int titleId,
                      CDynText* object) {
    QTabWidget* tabs = SketchTextTabWidget(dialog, ids);
    tabs->addTab(new QWidget(tabs), QString::fromStdString(LoadProgramString(titleId)));
    s.tabObjects.push_back(object);
    // A null entry is stored as well, to keep the index in `pages` equal to the tab index.
    s.pages.emplace_back(object ? CreateSettingsPage(dialog, ids, *object) : nullptr);
}

void ShowSketchTextTab(Dialog& dialog, const SketchTextDialogIds& ids, SketchTextDialogState& s, int index,
                       const std::function<void(CDynText* object)>& shown) {
    // An empty tab bar reports index -1, which is treated like the text tab.
    const bool valid = index >= 0 && index < static_cast<int>(s.tabObjects.size());
    CDynText* object = valid ? s.tabObjects[static_cast<std::size_t>(index)] : nullptr;
    if (s.shownPage) s.shownPage->hide();
    s.shownPage = nullptr;
    dialog.control(ids.edit).setVisible(object == nullptr);
    if (object) {
        // May be null when the program has no page for the template; the edit stays hidden then
        // too.
        s.shownPage = s.pages[static_cast<std::size_t>(index)];
        if (s.shownPage) s.shownPage->show();
    }
    shown(object);
    dialog.control(ids.tabs).setFocus();
}

void ShowSketchTextSize(Dialog& dialog, const SketchTextDialogIds& ids, int tenths) {
    char text[32];
    // The sign is dropped for display: -125 tenths give "12.5".
    std::snprintf(text, sizeof text, "%1.5g", std::abs(tenths) * 0.1);
    dialog.control(ids.fontSize).setText(text + LoadProgramString(ids.pointsText));
}

void ChooseSketchTextDialogFont(Dialog& dialog, const SketchTextDialogIds& ids, SketchTextDialogState& s) {
    // Works on copies, so a cancelled choice leaves the state untouched.
    pellora::LogFont chosen = s.font;
    int tenths = std::abs(s.tenths);
    if (!ChooseTextFont(&dialog, chosen, tenths)) return;
    s.font = chosen;
    // The font dialog works with positive tenths, the state keeps them negative: 12.5 points come
    // back as 125 and are stored as -125.
    s.tenths = -tenths;
    dialog.control(ids.fontName).setText(FontDisplayName(s.font));
    ShowSketchTextSize(dialog, ids, s.tenths);
    SetEditDisplayFont(dialog, ids.edit, s.font);
}

void DisposeSketchTextPages(SketchTextDialogState& s) {
    for (QPointer<Dialog>& page : s.pages)
        if (page) page->dispose();
}

long long SketchTextControlCommand(Dialog& dialog, const SketchTextDialogIds& ids, SketchTextDialogState& s,
                                   const pellora::DialogEvent& event,
                                   const std::function<void(CDynText* object)>& shown) {
    using pellora::Notify;
    if (event.id == ids.fontButton) {
        if (event.notify == Notify::Clicked) ChooseSketchTextDialogFont(dialog, ids, s);
    } else if (event.id == ids.horizontal || event.id == ids.vertical) {
        if (event.notify == Notify::Clicked) dialog.checkRadioButton(ids.horizontal, ids.vertical, event.id);
    } else if (event.id == ids.edit) {
    } else if (event.id == ids.tabs) {
        if (event.notify == Notify::SelectionChange)
            if (QTabWidget* tabs = SketchTextTabWidget(dialog, ids))
                ShowSketchTextTab(dialog, ids, s, tabs->currentIndex(), shown);
    } else {
        // Ids unknown here belong to the settings page, whose answer is returned; the dialog's own
        // controls return 1 even for notifications they ignore.
        if (s.shownPage) return s.shownPage->sendCommand(event.id, event.lParam, event.text, event.notify);
        return 0;
    }
    return 1;
}
