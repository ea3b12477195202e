#include "results/ui/ZoomGridDialogs.h"

#include <cstdio>
#include <string>

#include "drawing/PageMapping.h"
#include "drawing/PageSettings.h"
#include "drawing/ui/PageZoom.h"
#include "framework/MessageBox.h"
#include "framework/ui/DialogFields.h"
#include "framework/ui/Help.h"
#include "framework/ui/WindowPlacement.h"
#include "results/ResultsModel.h"
#include "results/ui/ContourCommands.h"
#include "results/ui/ContourView.h"

namespace {

constexpr int kOk = 1, kCancel = 2;
constexpr int kZoom50 = 660, kZoom100 = 661, kZoom150 = 662, kZoom200 = 663, kZoomEdit = 664;
constexpr int kSpacingX = 616, kSpacingY = 617, kUnitName = 657, kActualGroup = 656;
constexpr int kActualX = 684, kActualY = 685, kDisplayGrid = 620, kSnapGrid = 655;
constexpr int kPositiveNumberMessage = 1067;
constexpr int kLargestZoomMessage = 1280;
constexpr double kCentimetresToInches = 0.39370078740157477;

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The radio button of a percentage, or 0.
int ZoomButton(double percent) {
    if (percent == 50.0) return kZoom50;
    if (percent == 100.0) return kZoom100;
    if (percent == 150.0) return kZoom150;
    if (percent == 200.0) return kZoom200;
    return 0;
}

void CheckZoomButton(pellora::Dialog& dialog, int button) {
    for (int id = kZoom50; id <= kZoom200; ++id) dialog.check(id).setChecked(id == button);
}

bool ZoomOk(pellora::Dialog& dialog) {
    if (!ValidateDlgField(dialog, kZoomEdit, IsRealText, ValueCheck::Positive, kPositiveNumberMessage)) return false;
    PageMapping& m = ThePageSettings().mapping;
    const float zoom = static_cast<float>(GetDlgItemFloat(dialog, kZoomEdit) * 0.01);
    if (zoom > m.largestZoom) {
        ShowStringMessageWithText(dialog.windowId(), kLargestZoomMessage, Format("%3.0f", m.largestZoom * 100.0).c_str());
        return false;
    }
    CVorn3View* view = TheContourView();
    double cx = 0, cy = 0;
    if (view) GetViewCentre(*view, cx, cy);
    m.zoom = zoom;
    UpdatePageMapping();
    if (view) {
        CentreViewOn(*view, cx, cy);
        view->InvalidatePage();
    }
    return true;
}

double VerticalRatio() {
    const EngineeringScale& s = ThePageSettings().scale;
    return s.horizontalScale != 0.0f ? s.verticalScale / s.horizontalScale : 1.0;
}

const char* UnitName(EngineeringUnit unit) {
    switch (unit) {
    case EngineeringUnit::Metres: return "meters";
    case EngineeringUnit::Centimetres: return "cm";
    case EngineeringUnit::Millimetres: return "mm";
    case EngineeringUnit::Feet: return "feet";
    case EngineeringUnit::Inches: return "inches";
    }
    return "";
}

// Both spacing fields and the spacing on paper from x (y = x times the ratio).
void ShowSpacing(pellora::Dialog& dialog, double x) {
    const double y = static_cast<float>(x) * VerticalRatio();
    dialog.control(kSpacingX).setText(Format("%1.5g", static_cast<float>(x)));
    dialog.control(kSpacingY).setText(Format("%1.5g", y));
    ShowActualGridSpacing(dialog, x, y);
}

bool GridOk(pellora::Dialog& dialog) {
    if (!ValidateDlgField(dialog, kSpacingX, IsRealText, ValueCheck::Positive, kPositiveNumberMessage) ||
        !ValidateDlgField(dialog, kSpacingY, IsRealText, ValueCheck::Positive, kPositiveNumberMessage))
        return false;
    GridSettings& grid = ThePageSettings().grid;
    grid.spacingX = static_cast<float>(GetDlgItemFloat(dialog, kSpacingX));
    grid.spacingY = static_cast<float>(grid.spacingX * VerticalRatio());
    grid.display = dialog.check(kDisplayGrid).isChecked() ? 1 : 0;
    grid.snap = dialog.check(kSnapGrid).isChecked() ? 1 : 0;
    if (CVorn3View* view = TheContourView()) view->InvalidatePage();
    TheResultsModel().contourModified = true;
    return true;
}

}  // namespace

