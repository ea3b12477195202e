#pragma once
// The numeric codes the programs pass to their charts: graph kinds, drawing flags, text elements, font
// styles, and the per-series symbol, line-style and colour codes. The programs store and compute these
// numbers, so the values are fixed; what each code looks like is decided here and in the renderer.

#include <cstdint>

namespace pellora {

// How the points are plotted and which axes are logarithmic.
enum class ChartKind : int {
    None = 0,     // nothing drawn yet
    Line = 6,     // linear axes; points joined when the flags ask for lines
    SemiLog = 7,  // logarithmic vertical axis
    Scatter = 9,  // linear axes, points never joined
    LogLog = 15,  // both axes logarithmic
};

// Flags given with the graph kind.
enum ChartDrawFlags : unsigned {
    ChartGridX = 0x4,  // vertical grid lines at the horizontal axis' ticks
    ChartGridY = 0x8,  // horizontal grid lines at the vertical axis' ticks
    ChartGrid = ChartGridX | ChartGridY,
    ChartSymbols = 0x10,          // mark each point with its series' symbol
    ChartNoColour = 0x20,         // every series in black
    ChartStyledLines = 0x1000,    // join points, each series with its own line style
    ChartThickLines = 0x2000,     // join points (the callers give line style 1, thick)
    ChartStandardFlags = 0x4000,  // the callers set it on every line graph; it changes nothing by itself
};

// The four text elements whose font can be set.
enum class ChartText : int {
    MainTitle = 0,
    XAxisTitle = 1,
    YAxisTitle = 2,
    Labels = 3,  // tick labels and legend
};
constexpr int kChartTextCount = 4;

enum ChartFontStyle : unsigned {
    ChartFontItalic = 0x10,
    ChartFontBold = 0x20,
};

// Symbol codes 0 to 13.
enum ChartSymbol : int {
    ChartSymbolDot = 0,
    ChartSymbolPlus = 1,
    ChartSymbolCross = 2,
    ChartSymbolStar = 3,
    ChartSymbolSquare = 4,
    ChartSymbolDiamond = 5,
    ChartSymbolTriangle = 6,
    ChartSymbolCircle = 7,
    ChartSymbolFilledSquare = 8,
    ChartSymbolFilledDiamond = 9,
    ChartSymbolFilledTriangle = 10,
    ChartSymbolDownTriangle = 11,
    ChartSymbolFilledDownTriangle = 12,
    ChartSymbolFilledCircle = 13,
};
constexpr int kChartSymbolCount = 14;

// Line-style codes 0 to 4.
enum ChartLineStyle : int {
    ChartLineSolid = 0,
    ChartLineThick = 1,
    ChartLineDashed = 2,
    ChartLineDotted = 3,
    ChartLineDashDot = 4,
};
constexpr int kChartLineStyleCount = 5;

// Colour codes 0 to 15 (a sixteen-colour palette).
enum ChartColour : int {
    ChartBlack = 0,
    ChartBlue = 1,
    ChartGreen = 2,
    ChartCyan = 3,
    ChartRed = 4,
    ChartMagenta = 5,
    ChartBrown = 6,
    ChartLightGrey = 7,
    ChartDarkGrey = 8,
    ChartLightBlue = 9,
    ChartLightGreen = 10,
    ChartLightCyan = 11,
    ChartLightRed = 12,
    ChartLightMagenta = 13,
    ChartYellow = 14,
    ChartWhite = 15,
};
constexpr int kChartColourCount = 16;

// 0xRRGGBB of a colour code; codes outside the palette are black.
std::uint32_t ChartColourRgb(int code);

}  // namespace pellora
