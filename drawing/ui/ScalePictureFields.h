#pragma once
// The fields of the Scale Picture dialog in both drawing programs: the reference points A and B are
// picked on the page and shown, then the user types where they are to lie. Each program names its own
// controls; what Apply does with the typed points and how the dialog is left is the program's.

namespace pellora {
class Dialog;
}

struct ScalePictureIds {
    int pointAX, pointAY, pointBX, pointBY;  // edits
    int pointALabels[3], pointBLabels[3];    // each point's group and its two labels
    int apply, define;                       // buttons
};

// A and B typed on one row or column: the picture would have no size.
constexpr int kScalePictureNoSizeMessage = 2778;

// The picking starts again: the fields empty and locked, only A's labels on, the points forgotten.
void RestartPicturePointPicking(pellora::Dialog& dialog, const ScalePictureIds& ids);

// A point was picked: A's coordinates and B's labels after the first, everything after the second,
// with A's x selected for typing.
void ShowPickedPicturePoints(pellora::Dialog& dialog, const ScalePictureIds& ids);

// The four typed coordinates; false after the message, the first empty or non-numeric field focused.
bool ReadTypedPicturePoints(pellora::Dialog& dialog, const ScalePictureIds& ids, double& ax, double& ay,
                            double& bx, double& by);
