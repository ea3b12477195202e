// The Graph Options dialog of the graph window: titles, axis scales, display options and font; OK
// rebuilds the chart.

#include <QFontDialog>

#include <cstdio>
#include <cstdlib>

#include "platform/qt/Dialog.h"
#include "platform/qt/chart/ChartWidget.h"
#include "presentation/GraphChart.h"
#include "presentation/GraphSeries.h"
#include "results/ResultsModel.h"
#include "results/ui/GraphWindow.h"

namespace {

constexpr int kGraphOptionsTemplate = 2034;
enum OptionsControl : int {
    kMainTitleEdit = 810,
    kXTitleEdit = 811,
    kYTitleEdit = 812,
    kAutoScaleCheck = 2059,
    kXMinimumEdit = 2053,
    kXMaximumEdit = 2055,
    kXIncrementEdit = 2054,
    kYMinimumEdit = 2056,
    kYMaximumEdit = 2058,
    kYIncrementEdit = 2057,
    kSemiLogCheck = 813,
    kGridCheck = 814,
    kSymbolsCheck = 815,
    kColourCheck = 816,
    kStyledCheck = 817,
    kThickCheck = 818,
    kRotateCheck = 819,
    kLegendCheck = 820,
    kFontButton = 642,
    kFontText = 640,
};
constexpr int kScaleEdits[] = {kXMinimumEdit, kXMaximumEdit, kXIncrementEdit, kYMinimumEdit, kYMaximumEdit, kYIncrementEdit};
constexpr std::size_t kTitleLength = 80;

struct OptionsState {
    int fontStyle = 0;
    float fontSize = 100.0f;
    std::string fontFace;
};

std::string Format(const char* format, double value) {
    char text[40];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void ShowFont(pellora::Dialog& dialog, const OptionsState& state) {
    std::string style = (state.fontStyle & 1) ? "Bold" : "";
    if (state.fontStyle & 2) style += style.empty() ? "Italic" : " Italic";
    dialog.label(kFontText).setText(state.fontFace + " " + (style.empty() ? "Regular" : style));
}

void DecideSemiLog(pellora::Dialog& dialog) {
    const bool possible = AllGraphValuesPositive(dialog.check(kRotateCheck).isChecked());
    if (!possible) dialog.check(kSemiLogCheck).setChecked(false);
    dialog.control(kSemiLogCheck).setEnabled(possible);
}

void EnableScaleEdits(pellora::Dialog& dialog) {
    const bool automatic = dialog.check(kAutoScaleCheck).isChecked();
    for (int id : kScaleEdits) dialog.control(id).setEnabled(!automatic);
}

void Init(pellora::Dialog& dialog, OptionsState& state) {
    const GraphSettings& options = TheResultsModel().graph;
    const GraphChartState& chart = TheGraphChartState();
    state = {options.fontStyle, static_cast<float>(options.fontSize), options.fontFace};
    ShowFont(dialog, state);
    dialog.edit(kMainTitleEdit).setText(chart.mainTitle);
    dialog.edit(kXTitleEdit).setText(chart.horizontalTitle);
    dialog.edit(kYTitleEdit).setText(chart.verticalTitle);
    dialog.edit(kXMinimumEdit).setText(Format("%1.5g", chart.horizontalMinimum));
    dialog.edit(kXMaximumEdit).setText(Format("%1.5g", chart.horizontalMaximum));
    dialog.edit(kXIncrementEdit).setText(Format("%.5g", chart.horizontalIncrement));
    dialog.edit(kYMinimumEdit).setText(Format("%1.5g", chart.verticalMinimum));
    dialog.edit(kYMaximumEdit).setText(Format("%1.5g", chart.verticalMaximum));
    dialog.edit(kYIncrementEdit).setText(Format("%.5g", chart.verticalIncrement));
    dialog.check(kAutoScaleCheck).setChecked(options.automaticScaling != 0);
    dialog.check(kSemiLogCheck).setChecked(options.axisFlags & kGraphSemiLog);
    dialog.check(kGridCheck).setChecked(options.axisFlags & kGraphGridLines);
    dialog.check(kSymbolsCheck).setChecked(options.lineFlags & kGraphSymbols);
    dialog.check(kColourCheck).setChecked(options.lineFlags & kGraphColour);
    dialog.check(kStyledCheck).setChecked(options.lineFlags & kGraphStyledLines);
    dialog.check(kThickCheck).setChecked(options.lineFlags & kGraphThickLines);
    dialog.check(kLegendCheck).setChecked(options.lineFlags & kGraphLegend);
    dialog.check(kRotateCheck).setChecked(options.lineFlags & kGraphRotate);
    EnableScaleEdits(dialog);
    DecideSemiLog(dialog);
    dialog.edit(kMainTitleEdit).setFocus();
}

std::string Title(pellora::Dialog& dialog, int id) {
    std::string text = dialog.edit(id).text();
    if (text.size() > kTitleLength) text.resize(kTitleLength);
    return text;
}

void Accept(pellora::Dialog& dialog, const OptionsState& state) {
    GraphSettings& options = TheResultsModel().graph;
    GraphChartState& chart = TheGraphChartState();
    options.fontStyle = state.fontStyle;
    options.fontSize = static_cast<std::int32_t>(state.fontSize);
    options.fontFace = state.fontFace;
    chart.mainTitle = Title(dialog, kMainTitleEdit);
    chart.horizontalTitle = Title(dialog, kXTitleEdit);
    chart.verticalTitle = Title(dialog, kYTitleEdit);
    auto number = [&dialog](int id) { return std::atof(dialog.edit(id).text().c_str()); };
    chart.horizontalMinimum = number(kXMinimumEdit);
    chart.horizontalMaximum = number(kXMaximumEdit);
    chart.horizontalIncrement = number(kXIncrementEdit);
    chart.verticalMinimum = number(kYMinimumEdit);
    chart.verticalMaximum = number(kYMaximumEdit);
    chart.verticalIncrement = number(kYIncrementEdit);
    options.automaticScaling = dialog.check(kAutoScaleCheck).isChecked() ? 1 : 0;
    options.axisFlags = (dialog.check(kSemiLogCheck).isChecked() ? kGraphSemiLog : 0) |
                        (dialog.check(kGridCheck).isChecked() ? kGraphGridLines : 0);
    options.lineFlags = (dialog.check(kSymbolsCheck).isChecked() ? kGraphSymbols : 0) |
                        (dialog.check(kColourCheck).isChecked() ? kGraphColour : 0) |
                        (dialog.check(kStyledCheck).isChecked() ? kGraphStyledLines : 0) |
                        (dialog.check(kThickCheck).isChecked() ? kGraphThickLines : 0) |
                        (dialog.check(kLegendCheck).isChecked() ? kGraphLegend : 0) |
                        (dialog.check(kRotateCheck).isChecked() ? kGraphRotate : 0);
    TheResultsModel().contourModified = true;
    dialog.end(pellora::IDOK);
    if (CGraphPlotWindow* window = TheGraphWindow())
        if (!BuildGraphChart(window->Chart().Chart(), true)) CloseGraphWindow();
}

void ChooseFont(pellora::Dialog& dialog, OptionsState& state) {
    QFont font(QString::fromStdString(state.fontFace));
    font.setPointSizeF(std::max(1.0, 12.0 * state.fontSize / 100.0));
    font.setBold(state.fontStyle & 1);
    font.setItalic(state.fontStyle & 2);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, &dialog);
    if (!ok) return;
    state.fontFace = chosen.family().toStdString();
    state.fontStyle = (chosen.bold() ? 1 : 0) | (chosen.italic() ? 2 : 0);
    state.fontSize = static_cast<float>(chosen.pointSizeF() * 100.0 / 12.0);
    ShowFont(dialog, state);
}

long long GraphOptionsProc(pellora::Dialog& dialog, const pellora::DialogEvent& event, OptionsState& state) {
    using pellora::DialogMessage;
    if (event.message == DialogMessage::Init) {
        Init(dialog, state);
        return 1;
    }
    if (event.message != DialogMessage::Command) return 0;
    switch (event.id) {
        case kStyledCheck:
        case kThickCheck:
            // Styled and thick lines exclude each other.
            if (dialog.check(event.id).isChecked())
                dialog.check(event.id == kStyledCheck ? kThickCheck : kStyledCheck).setChecked(false);
            return 1;
        case kRotateCheck: {
            const std::string x = dialog.edit(kXTitleEdit).text();
            dialog.edit(kXTitleEdit).setText(dialog.edit(kYTitleEdit).text());
            dialog.edit(kYTitleEdit).setText(x);
            DecideSemiLog(dialog);
            return 1;
        }
        case kAutoScaleCheck:
            EnableScaleEdits(dialog);
            return 1;
        case kFontButton:
            ChooseFont(dialog, state);
            return 1;
        case pellora::IDOK:
            Accept(dialog, state);
            return 1;
        default:
            return 0;
    }
}

}  // namespace

void RunGraphOptionsDialog(QWidget* owner) {
    QWidget* chartOwner = owner ? owner->parentWidget() : nullptr;  // the Draw Graph dialog
    if (chartOwner) chartOwner->setEnabled(false);
    pellora::Dialog::RunModal(kGraphOptionsTemplate, owner,
                              pellora::StatefulDialogProc<OptionsState>(OptionsState{}, GraphOptionsProc));
    if (chartOwner) chartOwner->setEnabled(true);
}
