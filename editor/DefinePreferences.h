#pragma once
// The rules of the Preferences dialog of the definition program without its window: which view option
// each box shows, the boxes coupled to it, the font sizes its lists offer, and what OK changes: the
// view options with both number steps back to 1, the three font sizes to the nearest tenth of a point,
// the page font, and on request the page font's face and style on every sketch text.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "drawing/PageSettings.h"
#include "drawing/SketchObjects.h"
#include "platform/core/LogFont.h"

struct PreferenceViewBox {
    int control;
    ViewOption option;
};
// The sixteen boxes of "Items to View", in the dialog's order.
const std::array<PreferenceViewBox, 16>& PreferenceViewBoxes();

// The sizes the three lists offer, in points, in list order.
constexpr std::array<int, 23> kPreferenceSizes = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                                  14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// The list position of a size equal to an offered one, or -1.
int PreferenceSizeIndex(float size);
// A size as its field shows it before a list entry is chosen ("%.1f").
std::string PreferenceSizeText(float size);
// A typed size brought to the nearest tenth of a point.
float RoundedPreferenceSize(double typed);

// The box that follows a click on `control` (ticking a number box ticks its objects' box, unticking
// an objects' box unticks its numbers), with the state it takes; false when no other box follows.
bool CoupledPreferenceBox(int control, bool ticked, int& partner, bool& partnerTicked);

struct DefinePreferencesChoice {
    std::vector<std::pair<ViewOption, bool>> viewItems;  // each box and whether it is ticked
    double sizes[3] = {};                                // node numbers, element numbers, axes, as typed
    pellora::LogFont font{};                             // the page font chosen
    bool convertSketchFonts = false;                     // the user answered Yes
};

// Applies OK's changes to `page` and `texts`; the caller rebuilds the axes, redraws, marks the model
// modified and records an undo point.
void ApplyDefinePreferences(const DefinePreferencesChoice& choice, PageSettings& page,
                            std::vector<SketchText>& texts);
