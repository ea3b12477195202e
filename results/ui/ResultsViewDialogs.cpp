/*
 * Runs the two dialogs that choose what the results picture shows and how long its velocity arrows
 * are. Both fill their controls from the results model at Init and write back on OK, so Cancel
 * leaves the model as it was. Element Regions keeps its choice in the list itself, while Draw
 * Vectors works on a private scale in which length and magnification depend on each other. After
 * OK the page is repainted and the dialog ends with a result for its caller.
 */
#include "results/ui/ResultsViewDialogs.h"

#include <QApplication>

#include <cstdio>
#include <string>
#include <vector>

#include "drawing/PageSettings.h"
#include "framework/FieldValidation.h"
#include "framework/MessageBox.h"
#include "framework/StringTable.h"
#include "platform/qt/Dialog.h"
#include "presentation/ElementRegions.h"
#include "presentation/PresentationMessages.h"
#include "presentation/VelocityVectors.h"
#include "resources/contour/ContourIds.h"
#include "results/ResultsModel.h"
#include "results/ui/ContourCommands.h"
#include "results/ui/ContourView.h"

namespace {

constexpr int kPositiveRealMessage = 1067;
constexpr int kPerTimeText = 1268;

std::string Format(const char* format, double value) {
    // A text longer than 63 characters is cut, not written past the buffer.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void Repaint() {
    if (CVorn3View* view = TheContourView()) view->InvalidatePage();
}

// Element Regions.

}  // namespace

// Returns 1 for an event it handled and 0 for one it leaves to the dialog code. It needs no state
// between events, since the list holds the selection.
long long ContourElementRegionsDialogProc(pellora::Dialog& dialog, const pellora::DialogEvent& event) {
    using pellora::DialogMessage;
    if (event.message == DialogMessage::Init) {
        pellora::ListHandle list = dialog.list(IDC_MATERIALS);
        for (const MaterialChoice& material : ListedMaterials()) {
            char text[16];
            // The row text is the link back to the material, because OK reads the number out of
            // it: material 12 is listed as 12 after three spaces and scanned back as 12. Text put
            // before the number would break that.
            std::snprintf(text, sizeof text, "%5d", material.number);
            const int index = list.append(text);
            list.setSelected(index, material.shown);
        }
        list.setFocus();
        dialog.check(IDC_VIEW_INFINITE).setChecked(TheResultsModel().view[kShowInfiniteElements] != 0);
        return 1;
    }
    if (event.message != DialogMessage::Command) return 0;
    if (event.id == pellora::IDCANCEL) {
        dialog.end(0);
        return 1;
    }
    if (event.id != pellora::IDOK) return 0;
    pellora::ListHandle list = dialog.list(IDC_MATERIALS);
    // With no row selected the list stays empty and is still handed to ApplyElementRegions.
    std::vector<int> shown;
    for (int k = 0; k < list.count(); ++k) {
        int number = 0;
        if (list.isSelected(k) && std::sscanf(list.itemText(k).c_str(), "%d", &number) == 1)
            shown.push_back(number);
    }
    // Override cursors stack in Qt, so each set needs its restore; an early return between the two
    // would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int done = ApplyElementRegions(shown, dialog.check(IDC_VIEW_INFINITE).isChecked());
    QApplication::restoreOverrideCursor();
    Repaint();
    // The result of applying the regions becomes the result of the dialog.
    dialog.end(done);
    return 1;
}

