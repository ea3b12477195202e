#pragma once
// The page on which a model or its results are drawn, and how it is shown: the printed page, the
// engineering scale, the view options, the grid, the page font and the font of new sketch text, the
// custom colours of the colour dialog, the display settings of the axes, and the page mapping derived
// from them. Each program keeps one such record (ThePageSettings); the page file and the profile store
// it, and the readers and writers take the record they work on from their caller.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "drawing/PageFileModes.h"
#include "drawing/PageMapping.h"
#include "framework/EngineeringUnits.h"
#include "platform/core/Colour.h"
#include "platform/core/LogFont.h"

// The printed page: its unit (Millimetres or Inches, no other), its size, and where the model's point
// (0, 0) lies on it, measured from the page's lower-left corner; all in the page unit.
struct PageSetup {
    EngineeringUnit unit = EngineeringUnit::Inches;
    double width = 0.0;
    double height = 0.0;
    double originX = 0.0;
    double originY = 0.0;
};

// The unit of model coordinates and the scales 1 : horizontal across and 1 : vertical upwards.
// With lockScales set, the Scale dialog keeps both scales when one extent is edited. The unit system
// (UnitSystemIndex) goes with the unit: metres for 0 and 1, feet for 2.
struct EngineeringScale {
    EngineeringUnit unit = EngineeringUnit::Metres;
    float horizontalScale = 200.0f;
    float verticalScale = 200.0f;
    int lockScales = 1;
    int unitSystem = kUnitsJoulesMetresSeconds;
};

// The eighteen view options in the order of the page file's VIEW line and the profile's "View".
enum class ViewOption : int {
    Nodes,
    Elements,
    NodeNumbers,
    ElementNumbers,
    FluxSections,
    SketchObjects,
    Axes,
    NodeNumberStep,     // a node number is drawn only when it is a multiple of this
    ElementNumberStep,  // likewise for element numbers
    MaterialColours,
    InfiniteSymbols,
    InitialWaterTable,
    BoundaryConditions,
    InitialConditions,
    Pictures,
    MaterialBoundaries,
    ContourSketchObjects,  // the results program's sketch objects
    CoverDetail,
};
constexpr int kViewOptionCount = 18;

struct ViewOptions {
    std::array<int, kViewOptionCount> values{};

    int& operator[](ViewOption option) { return values[static_cast<int>(option)]; }
    int operator[](ViewOption option) const { return values[static_cast<int>(option)]; }
};

// The number steps divide node and element numbers when they are drawn: a step of 0 or less, from a
// file or the profile, counts as 1.
void NormaliseNumberSteps(ViewOptions& view);

// The options as the page file and the profile keep them: eighteen numbers separated by blanks. The
// scan sets as many leading options as the text gives numbers (the fourth as a single digit, as the
// line has always been read) and leaves the others; the number steps are then normalised.
std::string FormatViewOptions(const ViewOptions& view);
void ScanViewOptions(const std::string& text, ViewOptions& view);

struct GridSettings {
    int display = 0;
    int snap = 0;
    float spacingX = 1.0f;  // model units
    float spacingY = 1.0f;
};

using pellora::LogFont;

// Sets the face name, cut to what the field holds without splitting a character; the rest of the
// field is zero.
void SetFaceName(LogFont& font, std::string_view face);

// Sets the weight, italic, character set and pitch and family as the page file and the profile keep
// them, with the precisions and quality that go with every page font.
void SetFontStyle(LogFont& font, int weight, int italic, int charSet, int pitchAndFamily);

// The page font: node numbers, element numbers and axes are drawn with it, at their own sizes.
struct PageFont {
    LogFont font{};
    float nodeNumberSize = 0.0f;  // points
    float elementNumberSize = 0.0f;
    float axesSize = 0.0f;
};

// The sketch axes: which sides and numbers are shown, the titles, and the box they are drawn around,
// which is also the range of values they show (model units). The page defaults, the profile and the
// page file's AXIS section carry them; the axes code turns them into display segments.
struct AxesDisplay {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int numbers = 0;
    std::string titleX;  // up to kAxisTitleLength characters
    std::string titleY;
    int incrementCountX = 0;
    int incrementCountY = 0;
    double xMinimum = 0.0;
    double xMaximum = 0.0;
    double yMaximum = 0.0;
    double yMinimum = 0.0;
    ObjectOwner owner = ObjectOwner::Define;  // Contour: read from the results program's file
    int defined = 1;
    int selected = 0;  // picked by Modify Objects
};
constexpr std::size_t kAxisTitleLength = 275;

// The custom colours of the colour dialog, palette-relative RGB values (0x02bbggrr).
constexpr int kCustomColourCount = 16;
using CustomColours = std::array<std::uint32_t, kCustomColourCount>;

using pellora::BlueOf;
using pellora::GreenOf;
using pellora::PaletteRgb;
using pellora::RedOf;

struct PageSettings {
    PageSetup page;
    EngineeringScale scale;
    ViewOptions view;
    GridSettings grid;
    PageFont font;
    LogFont sketchTextFont{};  // the font that new sketch text takes
    CustomColours customColours{};
    AxesDisplay axes;
    PageMapping mapping;
};

// The program's page settings.
PageSettings& ThePageSettings();
