// The Graph Options dialog of the graph window: titles, axis scales, display options and font; OK
// rebuilds the chart.

#include <QFontDialog>

#include <cstdio>
#include <cstdlib>

#include "platform/qt/Dialog.h"
#include "platform/qt/chart/ChartWidget.h"
#include "presentation/GraphChart.h"
#include "presentation/GraphSeries.h"
#include "resources/contour/ContourIds.h"
#include "results/ResultsModel.h"
#include "results/ui/ContourTables.h"
#include "results/ui/GraphWindow.h"

namespace {

// The six limits that are enabled and disabled together; they can be edited only while automatic
// scaling is off.
constexpr int kScaleEdits[] = {IDC_OPTIONS_X_MINIMUM, IDC_OPTIONS_X_MAXIMUM, IDC_OPTIONS_X_INCREMENT,
                               IDC_OPTIONS_Y_MINIMUM, IDC_OPTIONS_Y_MAXIMUM, IDC_OPTIONS_Y_INCREMENT};
constexpr std::size_t kTitleLength = 80;

// The font as chosen so far. It is kept apart from the stored settings until Accept copies it
// there, so leaving the dialog without OK keeps the old font.
struct OptionsState {
    // Bit 1 is bold and bit 2 italic, so 3 is both.
    int fontStyle = 0;
    // A percentage of 12 points: 100 is 12 points, 150 is 18.
    float fontSize = 100.0f;
    std::string fontFace;
};

// Turns a number into the text of an edit field. The formats used here keep five significant
// digits, so 1234.567 shows as "1234.6". Accept reads the text back, which makes the shown value
// the one that is stored.
std::string Format(const char* format, double value) {
    char text[40];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Describes the pending font: style 0 reads "Regular", 2 "Italic" and 3 "Bold Italic", after the
// name of the face.
void ShowFont(pellora::Dialog& dialog, const OptionsState& state) {
    std::string style = (state.fontStyle & 1) ? "Bold" : "";
    if (state.fontStyle & 2) style += style.empty() ? "Italic" : " Italic";
    dialog.label(IDC_OPTIONS_FONT_TEXT).setText(state.fontFace + " " + (style.empty() ? "Regular" : style));
}

// A logarithmic axis has no place for zero or negative values. The test depends on the Rotate box
// as it stands now, so it has to run again whenever that box changes.
void DecideSemiLog(pellora::Dialog& dialog) {
    const bool possible = AllGraphValuesPositive(dialog.check(IDC_OPTIONS_ROTATE).isChecked());
    // Disabling alone would not do: Accept reads the box whether or not it is enabled, and would
    // store a tick left in it.
    if (!possible) dialog.check(IDC_OPTIONS_SEMI_LOG).setChecked(false);
    dialog.control(IDC_OPTIONS_SEMI_LOG).setEnabled(possible);
}

// Disabled fields keep their text, and Accept still reads the numbers from them.
void EnableScaleEdits(pellora::Dialog& dialog) {
    const bool automatic = dialog.check(IDC_OPTIONS_AUTO_SCALE).isChecked();
    for (int id : kScaleEdits) dialog.control(id).setEnabled(!automatic);
}

// Loads the dialog from two places: display options and font from the results model, titles and
// limits from the chart state. Accept writes back to the same two.
void Init(pellora::Dialog& dialog, OptionsState& state) {
    const GraphSettings& options = TheResultsModel().graph;
    const GraphChartState& chart = TheGraphChartState();
    // Replaces the default font values the state was created with, before ShowFont displays them.
    state = {options.fontStyle, static_cast<float>(options.fontSize), options.fontFace};
    ShowFont(dialog, state);
    dialog.edit(IDC_OPTIONS_MAIN_TITLE).setText(chart.mainTitle);
    dialog.edit(IDC_OPTIONS_X_TITLE).setText(chart.horizontalTitle);
    dialog.edit(IDC_OPTIONS_Y_TITLE).setText(chart.verticalTitle);
    dialog.edit(IDC_OPTIONS_X_MINIMUM).setText(Format("%1.5g", chart.horizontalMinimum));
    dialog.edit(IDC_OPTIONS_X_MAXIMUM).setText(Format("%1.5g", chart.horizontalMaximum));
    dialog.edit(IDC_OPTIONS_X_INCREMENT).setText(Format("%.5g", chart.horizontalIncrement));
    dialog.edit(IDC_OPTIONS_Y_MINIMUM).setText(Format("%1.5g", chart.verticalMinimum));
    dialog.edit(IDC_OPTIONS_Y_MAXIMUM).setText(Format("%1.5g", chart.verticalMaximum));
    dialog.edit(IDC_OPTIONS_Y_INCREMENT).setText(Format("%.5g", chart.verticalIncrement));
    dialog.check(IDC_OPTIONS_AUTO_SCALE).setChecked(options.automaticScaling != 0);
    dialog.check(IDC_OPTIONS_SEMI_LOG).setChecked(options.axisFlags & kGraphSemiLog);
    dialog.check(IDC_OPTIONS_GRID).setChecked(options.axisFlags & kGraphGridLines);
    dialog.check(IDC_OPTIONS_SYMBOLS).setChecked(options.lineFlags & kGraphSymbols);
    dialog.check(IDC_OPTIONS_COLOUR).setChecked(options.lineFlags & kGraphColour);
    dialog.check(IDC_OPTIONS_STYLED).setChecked(options.lineFlags & kGraphStyledLines);
    dialog.check(IDC_OPTIONS_THICK).setChecked(options.lineFlags & kGraphThickLines);
    dialog.check(IDC_OPTIONS_LEGEND).setChecked(options.lineFlags & kGraphLegend);
    dialog.check(IDC_OPTIONS_ROTATE).setChecked(options.lineFlags & kGraphRotate);
    // These two calls read the Automatic Scaling and Rotate boxes, so they must come after both
    // have been set above.
    EnableScaleEdits(dialog);
    DecideSemiLog(dialog);
    dialog.edit(IDC_OPTIONS_MAIN_TITLE).setFocus();
}

// Cuts a longer title to its first 80 bytes; a shorter or empty one passes unchanged.
std::string Title(pellora::Dialog& dialog, int id) {
    std::string text = dialog.edit(id).text();
    if (text.size() > kTitleLength) text.resize(kTitleLength);
    return text;
}

// Stores everything first, then ends the dialog, then rebuilds the chart, which is why the new
// chart shows the new settings.
void Accept(pellora::Dialog& dialog, const OptionsState& state) {
    GraphSettings& options = TheResultsModel().graph;
    GraphChartState& chart = TheGraphChartState();
    options.fontStyle = state.fontStyle;
    // The cast drops the fraction: 13.5 points is 112.5 percent and is stored as 112.
    options.fontSize = static_cast<std::int32_t>(state.fontSize);
    options.fontFace = state.fontFace;
    chart.mainTitle = Title(dialog, IDC_OPTIONS_MAIN_TITLE);
    chart.horizontalTitle = Title(dialog, IDC_OPTIONS_X_TITLE);
    chart.verticalTitle = Title(dialog, IDC_OPTIONS_Y_TITLE);
    // atof reports no error: an empty field or plain words give 0, and "5 km" gives 5.
    auto number = [&dialog](int id) { return std::atof(dialog.edit(id).text().c_str()); };
    chart.horizontalMinimum = number(IDC_OPTIONS_X_MINIMUM);
    chart.horizontalMaximum = number(IDC_OPTIONS_X_MAXIMUM);
    chart.horizontalIncrement = number(IDC_OPTIONS_X_INCREMENT);
    chart.verticalMinimum = number(IDC_OPTIONS_Y_MINIMUM);
    chart.verticalMaximum = number(IDC_OPTIONS_Y_MAXIMUM);
    chart.verticalIncrement = number(IDC_OPTIONS_Y_INCREMENT);
    options.automaticScaling = dialog.check(IDC_OPTIONS_AUTO_SCALE).isChecked() ? 1 : 0;
    // Both flag words are built anew from the boxes, so a bit without a box in this dialog does
    // not survive OK.
    options.axisFlags = (dialog.check(IDC_OPTIONS_SEMI_LOG).isChecked() ? kGraphSemiLog : 0) |
                        (dialog.check(IDC_OPTIONS_GRID).isChecked() ? kGraphGridLines : 0);
    options.lineFlags = (dialog.check(IDC_OPTIONS_SYMBOLS).isChecked() ? kGraphSymbols : 0) |
                        (dialog.check(IDC_OPTIONS_COLOUR).isChecked() ? kGraphColour : 0) |
                        (dialog.check(IDC_OPTIONS_STYLED).isChecked() ? kGraphStyledLines : 0) |
                        (dialog.check(IDC_OPTIONS_THICK).isChecked() ? kGraphThickLines : 0) |
                        (dialog.check(IDC_OPTIONS_LEGEND).isChecked() ? kGraphLegend : 0) |
                        (dialog.check(IDC_OPTIONS_ROTATE).isChecked() ? kGraphRotate : 0);
    // Set on every OK, even when no value was changed.
    TheResultsModel().contourModified = true;
    // No control is read after this point, so the dialog can end before the chart is rebuilt.
    dialog.end(pellora::IDOK);
    // Without an open graph window the settings are simply kept. A chart that cannot be rebuilt
    // takes its window down with it.
    if (CGraphPlotWindow* window = TheGraphWindow())
        if (!BuildGraphChart(window->Chart().Chart(), true)) CloseGraphWindow();
}

// Runs the font dialog on the pending font only; nothing reaches the model until OK.
void ChooseFont(pellora::Dialog& dialog, OptionsState& state) {
    QFont font(QString::fromStdString(state.fontFace));
    // A size of 75 percent gives 12 * 75 / 100 = 9 points. The lower limit of 1 is there because
    // Qt accepts only point sizes above 0.
    font.setPointSizeF(std::max(1.0, 12.0 * state.fontSize / 100.0));
    font.setBold(state.fontStyle & 1);
    font.setItalic(state.fontStyle & 2);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, &dialog);
    // Cancelling leaves the pending font and its label as they were.
    if (!ok) return;
    state.fontFace = chosen.family().toStdString();
    state.fontStyle = (chosen.bold() ? 1 : 0) | (chosen.italic() ? 2 : 0);
    // The reverse of the conversion above: 18 points become 18 * 100 / 12 = 150 percent.
    state.fontSize = static_cast<float>(chosen.pointSizeF() * 100.0 / 12.0);
    ShowFont(dialog, state);
}

// Returns 1 for what it handles. Cancel has no case here and gets 0 like any other unhandled
// command, without a call to Accept.
long long GraphOptionsProc(pellora::Dialog& dialog, const pellora::DialogEvent& event, OptionsState& state) {
    using pellora::DialogMessage;
    if (event.message == DialogMessage::Init) {
        Init(dialog, state);
        return 1;
    }
    if (event.message != DialogMessage::Command) return 0;
    switch (event.id) {
        // Only ticking one box clears the other. Unticking changes nothing else, so both may be
        // off.
        case IDC_OPTIONS_STYLED:
        case IDC_OPTIONS_THICK:
            // Styled and thick lines exclude each other.
            if (dialog.check(event.id).isChecked())
                dialog.check(event.id == IDC_OPTIONS_STYLED ? IDC_OPTIONS_THICK : IDC_OPTIONS_STYLED)
                    .setChecked(false);
            return 1;
        case IDC_OPTIONS_ROTATE: {
            // Turning the graph swaps the axes, and the titles move with them. The X title is
            // copied first because the next line overwrites its field; toggling the box twice puts
            // both back.
            const std::string x = dialog.edit(IDC_OPTIONS_X_TITLE).text();
            dialog.edit(IDC_OPTIONS_X_TITLE).setText(dialog.edit(IDC_OPTIONS_Y_TITLE).text());
            dialog.edit(IDC_OPTIONS_Y_TITLE).setText(x);
            // The values to be tested for the logarithmic scale depend on the rotation, so the
            // answer may have changed.
            DecideSemiLog(dialog);
            return 1;
        }
        case IDC_OPTIONS_AUTO_SCALE:
            EnableScaleEdits(dialog);
            return 1;
        case IDC_OPTIONS_FONT:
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

// The procedure starts from default font values, which Init replaces with the stored ones.
pellora::DialogProc ContourGraphOptionsDialogProc() {
    return pellora::StatefulDialogProc<OptionsState>(OptionsState{}, GraphOptionsProc);
}

// Disables the owner's parent while the options are open, so the graph cannot be closed or rebuilt
// from there in the meantime. With no owner, or an owner without a parent, there is nothing to
// disable.
void RunGraphOptionsDialog(QWidget* owner) {
    QWidget* chartOwner = owner ? owner->parentWidget() : nullptr;  // the Draw Graph dialog
    if (chartOwner) chartOwner->setEnabled(false);
    RunContourDialog(IDD_GRAPH_OPTIONS, owner);
    if (chartOwner) chartOwner->setEnabled(true);
}