namespace {

// Draw Vectors.

struct DrawVectorsState {
    VectorDialogScale scale;
};

bool InInches(pellora::Dialog& dialog) {
    return dialog.check(IDC_INCHES).isChecked();
}

// Units count from 1 and the table from 0: unit 3 takes the third entry, 1081, for millimetres. A
// unit outside 1 to 5 gives an empty name instead of reading past the table.
std::string UnitName() {
    const int unit = static_cast<int>(ThePageSettings().mapping.unit);
    // Metres, centimetres, millimetres, feet, inches.
    static const int kNames[] = {1083, 1082, 1081, 1084, 1080};
    return unit >= 1 && unit <= 5 ? LoadProgramString(kNames[unit - 1]) : std::string();
}

// Shows the magnification with five significant digits and reads it back, so that the state holds
// what the user sees: 123.4567 is shown as 123.46 and kept as 123.46. If the text cannot be read,
// the state keeps its value.
void ShowMagnification(pellora::Dialog& dialog, DrawVectorsState& state) {
    dialog.edit(IDC_MAGNIFICATION).setText(Format("%1.5g", state.scale.magnification));
    double shown = 0.0;
    if (ParseRealField(dialog.edit(IDC_MAGNIFICATION).text().c_str(), shown))
        state.scale.magnification = shown;
}

long long DrawVectorsProc(pellora::Dialog& dialog, const pellora::DialogEvent& event,
                          DrawVectorsState& state) {
    using pellora::DialogMessage;
    using pellora::Notify;
    if (event.message == DialogMessage::Init) {
        bool any = false;
        for (std::size_t i = 0; i < TheResultsModel().elements.Count(); ++i)
            any = any || ElementGetsArrow(long(i));
        // Without a single element that gets an arrow there is nothing to scale, so the dialog
        // reports it and ends before its fields are filled.
        if (!any) {
            ShowStringMessage(dialog.windowId(), kNoMaterialsToContourMessage);
            dialog.end(0);
            return 1;
        }
        const VectorScale& stored = TheResultsModel().vectorScale;
        dialog.label(IDC_MAX_VELOCITY)
            .setText(Format("%1.5g", stored.maximumVelocity) + " " + UnitName() +
                     LoadProgramString(kPerTimeText));
        // A working copy: edits change this scale, and the model is written on OK.
        state.scale = VectorDialogScale::FromModel();
        const bool inches = stored.unit == kVectorUnitInches;
        dialog.checkRadioButton(IDC_INCHES, IDC_MILLIMETRES, inches ? IDC_INCHES : IDC_MILLIMETRES);
        dialog.edit(IDC_MAX_LENGTH).setText(Format("%1.5g", state.scale.Length(inches)));
        ShowMagnification(dialog, state);
        dialog.edit(IDC_MAX_LENGTH).setFocus();
        dialog.edit(IDC_MAX_LENGTH).selectAll();
        return 1;
    }
    if (event.message != DialogMessage::Command) return 0;
    switch (event.id) {
        case IDC_INCHES:
        case IDC_MILLIMETRES:
            // A change of unit rewrites the length from the scale and leaves the magnification
            // field alone. Nine digits instead of five keep more of the length, which is parsed
            // again when the field is left or OK is chosen.
            if (event.notify == Notify::Clicked)
                dialog.edit(IDC_MAX_LENGTH).setText(Format("%1.9g", state.scale.Length(InInches(dialog))));
            return 1;
        case IDC_MAX_LENGTH:
            // Length and magnification are recomputed from one another when a field is left, not
            // at each keystroke. A text that is no positive number changes nothing here; the
            // message waits for OK.
            if (event.notify == Notify::KillFocus) {
                double value = 0.0;
                // At most 23 characters are taken; a shorter text passes unchanged.
                const std::string text = dialog.edit(IDC_MAX_LENGTH).text().substr(0, 23);
                if (ParsePositiveRealField(text.c_str(), value) &&
                    state.scale.SetLength(value, InInches(dialog)))
                    ShowMagnification(dialog, state);
            }
            return 1;
        case IDC_MAGNIFICATION:
            // The reverse of the length case: an accepted magnification rewrites the length in the
            // unit now chosen.
            if (event.notify == Notify::KillFocus) {
                double value = 0.0;
                if (ParsePositiveRealField(dialog.edit(IDC_MAGNIFICATION).text().c_str(), value) &&
                    state.scale.SetMagnification(value))
                    dialog.edit(IDC_MAX_LENGTH)
                        .setText(Format("%1.5g", state.scale.Length(InInches(dialog))));
            }
            return 1;
        // The focused field is sent its leave event first, so its partner is brought up to date
        // before both are read. Otherwise a new length could be stored beside the old
        // magnification.
        case pellora::IDOK: {
            // An edit left by Enter has not had its leave handling yet.
            for (int id : {IDC_MAX_LENGTH, IDC_MAGNIFICATION})
                if (dialog.edit(id).hasFocus()) dialog.sendCommand(id, 0, {}, Notify::KillFocus);
            // Both fields are parsed before the model is touched. If the second is refused, the
            // first has not been stored either, and the dialog stays open with the refused text
            // selected.
            double length = 0.0, magnification = 0.0;
            for (int id : {IDC_MAX_LENGTH, IDC_MAGNIFICATION}) {
                double value = 0.0;
                if (!ParsePositiveRealField(dialog.edit(id).text().c_str(), value)) {
                    ShowStringMessage(dialog.windowId(), kPositiveRealMessage);
                    dialog.edit(id).setFocus();
                    dialog.edit(id).selectAll();
                    return 1;
                }
                (id == IDC_MAX_LENGTH ? length : magnification) = value;
            }
            VectorScale& stored = TheResultsModel().vectorScale;
            stored.maximumArrowLength = static_cast<float>(length);
            // The length is stored as typed, without conversion, so the unit must be stored along
            // with it.
            stored.unit = InInches(dialog) ? kVectorUnitInches : kVectorUnitMillimetres;
            stored.magnification = static_cast<float>(magnification);
            TheResultsModel().contourModified = true;
            Repaint();
            dialog.end(1);
            return 1;
        }
        case pellora::IDCANCEL:
            dialog.end(0);
            return 1;
        default:
            return 0;
    }
}

}  // namespace

// Starts from a default state that Init replaces with the model's scale, so nothing is carried
// over from an earlier opening of the dialog.
pellora::DialogProc ContourDrawVectorsDialogProc() {
    return pellora::StatefulDialogProc<DrawVectorsState>(DrawVectorsState{}, DrawVectorsProc);
}
