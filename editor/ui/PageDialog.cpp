// The Page dialog: the page unit and the working page size, beside the default printer's page. Every
// length is kept in inches and in millimetres at once, so switching the unit back and forth loses
// nothing; a typed size counts only when it differs from the kept one by more than 0.001.

#include <string>

#include "drawing/PageSettings.h"
#include "editor/PageScaleRules.h"
#include "editor/ui/DefineApplication.h"
#include "editor/ui/DefinePageView.h"
#include "framework/StringTable.h"
#include "framework/ui/DialogFields.h"
#include "framework/ui/WindowPlacement.h"
#include "platform/qt/Dialog.h"
#include "resources/define/DefineIds.h"

namespace {

// This message number goes with the non-negative check that Accept runs on both size fields.
constexpr int kNonNegativeMessage = 1053;
constexpr int kOnText = 1110;  // " on "

// The origin has no field in the dialog. It is carried here so that Accept can write it back in
// whichever unit is checked at the end.
struct PageState {
    PageLength printerWidth, printerHeight, width, height, originX, originY;
};

// The inches button alone decides: whenever it is not checked, the unit counts as millimetres.
EngineeringUnit CheckedUnit(pellora::Dialog& dialog) {
    return dialog.check(IDC_PAGE_INCHES).isChecked() ? EngineeringUnit::Inches : EngineeringUnit::Millimetres;
}

void ShowSizes(pellora::Dialog& dialog, const PageState& s, EngineeringUnit unit) {
    pellora::Dialog::Quiet quiet(&dialog);
    dialog.control(IDC_PAGE_PRINTER_WIDTH).setText(ShownText(PageLengthIn(s.printerWidth, unit)));
    dialog.control(IDC_PAGE_PRINTER_HEIGHT).setText(ShownText(PageLengthIn(s.printerHeight, unit)));
    dialog.edit(IDC_PAGE_WIDTH).setText(ShownText(PageLengthIn(s.width, unit)));
    dialog.edit(IDC_PAGE_HEIGHT).setText(ShownText(PageLengthIn(s.height, unit)));
}

void Open(pellora::Dialog& dialog, PageState& s) {
    CenterWindowOnView(&dialog, TheDefineApplication().view);
    const PageSetup& page = ThePageSettings().page;
    // The printer is asked in the page's own unit, because every SetPageLength call below reads
    // its value in that unit.
    PrinterPage printer;
    // A printer that cannot be asked has been reported; the dialog then shows the working size instead.
    if (!DefaultPrinterPageSize(printer, page.unit)) {
        printer.width = page.width;
        printer.height = page.height;
    }
    // An empty device name leaves the label as it is. Otherwise the label reads device, " on ",
    // port.
    if (!printer.device.empty())
        dialog.control(IDC_PAGE_PRINTER).setText(printer.device + LoadProgramString(kOnText) + printer.port);
    SetPageLength(s.printerWidth, printer.width, page.unit);
    SetPageLength(s.printerHeight, printer.height, page.unit);
    SetPageLength(s.width, page.width, page.unit);
    SetPageLength(s.height, page.height, page.unit);
    SetPageLength(s.originX, page.originX, page.unit);
    SetPageLength(s.originY, page.originY, page.unit);
    const bool inches = page.unit == EngineeringUnit::Inches;
    dialog.check(IDC_PAGE_INCHES).setChecked(inches);
    dialog.check(IDC_PAGE_MILLIMETRES).setChecked(!inches);
    ShowSizes(dialog, s, page.unit);
}

// The text is read in the unit checked at this moment, so it has to be taken before a unit change
// makes ShowSizes rewrite the fields.
void TakeTyped(pellora::Dialog& dialog, int id, PageLength& length) {
    TakeTypedPageLength(length, GetDlgItemFloat(dialog, id), CheckedUnit(dialog));
}

// Both fields are checked before any setting is written, so a refused value leaves the page
// settings untouched and the dialog open.
bool Accept(pellora::Dialog& dialog, PageState& s) {
    for (int id : {IDC_PAGE_WIDTH, IDC_PAGE_HEIGHT})
        if (!ValidateDlgField(dialog, id, IsRealText, ValueCheck::NonNegative, kNonNegativeMessage))
            return false;
    const EngineeringUnit unit = CheckedUnit(dialog);
    // Size, origin and unit change together inside the one callback, so no code after it meets a
    // size in one unit beside an origin in the other. The commit follows once the callback's work
    // is done.
    ChangePageKeepingViewCentre([&] {
        PageSetup& page = ThePageSettings().page;
        page.width = GetDlgItemFloat(dialog, IDC_PAGE_WIDTH);
        page.height = GetDlgItemFloat(dialog, IDC_PAGE_HEIGHT);
        // The size comes from the fields, which already show the checked unit. The origin comes
        // from the state and has to be converted to that same unit.
        page.originX = PageLengthIn(s.originX, unit);
        page.originY = PageLengthIn(s.originY, unit);
        page.unit = unit;
    });
    CommitPageChange();
    return true;
}

}  // namespace

pellora::DialogProc DefinePageDialogProc() {
    return pellora::StatefulDialogProc<PageState>(
        {}, [](pellora::Dialog& dialog, const pellora::DialogEvent& event, PageState& s) -> long long {
            using pellora::DialogMessage;
            if (event.message == DialogMessage::Init) {
                // The state belongs to the procedure, so it is cleared here to keep one opening's
                // lengths out of the next.
                s = PageState{};
                Open(dialog, s);
                return 1;
            }
            if (event.message != DialogMessage::Command) return 0;
            switch (event.id) {
                case IDC_PAGE_INCHES:
                case IDC_PAGE_MILLIMETRES:
                    if (event.notify == pellora::Notify::Clicked) {
                        // The button is set before the sizes are shown, because CheckedUnit reads
                        // the button to choose which of the two kept lengths appears.
                        dialog.checkRadioButton(IDC_PAGE_INCHES, IDC_PAGE_MILLIMETRES, event.id);
                        ShowSizes(dialog, s, CheckedUnit(dialog));
                    }
                    return 1;
                case IDC_PAGE_WIDTH:
                    // Only leaving the field takes its text; other notifications are answered
                    // without touching the kept length.
                    if (event.notify == pellora::Notify::KillFocus) TakeTyped(dialog, event.id, s.width);
                    return 1;
                case IDC_PAGE_HEIGHT:
                    if (event.notify == pellora::Notify::KillFocus) TakeTyped(dialog, event.id, s.height);
                    return 1;
                case pellora::IDOK:
                    // The dialog ends with 1 only after the page has been changed. After a refusal
                    // it stays open for a correction.
                    if (Accept(dialog, s)) dialog.end(1);
                    return 1;
                case pellora::IDCANCEL:
                    // Nothing outside the dialog's own state is written before OK, so Cancel has
                    // nothing to restore.
                    dialog.end(0);
                    return 1;
                default:
                    return 0;
            }
        });
}
