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
#include "resources/contour/ContourIds.h"
#include "results/ResultsModel.h"
#include "results/ui/ContourCommands.h"
#include "results/ui/ContourView.h"

namespace {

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
    if (percent == 50.0) return IDC_ZOOM_50;
    if (percent == 100.0) return IDC_ZOOM_100;
    if (percent == 150.0) return IDC_ZOOM_150;
    if (percent == 200.0) return IDC_ZOOM_200;
    return 0;
}

void CheckZoomButton(pellora::Dialog& dialog, int button) {
    for (int id = IDC_ZOOM_50; id <= IDC_ZOOM_200; ++id) dialog.check(id).setChecked(id == button);
}

bool ZoomOk(pellora::Dialog& dialog) {
    if (!ValidateDlgField(dialog, IDC_ZOOM_PERCENT, IsRealText, ValueCheck::Positive, kPositiveNumberMessage))
        return false;
    PageMapping& m = ThePageSettings().mapping;
    const float zoom = static_cast<float>(GetDlgItemFloat(dialog, IDC_ZOOM_PERCENT) * 0.01);
    if (zoom > m.largestZoom) {
        ShowStringMessageWithText(dialog.windowId(), kLargestZoomMessage,
                                  Format("%3.0f", m.largestZoom * 100.0).c_str());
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
        case EngineeringUnit::Metres:
            return "meters";
        case EngineeringUnit::Centimetres:
            return "cm";
        case EngineeringUnit::Millimetres:
            return "mm";
        case EngineeringUnit::Feet:
            return "feet";
        case EngineeringUnit::Inches:
            return "inches";
    }
    return "";
}

// Both spacing fields and the spacing on paper from x (y = x times the ratio).
void ShowSpacing(pellora::Dialog& dialog, double x) {
    const double y = static_cast<float>(x) * VerticalRatio();
    dialog.control(IDC_GRID_X).setText(Format("%1.5g", static_cast<float>(x)));
    dialog.control(IDC_GRID_Y).setText(Format("%1.5g", y));
    ShowActualGridSpacing(dialog, x, y);
}

bool GridOk(pellora::Dialog& dialog) {
    if (!ValidateDlgField(dialog, IDC_GRID_X, IsRealText, ValueCheck::Positive, kPositiveNumberMessage) ||
        !ValidateDlgField(dialog, IDC_GRID_Y, IsRealText, ValueCheck::Positive, kPositiveNumberMessage))
        return false;
    GridSettings& grid = ThePageSettings().grid;
    grid.spacingX = static_cast<float>(GetDlgItemFloat(dialog, IDC_GRID_X));
    grid.spacingY = static_cast<float>(grid.spacingX * VerticalRatio());
    grid.display = dialog.check(IDC_DISPLAY_GRID).isChecked() ? 1 : 0;
    grid.snap = dialog.check(IDC_SNAP_GRID).isChecked() ? 1 : 0;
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
            dialog.control(IDC_ZOOM_PERCENT).setText(Format("%3.0f", percent));
            dialog.control(IDC_ZOOM_PERCENT).setFocus();
            dialog.edit(IDC_ZOOM_PERCENT).selectAll();
            return 0;
        }
        case pellora::DialogMessage::Command:
            if (event.id >= IDC_ZOOM_50 && event.id <= IDC_ZOOM_200 &&
                event.notify == pellora::Notify::Clicked) {
                CheckZoomButton(dialog, event.id);
                static const double kPercent[] = {50, 100, 150, 200};
                dialog.control(IDC_ZOOM_PERCENT).setText(Format("%3.0f", kPercent[event.id - IDC_ZOOM_50]));
            } else if (event.id == IDC_ZOOM_PERCENT && event.notify == pellora::Notify::KillFocus) {
                const double percent =
                    std::atof(Format("%3.0f", GetDlgItemFloat(dialog, IDC_ZOOM_PERCENT)).c_str());
                dialog.control(IDC_ZOOM_PERCENT).setText(Format("%3.0f", percent));
                CheckZoomButton(dialog, ZoomButton(percent));
            } else if (event.id == pellora::IDOK) {
                if (ZoomOk(dialog)) dialog.end(1);
            } else if (event.id == pellora::IDCANCEL) {
                dialog.end(1);
            }
            return 1;
        case pellora::DialogMessage::Help:
            ShowHelpForId(IDD_ZOOM);
            return 1;
        default:
            return 0;
    }
}

void ShowActualGridSpacing(pellora::Dialog& dialog, double x, double y) {
    WorldToPaperCm(x, y);
    const double factor =
        ThePageSettings().page.unit == EngineeringUnit::Inches ? kCentimetresToInches : 10.0;
    dialog.control(IDC_ACTUAL_X).setText(Format("%1.5g", x * factor));
    dialog.control(IDC_ACTUAL_Y).setText(Format("%1.5g", y * factor));
}

long long ContourGridDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event) {
    switch (event.message) {
        case pellora::DialogMessage::Init: {
            CenterWindowOnView(&dialog, TheContourView());
            const PageSettings& page = ThePageSettings();
            dialog.check(IDC_SNAP_GRID).setChecked(page.grid.snap != 0);
            dialog.check(IDC_DISPLAY_GRID).setChecked(page.grid.display != 0);
            dialog.control(IDC_GRID_UNIT).setText(UnitName(page.scale.unit));
            dialog.control(IDC_ACTUAL_GROUP)
                .setText(page.page.unit == EngineeringUnit::Inches ? "Actual Grid Spacing (inches)"
                                                                   : "Actual Grid Spacing (mm)");
            ShowSpacing(dialog, page.grid.spacingX);
            return 0;
        }
        case pellora::DialogMessage::Command:
            if ((event.id == IDC_GRID_X || event.id == IDC_GRID_Y) &&
                event.notify == pellora::Notify::SetFocus) {
                dialog.edit(event.id).selectAll();
            } else if (event.id == IDC_GRID_X && event.notify == pellora::Notify::KillFocus) {
                ShowSpacing(dialog, GetDlgItemFloat(dialog, IDC_GRID_X));
            } else if (event.id == IDC_GRID_Y && event.notify == pellora::Notify::KillFocus) {
                ShowSpacing(dialog, GetDlgItemFloat(dialog, IDC_GRID_Y) / VerticalRatio());
            } else if (event.id == IDC_DISPLAY_GRID && event.notify == pellora::Notify::Clicked) {
                if (!dialog.check(IDC_DISPLAY_GRID).isChecked())
                    dialog.check(IDC_SNAP_GRID).setChecked(false);
            } else if (event.id == IDC_SNAP_GRID && event.notify == pellora::Notify::Clicked) {
                if (dialog.check(IDC_SNAP_GRID).isChecked()) dialog.check(IDC_DISPLAY_GRID).setChecked(true);
            } else if (event.id == pellora::IDOK) {
                if (GridOk(dialog)) dialog.end(1);
            } else if (event.id == pellora::IDCANCEL) {
                dialog.end(0);
            }
            return 1;
        case pellora::DialogMessage::Help:
            ShowHelpForId(IDD_GRID);
            return 1;
        default:
            return 0;
    }
}
