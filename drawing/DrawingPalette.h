#pragma once
// The colours, pens and brushes that all drawing code of both drawing programs selects by index.
// Devices here show true colour, so no logical palette is made for them: the pens and brushes are
// the same on every device.

#include <array>

#include "platform/core/DeviceContext.h"

using pellora::Brush;
using pellora::BrushStyle;
using pellora::ColourRef;
using pellora::DeviceContext;
using pellora::HatchStyle;
using pellora::PageRect;
using pellora::Pen;
using pellora::PenStyle;

// Slots of DrawingColourTable and DrawingBrushes.
enum DrawingColourSlot : int {
    kColourLightGrey = 0,
    kColourWhite = 1,
    kColourBlack = 2,
    kColourGrey = 3,
    kColourDarkGreen = 4,
    kColourCyan = 5,
    kColourBlue = 6,
    kColourYellow = 7,
    kColourMagenta = 8,
    kColourRed = 9,
};
constexpr int kDrawingColourCount = 10;

inline constexpr std::array<ColourRef, kDrawingColourCount> DrawingColourTable = {
    pellora::PaletteRgb(242, 242, 242), pellora::PaletteRgb(255, 255, 255), pellora::PaletteRgb(0, 0, 0),
    pellora::PaletteRgb(127, 127, 127), pellora::PaletteRgb(0, 127, 0),     pellora::PaletteRgb(0, 255, 255),
    pellora::PaletteRgb(0, 0, 255),     pellora::PaletteRgb(255, 255, 0),   pellora::PaletteRgb(255, 0, 255),
    pellora::PaletteRgb(255, 0, 0),
};

// The colours of materials 1, 2, ... in turn when the model gives a material none of its own.
inline constexpr std::array<ColourRef, kDrawingColourCount> MaterialColourTable = {
    pellora::PaletteRgb(255, 255, 128), pellora::PaletteRgb(191, 255, 128),
    pellora::PaletteRgb(128, 255, 128), pellora::PaletteRgb(128, 255, 191),
    pellora::PaletteRgb(128, 255, 255), pellora::PaletteRgb(128, 191, 255),
    pellora::PaletteRgb(191, 128, 255), pellora::PaletteRgb(255, 128, 191),
    pellora::PaletteRgb(255, 128, 128), pellora::PaletteRgb(255, 191, 128),
};

constexpr Brush SolidBrush(ColourRef colour) {
    return Brush{BrushStyle::Solid, colour, HatchStyle::Horizontal};
}
constexpr Brush kHollowBrush{BrushStyle::Hollow, 0, HatchStyle::Horizontal};
constexpr Pen kNullPen{PenStyle::Null, 1, pellora::PaletteRgb(0, 0, 0)};

inline constexpr std::array<Brush, kDrawingColourCount> DrawingBrushes = {
    SolidBrush(DrawingColourTable[0]), SolidBrush(DrawingColourTable[1]), SolidBrush(DrawingColourTable[2]),
    SolidBrush(DrawingColourTable[3]), SolidBrush(DrawingColourTable[4]), SolidBrush(DrawingColourTable[5]),
    SolidBrush(DrawingColourTable[6]), SolidBrush(DrawingColourTable[7]), SolidBrush(DrawingColourTable[8]),
    SolidBrush(DrawingColourTable[9]),
};

inline constexpr std::array<Brush, kDrawingColourCount> MaterialBrushes = {
    SolidBrush(MaterialColourTable[0]), SolidBrush(MaterialColourTable[1]),
    SolidBrush(MaterialColourTable[2]), SolidBrush(MaterialColourTable[3]),
    SolidBrush(MaterialColourTable[4]), SolidBrush(MaterialColourTable[5]),
    SolidBrush(MaterialColourTable[6]), SolidBrush(MaterialColourTable[7]),
    SolidBrush(MaterialColourTable[8]), SolidBrush(MaterialColourTable[9]),
};

// Indexes of DrawingPens.
enum DrawingPenIndex : int {
    kPenBlack = 0,
    kPenDarkGreen = 1,
    kPenCyan = 2,
    kPenBlue = 3,
    kPenRed = 4,
    kPenDottedBlack = 5,
    kPenDottedDarkGreen = 6,
    kPenDottedCyan = 7,
    kPenDashedBlue = 8,
    kPenDottedRed = 9,
    kPenBlack2 = 10,
    kPenDashedBlack = 11,
    kPenMagenta = 12,
};
constexpr int kDrawingPenCount = 13;

inline constexpr std::array<Pen, kDrawingPenCount> DrawingPens = {
    Pen{PenStyle::Solid, 1, DrawingColourTable[kColourBlack]},
    Pen{PenStyle::Solid, 1, DrawingColourTable[kColourDarkGreen]},
    Pen{PenStyle::Solid, 1, DrawingColourTable[kColourCyan]},
    Pen{PenStyle::Solid, 1, DrawingColourTable[kColourBlue]},
    Pen{PenStyle::Solid, 1, DrawingColourTable[kColourRed]},
    Pen{PenStyle::Dot, 1, DrawingColourTable[kColourBlack]},
    Pen{PenStyle::Dot, 1, DrawingColourTable[kColourDarkGreen]},
    Pen{PenStyle::Dot, 1, DrawingColourTable[kColourCyan]},
    Pen{PenStyle::Dash, 1, DrawingColourTable[kColourBlue]},
    Pen{PenStyle::Dot, 1, DrawingColourTable[kColourRed]},
    Pen{PenStyle::Solid, 1, DrawingColourTable[kColourBlack]},
    Pen{PenStyle::Dash, 1, DrawingColourTable[kColourBlack]},
    Pen{PenStyle::Solid, 1, DrawingColourTable[kColourMagenta]},
};

// The window system's colours of window text and of greyed text, in which sketch objects are drawn,
// and greyed while the other program's objects cannot be picked.
constexpr ColourRef kWindowTextColour = pellora::PaletteRgb(0, 0, 0);
constexpr ColourRef kGreyTextColour = pellora::PaletteRgb(128, 128, 128);
