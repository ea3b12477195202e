#pragma once
// The fields of the "Axes" and "Axis Size" dialogs, which the definition and the results programs
// share under their own control ids: the sides shown, the numbers and the two titles; and, per axis,
// the minimum, the increment size and the count of increments, the maximum following from them.

#include <string>

#include "drawing/PageSettings.h"

namespace pellora {
class Dialog;
}

// The controls of the "Axes" dialog.
struct AxesDialogIds {
    int left, right, top, bottom, numbers, titleX, titleY;
};

// Shows the sides, the numbers flag and the titles of `axes`.
void ShowAxesChoices(pellora::Dialog& dialog, const AxesDialogIds& ids, const AxesDisplay& axes);
// Takes them into `axes`, which becomes the program's own and defined. A title keeps at most 79
// characters (never part of one), without trailing blanks and tabs.
void TakeAxesChoices(pellora::Dialog& dialog, const AxesDialogIds& ids, AxesDisplay& axes);

// The controls of one axis of the "Axis Size" dialog (the maximum is shown only).
struct AxisSizeIds {
    int minimum, maximum, increment, count;
};

// The dialog's working copy of one axis.
struct AxisSizeCopy {
    double minimum = 0.0, maximum = 0.0, increment = 0.0;
    int count = 0;
};
// The copy of a stored axis: its increment is the range over the count, 0 for a count of 0.
AxisSizeCopy AxisSizeCopyOf(double minimum, double maximum, int count);

void ShowAxisSize(pellora::Dialog& dialog, const AxisSizeIds& ids, const AxisSizeCopy& axis);
// Whether `id` is one of the axis's edits.
bool IsAxisSizeEdit(const AxisSizeIds& ids, int id);
// A field of the axis that lost the focus: its value into the copy, shown again in its format ("%1.5g",
// a count of 0 or less becoming 1), and the maximum recomputed.
void TakeAxisSizeField(pellora::Dialog& dialog, const AxisSizeIds& ids, AxisSizeCopy& axis, int id);

// The string ids of the three refusals of the fields.
struct AxisSizeMessages {
    int real, positiveReal, positiveInteger;
};
// Checks the minimum, the increment (above 0) and the count (an integer above 0) in that order; false
// after the message of the first that fails, its field focused.
bool AxisSizeFieldsValid(pellora::Dialog& dialog, const AxisSizeIds& ids, const AxisSizeMessages& messages);
// Reads the checked fields into the copy and shows the maximum.
void ReadAxisSize(pellora::Dialog& dialog, const AxisSizeIds& ids, AxisSizeCopy& axis);
