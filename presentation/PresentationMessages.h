#pragma once
// The string-table ids of the texts the results presentation shows. The texts live in
// resources/contour/strings.txt.

enum PresentationStringId : int {
    kNothingToContourMessage = 9520,  // "%s has no range of values to contour ..."
};
