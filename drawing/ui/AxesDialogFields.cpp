/*
 * Moves values between dialog controls and the axes' data, with the control ids passed in so that
 * different dialogs can use the same code. The side, number and title choices go straight to and
 * from an AxesDisplay. The size fields go through an AxisSizeCopy instead, in which minimum,
 * increment and count are the inputs and the maximum is recomputed after they are read. On
 * acceptance the fields are to be validated first and read afterwards, because reading corrects a
 * bad count without a message.
 */
#include "drawing/ui/AxesDialogFields.h"

#include <QString>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "drawing/Axes.h"
#include "drawing/SketchSections.h"
#include "framework/FieldValidation.h"
#include "framework/TextBuffers.h"
#include "framework/ui/DialogFields.h"
#include "platform/qt/Dialog.h"

namespace {

constexpr int kTitleLength = 79;

std::string Format(double value) {
    char text[64];
    // Five significant digits are kept, so 1234.567 is shown as 1234.6.
    std::snprintf(text, sizeof text, "%1.5g", value);
    return text;
}

std::string Title(pellora::Dialog& dialog, int id) {
    // The cut is made on the QString, which counts UTF-16 units rather than bytes: 79 two-byte
    // letters all stay, as 158 bytes of UTF-8. Trimming comes after the cut, so that blanks the
    // cut leaves at the end go too.
    std::string title = QString::fromStdString(dialog.control(id).text()).left(kTitleLength).toStdString();
    TrimRight(title);
    return title;
}

// The leading whole number of a count field; 0 or less (or none) becomes 1, and more than a page file
// holds becomes the most it holds, so that the page file a save writes can be read again.
int CountOf(pellora::Dialog& dialog, int id) {
    // Parsing stops at the first character that is no digit: "12abc" gives 12, and "abc" gives 0,
    // which the clamp raises to 1. Text too large for the type saturates, and clamping in long
    // long before the cast keeps such a value from wrapping in an int.
    const long long value = std::strtoll(dialog.control(id).text().c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, 1, kMaxAxisIncrementCount));
}

void ShowMaximum(pellora::Dialog& dialog, const AxisSizeIds& ids, AxisSizeCopy& axis) {
    LinearValue(axis.minimum, axis.maximum, axis.increment, axis.count);
    dialog.control(ids.maximum).setText(Format(axis.maximum));
}

}  // namespace

void ShowAxesChoices(pellora::Dialog& dialog, const AxesDialogIds& ids, const AxesDisplay& axes) {
    dialog.check(ids.left).setChecked(axes.left != 0);
    dialog.check(ids.right).setChecked(axes.right != 0);
    dialog.check(ids.top).setChecked(axes.top != 0);
    dialog.check(ids.bottom).setChecked(axes.bottom != 0);
    dialog.check(ids.numbers).setChecked(axes.numbers != 0);
    dialog.control(ids.titleX).setText(axes.titleX);
    dialog.control(ids.titleY).setText(axes.titleY);
}

// Writes only the owner, the defined flag, the sides, the numbers flag and the titles. The axis
// limits and increment counts in the same structure keep their values.
void TakeAxesChoices(pellora::Dialog& dialog, const AxesDialogIds& ids, AxesDisplay& axes) {
    axes.owner = ObjectOwner::Define;
    axes.defined = 1;
    axes.left = dialog.check(ids.left).isChecked() ? 1 : 0;
    axes.right = dialog.check(ids.right).isChecked() ? 1 : 0;
    axes.top = dialog.check(ids.top).isChecked() ? 1 : 0;
    axes.bottom = dialog.check(ids.bottom).isChecked() ? 1 : 0;
    axes.numbers = dialog.check(ids.numbers).isChecked() ? 1 : 0;
    axes.titleX = Title(dialog, ids.titleX);
    axes.titleY = Title(dialog, ids.titleY);
}

AxisSizeCopy AxisSizeCopyOf(double minimum, double maximum, int count) {
    AxisSizeCopy c;
    c.minimum = minimum;
    c.maximum = maximum;
    c.count = count;
    // A range of 0 to 20 with a count of 4 gives an increment of 5. A count of 0 would otherwise
    // divide by zero.
    c.increment = count != 0 ? (maximum - minimum) / count : 0.0;
    return c;
}

// Shows the copy as it stands, the stored maximum included; nothing is recomputed here.
void ShowAxisSize(pellora::Dialog& dialog, const AxisSizeIds& ids, const AxisSizeCopy& axis) {
    dialog.control(ids.minimum).setText(Format(axis.minimum));
    dialog.control(ids.maximum).setText(Format(axis.maximum));
    dialog.control(ids.increment).setText(Format(axis.increment));
    dialog.control(ids.count).setText(std::to_string(axis.count));
}

// The maximum is left out because it is derived, so leaving that control never writes to the copy.
bool IsAxisSizeEdit(const AxisSizeIds& ids, int id) {
    return id == ids.minimum || id == ids.increment || id == ids.count;
}

// The id must be one that IsAxisSizeEdit accepts for this axis: whatever is neither the minimum
// nor the increment is handled as the count.
void TakeAxisSizeField(pellora::Dialog& dialog, const AxisSizeIds& ids, AxisSizeCopy& axis, int id) {
    if (id == ids.minimum || id == ids.increment) {
        double& value = id == ids.minimum ? axis.minimum : axis.increment;
        value = GetDlgItemFloat(dialog, id);
        dialog.control(id).setText(Format(value));
    } else {
        axis.count = CountOf(dialog, id);
        dialog.control(id).setText(std::to_string(axis.count));
    }
    // The maximum depends on all three inputs, so it is refreshed whichever of them changed.
    ShowMaximum(dialog, ids, axis);
}

// The chain stops at the first failing field, so one refusal is reported at a time. The count is
// tested as text here because CountOf would turn a wrong entry into 1 without telling the user.
bool AxisSizeFieldsValid(pellora::Dialog& dialog, const AxisSizeIds& ids, const AxisSizeMessages& messages) {
    return ValidateDlgField(dialog, ids.minimum, IsRealText, ValueCheck::AnyValue, messages.real) &&
           ValidateDlgField(dialog, ids.increment, IsRealText, ValueCheck::Positive, messages.positiveReal) &&
           ValidateDlgField(dialog, ids.count, IsIntegerText, ValueCheck::Positive, messages.positiveInteger);
}

void ReadAxisSize(pellora::Dialog& dialog, const AxisSizeIds& ids, AxisSizeCopy& axis) {
    axis.minimum = GetDlgItemFloat(dialog, ids.minimum);
    axis.increment = GetDlgItemFloat(dialog, ids.increment);
    axis.count = CountOf(dialog, ids.count);
    // The count is written back because CountOf may have lowered it to the largest count allowed,
    // and the field has to agree with the maximum shown next.
    dialog.control(ids.count).setText(std::to_string(axis.count));
    ShowMaximum(dialog, ids, axis);
}