long long ContourZoomDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event) {
    switch (event.message) {
    case pellora::DialogMessage::Init: {
        CenterWindowOnView(&dialog, TheContourView());
        const double percent = ThePageSettings().mapping.zoom * 100.0;
        CheckZoomButton(dialog, ZoomButton(percent));
        dialog.control(kZoomEdit).setText(Format("%3.0f", percent));
        dialog.control(kZoomEdit).setFocus();
        dialog.edit(kZoomEdit).selectAll();
        return 0;
    }
    case pellora::DialogMessage::Command:
        if (event.id >= kZoom50 && event.id <= kZoom200 && event.notify == pellora::Notify::Clicked) {
            CheckZoomButton(dialog, event.id);
            static const double kPercent[] = {50, 100, 150, 200};
            dialog.control(kZoomEdit).setText(Format("%3.0f", kPercent[event.id - kZoom50]));
        } else if (event.id == kZoomEdit && event.notify == pellora::Notify::KillFocus) {
            const double percent = std::atof(Format("%3.0f", GetDlgItemFloat(dialog, kZoomEdit)).c_str());
            dialog.control(kZoomEdit).setText(Format("%3.0f", percent));
            CheckZoomButton(dialog, ZoomButton(percent));
        } else if (event.id == kOk) {
            if (ZoomOk(dialog)) dialog.end(1);
        } else if (event.id == kCancel) {
            dialog.end(1);
        }
        return 1;
    case pellora::DialogMessage::Help:
        ShowHelpForId(kZoomDialogTemplate);
        return 1;
    default:
        return 0;
    }
}

void ShowActualGridSpacing(pellora::Dialog& dialog, double x, double y) {
    WorldToPaperCm(x, y);
    const double factor = ThePageSettings().page.unit == EngineeringUnit::Inches ? kCentimetresToInches : 10.0;
    dialog.control(kActualX).setText(Format("%1.5g", x * factor));
    dialog.control(kActualY).setText(Format("%1.5g", y * factor));
}

long long ContourGridDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event) {
    switch (event.message) {
    case pellora::DialogMessage::Init: {
        CenterWindowOnView(&dialog, TheContourView());
        const PageSettings& page = ThePageSettings();
        dialog.check(kSnapGrid).setChecked(page.grid.snap != 0);
        dialog.check(kDisplayGrid).setChecked(page.grid.display != 0);
        dialog.control(kUnitName).setText(UnitName(page.scale.unit));
        dialog.control(kActualGroup).setText(page.page.unit == EngineeringUnit::Inches ? "Actual Grid Spacing (inches)"
                                                                                       : "Actual Grid Spacing (mm)");
        ShowSpacing(dialog, page.grid.spacingX);
        return 0;
    }
    case pellora::DialogMessage::Command:
        if ((event.id == kSpacingX || event.id == kSpacingY) && event.notify == pellora::Notify::SetFocus) {
            dialog.edit(event.id).selectAll();
        } else if (event.id == kSpacingX && event.notify == pellora::Notify::KillFocus) {
            ShowSpacing(dialog, GetDlgItemFloat(dialog, kSpacingX));
        } else if (event.id == kSpacingY && event.notify == pellora::Notify::KillFocus) {
            ShowSpacing(dialog, GetDlgItemFloat(dialog, kSpacingY) / VerticalRatio());
        } else if (event.id == kDisplayGrid && event.notify == pellora::Notify::Clicked) {
            if (!dialog.check(kDisplayGrid).isChecked()) dialog.check(kSnapGrid).setChecked(false);
        } else if (event.id == kSnapGrid && event.notify == pellora::Notify::Clicked) {
            if (dialog.check(kSnapGrid).isChecked()) dialog.check(kDisplayGrid).setChecked(true);
        } else if (event.id == kOk) {
            if (GridOk(dialog)) dialog.end(1);
        } else if (event.id == kCancel) {
            dialog.end(0);
        }
        return 1;
    case pellora::DialogMessage::Help:
        ShowHelpForId(kGridDialogTemplate);
        return 1;
    default:
        return 0;
    }
}

void InstallZoomGridDialogs() {
    DialogProcTable()[kZoomDialogTemplate] = ContourZoomDialogProc;
    DialogProcTable()[kGridDialogTemplate] = ContourGridDialogProc;
}
